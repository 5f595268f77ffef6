// Closing the gap a deleted part leaves in a line: the two routes that ended at its ports are
// freed from them and the second is merged into the first, which survives; or a route end is
// carried on to the port of the part beyond, with a corner point where the two axes meet when
// they do not line up and the discipline does not keep routes straight.
#include "ImportSteps.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3dMerge.h"
#include "KOVIL3dSettings.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVITevObject.h"
#include "KOVITevRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVMathLine.h"
#include "KOVObject.h"
#include "KOVUbrVariablesManager.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3dImport::ContextOf;

namespace {

// Directions closer than this (radians, to 0 or to pi) make no corner.
constexpr double kCornerParallelToleranceRad = 0.001;
// The axes are intersected within this range of parameters (mm along each axis) and tolerance
// (mm).
constexpr double kCornerRangeMm = 1000.0;
constexpr double kCornerToleranceMm = 1.0;

// A port's axis in global coordinates: its position and alignment read in the frame of its
// occurrence and taken to global coordinates.
long GlobalAxis(KOVL3dPortData* port, KOVIPLMNavOccurrence* occurrence, KOVMathPoint& position,
                KOVMathVector& alignment) {
  // Both values are read in the occurrence's own frame first, because two ports can be compared
  // only once they share the global frame. The position may already be written when the alignment
  // fails to convert, so a caller must use neither output unless S_OK comes back.
  KOVMathPoint local;
  KOVMathDirection direction;
  if (FAILED(port->GetPortPosition(local, occurrence, 0)) ||
      FAILED(port->GetPortAlignment(direction, occurrence)))
    return E_FAIL;
  if (FAILED(KOVL3dGeometryServices::ConvertLocalToGlobal(local, occurrence, position)) ||
      FAILED(KOVL3dGeometryServices::ConvertLocalToGlobal(KOVMathVector(direction), occurrence,
                                                          alignment)))
    return E_FAIL;
  return S_OK;
}

}  // namespace

// Both routes are freed from the part before anything is joined, because the index that
// DisconnectRouteNode hands back for each one tells the merge which end of that route faces the
// gap. The result then lives in firstRoute, the only route updated here.
long KOVL3dUpdateManager::MergeRoutes(KOVIL3dRoute_var& firstRoute, KOVIL3dRoute_var& secondRoute,
                                      KOVL3dPortDataTevPort* firstPort,
                                      KOVL3dPortDataTevPort* secondPort) {
  if (firstRoute == NULL_var || secondRoute == NULL_var || !firstPort || !secondPort)
    return E_INVALIDARG;
  const KOVIFluRouteOcc_var firstOccurrence = Query<KOVIFluRouteOcc>(firstRoute);
  const KOVIFluRouteOcc_var secondOccurrence = Query<KOVIFluRouteOcc>(secondRoute);
  if (firstOccurrence == NULL_var || secondOccurrence == NULL_var)
    return E_FAIL;
  int firstIndex = 0, secondIndex = 0;
  if (FAILED(DisconnectRouteNode(firstOccurrence, firstPort, 1, firstIndex)))
    return E_FAIL;
  if (FAILED(DisconnectRouteNode(secondOccurrence, secondPort, 1, secondIndex)))
    return E_FAIL;
  const KOVITevRoute_var firstDomain = Query<KOVITevRoute>(firstRoute);
  const KOVITevRoute_var secondDomain = Query<KOVITevRoute>(secondRoute);
  const KOVIL3dMerge_var merge = Query<KOVIL3dMerge>(firstRoute);
  if (firstDomain == NULL_var || secondDomain == NULL_var || merge == NULL_var)
    return E_FAIL;
  unsigned char failed = 0, second = 0;
  // An index of 1 means the route was freed at its start, and any other index is passed as 0. If
  // the first route was freed at point 5 and the second at point 1, the flags are 0 and 1.
  const long rc = merge->MergeRoute(secondDomain, firstIndex == 1 ? 1 : 0, secondIndex == 1 ? 1 : 0,
                                    1, 1, 1, nullptr, failed, second);
  // The flag is tested before rc because it counts as a failure even when the call itself
  // succeeded.
  if (failed)
    return E_FAIL;
  if (FAILED(rc))
    return rc;
  return firstRoute->Update(nullptr);
}

// The option is looked up per discipline: the route's application name builds a component, and
// that component is asked for the settings. On every early return maintainStraight keeps the
// caller's value, so the caller must initialise it.
long KOVL3dUpdateManager::IsMaintainStraightOptionChecked(const KOVIPLMNavOccurrence_var& route,
                                                          unsigned char& maintainStraight) {
  if (route == NULL_var)
    return E_INVALIDARG;
  bool flexible = false;
  if (const KOVIL3dRoute_var layout = Query<KOVIL3dRoute>(route); layout != NULL_var) {
    KOVISpecObject_var curve;
    flexible = layout->IsFlexibleRoute(curve) == 1;
  }
  const KOVITevObject_var object = Query<KOVITevObject>(route);
  if (object == NULL_var)
    return E_FAIL;
  KOVUnicodeString application;
  object->GetApplicationName(application);
  const KOVBaseUnknown_var component =
      Adopt<KOVBaseUnknown>(new KOVObject(application.ToUtf8().c_str()));
  // Preset to a failure so that rc never reads as success unless the query sets it.
  long rc = E_FAIL;
  const KOVIL3dSettings_var settings = Query<KOVIL3dSettings>(component, &rc);
  if (FAILED(rc) || settings == NULL_var)
    return rc;
  unsigned char value = 0;
  // The flexible setting counts only when the variable is active and the route reported itself
  // flexible; in all other cases the general setting decides.
  if (KOVUbrVariablesManager::IsActive("Calderic", "LA_QMR_FlexibleRouteEdition") && flexible)
    settings->GetFlexibleMaintainStraightOption(value);
  else
    settings->GetMaintainStraightOption(value);
  maintainStraight = value;
  return rc;
}

// Works in two stages: it first adds a corner point at the route end if the axes call for one,
// then imports the other port at that end. Only an extremity is accepted, so a caller describing
// an inner point as a plain node gets E_INVALIDARG before the route is touched.
long KOVL3dUpdateManager::ManageDeleteNMergePortRoute(KOVL3dPortData* routeEnd,
                                                      KOVL3dPortData* otherPort) {
  if (!routeEnd || !otherPort || routeEnd->PortType() != KOVL3dPortTypeExtremityNode)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var routeOccurrence = ContextOf(routeEnd);
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(routeOccurrence);
  KOVISpecObject_var geometricRoute;
  if (route != NULL_var)
    route->GetGeomRoute(geometricRoute);
  const KOVIL3gGeomRoute_var geometry = Query<KOVIL3gGeomRoute>(geometricRoute);
  if (geometry == NULL_var)
    return E_INVALIDARG;
  int n = 0;
  if (FAILED(route->GetNumberOfPoints(n)) || n < 1)
    return E_FAIL;
  const KOVIPLMNavOccurrence_var otherOccurrence = ContextOf(otherPort);
  auto* const end = KOVL3dImport::AsRoutePoint(routeEnd);
  if (otherOccurrence == NULL_var || !end)
    return E_FAIL;
  int endIndex = end->NodeIndex();
  if (endIndex < 1)
    return E_FAIL;
  // Stays 1 when no corner is added. A corner added after the last point changes it to 0, one
  // added before the first point to -1.
  int importSide = 1;

  unsigned char maintainStraight = 0;
  // A failed read of the option does not stop the work: the corner stage is skipped, the route end
  // is still carried on, and the failure is returned at the very end.
  const long result = IsMaintainStraightOptionChecked(routeOccurrence, maintainStraight);
  if (SUCCEEDED(result) && maintainStraight == 0) {
    KOVMathPoint endPosition, otherPosition;
    KOVMathVector endAlignment, otherAlignment;
    if (FAILED(GlobalAxis(routeEnd, routeOccurrence, endPosition, endAlignment)) ||
        FAILED(GlobalAxis(otherPort, otherOccurrence, otherPosition, otherAlignment)))
      return E_FAIL;
    const KOVMathLine endAxis(endPosition, endPosition + endAlignment);
    const KOVMathLine otherAxis(otherPosition, otherPosition + otherAlignment);
    unsigned char parallel = 0;
    if (FAILED(KOVL3dMathServices::CheckIfVectorsAreParallel(endAlignment, otherAlignment, parallel,
                                                             kCornerParallelToleranceRad)))
      return E_FAIL;
    double t = 0.0, u = 0.0;
    // Axes that are parallel, or that do not meet within the range, get no corner, and the route
    // end goes to the other port directly. An intersection 1500 mm along either axis is therefore
    // ignored.
    if (parallel == 0 &&
        endAxis.Intersect(otherAxis, -kCornerRangeMm, kCornerRangeMm, -kCornerRangeMm,
                          kCornerRangeMm, kCornerToleranceMm, t, u) == 1) {
      // The axes may pass each other within the tolerance, so the corner is taken on the route's
      // own axis, while d2 is measured from the matching point on the other axis.
      const KOVMathPoint corner = endAxis.EvalPoint(t);
      const double d1 = corner.DistanceTo(endPosition);
      const double d2 = otherAxis.EvalPoint(u).DistanceTo(otherPosition);
      // A corner on the route end itself would only duplicate that point. The negated test also
      // catches a distance that is not a number.
      if (!(d1 > 0.0))
        return E_FAIL;
      // The shorter leg limits the radius, but a zero d2 is passed over: d1 = 300 with d2 = 120
      // gives 120, and d1 = 300 with d2 = 0 gives 300.
      const double radius = d2 > 0.0 && d2 < d1 ? d2 : d1;
      const int insertAt = endIndex == n ? -1 : endIndex;
      // The new point belongs to the route's geometry, so the global corner has to go back into
      // the route's frame first.
      KOVMathPoint local;
      KOVISpecObject_var point;
      if (FAILED(KOVL3dGeometryServices::ConvertGlobalToLocal(corner, routeOccurrence, local)) ||
          FAILED(KOVL3dGeometryServices::CreateCoordPoint(local, geometricRoute, Into(point), 0)))
        return E_FAIL;
      if (point == NULL_var ||
          FAILED(route->AddPoint(point, insertAt, routeOccurrence, 0, nullptr, 1)) ||
          FAILED(route->Update(nullptr)))
        return E_FAIL;
      // The index must now name the corner, which has become the route's end. On a route of 4
      // points ending at 4, the corner is point 5; at the start it takes index 1 and nothing
      // shifts.
      if (endIndex > 1) {
        ++endIndex;
        importSide = 0;
      } else {
        importSide = -1;
      }
      geometry->SetBendRadius(endIndex, radius);
    }
  }

  // The route end is carried on to the other port.
  const KOVSmartPtr<KOVL3dPortDataRoutePoint> placeOn =
      Adopt(new KOVL3dPortDataRoutePoint(routeOccurrence, endIndex, 0.0));
  // The route end is described afresh because its index may have moved, so the PLM port held by
  // the original description has to be handed over.
  KOVBaseUnknown_var plmPort;
  end->GetPLMPort(Into(plmPort));
  if (plmPort != NULL_var)
    placeOn->SetPLMPort(plmPort);
  const KOVSmartPtr<KOVL3dPartPositionData> request =
      Adopt(new KOVL3dPartPositionData(placeOn.get()));
  request->AssignPartPort(otherPort, nullptr, 0);
  KOVRawCollint indices;
  if (FAILED(route->ImportPorts(request, indices, nullptr, importSide, 0, 0, nullptr, 1, -1,
                                nullptr)) ||
      FAILED(route->Update(nullptr)))
    return E_FAIL;
  // A failure returned here comes from reading the option; by now the route has already been
  // carried on and updated.
  return FAILED(result) ? result : S_OK;
}
