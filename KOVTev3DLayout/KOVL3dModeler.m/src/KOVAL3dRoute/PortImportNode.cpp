// A port imported onto an existing route node: what was attached there is cleared (old offset
// points, support points, the connection), the old port's directional points move onto the
// new port, the old imported port goes when nothing else uses it, and the node's point is
// replaced by the new port's.
#include <algorithm>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomEngPointCoord.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIStructureAnalyse.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVTevSpecUpdate.h"
#include "PortImportRun.h"

using KOVL3d::Guarded;
using KOVL3d::Into;
using KOVL3dPortImport::Coordinates;

namespace {

// Drops null points, because callers pass optional ones and an empty entry would stop the
// insertion of the whole list.
void Add(KOVListValKOVISpecObject_var& list, const KOVISpecObject_var& point) {
  if (point != NULL_var)
    list.Append(point);
}

}  // namespace

// Handles types 0 and 2 (a port point alone) and 3 and 4 (a port point with an offset point);
// other types leave the run untouched. It finds what hangs on the node, clears it, puts the new
// point there and leaves the remaining points in run.list, with run.node and run.mode telling the
// later insertion where they go. The node index changes during clearing, so it must be read afresh
// at each step.
void KOVAL3dRoute::ImportOntoNode(PortImportRun& run) {
  const bool plain = run.typeA == 0 || run.typeA == 2;
  const bool withOffset = run.typeA == 3 || run.typeA == 4;
  if (!plain && !withOffset)
    return;
  run.onNode = true;
  // These are references into the run, not copies: when run.d1 is emptied further down, D1 is null
  // as well and Add skips it.
  const KOVISpecObject_var &P = run.pointA, &O = run.offsetA, &D1 = run.d1, &D2 = run.d2;
  // Decides which of the two points takes the node. When the test succeeds the offset point O goes
  // there and P follows; otherwise P takes the node and O follows.
  const auto behind = [&] {
    return run.geometryA != NULL_var && SUCCEEDED(run.geometryA->TestOffsetPoint());
  };

  // Clearing the node.
  const KOVISpecObject_var atNode = KOVL3d::PointAt(this, run.node);
  KOVL3dRouteNodeData* raw = nullptr;
  unsigned char offsetPoint = 0, holdsSupport = 0;
  long queried = S_OK;
  // The kind of point at the node selects the query. A port point and an offset point each have
  // their own; everything else, even a missing point, is asked about as a support, and only that
  // query can set holdsSupport.
  if (KOVIL3gGeomPortPoint_var(atNode) != NULL_var)
    queried = ListAssociatedNodes(run.node, run.routeOccurrence, raw);
  else if (atNode != NULL_var &&
           SUCCEEDED(KOVL3dPortServices::IsOffSetPoint(atNode, offsetPoint, nullptr, nullptr,
                                                       run.routeOccurrence)) &&
           offsetPoint == 1)
    queried = ListAssociatedNodesFromOffestPoint(run.node, run.routeOccurrence, raw);
  else
    queried = ListAssociatedNodesForSupport(run.node, run.routeOccurrence, raw, holdsSupport);
  // Takes ownership of the raw record so that it is released on each way out.
  const KOVSmartPtr<KOVL3dRouteNodeData> record = KOVL3d::Adopt(raw);
  // Only the offset types keep the query's code; the plain types set their status at the end.
  if (withOffset)
    run.status = queried;

  int n = 0;
  GetNumberOfPoints(n);
  if (plain && record != NULL_var && run.geometryA != NULL_var) {
    // The old port's directional point keeps the distance to the new port along its axis.
    KOVRawCollint directional;
    record->GetRelatedDirectionalPoints(directional);
    // The record's index is checked against the current point count before it is used.
    if (directional.Size() > 0 && directional[1] >= 1 && directional[1] <= n) {
      const KOVISpecObject_var E = KOVL3d::PointAt(this, directional[1]);
      KOVIL3gGeomDirectionalPoint_var existing = E;
      KOVMathAxis axis;
      if (existing != NULL_var && SUCCEEDED(run.geometryA->GetAxis(axis))) {
        const KOVMathPoint e = Coordinates(E), p = Coordinates(P), port = axis.GetOrigin();
        unsigned char parallel = 0, opposite = 0;
        KOVL3dMathServices::CheckIfVectorsAreParallel(
            p - e, port - e, parallel, KOVL3d::kParallelToleranceRad, nullptr, &opposite);
        // Parallel from E, the three points lie on one line and make no plane.
        if (parallel == 1 && opposite == 0)
          existing->SetLength(port.DistanceTo(e));
      }
    }
  }

  bool removed = false;
  KOVIL3gGeomPortPoint_var remembered;
  if (record != NULL_var) {
    KOVRawCollint related;
    record->GetRelatedPoints(related);
    std::vector<int> indices;
    for (int i = 1; i <= related.Size(); ++i)
      indices.push_back(related[i]);
    std::sort(indices.begin(), indices.end());
    // Going from the highest index down keeps the remaining ones valid: for 2 and 3, removing 3
    // first leaves 2 where it was.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
      const KOVISpecObject_var point = KOVL3d::PointAt(this, *it);
      unsigned char isOffset = 0;
      if (point != NULL_var &&
          SUCCEEDED(KOVL3dPortServices::IsOffSetPoint(point, isOffset, nullptr, nullptr,
                                                      run.routeOccurrence)) &&
          isOffset == 1) {
        KOVL3dPortServices::BreakLink(point);
        if (SUCCEEDED(RemovePoint(*it, run.routeOccurrence, 0, 0, nullptr, nullptr, 1))) {
          if (plain || run.node > 1)
            removed = true;
          // The node moves down with each removed point but stops at 1. Node 3 with one offset
          // point removed becomes node 2.
          if (run.node > 1)
            --run.node;
        }
      } else {
        // Later passes overwrite this, so the related point with the lowest index that is not an
        // offset point decides. It stays null when that one is no port point.
        remembered = point;
      }
    }
  }
  if (run.flexible)
    UpdateLocalSlackOnFlexCurve(atNode, P);

  bool supportCase = false;
  KOVISpecObject_var oldPort;
  if (remembered != NULL_var) {
    KOVISpecObject_var underlying;
    remembered->GetUnderlyingPoint(Into(underlying));
    if (KOVIL3dPort_var(underlying) != NULL_var)
      oldPort = underlying;
  }
  // Three ways of clearing: an old port hands its directional points over, a node without a
  // support just loses its connection, and a support node has its associated points removed.
  if (oldPort != NULL_var) {
    if (plain) {
      // The geometry is refreshed only when an offset point was removed above.
      FixDirectionalPointLinks(oldPort, P, run.directionA, removed ? 1 : 0);
    } else {
      KOVISpecObject_var start;
      // The old directional points are attached to the outer candidate: O when P takes the node,
      // otherwise P, or the reused point if there is no P.
      if (!behind())
        start = O;
      else if (P != NULL_var)
        start = P;
      else if (run.reuse)
        start = run.existing;
      if (start != NULL_var)
        FixDirectionalPointLinks(oldPort, start, run.directionA, 0);
      // The old port's directional points stay in use here, so no new one is inserted.
      run.d1 = NULL_var;
    }
    // This must come after the links are moved, since the old port is deleted only when nothing
    // but a single port point still refers to it.
    ManageOldPortLinksAfterDirPtManagement(oldPort);
  } else if (!holdsSupport) {
    run.status = RemoveConnection(run.node, run.routeOccurrence);
  } else {
    supportCase = true;
    int out = -1;
    RemovePointsAssociatedToSupport(run.node, run.routeOccurrence, out);
    if (out == -1) {
      // Nothing can be inserted at no node: the import stops as a failure.
      run.undo.Run();
      run.list.RemoveAll();
      run.mode = 2;
      run.status = E_FAIL;
      run.failed = true;
      return;
    }
    if (out != run.node) {
      // The node now lies just before the removed points. The flag keeps the plain case from
      // stepping back a second time: a first removed index of 4 gives node 3, which must not
      // become 2.
      run.node = out;
      run.supportMoved = true;
    }
    if (plain) {
      const KOVISpecObject_var none;
      const KOVISpecObject_var& second = run.OnePortHole() ? D2 : none;
      run.list.RemoveAll();
      // The order mirrors with the position: at the start of the route D1 comes first, further
      // along it comes last.
      if (run.node <= 1) {
        Add(run.list, D1);
        Add(run.list, P);
        Add(run.list, second);
      } else {
        Add(run.list, second);
        Add(run.list, P);
        Add(run.list, D1);
      }
    } else {
      const KOVISpecObject_var none;
      const KOVISpecObject_var& D2t = run.OnePortType3() ? D2 : none;
      run.list.RemoveAll();
      if (!behind()) {
        Add(run.list, D1);
        Add(run.list, O);
        Add(run.list, P);
        Add(run.list, D2t);
        // The reference route's point q shows which end should face it. If P is 10 from q and O is
        // 30, the list is the wrong way round and gets reversed. Without that comparison, node 0,
        // where the removed points began at index 1, also asks for reversal.
        if (run.referenceRoute != NULL_var && run.portB == NULL_var) {
          KOVISpecObject_var q;
          run.status = run.referenceRoute->GetPoint(run.node, Into(q));
          if (q != NULL_var &&
              Coordinates(P).DistanceTo(Coordinates(q)) < Coordinates(O).DistanceTo(Coordinates(q)))
            run.reverse = 1;
        } else if (run.node == 0) {
          run.reverse = 1;
        }
      } else {
        Add(run.list, D1);
        Add(run.list, P);
        Add(run.list, O);
        // An empty entry cannot be inserted: a missing D2 would stop the whole insertion.
        if (run.OnePortType3())
          Add(run.list, D2);
        if (run.referenceRoute != NULL_var) {
          KOVISpecObject_var q;
          run.status = run.referenceRoute->GetPoint(run.node, Into(q));
          // The test is the mirror of the one above, because O and P have changed places in the
          // list.
          if (q != NULL_var &&
              Coordinates(O).DistanceTo(Coordinates(q)) < Coordinates(P).DistanceTo(Coordinates(q)))
            run.reverse = 1;
        } else if (run.node == 0) {
          run.reverse = 1;
        }
      }
    }
  }

  // Placement: the node's point becomes the new port's. At a support node whose points went
  // without moving the node, the support-case list already holds the part's points.
  const auto repoint = [&]() -> bool {
    // Reuse keeps the route's existing point and makes it refer to the imported port, so no point
    // is replaced.
    KOVIL3gGeomEngPointCoord_var coordinate = run.existing;
    return coordinate != NULL_var && SUCCEEDED(coordinate->SetReference(run.importedA));
  };
  // A node point the port did not take leaves the port off the route: the import has failed.
  bool placed = true;
  if (!supportCase) {
    if (plain) {
      // This result becomes the status of the plain case.
      placed =
          run.reuse ? repoint() : SUCCEEDED(ReplacePoint(P, run.node, run.routeOccurrence, 1, 0));
      Add(run.list, D1);
    } else if (!behind()) {
      if (run.reuse)
        repoint();
      else
        run.status = ReplacePoint(P, run.node, run.routeOccurrence, 1, 0);
    } else {
      run.status = ReplacePoint(O, run.node, run.routeOccurrence, 1, 0);
    }
  }

  if (plain) {
    ManageTangencyOnPoint(run.flexibleCurve, run.portA, run.occurrenceA, run.routeOccurrence,
                          run.node);
    // Overwrites the codes of the clearing steps, so only the placement decides success here.
    run.status = placed ? S_OK : E_FAIL;
    run.mode = 0;
    // D1 belongs before the node, so the insertion steps back one: node 4 becomes 3. At node 1 it
    // stays.
    if (run.node > 1 && !run.supportMoved)
      --run.node;
    return;
  }
  if (run.flexible)
    run.status = ManageTangencyOnPoint(run.flexibleCurve, run.portA, run.occurrenceA,
                                       run.routeOccurrence, run.node);
  run.mode = 0;
  // The list was completed during clearing; adding the follower would insert a point twice.
  if (supportCase)
    return;
  // The point not placed at the node follows it, with D1.
  const auto addFollower = [&] {
    if (!behind())
      Add(run.list, O);
    else if (!run.reuse)
      Add(run.list, P);
    else if (repoint())
      Add(run.list, run.existing);
  };
  // At the first node the follower comes next and D1 after it; from node 2 on, the order is turned
  // round.
  if (run.node == 1) {
    run.newIndices.Append(1);
    addFollower();
    Add(run.list, D1);
  } else if (run.node >= 2) {
    run.movedBack = true;
    run.mode = -1;
    if (!removed)
      run.newIndices.Append(run.node);
    Add(run.list, D1);
    addFollower();
  }
}

// ---------------------------------------------------------------- the old port

long KOVAL3dRoute::FixDirectionalPointLinks(const KOVISpecObject_var& oldPort,
                                            const KOVISpecObject_var& newStart,
                                            const KOVISpecObject_var& newDirection,
                                            unsigned char update) {
  // Moves the directional points that start at the old port over to the new start point and
  // direction. E_FAIL also covers the harmless case that no directional point is attached.
  if (oldPort == NULL_var || newStart == NULL_var || newDirection == NULL_var)
    return E_FAIL;
  KOVListValKOVISpecObject_var points;
  KOVRawCollint indices;
  GetAssociatedDirectionalPoints(oldPort, points, indices);
  if (points.Size() != indices.Size() || points.Size() == 0)
    return E_FAIL;
  // Stays a failure until at least one point has been moved.
  long status = E_FAIL;
  for (const KOVISpecObject_var& point : points) {
    KOVIL3gGeomDirectionalPoint_var directional = point;
    if (directional == NULL_var)
      continue;
    // Only a point whose direction rests on a feature follows the new port.
    KOVISpecObject_var element;
    directional->GetDirectionElement(Into(element));
    if (element == NULL_var)
      continue;
    directional->SetDirectionElement(newDirection);
    const long started = directional->SetStartPoint(newStart);
    // A refused start point ends the loop at once; points handled earlier keep their new links.
    if (FAILED(started))
      return started;
    KOVTevSpecUpdate::UpdateSP(point, 1, KOVUnicodeString());
    status = S_OK;
    if (update == 1) {
      KOVIL3gGeomRoute_var geometry = Geometry();
      if (geometry != NULL_var)
        geometry->Refresh();
    }
  }
  return status;
}

// Deletes the old port when nothing points to it, or only one port point does. With two or more
// users the port stays and only its link is broken; a failed deletion falls back to that as well.
long KOVAL3dRoute::ManageOldPortLinksAfterDirPtManagement(KOVISpecObject_var& feature) {
  if (feature == NULL_var)
    return E_INVALIDARG;
  KOVIStructureAnalyse_var analyse = feature;
  if (analyse == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var pointing;
  Guarded([&] { analyse->GetPointingFeatures(pointing, "KOVBaseUnknown"); });
  const bool onePortPoint =
      pointing.Size() == 1 && KOVIL3gGeomPortPoint_var(pointing[1]) != NULL_var;
  if (pointing.Size() == 0 || onePortPoint) {
    KOVITevLifeCycleServices_var services;
    if (!KOVL3d::EnsureLifeCycle(services))
      return E_FAIL;
    const long deleted = services->DeleteFeature(feature);
    if (SUCCEEDED(deleted) && onePortPoint)
      return S_OK;
  }
  return SUCCEEDED(KOVL3dPortServices::BreakLink(feature)) ? S_OK : E_FAIL;
}

// Removes the points tied to the support at the node and reports in outNode the index just before
// the first of them. The caller goes by outNode, since the returned code is only that of the last
// step.
long KOVAL3dRoute::RemovePointsAssociatedToSupport(const int& node, KOVBaseUnknown* context,
                                                   int& outNode) {
  // Set first, so that each early return leaves -1, the sign that nothing can be inserted.
  outNode = -1;
  if (node < 1 || !context)
    return E_INVALIDARG;
  return Guarded([&](long& result) -> long {
    int n = 0;
    GetNumberOfPoints(n);
    if (node > n)
      return E_INVALIDARG;
    KOVL3dRouteNodeData* raw = nullptr;
    unsigned char holds = 0;
    result = ListAssociatedNodesForSupport(node, KOVIPLMNavOccurrence_var(context), raw, holds);
    const KOVSmartPtr<KOVL3dRouteNodeData> record = KOVL3d::Adopt(raw);
    if (record == NULL_var || !holds)
      return result;
    KOVBaseUnknown_var container;
    KOVIL3gGeomRoute_var geometry = Geometry();
    KOVISpecObject_var feature = geometry;
    if (feature != NULL_var)
      feature->GetFeatContainer(Into(container));
    if (KOVIL3dGeometryFactory_var(container) == NULL_var)
      return result;
    KOVRawCollint related, directional;
    record->GetRelatedPoints(related);
    record->GetRelatedDirectionalPoints(directional);
    std::vector<int> indices;
    for (int i = 1; i <= related.Size(); ++i)
      indices.push_back(related[i]);
    for (int i = 1; i <= directional.Size(); ++i)
      indices.push_back(directional[i]);
    // Ascending order makes the first entry the lowest index and lets each removal correct those
    // that follow.
    std::sort(indices.begin(), indices.end());
    if (indices.empty())
      return result;
    const int first = indices.front();
    bool all = true;
    KOVIL3dInsulatedRoute_var insulated = context;
    for (std::size_t k = 0; k < indices.size(); ++k) {
      // The insulations are told before the removal, while the index still names the point that
      // goes.
      if (insulated != NULL_var)
        insulated->InsulationsAtRemovedNode(indices[k]);
      KOVL3dPortServices::BreakLink(KOVL3d::PointAt(this, indices[k]));
      result = RemovePoint(indices[k], context, 0, 0, nullptr, nullptr, 1);
      if (SUCCEEDED(result))
        for (std::size_t later = k + 1; later < indices.size(); ++later)
          --indices[later];
      else
        all = false;
    }
    // A single failed removal leaves outNode at -1. If the removed points began at 1 the answer is
    // 0, which is a valid place to insert.
    if (all)
      outNode = first - 1;
    return result;
  });
}
