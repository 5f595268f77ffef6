// The entries of the port import: the import of a placement request, the part data of its
// assignment, another route's extremity put onto the route, and the capping of the new
// directional points' lengths.
#include "KOVAL3dRoute.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIPLMPort.h"
#include "KOVIPLMProducts.h"
#include "KOVIPrdObject.h"
#include "KOVIPrtContainer.h"
#include "KOVIRPFPointCoord.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dTolerances.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3gDirPointServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevSpecUpdate.h"

using KOVL3d::GeometryOf;
using KOVL3d::Into;
using KOVL3d::PointAt;

namespace {

// The geometry of a product port (one the descriptor gives, or the one published at a route
// point) in the context product; E_FAIL when it is no product port or has no geometry.
long PortGeometry(KOVBaseUnknown* context, KOVBaseUnknown* port, KOVBaseUnknown_var& geometry) {
  // The conversion doubles as the test for a product port: an object without the port interface
  // gives a null handle and the function stops before any geometry is asked for.
  const KOVIPLMPort_var plmPort = port;
  if (plmPort == NULL_var)
    return E_FAIL;
  const long rc = KOVTevPortServices::GetPortGeometry(context, plmPort, Into(geometry));
  // A call that succeeds but hands back no geometry counts as a failure too, so a caller that has
  // checked the code may use the object without a null test of its own.
  return FAILED(rc) || geometry == NULL_var ? E_FAIL : rc;
}

// One assigned port as its context occurrence and the object that stands for it: the geometry
// of its product port, or, for a route end without a published port, the route's point there.
long ResolvePort(KOVL3dPortData* port, KOVIPLMNavOccurrence_var& occurrence,
                 KOVBaseUnknown_var& object) {
  KOVIPLMNavOccurrence_var context;
  const long contextRead = port->GetPortContext(Into(context));
  // The context has to be a placed product occurrence; one that does not answer as a product
  // object is refused even when the read succeeded.
  if (FAILED(contextRead) || context == NULL_var || KOVIPrdObject_var(context) == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var portObject;
  long rc = port->GetPort(Into(portObject));
  KOVBaseUnknown_var found;
  // A null port object is not an error here. The code of the read is overwritten in both branches,
  // and the null sends a route point to the lookup by node.
  if (portObject != NULL_var) {
    rc = PortGeometry(context, portObject, found);
  } else {
    const KOVIL3dRoute_var route = context;
    auto* routePoint =
        static_cast<KOVL3dPortDataRoutePoint*>(KOVSysDynamicCast("KOVL3dPortDataRoutePoint", port));
    if (route == NULL_var || !routePoint)
      return E_FAIL;
    KOVBaseUnknown_var published;
    rc = routePoint->GetPLMPort(Into(published));
    if (published != NULL_var) {
      rc = PortGeometry(context, published, found);
    } else {
      KOVListValKOVISpecObject_var points;
      rc = route->GetAllPoints(points);
      const int node = routePoint->NodeIndex();
      // Only the two ends of a route can stand for a port. With 5 points, nodes 1 and 5 pass and 3
      // fails; on a route without points, node 1 gets through the end test and is caught by the
      // last comparison.
      if (FAILED(rc) || node < 1 || (node != 1 && node != points.Size()) || node > points.Size())
        return E_FAIL;
      found = points[node];
    }
  }
  if (FAILED(rc) || found == NULL_var)
    return E_FAIL;
  // The outputs are written only once both parts are known, so a failure leaves the caller's
  // handles as they were.
  occurrence = context;
  object = found;
  return rc;
}

}  // namespace

// Goes from the geometric route to its feature container and from there to the part. A missing
// step gives a null handle, on which ImportPorts leaves out the import itself.
KOVBaseUnknown_var KOVAL3dRoute::RoutePart() {
  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  if (geometricRoute == NULL_var)
    return KOVBaseUnknown_var();
  KOVBaseUnknown_var container;
  geometricRoute->GetFeatContainer(Into(container));
  KOVIPrtContainer_var parts = container;
  if (parts == NULL_var)
    return KOVBaseUnknown_var();
  KOVISpecObject_var part;
  parts->GetPart(Into(part));
  return KOVBaseUnknown_var(part);
}

// Works on the last assignment of the request. What GetPartData resolves picks one of three
// imports: a port, another route's extremity, or a support port when neither object resolves.
// Afterwards the new points are tidied: flexible straights, the coincident coordinate point, then
// the directional lengths. newPointIndices carries the result from step to step and is renumbered
// on the way, so the order of these steps matters.
long KOVAL3dRoute::ImportPorts(KOVL3dPartPositionData* request, KOVRawCollint& newPointIndices,
                               KOVIVrqParm* firstLength, const int& positionMode,
                               const int& visibility, const int& keepStraightMode, KOVBaseUnknown*,
                               unsigned char pointFlag, const int& reverse,
                               KOVIVrqParm* secondLength) {
  if (!request)
    return E_FAIL;
  newPointIndices.RemoveAll();
  double gap = 0.0;
  KOVISpecObject_var flexibleCurve;
  const unsigned char flexible = IsFlexibleRoute(flexibleCurve);
  const int k = request->NumberAssignments();
  KOVSmartPtr<KOVL3dPortData> placeOn;
  const long placeOnRead = request->GetPlaceOnPort(k, Into(placeOn));
  if (!placeOn)
    return placeOnRead;
  KOVIPLMNavOccurrence_var routeOccurrence;
  // This code is also the method's answer when the route has no part and no import sets another
  // one.
  long result = placeOn->GetPortContext(Into(routeOccurrence));
  auto* placeOnPoint = static_cast<KOVL3dPortDataRoutePoint*>(
      KOVSysDynamicCast("KOVL3dPortDataRoutePoint", placeOn));
  // Node 0 means that the place-on port is not a route point.
  const int node = placeOnPoint ? placeOnPoint->NodeIndex() : 0;
  unsigned char keepStraight = 0;
  IsMaintainStraightOptionChecked(routeOccurrence, keepStraight);

  const KOVBaseUnknown_var routePart = RoutePart();
  if (routePart != NULL_var) {
    KOVIPLMNavOccurrence_var firstOccurrence, secondOccurrence;
    KOVBaseUnknown_var firstObject, secondObject;
    int reversed = 0;
    // The returned code is not tested; the objects that come back decide the branch. Both left
    // null leads to the support port case below.
    GetPartData(request, firstOccurrence, firstObject, secondOccurrence, secondObject, reversed);
    // The manager only looks the gap up; it lives until the import is over.
    KOVL3dUpdateManager manager;
    // The gap value is scaled by 1000, so 0.005 becomes 5.0. When the lookup fails the gap stays 0
    // and the import goes on without one.
    if (!FAILED(manager.UpdatePositionDataForGap(request)))
      gap = request->GetGapValue() * 1000.0;
    bool imported = true;
    if (firstObject != NULL_var || secondObject != NULL_var) {
      const KOVIL3dPort_var firstPort = firstObject;
      const KOVIL3dPort_var secondPort = secondObject;
      if (firstPort != NULL_var) {
        // A reverse of -1 keeps the alignment that GetPartData read from the first port; another
        // value replaces it.
        if (reverse != -1)
          reversed = reverse;
        result = ImportPortToRoute(firstPort, firstOccurrence, secondPort, secondOccurrence,
                                   routeOccurrence, routePart, node, newPointIndices, positionMode,
                                   firstLength, KOVIL3dRoute_var(), reversed, visibility,
                                   keepStraightMode, secondLength, 1, nullptr, pointFlag, gap);
      } else if (KOVIL3dRoute_var(firstOccurrence) != NULL_var) {
        // The first object is no route port but belongs to another route, so its end point is
        // imported as a point. The second object plays no part in this case.
        result =
            ImportRouteExtremityToRoute(firstObject, firstOccurrence, routePart, routeOccurrence,
                                        node, newPointIndices, positionMode, visibility, pointFlag);
      } else {
        // Reached when only the second object resolved, or when the first is neither a port nor on
        // a route. The return skips the tidying steps below, as no point was added.
        return E_INVALIDARG;
      }
    } else {
      KOVSmartPtr<KOVL3dPortData> first, second;
      result = request->GetAssignedPartPorts(k, Into(first), Into(second));
      // The type is compared before the cast, so other kinds of port give null and count as
      // nothing imported.
      auto* support = first && first->PortType() == KOVL3dPortTypeSupportPort
                          ? static_cast<KOVL3dPortDataSupportPort*>(
                                KOVSysDynamicCast("KOVL3dPortDataSupportPort", first))
                          : nullptr;
      imported = support != nullptr;
      if (support) {
        // Mode 0 follows the route's own option, mode 2 turns straightness off, and other modes
        // leave it on. Both sides get the same value.
        unsigned char sides = 1;
        if (keepStraightMode == 0)
          sides = keepStraight;
        else if (keepStraightMode == 2)
          sides = 0;
        KOVIPLMNavOccurrence_var supportOccurrence;
        first->GetPortContext(Into(supportOccurrence));
        // The first length serves both sides, and the request's reversal is the support's.
        result = ImportSupportPortToRoute(support->PortIndex(), supportOccurrence, routeOccurrence,
                                          routePart, node, newPointIndices, sides, sides,
                                          positionMode, firstLength, firstLength, reversed,
                                          visibility, keepStraightMode, 1);
      }
    }
    // The flexible step needs points that were really added, hence the imported flag: without a
    // support port, result holds only the code of reading the assignment.
    if (imported && SUCCEEDED(result) && flexible)
      result = ManageStraightDistForFlexibleRoute(newPointIndices);
  }
  // The method writes result only when it tries to remove a point, so without a coincident point
  // the import's own code survives.
  if (keepStraight)
    RemoveCoordinatePointAtNewDirection(newPointIndices, result);
  // This has to follow the removal, because it looks points up by the indices that the removal
  // renumbers. Its code is dropped: it answers E_FAIL when no new point is directional, which is
  // no failure of the import.
  AdjustDirPointLength(newPointIndices);
  return result;
}

// Takes the first directional point among the new ones and removes the first coordinate point that
// coincides with it. At most one point goes per call; S_FALSE means that there was nothing to
// remove, and result is then untouched.
long KOVAL3dRoute::RemoveCoordinatePointAtNewDirection(KOVRawCollint& newPointIndices,
                                                       long& result) {
  int directional = 0;
  for (int k = 1; k <= newPointIndices.Size() && directional == 0; ++k) {
    KOVISpecObject_var point = PointAt(this, newPointIndices[k]);
    if (point != NULL_var && KOVIL3gGeomDirectionalPoint_var(point) != NULL_var)
      directional = newPointIndices[k];
  }
  if (directional == 0)
    return S_FALSE;
  KOVMathPoint P;
  KOVL3dGeometryServices::GetMathPoint(PointAt(this, directional), P);
  int count = 0;
  GetNumberOfPoints(count);
  for (int j = 1; j <= count; ++j) {
    // The directional point is at distance zero from itself and must not be compared.
    if (j == directional)
      continue;
    KOVISpecObject_var point = PointAt(this, j);
    if (point == NULL_var || KOVIRPFPointCoord_var(point) == NULL_var)
      continue;
    KOVMathPoint Q;
    KOVL3dGeometryServices::GetMathPoint(point, Q);
    // Points exactly at the tolerance are kept; only closer ones count as the same place.
    if (Q.DistanceTo(P) >= KOVL3d::kPointDeltaMm)
      continue;
    result = RemovePoint(j, nullptr, 1, 0, nullptr, nullptr, 1);
    if (SUCCEEDED(result)) {
      // The points after the removed one moved down by one: each index still names the point
      // it reported.
      KOVRawCollint shifted;
      // With new indices 2, 3 and 4 and point 3 removed, the list becomes 2 and 3: the entry 3 is
      // dropped and 4 turns into 3. After a failed removal the list stays as it is.
      for (int k = 1; k <= newPointIndices.Size(); ++k)
        if (newPointIndices[k] != j)
          shifted.Append(newPointIndices[k] > j ? newPointIndices[k] - 1 : newPointIndices[k]);
      newPointIndices = shifted;
    }
    return result;
  }
  return S_FALSE;
}

// Reads the ports of the last assignment. A missing port is no error and leaves its outputs alone,
// and reversed is set only when there is a first port. A first port that cannot be resolved ends
// the method before the second is tried.
long KOVAL3dRoute::GetPartData(KOVL3dPartPositionData* request,
                               KOVIPLMNavOccurrence_var& firstOccurrence,
                               KOVBaseUnknown_var& firstObject,
                               KOVIPLMNavOccurrence_var& secondOccurrence,
                               KOVBaseUnknown_var& secondObject, int& reversed) {
  if (!request)
    return E_INVALIDARG;
  KOVSmartPtr<KOVL3dPortData> first, second;
  long rc = request->GetAssignedPartPorts(request->NumberAssignments(), Into(first), Into(second));
  if (first) {
    reversed = first->IsAlignmentReversed();
    rc = ResolvePort(first, firstOccurrence, firstObject);
    if (FAILED(rc))
      return E_FAIL;
  }
  if (second) {
    rc = ResolvePort(second, secondOccurrence, secondObject);
    if (FAILED(rc))
      return E_FAIL;
  }
  return rc;
}

long KOVAL3dRoute::ImportRouteExtremityToRoute(const KOVBaseUnknown_var& extremityPoint,
                                               const KOVIPLMNavOccurrence_var& otherRouteOccurrence,
                                               const KOVBaseUnknown_var& routePart,
                                               const KOVIPLMNavOccurrence_var& routeOccurrence,
                                               const int& nodeIndex, KOVRawCollint& newIndices,
                                               const int& positionMode, const int& visibility,
                                               unsigned char pointFlag) {
  newIndices.RemoveAll();
  if (extremityPoint == NULL_var || otherRouteOccurrence == NULL_var ||
      routeOccurrence == NULL_var || routePart == NULL_var)
    return E_INVALIDARG;
  KOVIL3dRoute_var route = routeOccurrence;
  if (route == NULL_var)
    return E_FAIL;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)))
    return E_FAIL;
  // On an empty route there is nothing to replace, so the requested mode is overridden and the
  // node index goes unchecked.
  const int mode = count == 0 ? -1 : positionMode;
  // Node index -1 is let through on a filled route because it asks for the point to go at the end.
  if (count != 0 && nodeIndex != -1 && (nodeIndex < 1 || nodeIndex > count))
    return E_INVALIDARG;

  KOVIPLMProducts_var otherProducts = otherRouteOccurrence;
  KOVIPLMProducts_var routeProducts = routeOccurrence;
  const unsigned char one = 1, zero = 0;
  KOVBaseUnknown_var imported;
  // The extremity belongs to another product, so it is brought into this route's part first; the
  // route then takes the imported object and not the other route's own point.
  const long importRc =
      KOVTevProdServices::Import(extremityPoint, routePart, 2, Into(imported), otherProducts,
                                 routeProducts, one, one, zero, one);
  if (FAILED(importRc) || imported == NULL_var)
    return E_FAIL;
  KOVISpecObject_var point = imported;
  if (point == NULL_var)
    return E_FAIL;

  // At the last node the point goes after it, unless it takes the node's place.
  const int index = nodeIndex == count && mode != 1 ? -1 : nodeIndex;
  long result = S_OK;
  if (mode == 1) {
    if (FAILED(route->ReplacePoint(point, index, routeOccurrence, pointFlag, 0)))
      return E_FAIL;
  } else {
    result = route->AddPoint(point, index, routeOccurrence, 0, nullptr, pointFlag);
    if (FAILED(result))
      return E_FAIL;
  }
  KOVL3dGeometryServices::SetVisibility(point, visibility);
  // A failed update is accepted only when the route had no points before this one.
  if (FAILED(route->Update(nullptr)) && count != 0)
    return E_FAIL;
  // An appended point is reported by its real position. With 4 points and node 4, adding passes -1
  // and reports 5, while replacing reports 4. On an empty route with node 0 the index is also -1
  // and the report is 1.
  newIndices.Append(index == -1 && mode != 1 ? count + 1 : index);
  return result;
}

namespace {

// The section size of the geometric route: a round section's diameter; a sketch section's
// larger size, or 1.1 times its first size when only that one can be read; 0 without either.
double SectionSize(const KOVIL3gGeomRoute_var& geometry) {
  double size = 0.0;
  if (geometry == NULL_var)
    return size;
  // The geometric route answers for its section.
  if (KOVIL3gRoundSection_var round = geometry; round != NULL_var) {
    round->GetDiameter(size);
  } else if (KOVIL3gSketchSection_var sketch = geometry; sketch != NULL_var) {
    double first = 0.0;
    double second = 0.0;
    const bool hasFirst = SUCCEEDED(sketch->GetFirstSize(first));
    const bool hasSecond = SUCCEEDED(sketch->GetSecondSize(second));
    // Sizes 40 and 60 give 60; when only the first can be read, 40 gives 44.
    if (hasFirst && hasSecond)
      size = first > second ? first : second;
    else if (hasFirst)
      size = 1.1 * first;
  }
  return size;
}

KOVMathPoint PositionOf(const KOVISpecObject_var& point) {
  KOVMathPoint position;
  KOVL3dGeometryServices::GetMathPoint(point, position);
  return position;
}

}  // namespace

// Shortens new directional points that reach the far end of their straight or go past it, so that
// they end within it. The straight is measured from the start point A to far, and the directional
// point P is compared with it. The code is E_FAIL when none of the points is directional.
long KOVAL3dRoute::AdjustDirPointLength(const KOVRawCollint& newIndices) {
  long result = E_FAIL;
  bool sizeRead = false;
  double size = 0.0;
  KOVMathPoint far;
  KOVISpecObject_var previous;
  for (int k = 1; k <= newIndices.Size(); ++k) {
    const int i = newIndices[k];
    KOVISpecObject_var point = PointAt(this, i);
    // Later entries take the previous entry's point as predecessor, which is the route neighbour
    // only while the indices run upward without a break.
    KOVISpecObject_var predecessor = k == 1 ? PointAt(this, i - 1) : previous;
    previous = point;
    KOVL3gDirPointServices directional;
    if (point == NULL_var || FAILED(directional.SetEngPointSpec(point)))
      continue;
    KOVISpecObject_var successor;
    result = GetPoint(i + 1, Into(successor));
    KOVISpecObject_var start;
    directional.GetStartPoint(Into(start));
    if (predecessor == NULL_var || successor == NULL_var || start == NULL_var)
      continue;
    const KOVMathPoint P = PositionOf(point);
    const KOVMathPoint A = PositionOf(start);
    int count = 0;
    GetNumberOfPoints(count);
    unsigned char side = 0;
    // The start point tells which way the direction runs. From the predecessor it runs forward,
    // and the straight is followed past the successor if another point exists there: with 6
    // points, i = 4 asks the service, while i = 5 takes point 6 itself.
    if (KOVComCmp(start, predecessor)) {
      side = 1;
      if (i + 2 >= 1 && i + 2 <= count)
        KOVL3dGeometryServices::GetStraightPointBeforeBend(this, i, side, far, 0, 1);
      else
        far = PositionOf(successor);
    } else if (KOVComCmp(start, successor)) {
      side = 0;
      if (i - 2 >= 1 && i - 2 <= count)
        KOVL3dGeometryServices::GetStraightPointBeforeBend(this, i, side, far, 0, 1);
      else
        far = PositionOf(predecessor);
    }
    const KOVMathVector u = far - A;
    const KOVMathVector v = P - A;
    // A vector without length has no direction to compare.
    if (u.Norm() <= 0.0 || v.Norm() <= 0.0)
      continue;
    unsigned char parallel = 0;
    KOVL3dMathServices::CheckIfVectorsAreParallel(u, v, parallel, KOVL3d::kParallelToleranceRad);
    // The point must lie on the same side of A as far and at least as far out. With far at 100, a
    // point at 150 is shortened and one at 60 is left alone.
    if (!parallel || u * v <= 0.0 || v.Norm() < u.Norm())
      continue;
    // The section is read once, and only when some point needs shortening.
    if (!sizeRead) {
      size = SectionSize(GeometryOf(this));
      sizeRead = true;
    }
    // A size of 50 gives a length of 55. If the straight is only 40 long, 55 would overshoot it
    // again, so half the straight, 20, is used.
    double length = 1.1 * size;
    if (length >= u.Norm())
      length = 0.5 * u.Norm();
    directional.SetLength(length);
    // Setting the length changes the parameter; the update recomputes the point from it.
    KOVTevSpecUpdate::UpdateP(point, 1, KOVUnicodeString());
    result = S_OK;
  }
  return result;
}
