// The cut of a route at a placed inline part: the route is split between the two points its
// ports became, both routes are rebuilt and the new one takes the old one's texts. Also the
// moves of branch references onto the new route points.
#include "ImportSteps.h"
#include "KOVIPLMProducts.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIStructureAnalyse.h"
#include "KOVITevRoute.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevProdServices.h"
#include "KOVUbrVariablesManager.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

// The end of the route (1 or its point count) at the port: 1 when neither end is there, 0 when
// the route or the port's position cannot be read.
int EndAt(const KOVBaseUnknown_var& route, KOVL3dPortData* port) {
  const KOVIL3dRoute_var rigid = Query<KOVIL3dRoute>(route);
  KOVListValKOVISpecObject_var points;
  KOVMathPoint position;
  if (rigid == NULL_var || FAILED(port->GetPortPosition(position)) ||
      FAILED(rigid->GetAllPoints(points)) || points.Size() == 0)
    return 0;
  for (int i : {1, points.Size()}) {
    KOVMathPoint at;
    if (points[i] == NULL_var)
      return 0;
    unsigned char same = 0;
    if (SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(points[i], at, route)))
      KOVL3dMathServices::CheckIfPointsAreSame(at, position, same, KOVL3d::kPointToleranceMm);
    if (same == 1)
      return i;
  }
  return 1;
}

}  // namespace

long KOVL3dUpdateManager::SplitRoute(KOVL3dPortDataTevPort* firstPort,
                                     KOVL3dPortDataTevPort* secondPort,
                                     KOVL3dPortDataRoutePoint* placeOn, KOVRawCollint& newIndices,
                                     int* lowIndex, int* highIndex, double const& gap) {
  const bool eccentric = KOVUbrVariablesManager::IsActive("Calderic", "LA_QMR_PlaceEccentric") == 1;
  if (!firstPort || !secondPort || !placeOn || (!lowIndex != !highIndex) || newIndices.Size() < 2)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = ContextOf(placeOn);
  if (occurrence == NULL_var)
    return E_FAIL;
  int low = 0, high = 0;
  if (lowIndex && highIndex && *lowIndex > 0 && *highIndex > 0) {
    low = *lowIndex;
    high = *highIndex;
  } else if (FAILED(CalculateSplitIndices(firstPort, secondPort, placeOn, newIndices, low, high,
                                          gap))) {
    low = high = 0;
  }
  if (low == 0 || high == 0)
    return E_FAIL;
  if (low > high)
    std::swap(low, high);

  const KOVITevRoute_var domain = Query<KOVITevRoute>(occurrence);
  if (domain == NULL_var)
    return E_FAIL;
  KOVUnicodeString from, to;
  domain->GetRouteTexts(from, to);
  KOVBaseUnknown_var newRoute;
  domain->SplitRoute(KOVUnicodeString(), low, high, Into(newRoute));

  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(occurrence);
  long rc = route != NULL_var ? route->Update(nullptr) : E_FAIL;
  if (newRoute == NULL_var || FAILED(rc))
    return rc;
  if (const KOVIL3dRoute_var split = Query<KOVIL3dRoute>(newRoute); split != NULL_var) {
    rc = split->Update(nullptr);
    if (FAILED(rc))
      return rc;
  }
  const KOVITevRoute_var splitDomain = Query<KOVITevRoute>(newRoute);
  rc = splitDomain != NULL_var ? splitDomain->SetRouteTexts(from, to) : E_FAIL;

  // An eccentric part: each route leaves it on the axis of the port at its end.
  double offset = 0.0;
  firstPort->GetOffset(offset);
  if (!eccentric || KOVL3dAttributeServices::IsInTolerance(offset, 0.0, KOVL3d::kPointDeltaMm,
                                                           KOVL3d::kToleranceRatio) == 1)
    return rc;
  int end = EndAt(newRoute, secondPort);
  unsigned char moved = 0;
  if (end > 0)
    AdjustNextBendPtIfInSamePlane(newRoute, firstPort, secondPort, end, moved);
  end = EndAt(KOVBaseUnknown_var(occurrence.get()), firstPort);
  if (end == 0)
    return E_FAIL;
  return AdjustNextBendPtIfInSamePlane(KOVBaseUnknown_var(occurrence.get()), secondPort, firstPort,
                                       end, moved);
}

long KOVL3dUpdateManager::ReferPtOnCurveToNewRoutePoint(KOVIL3dRoute* route, int index,
                                                        KOVListValKOVBaseUnknown_var points,
                                                        KOVListValKOVBaseUnknown_var routes) {
  if (!route || index < 1 || points.Size() == 0 || routes.Size() == 0 ||
      points.Size() != routes.Size())
    return E_FAIL;
  if (KOVL3d::PointAt(route, index) == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var mainRoute = KOVL3d::QueryBase(route);
  for (int i = 1; i <= points.Size(); ++i) {
    KOVBaseUnknown_var owner = routes[i];
    if (owner == NULL_var)
      continue;
    const unsigned char isRoute = Query<KOVIL3dRoute>(owner) != NULL_var ? 1 : 0;
    KOVListValKOVBaseUnknown_var alone;
    alone.Append(points[i]);
    int at = index;
    if (FAILED(KOVL3dUpdatePartServices::ChangeExtRefOfBranch(owner, mainRoute, at, alone, isRoute,
                                                              isRoute ? 0 : 1)))
      return E_FAIL;
  }
  return S_OK;
}

long KOVL3dUpdateManager::ReplaceBranchExtremity(KOVIL3dRoute_var branch, KOVBaseUnknown* oldPoint,
                                                 KOVBaseUnknown* newPoint,
                                                 KOVBaseUnknown* mainRoute) {
  if (branch == NULL_var || !oldPoint || !newPoint || !mainRoute)
    return E_INVALIDARG;
  const KOVIRPFPointOnCurve_var reference = Query<KOVIRPFPointOnCurve>(oldPoint);
  if (reference == NULL_var)
    return E_FAIL;
  const KOVIPLMNavOccurrence_var branchOccurrence = Query<KOVIPLMNavOccurrence>(branch);
  const KOVIPLMProducts_var from = Query<KOVIPLMProducts>(mainRoute);
  const KOVIPLMProducts_var to = Query<KOVIPLMProducts>(branchOccurrence);
  if (branchOccurrence == NULL_var || from == NULL_var || to == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var imported;
  const unsigned char one = 1, zero = 0;
  // The copy lands in `imported` once the call's statement is over: it is read after it.
  const long importResult = KOVTevProdServices::Import(
      newPoint, branchOccurrence, 2, Into(imported), from, to, one, one, zero, one);
  if (FAILED(importResult) || imported == NULL_var)
    return E_FAIL;
  const KOVISpecObject_var importedPoint = Query<KOVISpecObject>(imported);
  KOVISpecObject_var anchor;
  reference->GetReferencePoint(Into(anchor));
  if (anchor == NULL_var || importedPoint == NULL_var)
    return E_FAIL;
  KOVMathPoint before, after;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(anchor, before)) ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(importedPoint, after)))
    return E_FAIL;
  const double moved = before.DistanceTo(after) / 1000.0;
  KOVIVrqParm_var offset;
  reference->GetOffsetParameter(Into(offset));
  if (offset == NULL_var)
    return E_FAIL;
  const double value = offset->Value();
  if (FAILED(reference->SetReferencePoint(importedPoint)))
    return E_FAIL;
  // The new anchor lies the distance moved nearer to the extremity, on the side the offset
  // runs to: a negative offset shrinks towards zero as a positive one does.
  offset->Valuate(value > 0.0 ? value - moved : value + moved);
  reference->SetOffsetParameter(offset);

  // The old anchor goes once nothing points to it any more.
  const KOVIStructureAnalyse_var analyse = Query<KOVIStructureAnalyse>(anchor);
  if (analyse == NULL_var)
    return E_FAIL;
  KOVL3d::Guarded(S_OK, [&]() -> long {
    KOVListValKOVBaseUnknown_var pointing;
    analyse->GetPointingFeatures(pointing, "KOVBaseUnknown");
    if (pointing.Size() > 0)
      return S_OK;
    KOVITevLifeCycleServices_var lifeCycle;
    if (KOVL3d::EnsureLifeCycle(lifeCycle))
      lifeCycle->DeleteFeature(anchor);
    return S_OK;
  });
  return S_OK;
}
