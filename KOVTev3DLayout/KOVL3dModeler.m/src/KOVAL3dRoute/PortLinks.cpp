// Port links after the route's points were rebuilt: the part-port and support nodes of a route
// merged into this one taken out and imported again where they now stand, and the nodes of a
// reference route imported again into this route, with plain points that lost their port
// replaced by points at the reference route's positions.
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIDescendants.h"
#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIPrtContainer.h"
#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVIStructureAnalyse.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRacewayGapResourceServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevPartServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevSpecUpdate.h"
#include "PortImportRun.h"

using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3d::PointAt;

namespace {

using NodeRecord = KOVSmartPtr<KOVL3dRouteNodeData>;

// A copy of what a node record tells, so the record can be dropped before the route's points are
// removed. The indices are those of the route the record was read from.
struct NodeParts {
  KOVBaseUnknown_var sourcePort;
  KOVIPrdObject_var sourceProduct;
  KOVRawCollint related;
  KOVRawCollint directional;
  // The related and directional points together, ascending.
  std::vector<int> all;
};

// The node must not be null. Sorting lets callers take the node's first and last index from the
// ends of the combined list.
NodeParts PartsOf(const NodeRecord& node) {
  NodeParts parts;
  node->GetRelatedSourcePort(parts.sourcePort);
  node->GetRelatedSourceProduct(parts.sourceProduct);
  node->GetRelatedPoints(parts.related);
  node->GetRelatedDirectionalPoints(parts.directional);
  for (int i = 1; i <= parts.related.Size(); ++i)
    parts.all.push_back(parts.related[i]);
  for (int i = 1; i <= parts.directional.Size(); ++i)
    parts.all.push_back(parts.directional[i]);
  std::sort(parts.all.begin(), parts.all.end());
  return parts;
}

// The length parameter of the route's directional point at the index; null for any other
// point.
KOVIVrqParm_var LengthParameterAt(KOVIL3dRoute* route, int index) {
  // Null is a normal answer and is passed on to the imports as "no length given".
  KOVIL3gGeomDirectionalPoint_var directional = PointAt(route, index);
  KOVIVrqParm_var parameter;
  if (directional != NULL_var)
    directional->GetLengthParameter(Into<KOVISpecObject>(parameter));
  return parameter;
}

// The position of the value in the list, from 1; 0 when it is not there.
int PositionIn(const KOVRawCollint& list, int value) {
  // For the list 7, 9, 12 the value 9 gives 2. Positions count from 1, which leaves 0 free for
  // "absent"; with duplicates the first one counts.
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i] == value)
      return i;
  return 0;
}

// The support definition's element at the position, when it is a feature.
bool SupportElementIsFeature(const KOVISptSupportDefinition_var& definition, int position) {
  // Both merge and update ask this before importing a support. The range test also rejects the
  // starting value -1 that position has when no look-up filled it.
  if (definition == NULL_var)
    return false;
  KOVListValKOVBaseUnknown_var elements;
  definition->GetElements(elements);
  return position >= 1 && position <= elements.Size() &&
         KOVISpecObject_var(elements[position]) != NULL_var;
}

// The support definition of a support product: its own, else the one its occurrence view
// hands out.
KOVISptSupportDefinition_var DefinitionOf(KOVBaseUnknown* support) {
  KOVISptSupportDefinition_var definition = support;
  if (definition == NULL_var)
    if (KOVISptSupportDefinitionOcc_var placed = support; placed != NULL_var)
      placed->GetDefinition(Into<KOVBaseUnknown>(definition));
  return definition;
}

// The insulation carried at a removed point, to be put back once it is imported again.
struct InsulationRecord {
  // Set only when the route reported insulation at the point; a record without it still takes its
  // place in the list, to keep the count right.
  bool held = false;
  KOVListPtrKOVBaseUnknown first, second;
  KOVRawCollint indices;
  // Releases the objects of both lists and empties them, so the destructor finds nothing left
  // after an explicit call.
  void ReleaseObjects() {
    for (KOVListPtrKOVBaseUnknown* list : {&first, &second}) {
      for (int i = 1; i <= list->Size(); ++i)
        if (KOVBaseUnknown* object = (*list)[i])
          object->Release();
      list->RemoveAll();
    }
  }
  ~InsulationRecord() { ReleaseObjects(); }
};

// The part's "External References" set, or null.
KOVIDescendants_var ExternalReferencesOf(const KOVBaseUnknown_var& part) {
  // Only the part's direct children are searched, and the first set with the name is taken. A part
  // without descendants gives null.
  KOVIDescendants_var descendants = part;
  if (descendants == NULL_var)
    return KOVIDescendants_var();
  KOVListValKOVBaseUnknown_var tools;
  descendants->GetDirectChildren("KOVIRPFTool", tools);
  const KOVUnicodeString setName("External References");
  for (const KOVBaseUnknown_var& tool : tools) {
    KOVISpecObject_var feature = tool;
    // The match is the value 2, so the result of Compare cannot be used as a plain true or false.
    if (feature != NULL_var && feature->GetName().Compare(setName) == 2)
      return KOVIDescendants_var(tool);
  }
  return KOVIDescendants_var();
}

// The reference route's part-port nodes as UpdatePortLinks walks them.
class ReferenceNodes {
 public:
  // Keeps the route as a bare pointer and the occurrence by reference, so both must outlive this
  // object; in UpdatePortLinks they are the caller's arguments.
  ReferenceNodes(KOVIL3dRoute* reference, const KOVIPLMNavOccurrence_var& routeOccurrence)
      : _reference(reference), _routeOccurrence(routeOccurrence) {}
  // The node record at the index; null when the point there is no part-port node.
  NodeRecord RecordAt(int index) {
    KOVL3dRouteNodeData* raw = nullptr;
    _reference->ListAssociatedNodes(index, _routeOccurrence, raw);
    // Ownership of the record passes to the smart pointer, which frees it when the caller resets
    // or leaves it.
    return KOVL3d::Adopt(raw);
  }
  // Whether the point at the index may rest on a support.
  bool MayHoldSupport(int) const { return true; }

 private:
  KOVIL3dRoute* _reference;
  const KOVIPLMNavOccurrence_var& _routeOccurrence;
};

}  // namespace

// Takes the point off the route and then deletes its feature if no other feature points at it. The
// status is that of the removal; the outcome of the deletion is not reported.
long KOVAL3dRoute::RemoveMergedNodePoint(int index, KOVBaseUnknown* context) {
  // The feature must be fetched first, as the index no longer leads to this point after the
  // removal.
  const KOVISpecObject_var point = PointAt(this, index);
  const long rc = RemovePoint(index, context, 0, 0, nullptr, nullptr, 0);
  // A point the removal left on the route keeps its feature.
  if (point == NULL_var || FAILED(rc))
    return rc;
  // The feature goes once nothing points at it; a failed look-up keeps it.
  Guarded([&]() {
    KOVIStructureAnalyse_var analyse = point;
    if (analyse == NULL_var)
      return;
    KOVListValKOVBaseUnknown_var pointing;
    if (FAILED(analyse->GetPointingFeatures(pointing, "KOVISpecObject")))
      return;
    if (pointing.Size() == 0)
      KOVTevPartServices::RemovePartFeature(point);
  });
  return rc;
}

// Entry i of both lists names one point: its index in the merged route and its index here. Ports,
// products and lengths are read from the merged route, while points are removed and imported in
// this one. The status is that of the last part-port import, E_FAIL if there was none.
long KOVAL3dRoute::ManageMergePortLinks(const KOVIPLMNavOccurrence_var& mergedRouteOccurrence,
                                        const KOVRawCollint& oldIndices,
                                        const KOVRawCollint& newIndices, KOVBaseUnknown* context,
                                        unsigned char keepLengthOrder) {
  if (mergedRouteOccurrence == NULL_var)
    return E_FAIL;
  return Guarded([&](long& result) -> long {
    result = E_FAIL;
    const KOVIPLMNavOccurrence_var routeOccurrence(static_cast<KOVIL3dRoute*>(this));
    const KOVBaseUnknown_var routePart = RoutePart();
    KOVListValKOVISpecObject_var points;
    GetAllPoints(points);
    const KOVIL3dRoute_var merged = mergedRouteOccurrence;
    if (merged == NULL_var)
      return E_FAIL;
    KOVListValKOVISpecObject_var mergedPoints;
    merged->GetAllPoints(mergedPoints);
    const int m = oldIndices.Size();
    // The lists must pair up one to one and can't hold more entries than either route has points.
    if (m != newIndices.Size() || m > points.Size() || m > mergedPoints.Size())
      return E_FAIL;
    KOVIL3dInsulatedRoute_var insulated = routeOccurrence;
    const KOVIL3dRoute_var self(static_cast<KOVIL3dRoute*>(this));

    for (int i = 1; i <= m; ++i) {
      const int old = oldIndices[i];
      KOVL3dRouteNodeData* raw = nullptr;
      merged->ListAssociatedNodes(old, mergedRouteOccurrence, raw);
      NodeRecord node = KOVL3d::Adopt(raw);
      bool supportNode = false;
      unsigned char indirect = 0;
      int position = -1;
      // A point without a part-port record may belong to a support. The support look-up also
      // yields the position in its definition and whether it was reached indirectly, which the
      // import needs later.
      if (!node) {
        KOVIPrdObject_var support;
        const long found = GetSupportFromRouteNode(merged, old, support, indirect, position,
                                                   nullptr, KOVBaseUnknown_var(context));
        if (SUCCEEDED(found) && support != NULL_var) {
          raw = nullptr;
          unsigned char listed = 0;
          merged->ListAssociatedNodesForSupport(old, mergedRouteOccurrence, raw, listed);
          node = KOVL3d::Adopt(raw);
          supportNode = node;
        }
      }
      if (!node)
        continue;
      NodeParts parts = PartsOf(node);
      node = NodeRecord();
      // Tested before anything is removed, so a node that cannot be imported again keeps its
      // points. A part node needs its source port; a support node does without one.
      if ((parts.sourcePort == NULL_var && !supportNode) || parts.sourceProduct == NULL_var ||
          parts.all.empty())
        continue;
      const KOVIL3dPort_var sourcePort = parts.sourcePort;

      // Which way round the port goes again.
      unsigned char otherOrder = 0;
      bool indirectSupport = false;
      if (!supportNode) {
        if (parts.directional.Size() > 0) {
          // If the node now stands after its directional point, the port goes in the other way
          // round. With old node 4 and directional point 5 now at 8 and 7, 8 is above 7 and the
          // order becomes 1.
          const int at = PositionIn(oldIndices, parts.directional[1]);
          if (at > 0 && newIndices[i] > newIndices[at])
            otherOrder = 1;
        }
        KOVL3gGeomPortTypeEnum type{};
        if (sourcePort != NULL_var && SUCCEEDED(sourcePort->GetGeometryPortType(type)) &&
            static_cast<int>(type) == 3) {
          // For type 3 this replaces the answer above. The neighbour on the side told by the
          // offset test should belong to the node: with old index 6, related points 5 and 6 and
          // S_OK, 7 is not among them, so the order is 1.
          const int beside = sourcePort->TestOffsetPoint() == S_OK ? old + 1 : old - 1;
          otherOrder = PositionIn(parts.related, beside) == 0 ? 1 : 0;
        }
      } else if (indirect == 1) {
        otherOrder = 1;
        indirectSupport = true;
      }

      // The node's points where they stand now, taken out from the last.
      std::vector<int> R;
      // Old indices are translated to present ones; a point of the node that was not merged has no
      // partner and is left out.
      for (int index : parts.all)
        if (const int at = PositionIn(oldIndices, index); at > 0)
          R.push_back(newIndices[at]);
      std::sort(R.begin(), R.end());
      std::vector<std::unique_ptr<InsulationRecord>> insulations;
      // Going from the last index down keeps the remaining ones valid: removing 5, then 4, then 3
      // never shifts an index still to come.
      for (auto r = R.rbegin(); r != R.rend(); ++r) {
        if (insulated != NULL_var) {
          auto record = std::make_unique<InsulationRecord>();
          unsigned char found = 0;
          const long asked = insulated->GetInsulationDataAtNode(*r, nullptr, found, record->first,
                                                                record->second, record->indices);
          // A failed or empty answer is swapped for a fresh record, so there is exactly one record
          // for each removed point, the highest index first.
          if (SUCCEEDED(asked) && found == 1)
            record->held = true;
          else
            record = std::make_unique<InsulationRecord>();
          insulations.push_back(std::move(record));
        }
        // A route without insulation takes its points out the same way: imported again after
        // a node that still holds them, the port's points would stand twice.
        RemoveMergedNodePoint(*r, context);
      }
      // The import goes in after the point before the lowest removed one: 3, 4, 5 give 2, and a
      // node at the start gives 0. With nothing removed it is -1.
      const int N = R.empty() ? -1 : R.front() - 1;

      // The lengths the old directional points carried.
      KOVIVrqParm_var first, second;
      unsigned char bothSides = 0;
      int keepStraight = 1;
      unsigned char sideA = 0, sideB = 0;
      // No directional points before means none afterwards: mode 2 tells the support import not to
      // make them.
      if (parts.directional.Size() == 0) {
        keepStraight = 2;
      } else {
        const int d1 = parts.directional[1];
        first = LengthParameterAt(merged, d1);
        // A directional point before the support belongs to side A, one after it to side B, and an
        // indirect support swaps the two. For old index 6 and directional point 7 this sets side B
        // and moves the length to second; if indirect, side A keeps it in first.
        if (supportNode && parts.directional.Size() == 1) {
          if (d1 < old)
            sideA = 1;
          else
            sideB = 1;
          if (indirectSupport)
            std::swap(sideA, sideB);
          if (sideB == 1) {
            second = first;
            first = NULL_var;
          }
        } else if (parts.directional.Size() == 2) {
          bool typeRead = false;
          if (sourcePort != NULL_var) {
            KOVL3gGeomPortTypeEnum type{};
            typeRead = SUCCEEDED(sourcePort->GetGeometryPortType(type));
          }
          // Two lengths are passed for a support, or for a port whose type can be read. Otherwise
          // the first length alone is used.
          if (typeRead || supportNode) {
            bothSides = 1;
            second = LengthParameterAt(merged, parts.directional[2]);
            // A support gets both sides only when both lengths exist. They change places unless
            // the caller asks for the order to be kept.
            if (supportNode && first != NULL_var && second != NULL_var) {
              sideA = sideB = 1;
              if (keepLengthOrder == 0)
                std::swap(first, second);
            }
          }
        }
      }

      KOVRawCollint newPoints;
      if (supportNode) {
        // The support's occurrence: the source product itself, or the occurrence its
        // instance stands for.
        KOVIPLMNavOccurrence_var supportOccurrence = parts.sourceProduct;
        // The source product may be an instance and not an occurrence; the occurrence is then
        // searched from the merged route's context.
        if (supportOccurrence == NULL_var) {
          KOVIPrdObject_var found;
          KOVTevProdServices::GetPrdObjOccInRootContext(KOVIPrdObject_var(mergedRouteOccurrence),
                                                        parts.sourceProduct, Into(found), nullptr);
          supportOccurrence = found;
        }
        // The definition is sought on the source product first and then on its occurrence, as
        // either may carry it.
        KOVISptSupportDefinition_var definition = DefinitionOf(parts.sourceProduct);
        if (definition == NULL_var)
          definition = DefinitionOf(supportOccurrence);
        if (SupportElementIsFeature(definition, position)) {
          const int reverse = otherOrder;
          const long imported = ImportSupportPortToRoute(
              position, supportOccurrence, routeOccurrence, routePart, N, newPoints, sideA, sideB,
              0, first, second, reverse, 0, keepStraight, 0);
          // The record covered both of the support's points, and the loop expects the second in
          // the next entry. Without this step that entry would be handled as a node again and the
          // fresh points taken out.
          if (SUCCEEDED(imported))
            ++i;  // the support's second point
        }
      } else {
        const KOVIPLMNavOccurrence_var productOccurrence = parts.sourceProduct;
        result = ImportPortToRoute(sourcePort, productOccurrence, KOVIL3dPort_var(),
                                   productOccurrence, routeOccurrence, routePart, N, newPoints, 0,
                                   first, KOVIL3dRoute_var(), 0, 0, keepStraight, second, bothSides,
                                   &otherOrder, 0, 0.0);
      }

      // Insulation is put back by rank, which makes sense only when as many points came in as went
      // out; with different counts none is restored.
      if (insulated != NULL_var && newPoints.Size() == static_cast<int>(insulations.size())) {
        std::vector<int> sorted;
        for (int k = 1; k <= newPoints.Size(); ++k)
          sorted.push_back(newPoints[k]);
        std::sort(sorted.begin(), sorted.end());
        const int count = static_cast<int>(sorted.size());
        for (int j = 1; j <= count; ++j) {
          InsulationRecord& record = *insulations[static_cast<std::size_t>(j - 1)];
          if (!record.held)
            continue;
          // The records run from the highest index down and the sorted list runs up, so it is read
          // from its end: for 3, 4, 5 the first record goes to 5 and the last to 3.
          const int at = sorted[static_cast<std::size_t>(count - j)];
          insulated->RestoreInsulationAtNode(at, at, record.first, record.second, record.indices);
          record.ReleaseObjects();
        }
      }
    }
    return result;
  });
}

// Walks the reference route and, at the same indices, rebuilds this one. Each node's points are
// removed, imported again from the reference's port or support, and the walk then jumps past them.
// Features taken off are collected and deleted at the end.
long KOVAL3dRoute::UpdatePortLinks(const KOVIL3dRoute_var& referenceRoute,
                                   const KOVIPLMNavOccurrence_var& routeOccurrence,
                                   const int& firstIndex, const int& lastIndex,
                                   KOVBaseUnknown* context) {
  if (referenceRoute == NULL_var || firstIndex > lastIndex)
    return E_FAIL;
  int referenceCount = 0, count = 0;
  referenceRoute->GetNumberOfPoints(referenceCount);
  GetNumberOfPoints(count);
  // Equal counts are what let one index stand for the same point in both routes; the whole walk
  // depends on it.
  if (referenceCount != count || lastIndex > count)
    return E_FAIL;

  return Guarded([&](long& result) -> long {
    result = E_FAIL;
    const KOVBaseUnknown_var routePart = RoutePart();
    // Removed points are only gathered during the walk, each with its companion, because a later
    // import may bring the same feature back.
    KOVListValKOVISpecObject_var removedPoints, companions, toDelete;
    const KOVBaseUnknown_var contextHeld(context);
    ReferenceNodes walk(referenceRoute, routeOccurrence);
    // The re-imports go into one part: what its "External References" set holds is read once
    // and kept up to date, rather than listed again by each import.
    KnownCopies known;
    if (KOVIDescendants_var set = ExternalReferencesOf(routePart); set != NULL_var) {
      KOVListValKOVBaseUnknown_var copies;
      set->GetDirectChildren(nullptr, copies);
      for (const KOVBaseUnknown_var& copy : copies)
        known.identities.insert(KOVL3d::Identity(copy));
    }

    for (int k = firstIndex; k <= lastIndex; ++k) {
      NodeRecord node = walk.RecordAt(k);
      if (node) {
        NodeParts parts = PartsOf(node);
        node = NodeRecord();
        double gap = 0.0;
        if (parts.sourceProduct != NULL_var && parts.sourcePort != NULL_var) {
          const KOVIPLMNavOccurrence_var product = parts.sourceProduct;
          KOVSmartPtr<KOVL3dPortData> descriptor =
              KOVL3d::Adopt<KOVL3dPortData>(new KOVL3dPortDataTevPort(product, parts.sourcePort));
          double found = 0.0;
          unsigned char flag = 0;
          // The gap is scaled by 1000 for the import, so 0.012 becomes 12. If it cannot be read,
          // the import gets 0.
          if (!FAILED(KOVL3dRacewayGapResourceServices::GetGapValueFromPlaceOnPart(
                  descriptor, KOVUnicodeString("GapManagement"), KOVUnicodeString(), found, flag)))
            gap = found * 1000.0;
        }
        if (parts.all.empty())
          continue;
        KOVRawCollint all;
        for (int index : parts.all)
          all.Append(index);
        RemovePointsOptimized(all, removedPoints, companions, context, 0);
        if (parts.sourcePort != NULL_var) {
          // The insertion index is the one before the node's lowest point, found from the
          // reference but valid here because the counts agree.
          const int N = parts.all.front() - 1;
          int reverse = 0;
          unsigned char bothSides = 0, otherOrder = 0;
          int keepStraight = 1;
          KOVIVrqParm_var first, second;
          const KOVIL3dPort_var port = parts.sourcePort;
          if (parts.directional.Size() == 0) {
            keepStraight = 2;
          } else {
            // Holds the directional point that the order test further down compares with; for
            // types 2 and 3 with two of them it moves on to the second.
            int d = parts.directional[1];
            first = LengthParameterAt(referenceRoute, d);
            if (parts.directional.Size() == 2 && port != NULL_var) {
              KOVL3gGeomPortTypeEnum read{};
              const int T =
                  SUCCEEDED(port->GetGeometryPortType(read)) ? static_cast<int>(read) : -1;
              if (T == 2 || T == 3) {
                bothSides = 1;
                d = parts.directional[2];
                second = LengthParameterAt(referenceRoute, d);
                KOVMathVector axis(1, 0, 0);
                port->GetDirection(axis);
                const KOVISpecObject_var a = PointAt(referenceRoute, parts.directional[1]);
                const KOVISpecObject_var b = PointAt(referenceRoute, parts.directional[2]);
                KOVMathPoint pa, pb;
                if (a != NULL_var && b != NULL_var &&
                    SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(a, pa)) &&
                    SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(b, pb))) {
                  // The line between the two directional points is compared with the port's axis.
                  // For axis (1, 0, 0) and points at x 0 and 40 the angle is 0, so they agree; the
                  // opposite direction does not count as agreement.
                  const KOVMathVector along = KOVL3d::Unit(pb - pa);
                  const double angle = axis.GetAngleTo(along);
                  const bool agree = angle > -KOVL3d::kParallelToleranceRad &&
                                     angle < KOVL3d::kParallelToleranceRad;
                  // Type 2 exchanges the lengths when the directions agree and turns the order
                  // round otherwise. Type 3 exchanges them and reverses only when the offset test
                  // succeeds and they agree.
                  if (T == 2) {
                    if (agree)
                      std::swap(first, second);
                    else
                      otherOrder = 1;
                  } else if (SUCCEEDED(port->TestOffsetPoint()) && agree) {
                    std::swap(first, second);
                    reverse = 1;
                  }
                }
              }
            }
            // A node that follows its directional point goes in the other way round: related 6 and
            // directional 5 give 1. With directional points 5 and 7, d is 7 and the test changes
            // nothing.
            if (parts.related.Size() > 0 && parts.related[1] > d)
              otherOrder = 1;
          }
          KOVRawCollint newPoints;
          const KOVIPLMNavOccurrence_var product = parts.sourceProduct;
          result = ImportPortToRoute(port, product, KOVIL3dPort_var(), product, routeOccurrence,
                                     routePart, N, newPoints, 0, first, referenceRoute, reverse, 0,
                                     keepStraight, second, bothSides, &otherOrder, 0, gap, &known);
        }
        // The loop's own step then lands on the point after the node: for points 3, 4, 5 the walk
        // goes on at 6.
        k = parts.all.back();
        continue;
      }

      KOVIPrdObject_var support;
      unsigned char indirect = 0;
      int position = -1;
      const long supportRead = walk.MayHoldSupport(k)
                                   ? GetSupportFromRouteNode(referenceRoute, k, support, indirect,
                                                             position, nullptr, contextHeld)
                                   : S_OK;
      if (SUCCEEDED(supportRead) && support != NULL_var) {
        const int reverse = indirect == 1 ? 1 : 0;
        // The support's block is the c indices from s on. A pair at 6 and 7 with directional
        // points at 5 and 8 gives s 5 and c 4.
        int s = k, c = 0;
        unsigned char sideA = 0, sideB = 0;
        KOVIVrqParm_var parameterA, parameterB;
        bool before = false, after = false;
        {
          unsigned char is = 0, fromIndirect = 0;
          KOVIVrqParm_var parameter;
          KOVIPrdObject_var same = support;
          if (k - 1 >= 1 &&
              SUCCEEDED(IsDirPtFromSupport(referenceRoute, k - 1, is, parameter, same, fromIndirect,
                                           contextHeld)) &&
              is == 1) {
            // The directional point before the support moves the start of the block back by one.
            // For an indirect support it belongs to side B, yet its length stays in the first
            // parameter: the support import copies a given length across when reversing.
            s = k - 1;
            (fromIndirect == 1 ? sideB : sideA) = 1;
            parameterA = parameter;
            ++c;
            before = true;
          }
        }
        {
          unsigned char is = 0, fromIndirect = 0;
          KOVIVrqParm_var parameter;
          KOVIPrdObject_var same = support;
          // The support's own two points fill k and k + 1, so the directional point behind them
          // can only be at k + 2.
          if (k + 2 <= count &&
              SUCCEEDED(IsDirPtFromSupport(referenceRoute, k + 2, is, parameter, same, fromIndirect,
                                           contextHeld)) &&
              is == 1) {
            // The side after the support: B, or A for a support reached indirectly, as the side
            // before is A, or B.
            (fromIndirect == 1 ? sideA : sideB) = 1;
            parameterB = parameter;
            ++c;
            after = true;
          }
        }
        ++c;
        {
          KOVIPrdObject_var next;
          unsigned char nextIndirect = 0;
          int nextPosition = 0;
          if (k + 1 <= count)
            GetSupportFromRouteNode(referenceRoute, k + 1, next, nextIndirect, nextPosition,
                                    nullptr, contextHeld);
          // The next point is counted only when it rests on the same support; a neighbouring
          // support must keep its points.
          if (next != NULL_var && KOVComCmp(next, support) == 1)
            ++c;
        }
        KOVISptSupportDefinitionOcc_var placed = support;
        KOVISptSupportDefinition_var definition;
        if (placed != NULL_var)
          placed->GetDefinition(Into<KOVBaseUnknown>(definition));
        // Tested before the removal, so a support whose element cannot be used leaves its points
        // untouched.
        if (!SupportElementIsFeature(definition, position))
          continue;
        KOVIPrdObject_var found;
        result = KOVTevProdServices::GetPrdObjOccInRootContext(KOVIPrdObject_var(referenceRoute),
                                                               support, Into(found), nullptr);
        const KOVIPLMNavOccurrence_var supportOccurrence = found;
        if (supportOccurrence == NULL_var)
          continue;
        KOVRawCollint taken;
        // The indices are listed from the last to the first; for s 5 and c 4 that is 8, 7, 6, 5.
        for (int index = s + c - 1; index >= s; --index)
          taken.Append(index);
        RemovePointsOptimized(taken, removedPoints, companions, context, 0);
        // Must be worked out before k moves on. In the example with k 6 and both directional
        // points, N is 4 and k becomes 8, the last index of the block.
        const int N = before ? k - 2 : k - 1;
        k = after ? k + 2 : k + 1;
        KOVRawCollint newPoints;
        result = ImportSupportPortToRoute(position, supportOccurrence, routeOccurrence, routePart,
                                          N, newPoints, sideA, sideB, 0, parameterA, parameterB,
                                          reverse, 0, 1, 0);
        // The support's points are its copies, in the set now too.
        for (int j = 1; j <= newPoints.Size(); ++j)
          known.identities.insert(KOVL3d::Identity(PointAt(this, newPoints[j])));
        continue;
      }

      // Any other point of this route.
      const KOVISpecObject_var point = PointAt(this, k);
      // Directional and computed points stay as they are, so the replacement below concerns the
      // remaining kinds of point.
      if (KOVIL3gGeomDirectionalPoint_var(point) != NULL_var ||
          KOVIL3gGeomComputedPoint_var(point) != NULL_var)
        continue;
      // The reference has neither a port nor a support here, so a port point in this route has
      // lost its partner. Other points are replaced only if updating them gives E_FAIL, and the
      // update is not tried on a missing point or a port point.
      const bool replace = point == NULL_var || KOVIL3gGeomPortPoint_var(point) != NULL_var ||
                           KOVTevSpecUpdate::UpdateP(point, 1, KOVUnicodeString()) == E_FAIL;
      if (!replace)
        continue;
      RemovePoint(k, context, 0, 0, nullptr, nullptr, 0);
      if (point != NULL_var)
        toDelete.Append(point);
      const KOVISpecObject_var referencePoint = PointAt(referenceRoute, k);
      if (referencePoint == NULL_var)
        continue;
      KOVMathPoint where;
      result = KOVL3dGeometryServices::GetMathPoint(referencePoint, where);
      if (FAILED(result))
        continue;
      KOVISpecObject_var geometricRoute;
      GetGeomRoute(geometricRoute);
      KOVBaseUnknown_var container;
      if (geometricRoute != NULL_var)
        geometricRoute->GetFeatContainer(Into(container));
      KOVIL3dGeometryFactory_var factory = container;
      if (factory == NULL_var)
        continue;
      KOVISpecObject_var made;
      factory->CreatePoint(where, Into(made), KOVISpecObject_var(routePart));
      // Going in at k, where the old point was taken out, keeps this route's indices in step with
      // the reference for the rest of the walk.
      if (made != NULL_var)
        AddPoint(made, k, nullptr, 0, nullptr, 0);
    }

    // A re-import may have put a removed point back (a port's own port point, a support's
    // copy made again): it stays, with its companion.
    KOVListValKOVISpecObject_var standing;
    GetAllPoints(standing);
    // Identities are compared, not handles, since one object can be reached through different
    // interfaces.
    std::unordered_set<KOVBaseUnknown*> onRoute;
    for (const KOVISpecObject_var& point : standing)
      onRoute.insert(KOVL3d::Identity(point));
    KOVListValKOVISpecObject_var gone, goneCompanions;
    for (int i = 1; i <= removedPoints.Size(); ++i)
      if (onRoute.count(KOVL3d::Identity(removedPoints[i])) == 0) {
        gone.Append(removedPoints[i]);
        // A missing companion is filled with null, so both lists stay the same length and entry i
        // of one still belongs to entry i of the other.
        goneCompanions.Append(i <= companions.Size() ? companions[i] : KOVISpecObject_var());
      }
    DeleteRemovedPointsOptimized(routeOccurrence, gone, goneCompanions);
    for (const KOVISpecObject_var& feature : toDelete)
      if (feature != NULL_var)
        KOVTevPartServices::RemovePartFeature(feature);
    return result;
  });
}
