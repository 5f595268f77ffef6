// After a mirror of a rigid route: the branch points of the copy's branch ports. Each branch
// port's geometric set holds a branch point on the route curve, a branch normal plane and a
// branch point on that plane; the point on the curve gets its own reference point carried
// through the mirror, the point on the plane its two offsets and directions from the carried
// source point projected on the copy's plane.
#include <cmath>

#include "KOVIContainer.h"
#include "KOVIParmAsStored.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFDirection.h"
#include "KOVIRPFFactory.h"
#include "KOVIRPFPointCoord.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIRPFPointOnPlane.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevObject.h"
#include "KOVIVrqParmFactory.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortServices.h"
#include "KOVL3gFeatureServices.h"
#include "KOVL3gMdlServices.h"
#include "KOVTevPortServices.h"
#include "KOVTolerance.h"

using KOVL3d::GeometryOf;
using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

const KOVUnicodeString kPlanePoint("BranchPointOfBranchPlane");
const KOVUnicodeString kNormalPlane("BranchNormalPlane");
const KOVUnicodeString kPointOnCurve("BranchPointOnCrv");

// The plane offsets at the origin of the plane: a branch point there would have no offset to
// tell its place by.
constexpr double kOriginOffsetH = 0.1;
// The plane's parameters are divided by this before CreateLength, so the lengths are handed over
// in metres and the 0.1 used at the origin is 100 mm.
constexpr double kMillimetresPerMetre = 1000.0;

// Compares through Identity rather than by pointer value, and walks from 1 to Size() because these
// lists count from 1.
bool IsOneOf(const KOVListValKOVISpecObject_var& points, KOVBaseUnknown* point) {
  for (int k = 1; k <= points.Size(); ++k)
    if (Identity(points[k]) == Identity(point))
      return true;
  return false;
}

// Carries the reference point the copy's branch point on the curve rests on; false when an
// element, a parameter or a call is missing or fails.
bool CarryCurveReference(const KOVISpecObject_var& copyOnCurve,
                         const KOVMathTransformation& carry) {
  const KOVIRPFPointOnCurve_var onCurve(copyOnCurve);
  if (onCurve == NULL_var)
    return false;
  KOVISpecObject_var reference;
  onCurve->GetReferencePoint(Into(reference));
  const KOVIRPFPointCoord_var coordinate(reference);
  KOVMathPoint at;
  if (coordinate == NULL_var || FAILED(KOVL3gFeatureServices::GetMathPointService(reference, at)))
    return false;
  KOVIVrqParm_var x;
  KOVIVrqParm_var y;
  KOVIVrqParm_var z;
  const long read = coordinate->GetCoordinateParameters(Into(x), Into(y), Into(z));
  if (FAILED(read) || x == NULL_var || y == NULL_var || z == NULL_var)
    return false;
  // The new position is computed in full from the old one before a parameter is written, so
  // writing x cannot disturb the values meant for y and z.
  const KOVMathPoint carried = carry * at;
  const KOVIVrqParm_var parameters[3] = {x, y, z};
  // carried[0], carried[1] and carried[2] go to x, y and z in turn. The first failed write ends
  // the loop, and coordinates written before it keep their new value.
  for (int k = 0; k < 3; ++k) {
    // A parameter that takes no stored value is passed over.
    const KOVIParmAsStored_var stored(parameters[k]);
    if (stored != NULL_var && FAILED(stored->ValuateStored(carried[k])))
      return false;
  }
  return true;
}

}  // namespace

// Collects the branch elements of a route into three lists, in the order in which the manager
// lists the ports. CarryBranchPorts pairs source and copy by position in these lists, so this
// order matters. The lists are emptied first, but a failure at a later port leaves in them what
// earlier ports added; read them only after a success code.
long KOVL3dAssemblyPatternServices::GetAllRigidBranchPlanePtInRoute(
    KOVIPLMNavOccurrence_var& route, KOVListValKOVISpecObject_var& planePoints,
    KOVListValKOVISpecObject_var& normalPlanes, KOVListValKOVISpecObject_var& pointsOnCurve) {
  if (route == NULL_var)
    return E_FAIL;
  planePoints.RemoveAll();
  normalPlanes.RemoveAll();
  pointsOnCurve.RemoveAll();
  KOVBaseUnknown_var reference;
  const long referenceRead = route->GetRelatedReference(Into(reference));
  if (FAILED(referenceRead) || reference == NULL_var)
    return E_FAIL;
  const KOVIPrdObject_var product = Query<KOVIPrdObject>(reference);
  const KOVITevObject_var tev = Query<KOVITevObject>(reference);
  const KOVIL3dRoute_var layoutRoute = Query<KOVIL3dRoute>(route);
  const KOVIL3gGeomRoute_var geometry = GeometryOf(layoutRoute);
  if (product == NULL_var || tev == NULL_var || geometry == NULL_var)
    return E_FAIL;
  KOVUnicodeString application;
  if (FAILED(tev->GetApplicationName(application)) || application.IsNull())
    return E_FAIL;
  KOVITevBranchPortsMgr_var manager;
  const long managerRead = tev->GetSubObject(application, IID_KOVITevBranchPortsMgr, Into(manager));
  // A failed lookup that gives no manager is an error. A successful one that gives none means
  // there are no branch ports to list, and the result is S_OK with three empty lists.
  if (FAILED(managerRead) && manager == NULL_var)
    return E_FAIL;
  if (manager == NULL_var)
    return S_OK;
  KOVListValKOVBaseUnknown_var ports;
  KOVListValKOVBaseUnknown_var attached;
  KOVListValKOVMathPoint positions;
  manager->ListBranchPorts(ports, attached, positions);

  for (int p = 1; p <= ports.Size(); ++p) {
    const KOVBaseUnknown_var port = QueryBase(ports[p]);
    if (port == NULL_var)
      return E_FAIL;
    KOVBaseUnknown_var portGeometry;
    const long geometryRead =
        KOVTevPortServices::GetPortGeometry(product, port, Into(portGeometry));
    const KOVISpecObject_var element = Query<KOVISpecObject>(portGeometry);
    if (FAILED(geometryRead) || element == NULL_var)
      return E_FAIL;
    // The port's geometry is one element of the geometric set. The wrapper goes from that element
    // to the whole set, where the other elements are found.
    KOVISpecObject_var set;
    KOVListValKOVISpecObject_var elements;
    const long setRead = KOVL3dPortServices::GetBranchPortGeomSetOfABranchPortGeomElemWrapper(
        geometry, element, Into(set), elements);
    if (FAILED(setRead) || set == NULL_var || elements.Size() == 0)
      return E_FAIL;
    // Counts the hits for this port over the three labels together. A set with fewer than three
    // hits is no error here; the lists then differ in length, and CarryBranchPorts turns that down
    // when it compares the sizes.
    int matches = 0;
    for (int e = 1; e <= elements.Size(); ++e) {
      const KOVISpecObject_var& feature = elements[e];
      if (feature == NULL_var)
        return E_FAIL;
      const KOVUnicodeString name = feature->GetName();
      // The label may be part of a longer name, as a search result of 0 or more counts as found.
      // None of the three labels contains another, so a name holding one label adds the feature to
      // one list.
      if (name.SearchSubString(kPlanePoint, 0, 1) >= 0) {
        planePoints.Append(feature);
        ++matches;
      }
      if (name.SearchSubString(kNormalPlane, 0, 1) >= 0) {
        normalPlanes.Append(feature);
        ++matches;
      }
      if (name.SearchSubString(kPointOnCurve, 0, 1) >= 0) {
        pointsOnCurve.Append(feature);
        ++matches;
      }
      // Three hits end the scan, so further elements of the set are not looked at.
      if (matches == 3)
        break;
    }
  }
  return S_OK;
}

// Does the same work as CarryBranchPorts but drops the flag, so a route without branch ports gives
// this caller a plain E_FAIL.
long KOVL3dAssemblyPatternServices::ManageBranchPortsOnRigidRoute(
    KOVIPLMNavOccurrence_var& source, KOVIPLMNavOccurrence_var& copy,
    const KOVMathTransformation& carry) {
  bool withoutBranchPorts = false;
  return CarryBranchPorts(source, copy, carry, withoutBranchPorts);
}

// Takes the k-th branch elements of the source and of the copy as a pair and places the copy's by
// the source's position moved through carry. The source is only read. E_FAIL is returned for a
// pair of routes without branch ports too; withoutBranchPorts is what tells that case from a real
// failure.
long KOVL3dAssemblyPatternServices::CarryBranchPorts(KOVIPLMNavOccurrence_var& source,
                                                     KOVIPLMNavOccurrence_var& copy,
                                                     const KOVMathTransformation& carry,
                                                     bool& withoutBranchPorts) {
  withoutBranchPorts = false;
  const KOVIL3dRoute_var copyRoute = Query<KOVIL3dRoute>(copy);
  const KOVIL3gGeomRoute_var copyGeometry = GeometryOf(copyRoute);
  const KOVIL3dRoute_var sourceRoute = Query<KOVIL3dRoute>(source);
  if (source == NULL_var || copy == NULL_var || copyGeometry == NULL_var || sourceRoute == NULL_var)
    return E_FAIL;
  KOVListValKOVISpecObject_var sourcePoints;
  sourceRoute->GetAllPoints(sourcePoints);

  // The length parameters and directions made below belong with the copy's geometry, so both
  // factories are taken from the container of the copy's part.
  KOVBaseUnknown_var partContainer;
  KOVL3gMdlServices::GetPartContainer(copyGeometry, Into(partContainer));
  const KOVIContainer_var container = Query<KOVIContainer>(partContainer);
  const KOVIVrqParmFactory_var parameters = Query<KOVIVrqParmFactory>(container);
  const KOVIRPFFactory_var shapes = Query<KOVIRPFFactory>(container);
  if (container == NULL_var || parameters == NULL_var || shapes == NULL_var)
    return E_FAIL;

  KOVListValKOVISpecObject_var sourcePlanePoints, sourcePlanes, sourceOnCurves;
  KOVListValKOVISpecObject_var copyPlanePoints, copyPlanes, copyOnCurves;
  if (FAILED(GetAllRigidBranchPlanePtInRoute(source, sourcePlanePoints, sourcePlanes,
                                             sourceOnCurves)) ||
      FAILED(GetAllRigidBranchPlanePtInRoute(copy, copyPlanePoints, copyPlanes, copyOnCurves)))
    return E_FAIL;
  const int n = sourcePlanePoints.Size();
  // The flag needs all six lists to be empty. With six empty lists it is true and the next test
  // returns E_FAIL; with two plane points in the source and one in the copy it stays false, and
  // the result is again E_FAIL. In both cases nothing has been changed yet.
  if (n == 0 && copyPlanePoints.Size() == 0 && sourcePlanes.Size() == 0 && copyPlanes.Size() == 0 &&
      sourceOnCurves.Size() == 0 && copyOnCurves.Size() == 0)
    withoutBranchPorts = true;
  if (n == 0 || copyPlanePoints.Size() != n || sourcePlanes.Size() != n || copyPlanes.Size() != n ||
      sourceOnCurves.Size() != n || copyOnCurves.Size() != n)
    return E_FAIL;

  const double lengthTolerance = KOVGetDefaultTolerance().EpsilonForLengthTest();
  for (int k = 1; k <= n; ++k) {
    const KOVIRPFPointOnCurve_var sourceOnCurve(sourceOnCurves[k]);
    KOVISpecObject_var curveReference;
    if (sourceOnCurve != NULL_var)
      sourceOnCurve->GetReferencePoint(Into(curveReference));
    // Ends the whole run, unlike the skips further down, and pairs before k stay changed.
    if (curveReference == NULL_var)
      return E_FAIL;
    // A reference point of the route's own is carried with the route's points.
    if (KOVIRPFPointCoord_var(curveReference) != NULL_var &&
        !IsOneOf(sourcePoints, curveReference) && !CarryCurveReference(copyOnCurves[k], carry))
      continue;

    // Reached when the curve reference was carried, when it is one of the route's own points, or
    // when it is not a coordinate point. The point on the plane is handled the same way in each of
    // these cases.
    if (sourcePlanePoints[k] == NULL_var)
      return E_FAIL;
    const KOVIRPFPointOnPlane_var copyPlanePoint(copyPlanePoints[k]);
    KOVMathPoint at;
    if (KOVIRPFPointOnPlane_var(sourcePlanePoints[k]) == NULL_var || copyPlanePoint == NULL_var ||
        FAILED(KOVL3gFeatureServices::GetMathPointService(sourcePlanePoints[k], at)))
      continue;
    // This is the copy's plane, read as it stands after the mirror, so the offsets are measured in
    // the frame in which the copy's point will use them.
    KOVMathPlane plane;
    if (copyPlanes[k] == NULL_var ||
        FAILED(KOVL3gFeatureServices::GetKOVPlane(copyPlanes[k], plane)))
      continue;
    double u = 0.0;
    double v = 0.0;
    plane.GetParams(carry * at, u, v);
    // Both values must lie within the tolerance. With u = 0 and v = 40 the point is not at the
    // origin and gets h = 0 and w = 0.04.
    const bool atOrigin = std::abs(u) < lengthTolerance && std::abs(v) < lengthTolerance;
    // For example, u = 250 and v = -40 give h = 0.25 and w = -0.04, while u = v = 0 gives h = 0.1
    // and w = 0.
    const double h = atOrigin ? kOriginOffsetH : u / kMillimetresPerMetre;
    const double w = atOrigin ? 0.0 : v / kMillimetresPerMetre;
    KOVIVrqParm_var lengthH;
    KOVIVrqParm_var lengthV;
    parameters->CreateLength("Length_H", h, Into(lengthH));
    parameters->CreateLength("Length_V", w, Into(lengthV));
    // When the offsets are refused, the directions are left alone too, so the point does not get
    // new axes with its old offsets.
    if (FAILED(copyPlanePoint->SetOffsets(lengthH, lengthV)))
      continue;
    KOVBaseUnknown_var made;
    shapes->CreateDirection(nullptr, Into(made));
    const KOVIRPFDirection_var direction(made);
    if (direction == NULL_var)
      continue;
    const KOVMathVector first = plane.GetFirstDirection();
    // u and v were measured along the plane's own directions, so the point must use the same ones.
    // With other directions the same two lengths would put it in another place.
    direction->SetComponents(first.GetX(), first.GetY(), first.GetZ());
    // The second direction is set only once the first has been accepted.
    if (SUCCEEDED(copyPlanePoint->SetDirection(KOVISpecObject_var(made))))
      copyPlanePoint->SetSecondDirection(plane.GetSecondDirection());
  }
  // Pairs passed over in the loop do not show in the result, so S_OK does not mean that each pair
  // was carried.
  return S_OK;
}
