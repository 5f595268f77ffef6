// The route adapter's removed points: deleting the points taken off the route that nothing
// rests on any more, with the copies connected objects imported from them.
#include "KOVAL3dRoute.h"

#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMfFvertex.h"
#include "KOVIPLMRepInstances.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIStructureAnalyse.h"
#include "KOVITevConnectable.h"
#include "KOVITevLifeCycleServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortServices.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVTevProdServices.h"
#include "ZRTTkCompatCtx.h"

using KOVL3d::EnsureLifeCycle;
using KOVL3d::HandOut;
using KOVL3d::Identity;
using KOVL3d::Into;

namespace {
// The features of the same part that point to the feature; the listing holds a guarded
// context and catches nothing.
long PointingFeatures(KOVIStructureAnalyse* analyse, KOVListValKOVBaseUnknown_var& pointing) {
  ZRTTkCompatCtx guard;
  return analyse->GetPointingFeatures(pointing, "KOVBaseUnknown");
}

// The import source of a feature: its source feature and the source's product, held.
long TraceImport(KOVBaseUnknown* feature, KOVBaseUnknown* context, KOVBaseUnknown_var& source,
                 KOVBaseUnknown_var& sourceProduct, KOVBaseUnknown_var* product = nullptr) {
  KOVBaseUnknown_var heldProduct;
  const long rc = KOVTevProdServices::GetImportFeatureSourceShallow(
      feature, Into(heldProduct), Into(source), Into(sourceProduct), 1, 0, context);
  if (product)
    *product = heldProduct;
  return FAILED(rc) || source == NULL_var ? E_FAIL : S_OK;
}

// The branches standing on the route, read from one listing of its connections: for each
// source feature of a branch end's reference point, the first connection that shows it, and
// the first connection whose reference cannot be traced. A point is judged as a walk over the
// connections in order would judge it.
class BranchIndex {
 public:
  // context: null to trace each reference in its connected object.
  void Build(const KOVListPtrKOVBaseUnknown& connectedObjects,
             const KOVListPtrKOVBaseUnknown& connectedPorts, KOVBaseUnknown* context) {
    for (int j = 1; j <= connectedPorts.Size() && j < _firstFailure; ++j) {
      KOVIRPFPointOnCurve_var branchEnd = connectedPorts[j];
      if (branchEnd == NULL_var)
        continue;
      // A reference that cannot be read may be one of the route's points: the walk fails here.
      KOVISpecObject_var reference;
      if (FAILED(branchEnd->GetReferencePoint(Into(reference)))) {
        _firstFailure = j;
        break;
      }
      if (reference == NULL_var)
        continue;
      KOVBaseUnknown_var source, sourceProduct;
      if (FAILED(TraceImport(reference, context ? context : connectedObjects[j], source,
                             sourceProduct))) {
        _firstFailure = j;
        break;
      }
      _firstShown.emplace(Identity(source), j);
    }
  }
  // 1 when a branch stands on the point, 0 when none does, E_FAIL when the walk would fail
  // before it found one.
  long StandsOn(KOVBaseUnknown* point) const {
    auto found = _firstShown.find(Identity(point));
    if (found != _firstShown.end() && found->second < _firstFailure)
      return 1;
    return _firstFailure == std::numeric_limits<int>::max() ? 0 : E_FAIL;
  }

 private:
  std::unordered_map<KOVBaseUnknown*, int> _firstShown;
  int _firstFailure = std::numeric_limits<int>::max();
};

// The copies in a connected object's "External References" set that were imported from the
// route occurrence, by source feature: the first copy of each, with the product it was made
// in. S_FALSE without the set.
struct ExternalCopy {
  KOVBaseUnknown_var product;
  KOVBaseUnknown_var copy;
};
using ExternalCopies = std::unordered_map<KOVBaseUnknown*, ExternalCopy>;

// unread, when given, is set when a platform read failed on the way (rather than finding no
// part, no set or no copy), so that the copies found may not be all there are.
long ListExternalCopies(const KOVIPLMNavOccurrence_var& routeOccurrence,
                        KOVBaseUnknown* connectedObject, ExternalCopies& copies,
                        bool* unread = nullptr) {
  bool ignored = false;
  bool& failedRead = unread ? *unread : ignored;
  if (routeOccurrence == NULL_var || !connectedObject)
    return E_INVALIDARG;
  KOVIPLMRepInstances_var instances = connectedObject;
  if (instances == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var parts;
  if (FAILED(KOVTevProdServices::ListPartsFromProduct(instances, parts, nullptr))) {
    failedRead = true;
    return E_FAIL;
  }
  if (parts.Size() < 1)
    return E_FAIL;
  KOVIDescendants_var part = parts[1];
  if (part == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var tools;
  if (FAILED(part->GetDirectChildren("KOVIRPFTool", tools)))
    failedRead = true;
  if (tools.Size() < 1)
    return E_FAIL;
  const KOVUnicodeString setName("External References");
  KOVIDescendants_var set;
  for (const KOVBaseUnknown_var& tool : tools) {
    KOVISpecObject_var feature = tool;
    if (feature == NULL_var)
      continue;
    const KOVUnicodeString name = feature->GetName();
    // Every tool set has a name: one that reads empty was not read.
    if (name.IsNull())
      failedRead = true;
    if (name.Compare(setName) == 2) {
      set = feature;
      break;
    }
  }
  if (set == NULL_var)
    return S_FALSE;
  KOVListValKOVBaseUnknown_var children;
  if (FAILED(set->GetAllChildren(nullptr, children)))
    failedRead = true;
  if (children.Size() < 1)
    return E_FAIL;
  KOVBaseUnknown* const route = Identity(routeOccurrence);
  copies.reserve(copies.size() + static_cast<std::size_t>(children.Size()));
  for (const KOVBaseUnknown_var& child : children) {
    // A child that no longer traces back (a copy whose link was cut) cannot be the point's
    // copy: it is passed over rather than failing the whole set. A copy still linked that
    // cannot be traced was not read.
    KOVBaseUnknown_var source, sourceProduct, product;
    if (FAILED(TraceImport(child, routeOccurrence, source, sourceProduct, &product))) {
      if (KOVL3d::Query<KOVIMechanicalImportInternal>(child) != NULL_var)
        failedRead = true;
      continue;
    }
    if (Identity(sourceProduct) != route)
      continue;
    copies.try_emplace(Identity(source), ExternalCopy{product, child});
  }
  return S_OK;
}
}  // namespace

long KOVAL3dRoute::GetPointingElementsFromFeature(const KOVIPLMNavOccurrence_var& routeOccurrence,
                                                  KOVBaseUnknown* connectedObject,
                                                  KOVISpecObject* point, KOVBaseUnknown*& product,
                                                  KOVBaseUnknown*& importedCopy) {
  if (!point || !connectedObject || routeOccurrence == NULL_var)
    return E_INVALIDARG;
  ExternalCopies copies;
  const long rc = ListExternalCopies(routeOccurrence, connectedObject, copies);
  if (rc != S_OK)
    return rc;
  auto found = copies.find(Identity(point));
  if (found == copies.end())
    return S_OK;
  KOVBaseUnknown *productOut = nullptr, *copyOut = nullptr;
  if (FAILED(HandOut(found->second.product, productOut)))
    return E_FAIL;
  if (FAILED(HandOut(found->second.copy, copyOut))) {
    productOut->Release();
    return E_FAIL;
  }
  product = productOut;
  importedCopy = copyOut;
  return S_OK;
}

long KOVAL3dRoute::DeleteRemovedPoints(KOVListValKOVISpecObject_var& removedPoints) {
  const int count = removedPoints.Size();
  if (count == 0)
    return E_INVALIDARG;
  KOVITevConnectable_var connectable = static_cast<KOVIL3dRoute*>(this);
  if (connectable == NULL_var)
    return E_FAIL;
  KOVITevLifeCycleServices_var lifeCycle;
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject_var point = removedPoints[i];
    KOVIStructureAnalyse_var analyse = point;
    if (point == NULL_var || analyse == NULL_var)
      return E_FAIL;
    // Features that cannot be listed may use the point: it stays, and the call fails.
    KOVListValKOVBaseUnknown_var pointing;
    if (FAILED(PointingFeatures(analyse, pointing)))
      return E_FAIL;
    if (pointing.Size() > 0)
      continue;
    unsigned char selfAggregated = 0;
    KOVL3dGeometryServices::CheckIfRefPtOfDirPtIsAggregatedInItself(point, selfAggregated);
    if (selfAggregated)
      continue;
    // The connections are read afresh for each point: a deletion may have changed them.
    KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connectedPorts;
    if (FAILED(connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 1)) ||
        ownPorts.Size() != connectedObjects.Size() || ownPorts.Size() != connectedPorts.Size())
      return E_FAIL;
    BranchIndex branches;
    branches.Build(connectedObjects, connectedPorts, nullptr);
    const long standing = branches.StandsOn(point);
    if (FAILED(standing))
      return E_FAIL;
    if (standing == 1)
      continue;
    if (!EnsureLifeCycle(lifeCycle))
      return E_FAIL;
    if (FAILED(lifeCycle->DeleteFeature(point))) {
      KOVIMfFvertex_var vertex = point;
      if (vertex == NULL_var)
        return E_FAIL;
    }
  }
  return S_OK;
}

long KOVAL3dRoute::DeleteRemovedPointsOptimized(const KOVIPLMNavOccurrence_var& routeOccurrence,
                                                KOVListValKOVISpecObject_var& removedPoints,
                                                KOVListValKOVISpecObject_var& removedSupports) {
  const int count = removedPoints.Size();
  if (routeOccurrence == NULL_var || count == 0 || removedSupports.Size() == 0 ||
      count != removedSupports.Size())
    return E_INVALIDARG;
  KOVITevConnectable_var connectable = routeOccurrence;
  if (connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connectedPorts;
  // Read once for the whole list. Without it no point can be told free of branches: the first
  // point that would be deleted fails the call instead.
  const bool connectionsRead =
      SUCCEEDED(connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 1));

  std::unordered_set<KOVBaseUnknown*> listed;
  listed.reserve(static_cast<std::size_t>(count));
  for (const KOVISpecObject_var& point : removedPoints)
    if (point != NULL_var)
      listed.insert(Identity(point));

  // What the connected objects imported and where branches stand, read once for the whole
  // list rather than for every point: copies by source feature, each copy once even when
  // several connections reach the same object.
  bool indexed = false, copiesUnread = false;
  BranchIndex branches;
  std::unordered_map<KOVBaseUnknown*, std::vector<KOVBaseUnknown_var>> copiesOf;
  const auto index = [&] {
    std::unordered_set<KOVBaseUnknown*> readObjects, seenCopies;
    for (int j = 1; j <= connectedObjects.Size(); ++j) {
      KOVBaseUnknown* object = connectedObjects[j];
      if (!object || !readObjects.insert(Identity(object)).second)
        continue;
      ExternalCopies copies;
      if (ListExternalCopies(routeOccurrence, object, copies, &copiesUnread) != S_OK)
        continue;
      copiesOf.reserve(copiesOf.size() + copies.size());
      seenCopies.reserve(seenCopies.size() + copies.size());
      for (auto& [source, copy] : copies)
        if (seenCopies.insert(Identity(copy.copy)).second)
          copiesOf[source].push_back(copy.copy);
    }
    branches.Build(connectedObjects, connectedPorts, routeOccurrence);
    indexed = true;
  };

  KOVITevLifeCycleServices_var lifeCycle;
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject_var point = removedPoints[i];
    if (point == NULL_var)
      return E_FAIL;
    KOVISpecObject_var companion = removedSupports[i];
    KOVIStructureAnalyse_var analyse = point;
    if (analyse == NULL_var)
      return E_FAIL;

    // Features that cannot be listed may use the point: it stays, and the call fails.
    KOVListValKOVBaseUnknown_var pointing;
    if (FAILED(PointingFeatures(analyse, pointing)))
      return E_FAIL;
    bool deletable = pointing.Size() == 0;
    if (pointing.Size() == 1) {
      if (pointing[1] == NULL_var)
        return E_FAIL;
      KOVIL3gGeomDirectionalPoint_var directional = pointing[1];
      if (directional != NULL_var) {
        KOVISpecObject_var start;
        directional->GetStartPoint(Into(start));
        if (start == NULL_var)
          return E_FAIL;
        deletable = Identity(start) == Identity(point) && listed.count(Identity(directional)) > 0;
      }
    }
    if (!deletable)
      continue;

    if (!connectionsRead || ownPorts.Size() != connectedObjects.Size() ||
        ownPorts.Size() != connectedPorts.Size())
      return E_FAIL;
    if (!indexed)
      index();
    const long standing = branches.StandsOn(point);
    if (FAILED(standing))
      return E_FAIL;
    if (standing == 1)
      continue;
    // Copies of the point that could not be listed would keep their links: it stays.
    if (copiesUnread)
      return E_FAIL;

    if (!EnsureLifeCycle(lifeCycle))
      return E_FAIL;
    if (companion != NULL_var && FAILED(lifeCycle->DeleteFeature(companion)))
      return E_FAIL;
    // A point that stays after a failed deletion fails the call, as in DeleteRemovedPoints; a
    // vertex reference is not deleted on its own.
    if (FAILED(lifeCycle->DeleteFeature(point)) && KOVIMfFvertex_var(point) == NULL_var)
      return E_FAIL;

    auto copies = copiesOf.find(Identity(point));
    if (copies == copiesOf.end())
      continue;
    // Taken out first: a point listed twice has its copies cut once.
    const std::vector<KOVBaseUnknown_var> cut = std::move(copies->second);
    copiesOf.erase(copies);
    for (const KOVBaseUnknown_var& copy : cut)
      if (copy == NULL_var || FAILED(KOVL3dPortServices::BreakLink(copy)))
        return E_FAIL;
  }
  return S_OK;
}
