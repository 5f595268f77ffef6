// The route adapter's interface operations and core: the default answers, the points, the
// update, the guide curve and the local slack of a flexible route. Picks, nodes and links,
// parallel routes, removed points and the removal of a connection are defined beside it, one
// source per concern.
#include "KOVAL3dRoute.h"

#include "KOVError.h"
#include "KOVIAlias.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVITevAppObject.h"
#include "KOVIVrqParm.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVTevServInternalError.h"
#include "KOVTevSpecServices.h"
#include "KOVTevSpecUpdate.h"

using KOVL3d::Guarded;
using KOVL3d::Into;

KOVAL3dRoute::KOVAL3dRoute() = default;

KOVAL3dRoute::~KOVAL3dRoute() = default;

KOVIL3gGeomRoute_var KOVAL3dRoute::Geometry() {
  return KOVL3d::GeometryOf(this);
}

// Shared walk behind the point lists. The caller supplies how to count and how to read one point,
// so the same loop serves any kind of point that is numbered from 1 to n.
long KOVAL3dRoute::CollectPoints(KOVListValKOVISpecObject_var& points,
                                 const std::function<long(int&)>& count,
                                 const std::function<long(int, KOVISpecObject*&)>& pointAt) {
  // Cleared before any read, so entries left from an earlier call do not survive even when the
  // count fails.
  points.RemoveAll();
  // A point that cannot be read leaves a gap in the list, so that the list's positions no
  // longer name the route's indices: the first failed read is the answer, not the last read's.
  return Guarded([&](long& held) -> long {
    // Starts at 0 so that a count that fails without setting n gives no iterations; the count's
    // own failure code is then the answer.
    int n = 0;
    held = count(n);
    for (int i = 1; i <= n; ++i) {
      KOVISpecObject_var point;
      const long read = pointAt(i, Into(point));
      // Once held is a failure, later reads cannot overwrite it. With four points where only the
      // second read fails, held keeps that failure while points 3 and 4 are still read, and route
      // point 3 ends up at list position 2.
      if (SUCCEEDED(held))
        held = read;
      if (point != NULL_var)
        points.Append(point);
    }
    return held;
  });
}

// ---------------------------------------------------------------- points

long KOVAL3dRoute::AddPoint(const KOVISpecObject*, int, KOVBaseUnknown*, int,
                            const KOVListPtrKOVBaseUnknown*, unsigned char) {
  // E_NOTIMPL is a failure code, so callers that test with FAILED see an unsupported operation as
  // a failure. The other default answers in this class work the same way.
  return E_NOTIMPL;
}

long KOVAL3dRoute::AddPoints(const KOVListValKOVISpecObject_var&, int, const int&, KOVBaseUnknown*,
                             int, const KOVListPtrKOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPoint(const int&, KOVISpecObject*& point) {
  // Cleared before the failure is returned, so a caller that looks at the output without checking
  // the code finds null. The defaults for counts, lists and radii do likewise with 0 or an empty
  // list.
  point = nullptr;
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemovePoint(const int&, KOVBaseUnknown*, int, unsigned char, int*,
                               KOVRawCollint*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemovePoints(const KOVRawCollint&, KOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemovePointsOptimized(const KOVRawCollint&, KOVListValKOVISpecObject_var&,
                                         KOVListValKOVISpecObject_var&, KOVBaseUnknown*,
                                         unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ReplacePoint(const KOVISpecObject*, int, KOVBaseUnknown*, unsigned char,
                                unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetNumberOfPoints(int& count) {
  count = 0;
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetAllPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetOnlyManufacturingPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetGeomRoute(KOVISpecObject_var&) {
  // Unlike the other getters, this one leaves the output untouched. The callers here pass a fresh
  // local variable and test it against NULL_var, so "no geometric route" shows there even when the
  // code is ignored.
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetDefaultRadius(double& radius) {
  radius = 0.0;
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPointRadius(const int&, double& radius) {
  radius = 0.0;
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- update

long KOVAL3dRoute::Update(KOVBaseUnknown* object) {
  // The name the user knows the route by: the application's typed alias, else the geometric
  // route's. It only serves the update and its error message.
  KOVUnicodeString name;
  KOVITevAppObject_var appObject = GetImpl(0);
  if (appObject != NULL_var) {
    KOVIAlias_var alias;
    const long typed = appObject->QueryTypedInterface(IID_KOVIAlias, Into(alias));
    // Both the code and the pointer are tested, because the alias is dereferenced straight after.
    // If either test fails, the name stays unset and the geometric route's alias is tried later.
    if (SUCCEEDED(typed) && alias != NULL_var)
      name = alias->GetAlias();
  }

  // A raised error becomes the process's last error in the update error's place; the caught
  // one is released.
  const auto updateError = [&name](KOVError*) {
    auto* raised = new KOVTevServInternalError("L3dUpdateError", "KOVTev3DLayout");
    // The name is captured by reference, so the message carries its value at the moment the error
    // is caught, including an alias read from the geometric route after this handler was built.
    raised->SetNLSParameters(1, &name);
    raised->SetInformationOnErrorType(3);
    KOVError::KOVCleanLastError();
    return KOVError::GetReturn(2, raised, nullptr,
                               "KOVTev3DLayout\\KOVL3dModeler.m\\src\\KOVAL3dRoute", __LINE__);
  };
  // Only raised errors pass through updateError. A failure code returned by the update reaches the
  // caller as it is, without the L3dUpdateError message.
  return Guarded(updateError, [&]() -> long {
    long rc = S_OK;
    KOVISpecObject_var geometricRoute;
    GetGeomRoute(geometricRoute);
    // A route without geometry is not an error: rc stays S_OK and control goes on to the
    // insulation.
    if (geometricRoute != NULL_var) {
      if (name.IsNull()) {
        KOVIAlias_var alias = geometricRoute;
        if (alias != NULL_var)
          name = alias->GetAlias();
      }
      rc = KOVTevSpecUpdate::UpdateSP(geometricRoute, 1, name);
      // The insulation is updated after the geometry and only if that succeeded, so a failed
      // geometric update ends the method here.
      if (FAILED(rc))
        return rc;
    }
    // The insulation is looked up on the object passed in, not on the geometric route. Where there
    // is one, its result becomes the method's answer.
    KOVIL3dInsulatedRoute_var insulated = object;
    if (insulated != NULL_var)
      return insulated->UpdateInsulation();
    return rc;
  });
}

long KOVAL3dRoute::GetAlignmentDirection(KOVBaseUnknown*, const int&, KOVMathDirection&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetRouteOrientation(KOVBaseUnknown*, int&, KOVMathVector&) {
  return E_NOTIMPL;
}

unsigned char KOVAL3dRoute::IsFlexibleRoute(KOVISpecObject_var& flexibleCurve) {
  // An error raised during the lookup is answered with 0, the same as for a route that is not
  // flexible.
  return Guarded(0, [&]() -> unsigned char {
    KOVISpecObject_var geometricRoute;
    GetGeomRoute(geometricRoute);
    if (geometricRoute == NULL_var)
      return 0;
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    if (geometry != NULL_var) {
      // A rigid route gives no curve and leaves the caller's variable as it was.
      KOVISpecObject_var curve;
      geometry->GetFlexibleCurve(Into(curve));
      if (curve != NULL_var)
        flexibleCurve = curve;
    }
    return flexibleCurve != NULL_var ? 1 : 0;
  });
}

long KOVAL3dRoute::GetNodeBendAngles(KOVRawColldouble&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetSegmentStraightLengths(KOVRawColldouble&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::MigrateBranchPortsAndConnectionsToNewRoute(KOVIPrdObject*, KOVIPrdObject*, int,
                                                              int, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPartsOnRoute(const unsigned char&, const unsigned char&, const unsigned char&,
                                   KOVListPtrKOVBaseUnknown*&, KOVRawCollint*, KOVRawCollint*,
                                   KOVListPtrKOVBaseUnknown*, KOVBaseUnknown_var) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::SetAttributesFromParameters(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&,
                                               KOVBaseUnknown*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ReplaceComputedPtByRealPt(const int&) {
  return E_NOTIMPL;
}

// Failures are reported in two ways. A missing route, geometry or guide curve gives E_FAIL with
// the flag left at 0; a raised error gives S_OK with the flag set to 1. A caller has to look at
// both to tell the cases apart.
long KOVAL3dRoute::UpdateGuideCurve(unsigned char* errorFlag) {
  // The flag is optional, so it is tested before each write. It is reset first so that a value
  // from an earlier call is not taken for a new error.
  if (errorFlag)
    *errorFlag = 0;
  const auto flagged = [errorFlag](KOVError*) {
    if (errorFlag)
      *errorFlag = 1;
    return S_OK;
  };
  return Guarded(flagged, [&]() -> long {
    KOVISpecObject_var geometricRoute;
    if (FAILED(GetGeomRoute(geometricRoute)) || geometricRoute == NULL_var)
      return E_FAIL;
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    if (geometry == NULL_var)
      return E_FAIL;
    KOVISpecObject_var guideCurve;
    const long rc = geometry->GetGuideCurve(Into(guideCurve), 1);
    if (FAILED(rc) || guideCurve == NULL_var)
      return E_FAIL;
    KOVTevSpecUpdate::UpdateSP(guideCurve, 1, KOVUnicodeString());
    return S_OK;
  });
}

// ---------------------------------------------------------------- slave routes

long KOVAL3dRoute::SetAttributeOnRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ModifySlaveRoutes(KOVRawCollint&, KOVRawCollint&, KOVListValKOVBaseUnknown_var&,
                                     KOVRawCollPV&, KOVRawCollPV&, KOVRawCollPV&, KOVRawCollPV&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::SlaveRouteDetails(KOVListValKOVBaseUnknown_var&, KOVRawCollPV&, KOVRawCollPV&,
                                     KOVRawCollPV&, KOVRawCollPV&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ReplacePointOnRouteWithParallelPoint(KOVIL3gParallelPoint_var&,
                                                        KOVIL3gParallelPoint_var&, const int&,
                                                        KOVIL3gParallelPoint_var&, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemoveUselessPointsAndManageLinksOnStraightSegment() {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- bends, special points, curves

long KOVAL3dRoute::GetNonManufacturableBendPointIndex(KOVRawCollint& indices) {
  indices.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRoute::RetrieveComputedGuidance(const int&, KOVUnicodeString&) {
  return E_NOTIMPL;
}

namespace {
// The feature that holds a flex point's segment record: a port point's underlying point, else
// the point itself.
long RecordHolder(const KOVISpecObject_var& point, KOVISpecObject_var& holder) {
  // Reset first, so a failed lookup does not leave the caller holding a previous feature.
  holder = NULL_var;
  KOVIL3gGeomPortPoint_var portPoint = point;
  if (portPoint == NULL_var) {
    holder = point;
    return S_OK;
  }
  const long rc = portPoint->GetUnderlyingPoint(Into(holder));
  // A success code without a point counts as a failure, so callers can use the holder after S_OK
  // without testing it again.
  return SUCCEEDED(rc) && holder != NULL_var ? S_OK : E_FAIL;
}

// S_OK with the extension, S_FALSE without one, E_FAIL when it cannot be looked up.
long FlexPointExtension(const KOVISpecObject_var& holder, KOVBaseUnknown_var& extension) {
  const long rc = KOVTevSpecServices::GetApplExtension(
      holder, KOVUnicodeString(KOVL3dFlexPointExtension), Into(extension));
  if (FAILED(rc))
    return E_FAIL;
  return extension != NULL_var ? S_OK : S_FALSE;
}
}  // namespace

long KOVAL3dRoute::UpdateLocalSlackOnFlexCurve(KOVISpecObject_var sourcePoint,
                                               KOVISpecObject_var destinationPoint) {
  // Two null points mean there is nothing to copy, which is a success. Just one null point is a
  // caller's mistake and gives E_INVALIDARG.
  if (sourcePoint == NULL_var && destinationPoint == NULL_var)
    return S_OK;
  if (sourcePoint == NULL_var || destinationPoint == NULL_var)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    KOVISpecObject_var source, destination;
    KOVBaseUnknown_var sourceRecord, destinationRecord;
    if (FAILED(RecordHolder(sourcePoint, source)))
      return E_FAIL;
    const long found = FlexPointExtension(source, sourceRecord);
    // S_FALSE leaves here as well as E_FAIL: a source without a record has no length to copy, and
    // the destination has not been touched yet.
    if (found != S_OK)
      return found;
    double length = -1.0;
    if (FAILED(KOVTevSpecServices::GetExtDoubleValue(sourceRecord, "GdxCrvSegmentLength", length)))
      return E_FAIL;
    // FAILED is false for S_FALSE, so a destination without a record gets through with
    // destinationRecord null. Testing for S_OK, as is done for the source, would shut out the
    // second branch below.
    if (FAILED(RecordHolder(destinationPoint, destination)) ||
        FAILED(FlexPointExtension(destination, destinationRecord)))
      return E_FAIL;
    // A source length of 12.5 is written straight into the destination's record if it has one;
    // otherwise it goes through SetFlexPointAttr, which takes the feature itself and the name
    // LocalSlack.
    const long written = destinationRecord != NULL_var
                             ? KOVTevSpecServices::SetExtDoubleValue(destinationRecord,
                                                                     "GdxCrvSegmentLength", length)
                             : KOVL3dFlexCurveServices::SetFlexPointAttr(
                                   destination, KOVUnicodeString("LocalSlack"), length);
    return FAILED(written) ? E_FAIL : S_OK;
  });
}

long KOVAL3dRoute::ManageStraightDistForFlexibleRoute(const KOVRawCollint& newPointIndices) {
  int count = 0;
  // A route whose GetNumberOfPoints is still the default answer stops here with E_FAIL, as does
  // one with no points.
  if (FAILED(GetNumberOfPoints(count)) || count == 0)
    return E_FAIL;
  long rc = S_OK;
  // The last new point keeps its record: the slack after it is the route's own.
  for (int k = 1; k < newPointIndices.Size(); ++k) {
    // The collection is read from position 1. For new points 3, 4 and 5, k takes 1 and 2, so
    // points 3 and 4 are written and 5 is left alone; a list of one or none writes nothing and
    // gives S_OK.
    const int index = newPointIndices[k];
    // Route indices run from 1 to count: with five points, 5 is accepted and 0 or 6 gives E_FAIL.
    // The check is made point by point, so values written before a bad index stay written.
    if (index < 1 || index > count)
      return E_FAIL;
    KOVISpecObject_var point, holder;
    const long read = GetPoint(index, Into(point));
    if (FAILED(read) || point == NULL_var || FAILED(RecordHolder(point, holder)))
      return E_FAIL;
    // The value goes to the record holder, so for a port point it lands on the underlying point,
    // the same feature UpdateLocalSlackOnFlexCurve reads from.
    rc = KOVL3dFlexCurveServices::SetFlexPointAttr(holder, KOVUnicodeString("LocalSlack"), -1.0);
  }
  return rc;
}

long KOVAL3dRoute::RemoveIsolatedExtRefNodeIfEmpty() {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- private

long KOVAL3dRoute::IsPointGood(const KOVISpecObject* point) {
  if (!point)
    return E_FAIL;
  // The point is judged by updating it, so this is not a passive check and the point may change.
  // The cast is there because the update needs a non-const object. The call is outside Guarded, so
  // an error it raises goes on to the caller.
  return KOVTevSpecUpdate::UpdateP(const_cast<KOVISpecObject*>(point), 1, KOVUnicodeString());
}
