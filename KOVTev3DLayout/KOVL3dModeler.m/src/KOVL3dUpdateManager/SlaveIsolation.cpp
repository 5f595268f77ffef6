// Before a master route is deleted: the routes drawn parallel to it are found among its
// connections, and the features their parallel points imported from it lose their links, so
// that the slave routes keep their shape as geometry of their own.
#include <unordered_set>

#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVITevConnectable.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevProdServices.h"

using KOVL3d::Adopt;
using KOVL3d::GeometryOf;
using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The origin of an imported feature, followed through every import back; null when the
// feature is no linked import or the source cannot be had.
KOVBaseUnknown_var DeepSourceOf(KOVISpecObject* feature, KOVBaseUnknown* slave) {
  KOVBaseUnknown* product = nullptr;
  KOVBaseUnknown* source = nullptr;
  KOVBaseUnknown* sourceProduct = nullptr;
  const long rc = KOVTevProdServices::GetImportFeatureSourceDeep(feature, product, source,
                                                                 sourceProduct, 1, 0, slave);
  Adopt(product);
  Adopt(sourceProduct);
  KOVBaseUnknown_var held = Adopt(source);
  return SUCCEEDED(rc) ? held : KOVBaseUnknown_var();
}

// A reference the parallel point gives through the getter, held; null when the getter fails
// or gives none.
KOVISpecObject_var Reference(KOVIL3gParallelPoint* point,
                             long (KOVIL3gParallelPoint::*get)(KOVISpecObject*&)) {
  KOVISpecObject_var reference;
  const long rc = (point->*get)(Into(reference));
  return SUCCEEDED(rc) ? reference : KOVISpecObject_var();
}

}  // namespace

long KOVL3dUpdateManager::CheckIfObjBeingDeletedIsMaterRouteForParallelRouting(
    KOVIPLMNavOccurrence* deleted, KOVListValKOVBaseUnknown_var& slaves) {
  slaves.RemoveAll();
  if (!deleted)
    return E_INVALIDARG;
  if (Query<KOVIL3dRoute>(deleted) == NULL_var)
    return S_OK;
  KOVITevConnectable_var connectable = Query<KOVITevConnectable>(deleted);
  if (connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connectedPorts;
  if (FAILED(connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 1)) ||
      ownPorts.Size() != connectedObjects.Size() || ownPorts.Size() != connectedPorts.Size())
    return E_FAIL;
  for (int i = 1; i <= connectedObjects.Size(); ++i) {
    KOVBaseUnknown* connected = connectedObjects[i];
    if (!connected)
      return E_FAIL;
    if (Query<KOVIL3dRoute>(connected) != NULL_var)
      slaves.Append(KOVBaseUnknown_var(connected));
  }
  return S_OK;
}

long KOVL3dUpdateManager::IsolateSlaveRouteLinks(KOVIPLMNavOccurrence* master,
                                                 KOVListValKOVBaseUnknown_var& slaves) {
  if (!master || slaves.Size() == 0)
    return E_INVALIDARG;
  KOVIL3gGeomRoute_var masterGeometry = GeometryOf(Query<KOVIL3dRoute>(master));
  if (masterGeometry == NULL_var)
    return E_FAIL;
  KOVISpecObject_var masterCurve, masterSection;
  masterGeometry->GetRouteCurve(Into(masterCurve));
  masterGeometry->GetSection(Into(masterSection));
  if (masterCurve == NULL_var || masterSection == NULL_var)
    return E_FAIL;

  // Everything is read before anything is isolated.
  KOVListValKOVBaseUnknown_var isolation;
  for (const KOVBaseUnknown_var& slave : slaves) {
    bool marked = false;  // the slave's curve and section references are listed
    KOVIL3dRoute_var route = Query<KOVIL3dRoute>(slave);
    if (route == NULL_var)
      return E_FAIL;
    KOVListValKOVISpecObject_var points;
    if (FAILED(route->GetAllPoints(points)) || points.Size() == 0)
      return E_FAIL;
    for (const KOVISpecObject_var& point : points) {
      KOVIL3gParallelPoint_var parallel = Query<KOVIL3gParallelPoint>(point);
      if (parallel == NULL_var)
        continue;
      KOVISpecObject_var curveReference =
          Reference(parallel, &KOVIL3gParallelPoint::GetMasterCrvExtRef);
      if (curveReference == NULL_var)
        return E_FAIL;
      KOVBaseUnknown_var curveSource = DeepSourceOf(curveReference, slave);
      if (curveSource == NULL_var)
        return E_FAIL;
      KOVISpecObject_var sectionReference =
          Reference(parallel, &KOVIL3gParallelPoint::GetMasterSectionExtRef);
      if (sectionReference == NULL_var)
        return E_FAIL;
      KOVBaseUnknown_var sectionSource = DeepSourceOf(sectionReference, slave);
      if (sectionSource == NULL_var)
        return E_FAIL;
      if (!KOVComCmp(curveSource, masterCurve) || !KOVComCmp(sectionSource, masterSection))
        continue;  // the point follows another master
      if (!marked) {
        isolation.Append(KOVBaseUnknown_var(curveReference));
        isolation.Append(KOVBaseUnknown_var(sectionReference));
        marked = true;
      }
      KOVISpecObject_var current =
          Reference(parallel, &KOVIL3gParallelPoint::GetCurrentMasterExtRef);
      if (current == NULL_var)
        return E_FAIL;
      isolation.Append(KOVBaseUnknown_var(current));
      if (KOVISpecObject_var next = Reference(parallel, &KOVIL3gParallelPoint::GetNextMasterExtRef))
        isolation.Append(KOVBaseUnknown_var(next));
    }
  }

  KOVListValKOVBaseUnknown_var unique;
  std::unordered_set<KOVBaseUnknown*> seen;
  for (const KOVBaseUnknown_var& feature : isolation)
    if (seen.insert(Identity(feature)).second)
      unique.Append(feature);
  return FAILED(IsolateLinks(unique)) ? E_FAIL : S_OK;
}

long KOVL3dUpdateManager::IsolateLinks(KOVListValKOVBaseUnknown_var& features) {
  for (const KOVBaseUnknown_var& feature : features) {
    KOVBaseUnknown_var base = KOVL3d::QueryBase(feature);
    if (base == NULL_var)
      return E_FAIL;
    KOVL3dPortServices::BreakLink(base);
  }
  return S_OK;
}
