#include "KOVAL3dRoute.h"

#include <cmath>
#include <limits>

#include "KOVError.h"
#include "KOVIAlias.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVITevAppObject.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dRouteGuard.h"
#include "KOVMathConstants.h"
#include "KOVMathTransformation.h"
#include "KOVTevGeometryServices.h"
#include "KOVTevMathServices.h"
#include "KOVTevServInternalError.h"
#include "KOVTevSpecServices.h"
#include "KOVTevSpecUpdate.h"
#include "KOVTolerance.h"
#include "ZRTTkCompatCtx.h"

using KOVL3dRoute::Guarded;

KOVAL3dRoute::KOVAL3dRoute() = default;

KOVAL3dRoute::~KOVAL3dRoute() = default;

// ---------------------------------------------------------------- port import and connections

long KOVAL3dRoute::ImportPorts(KOVL3dPartPositionData*, KOVRawCollint&, KOVIVrqParm*, const int&,
                               const int&, const int&, KOVBaseUnknown*, unsigned char, const int&,
                               KOVIVrqParm*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemoveConnection(const int&, KOVBaseUnknown*) {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- points

long KOVAL3dRoute::AddPoint(const KOVISpecObject*, int, KOVBaseUnknown*, int,
                            const KOVListPtrKOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::AddPoints(const KOVListValKOVISpecObject_var&, int, const int&, KOVBaseUnknown*,
                             int, const KOVListPtrKOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPoint(const int&, KOVISpecObject*& point) {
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

long KOVAL3dRoute::DeleteRemovedPointsOptimized(const KOVIPLMNavOccurrence_var&,
                                                KOVListValKOVISpecObject_var&,
                                                KOVListValKOVISpecObject_var&) {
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

// ---------------------------------------------------------------- picks on the route

namespace {
// The context's transformation from the route's frame to its own; the identity without a
// movable or a readable position.
KOVMathTransformation ContextPosition(KOVBaseUnknown* context) {
  KOVIFluMovable_var movable = context;
  KOVMathTransformation position;
  if (movable == NULL_var || FAILED(movable->GetPosition(position, 1)))
    return KOVMathTransformation();
  return position;
}

KOVMathVector Unit(KOVMathVector v) {
  return v.Normalize() ? v : KOVMathVector(1, 0, 0);
}

bool Parallel(const KOVMathVector& a, const KOVMathVector& b) {
  unsigned char parallel = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(a, b, parallel, 0.001);
  return parallel == 1;
}

// A route-point descriptor handed out with its one reference.
long HandOutNode(KOVIPLMNavOccurrence* occurrence, int node, double parameter, int portType,
                 void*& portData) {
  portData = static_cast<KOVL3dPortData*>(
      new KOVL3dPortDataRoutePoint(occurrence, node, parameter, portType));
  return S_OK;
}
}  // namespace

long KOVAL3dRoute::GetPosition(KOVBaseUnknown* context, const KOVISpecObject* point,
                               KOVMathPoint& position) {
  position = KOVMathPoint(0, 0, 0);
  if (!point)
    return E_INVALIDARG;
  KOVMathPoint local;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(const_cast<KOVISpecObject*>(point), local)))
    return E_FAIL;
  position = context ? ContextPosition(context) * local : local;
  return S_OK;
}

long KOVAL3dRoute::_CheckIfCurveReadyForProjection(KOVISpecObject_var curve, unsigned char& ready) {
  ready = 1;
  int count = 0;
  GetNumberOfPoints(count);
  if (curve == NULL_var || count < 2)
    return S_OK;
  KOVISpecObject* rawFirst = nullptr;
  KOVISpecObject* rawLast = nullptr;
  GetPoint(1, rawFirst);
  KOVISpecObject_var first, last;
  first.Attach(rawFirst);
  GetPoint(count, rawLast);
  last.Attach(rawLast);
  if (first == NULL_var || last == NULL_var)
    return S_OK;
  KOVMathPoint firstAt, lastAt, curveStart, curveEnd;
  KOVL3dGeometryServices::GetMathPoint(first, firstAt);
  KOVL3dGeometryServices::GetMathPoint(last, lastAt);
  if (FAILED(KOVTevGeometryServices::GetCurveExtremities(curve, curveStart, curveEnd))) {
    ready = 0;
    return E_FAIL;
  }
  unsigned char startSame = 0, endSame = 0;
  KOVTevMathServices::CheckIfPointsAreSame(firstAt, curveStart, startSame, 0.001);
  KOVTevMathServices::CheckIfPointsAreSame(lastAt, curveEnd, endSame, 0.001);
  ready = startSame && endSame ? 1 : 0;
  return S_OK;
}

long KOVAL3dRoute::GetSelectedSegment_TriangleMethod(KOVBaseUnknown* context,
                                                     const KOVMathPoint& pick, int& segment,
                                                     int& node) {
  if (!context)
    return S_OK;
  KOVMathPoint local;
  if (FAILED(KOVTevGeometryServices::ConvertGlobalToLocal(pick, context, local)))
    return E_FAIL;
  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  KOVIL3gGeomRoute_var geometry = geometricRoute;
  if (geometry == NULL_var)
    return E_FAIL;
  KOVISpecObject* rawCurve = nullptr;
  const long curveRead = geometry->GetRouteCurve(rawCurve);
  KOVISpecObject_var curve;
  curve.Attach(rawCurve);
  if (FAILED(curveRead) || curve == NULL_var)
    return E_FAIL;
  // A curve that does not run between the route's ends would move the pick off the route.
  unsigned char ready = 1;
  _CheckIfCurveReadyForProjection(curve, ready);
  if (ready && FAILED(KOVTevGeometryServices::GetPointProjectionOnCurve(local, curve, local)))
    return E_FAIL;
  KOVMathPoint q;
  if (FAILED(KOVTevGeometryServices::ConvertLocalToGlobal(local, context, q)))
    return E_FAIL;

  return Guarded([&](long&) -> long {
    int count = 0;
    if (FAILED(GetNumberOfPoints(count)) || count < 2)
      return E_FAIL;
    // From infinity, so that a pick however far from the route still finds its segment.
    double best = std::numeric_limits<double>::infinity();
    int bestSegment = 0, bestNode = 0;
    // Each point is read once: the far end of one segment is the near end of the next.
    KOVMathPoint a, b;
    bool haveA = false;
    auto read = [&](int index, KOVMathPoint& position) {
      KOVISpecObject* raw = nullptr;
      GetPoint(index, raw);
      KOVISpecObject_var point;
      point.Attach(raw);
      return point != NULL_var && SUCCEEDED(GetPosition(context, point, position));
    };
    haveA = read(1, a);
    for (int i = 1; i < count; ++i) {
      const bool haveB = read(i + 1, b);
      if (haveA && haveB) {
        const double da = q.DistanceTo(a), db = q.DistanceTo(b);
        const double flatness = std::fabs(da + db - a.DistanceTo(b));
        if (flatness < best) {
          best = flatness;
          bestSegment = i;
          bestNode = da < db ? i : i + 1;
        }
      }
      a = b;
      haveA = haveB;
    }
    segment = bestSegment;
    node = bestNode;
    return S_OK;
  });
}

long KOVAL3dRoute::GetSelectedSegment(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                      int& segment, int* nearestNode) {
  segment = 0;
  if (!context)
    return E_FAIL;
  return Guarded([&](long&) -> long {
    int found = 0, node = 0;
    GetSelectedSegment_TriangleMethod(context, pick, found, node);
    if (found <= 0)
      return E_FAIL;
    segment = found;
    if (nearestNode)
      *nearestNode = node;
    return S_OK;
  });
}

long KOVAL3dRoute::GetClosestExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                       KOVBaseUnknown*& point, int& whichEnd) {
  point = nullptr;
  whichEnd = 0;
  if (!context)
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(GetNumberOfPoints(count)))
    return E_FAIL;
  int end = 1;
  // A route of one point has it at both ends: no segment to measure along.
  if (count >= 2) {
    int segment = 0;
    if (FAILED(GetSelectedSegment(context, pick, segment, nullptr)))
      return E_FAIL;
    double toStart = 0.0, toEnd = 0.0;
    KOVMathPoint a, b;
    for (int i = 1; i < count; ++i) {
      KOVISpecObject* rawA = nullptr;
      KOVISpecObject* rawB = nullptr;
      GetPoint(i, rawA);
      KOVISpecObject_var pointA, pointB;
      pointA.Attach(rawA);
      GetPoint(i + 1, rawB);
      pointB.Attach(rawB);
      if (pointA == NULL_var || pointB == NULL_var || FAILED(GetPosition(context, pointA, a)) ||
          FAILED(GetPosition(context, pointB, b)))
        return E_FAIL;
      if (i < segment) {
        toStart += a.DistanceTo(b);
      } else if (i == segment) {
        toStart += a.DistanceTo(pick);
        toEnd += b.DistanceTo(pick);
      } else {
        toEnd += a.DistanceTo(b);
      }
    }
    end = toStart <= toEnd ? 1 : count;
  }
  KOVISpecObject* rawEnd = nullptr;
  GetPoint(end, rawEnd);
  KOVISpecObject_var endPoint;
  endPoint.Attach(rawEnd);
  KOVBaseUnknown_var handed = endPoint;
  if (handed == NULL_var)
    return E_FAIL;
  point = handed;
  point->AddRef();
  whichEnd = end;
  return S_OK;
}

long KOVAL3dRoute::GetClosestExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                       void*& portData) {
  portData = nullptr;
  if (!context)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var occurrence = context;
  if (occurrence == NULL_var)
    return E_FAIL;
  KOVBaseUnknown* point = nullptr;
  int end = 0;
  GetClosestExtremity(occurrence, pick, point, end);
  if (point)
    point->Release();
  if (end <= 0)
    return E_FAIL;
  return HandOutNode(occurrence, end, 0.0, 0, portData);
}

long KOVAL3dRoute::GetClosestNode(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                  void*& portData) {
  portData = nullptr;
  if (!context)
    return E_INVALIDARG;
  return Guarded([&](long&) -> long {
    KOVIPLMNavOccurrence_var occurrence = context;
    if (occurrence == NULL_var)
      return E_FAIL;
    int count = 0;
    GetNumberOfPoints(count);
    // From infinity, so that a pick however far from the route still finds its node.
    double best = std::numeric_limits<double>::infinity();
    int node = 0;
    for (int i = 1; i <= count; ++i) {
      KOVISpecObject* raw = nullptr;
      GetPoint(i, raw);
      KOVISpecObject_var point;
      point.Attach(raw);
      KOVMathPoint position;
      if (point == NULL_var || FAILED(GetPosition(context, point, position)))
        continue;
      const double distance = pick.DistanceTo(position);
      if (distance < best) {
        best = distance;
        node = i;
      }
    }
    if (node <= 0)
      return E_FAIL;
    return HandOutNode(occurrence, node, 0.0, 0, portData);
  });
}

void KOVAL3dRoute::NodeToTangentLength(KOVBaseUnknown* context, const int& node,
                                       unsigned char& force, double& length) {
  length = 0.0;
  int count = 0;
  GetNumberOfPoints(count);
  if (count < 3 || node <= 1 || node >= count)
    return;
  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  KOVIL3gGeomRoute_var geometry = geometricRoute;
  if (geometry == NULL_var)
    return;
  double defaultRadius = 0.0, pointRadius = 0.0, straightRadius = 0.0;
  GetDefaultRadius(defaultRadius);
  GetPointRadius(node, pointRadius);
  geometry->GetStraightLengthRadius(node, straightRadius);
  const double epsilon = KOVGetDefaultTolerance().EpsilonForLengthTest();
  const double taken = std::fabs(pointRadius) > epsilon ? pointRadius : defaultRadius;
  const double radius = std::fabs(taken) > epsilon ? straightRadius : taken;
  if (std::fabs(radius) <= epsilon && !force)
    return;
  try {
    ZRTTkCompatCtx guard;
    KOVMathPoint at[3];
    for (int k = 0; k < 3; ++k) {
      KOVISpecObject* raw = nullptr;
      GetPoint(node - 1 + k, raw);
      KOVISpecObject_var point;
      point.Attach(raw);
      if (point == NULL_var)
        return;
      KOVL3dGeometryServices::GetMathPoint(point, at[k], context);
    }
    const KOVMathVector toPrevious = at[0] - at[1], toNext = at[2] - at[1];
    if (toPrevious.Norm() < 0.02 || toNext.Norm() < 0.02 || Parallel(toPrevious, toNext))
      return;
    // Half the route's deflection at the node.
    const double half = KOVPIBY2 - 0.5 * toPrevious.GetAngleTo(toNext);
    if (std::fabs(radius) > epsilon)
      length = std::tan(half) * radius;
    else
      length =
          CalculateDriftFromCorner(context, node, KOVMathPlane(at[1], toPrevious, toNext), half);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    Flush(error);
  }
}

double KOVAL3dRoute::CalculateDriftFromCorner(KOVBaseUnknown* context, const int&,
                                              const KOVMathPlane& bendPlane, double angle) {
  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  KOVIL3gGeomRoute_var geometry = geometricRoute;
  if (geometry == NULL_var)
    return 0.0;
  double size = 0.0;
  KOVIL3gRoundSection_var round = geometricRoute;
  KOVIL3gSketchSection_var sketch = geometricRoute;
  if (round != NULL_var) {
    round->GetDiameter(size);
  } else if (sketch != NULL_var) {
    double first = 0.0, second = 0.0;
    sketch->GetFirstSize(first);
    sketch->GetSecondSize(second);
    int type = 1;
    KOVUnicodeString text;
    if (SUCCEEDED(sketch->GetSectionType(text)) && !text.IsNull())
      text.ConvertToNum(&type);
    size = first;
    if (type != 1) {
      // The section's second size lies across a bend made about its orientation.
      int mode = 0;
      KOVMathVector orientation;
      geometry->GetOrientation(mode, orientation);
      KOVTevGeometryServices::ConvertLocalToGlobal(orientation, context, orientation);
      if (Parallel(orientation, bendPlane.GetNormal()))
        size = second;
    }
  }
  return std::tan(angle) * size * 0.5;
}

long KOVAL3dRoute::StraightPart(KOVBaseUnknown* context, int segment, unsigned char force,
                                KOVMathPoint& start, KOVMathPoint& end) {
  KOVISpecObject* rawA = nullptr;
  KOVISpecObject* rawB = nullptr;
  GetPoint(segment, rawA);
  KOVISpecObject_var pointA, pointB;
  pointA.Attach(rawA);
  GetPoint(segment + 1, rawB);
  pointB.Attach(rawB);
  KOVMathPoint a, b;
  if (FAILED(GetPosition(context, pointA, a)) || FAILED(GetPosition(context, pointB, b)))
    return E_FAIL;
  double taken1 = 0.0, taken2 = 0.0;
  NodeToTangentLength(context, segment, force, taken1);
  const int next = segment + 1;
  NodeToTangentLength(context, next, force, taken2);
  const KOVMathVector d = Unit(b - a);
  start = a + taken1 * d;
  end = b - taken2 * d;
  return S_OK;
}

long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown* context, int& segment, KOVMathPoint& start,
                                       KOVMathPoint& end) {
  start = end = KOVMathPoint(0, 0, 0);
  int count = 0;
  GetNumberOfPoints(count);
  if (!context || segment < 1 || segment >= count)
    return E_INVALIDARG;
  return Guarded([&](long&) -> long { return StraightPart(context, segment, 0, start, end); });
}

long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                       int& segment, KOVMathPoint& start, KOVMathPoint& end,
                                       unsigned char force) {
  segment = 0;
  start = end = KOVMathPoint(0, 0, 0);
  if (!context)
    return E_INVALIDARG;
  return Guarded([&](long&) -> long {
    int found = 0;
    GetSelectedSegment(context, pick, found, nullptr);
    if (found <= 0 || FAILED(StraightPart(context, found, force, start, end)))
      return E_FAIL;
    segment = found;
    return S_OK;
  });
}

long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                       void*& portData, KOVMathPoint& start, KOVMathPoint& end) {
  portData = nullptr;
  start = end = KOVMathPoint(0, 0, 0);
  if (!context)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var occurrence = context;
  if (occurrence == NULL_var)
    return E_FAIL;
  int segment = 0;
  KOVMathPoint straightStart, straightEnd;
  GetSegmentExtremity(occurrence, pick, segment, straightStart, straightEnd, 0);
  if (segment <= 0)
    return E_FAIL;
  KOVISpecObject* raw = nullptr;
  GetPoint(segment, raw);
  KOVISpecObject_var point;
  point.Attach(raw);
  KOVMathPoint node;
  if (point == NULL_var || FAILED(KOVL3dGeometryServices::GetMathPoint(point, node)))
    return E_FAIL;
  node = ContextPosition(occurrence) * node;
  if (node.DistanceTo(straightEnd) <= 0.01)
    return E_FAIL;
  // The pick's distance along the segment from its node.
  const double parameter = KOVMathPlane(node, Unit(straightEnd - node)).DistanceTo(pick);
  HandOutNode(occurrence, segment, parameter, KOVL3dPortTypeSegmentPoint, portData);
  start = straightStart;
  end = straightEnd;
  return S_OK;
}

// ---------------------------------------------------------------- update, nodes and links

long KOVAL3dRoute::Update(KOVBaseUnknown* object) {
  // The name the user knows the route by: the application's typed alias, else the geometric
  // route's. It only serves the update and its error message.
  KOVUnicodeString name;
  KOVITevAppObject_var appObject = GetImpl(0);
  if (appObject != NULL_var) {
    void* typed = nullptr;
    if (SUCCEEDED(appObject->QueryTypedInterface(IID_KOVIAlias, &typed)) && typed) {
      KOVIAlias_var alias;
      alias.Attach(static_cast<KOVIAlias*>(typed));
      name = alias->GetAlias();
    }
  }

  long rc = S_OK;
  try {
    ZRTTkCompatCtx guard;
    KOVISpecObject_var geometricRoute;
    GetGeomRoute(geometricRoute);
    if (geometricRoute != NULL_var) {
      if (name.IsNull()) {
        KOVIAlias_var alias = geometricRoute;
        if (alias != NULL_var)
          name = alias->GetAlias();
      }
      rc = KOVTevSpecUpdate::UpdateSP(geometricRoute, 1, name);
      if (FAILED(rc))
        return rc;
    }
    KOVIL3dInsulatedRoute_var insulated = object;
    if (insulated != NULL_var)
      return insulated->UpdateInsulation();
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    auto* updateError = new KOVTevServInternalError("L3dUpdateError", "KOVTev3DLayout");
    updateError->SetNLSParameters(1, &name);
    updateError->SetInformationOnErrorType(3);
    KOVError::KOVCleanLastError();
    // The new error becomes the process's last error; only the caught one is released here.
    rc = KOVError::GetReturn(2, updateError, nullptr,
                             "KOVTev3DLayout\\KOVL3dModeler.m\\src\\KOVAL3dRoute", __LINE__);
    Flush(error);
  }
  return rc;
}

long KOVAL3dRoute::ListAssociatedNodes(const int&, const KOVIPLMNavOccurrence_var&,
                                       KOVL3dRouteNodeData*&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::UpdatePortLinks(const KOVIL3dRoute_var&, const KOVIPLMNavOccurrence_var&,
                                   const int&, const int&, KOVBaseUnknown*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ManageMergePortLinks(const KOVIPLMNavOccurrence_var&, const KOVRawCollint&,
                                        const KOVRawCollint&, KOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetAlignmentDirection(KOVBaseUnknown*, const int&, KOVMathDirection&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetRouteOrientation(KOVBaseUnknown*, int&, KOVMathVector&) {
  return E_NOTIMPL;
}

unsigned char KOVAL3dRoute::IsFlexibleRoute(KOVISpecObject_var& flexibleCurve) {
  try {
    ZRTTkCompatCtx guard;
    KOVISpecObject_var geometricRoute;
    GetGeomRoute(geometricRoute);
    if (geometricRoute == NULL_var)
      return 0;
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    if (geometry != NULL_var) {
      // A rigid route gives no curve and leaves the caller's variable as it was.
      KOVISpecObject* curve = nullptr;
      geometry->GetFlexibleCurve(curve);
      if (curve)
        flexibleCurve.Attach(curve);
    }
    return flexibleCurve != NULL_var ? 1 : 0;
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    Flush(error);
  }
  return 0;
}

long KOVAL3dRoute::IsConnected(int, KOVBaseUnknown_var&, int&, int, KOVBaseUnknown*,
                               unsigned char*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::IsCompatible(KOVBaseUnknown*, unsigned char&, KOVListValKOVUnicodeString*,
                                KOVListPtrKOVBaseUnknown*, KOVListPtrKOVBaseUnknown*,
                                KOVRawCollint*, KOVRawCollint*) {
  return E_NOTIMPL;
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

long KOVAL3dRoute::GetSupportFromRouteNode(const KOVIL3dRoute_var&, const int&, KOVIPrdObject_var&,
                                           unsigned char&, int&, KOVISpecObject*,
                                           KOVBaseUnknown_var) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ListAssociatedNodesForSupport(const int&, const KOVIPLMNavOccurrence_var&,
                                                 KOVL3dRouteNodeData*&, unsigned char&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ListAssociatedNodesFromOffestPoint(const int&, const KOVIPLMNavOccurrence_var&,
                                                      KOVL3dRouteNodeData*&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPartsOnRoute(const unsigned char&, const unsigned char&, const unsigned char&,
                                   KOVListPtrKOVBaseUnknown*&, KOVRawCollint*, KOVRawCollint*,
                                   KOVListPtrKOVBaseUnknown*, KOVBaseUnknown_var) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ReplaceComputedPtByRealPt(const int&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::UpdateGuideCurve(unsigned char* errorFlag) {
  if (errorFlag)
    *errorFlag = 0;
  try {
    ZRTTkCompatCtx guard;
    KOVISpecObject_var geometricRoute;
    if (FAILED(GetGeomRoute(geometricRoute)) || geometricRoute == NULL_var)
      return E_FAIL;
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    if (geometry == NULL_var)
      return E_FAIL;
    KOVISpecObject* curve = nullptr;
    const long rc = geometry->GetGuideCurve(curve, 1);
    KOVISpecObject_var guideCurve;
    guideCurve.Attach(curve);
    if (FAILED(rc) || guideCurve == NULL_var)
      return E_FAIL;
    KOVTevSpecUpdate::UpdateSP(guideCurve, 1, KOVUnicodeString());
    return S_OK;
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    if (errorFlag)
      *errorFlag = 1;
    Flush(error);
  }
  return S_OK;
}

// ---------------------------------------------------------------- parallel routes, removed points

long KOVAL3dRoute::CreateParallelRoutePtsWithLink(KOVIL3dRoute*, KOVL3gParallelPointData*,
                                                  KOVISpecObject*, KOVListPtrKOVMathPoint&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::CreateParallelRoutePtsWithLink(KOVIL3dRoute*, KOVL3gParallelPointData*,
                                                  KOVISpecObject*, KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::DeleteRemovedPoints(KOVListValKOVISpecObject_var&) {
  return E_NOTIMPL;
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

long KOVAL3dRoute::GetDirectionalPointsAssociatedWithExtRef(KOVISpecObject_var,
                                                            KOVListValKOVISpecObject_var&,
                                                            KOVRawCollint&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::Create3DPointForComputedPoint(KOVRawCollint&, KOVBaseUnknown*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RetrieveComputedGuidance(const int&, KOVUnicodeString&) {
  return E_NOTIMPL;
}

namespace {
// The feature that holds a flex point's segment record: a port point's underlying point, else
// the point itself.
long RecordHolder(const KOVISpecObject_var& point, KOVISpecObject_var& holder) {
  holder = NULL_var;
  KOVIL3gGeomPortPoint_var portPoint = point;
  if (portPoint == NULL_var) {
    holder = point;
    return S_OK;
  }
  KOVISpecObject* underlying = nullptr;
  const long rc = portPoint->GetUnderlyingPoint(underlying);
  holder.Attach(underlying);
  return SUCCEEDED(rc) && holder != NULL_var ? S_OK : E_FAIL;
}

// S_OK with the extension, S_FALSE without one, E_FAIL when it cannot be looked up.
long FlexPointExtension(const KOVISpecObject_var& holder, KOVBaseUnknown_var& extension) {
  KOVBaseUnknown* found = nullptr;
  const long rc = KOVTevSpecServices::GetApplExtension(
      holder, KOVUnicodeString(KOVL3dFlexPointExtension), found);
  extension.Attach(found);
  if (FAILED(rc))
    return E_FAIL;
  return extension != NULL_var ? S_OK : S_FALSE;
}
}  // namespace

long KOVAL3dRoute::UpdateLocalSlackOnFlexCurve(KOVISpecObject_var sourcePoint,
                                               KOVISpecObject_var destinationPoint) {
  if (sourcePoint == NULL_var && destinationPoint == NULL_var)
    return S_OK;
  if (sourcePoint == NULL_var || destinationPoint == NULL_var)
    return E_INVALIDARG;
  return Guarded([&](long&) -> long {
    KOVISpecObject_var source, destination;
    KOVBaseUnknown_var sourceRecord, destinationRecord;
    if (FAILED(RecordHolder(sourcePoint, source)))
      return E_FAIL;
    const long found = FlexPointExtension(source, sourceRecord);
    if (found != S_OK)
      return found;
    double length = -1.0;
    if (FAILED(KOVTevSpecServices::GetExtDoubleValue(sourceRecord, "GdxCrvSegmentLength", length)))
      return E_FAIL;
    if (FAILED(RecordHolder(destinationPoint, destination)) ||
        FAILED(FlexPointExtension(destination, destinationRecord)))
      return E_FAIL;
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
  if (FAILED(GetNumberOfPoints(count)) || count == 0)
    return E_FAIL;
  long rc = S_OK;
  // The last new point keeps its record: the slack after it is the route's own.
  for (int k = 1; k < newPointIndices.Size(); ++k) {
    const int index = newPointIndices[k];
    if (index < 1 || index > count)
      return E_FAIL;
    KOVISpecObject* raw = nullptr;
    const long read = GetPoint(index, raw);
    KOVISpecObject_var point, holder;
    point.Attach(raw);
    if (FAILED(read) || point == NULL_var || FAILED(RecordHolder(point, holder)))
      return E_FAIL;
    rc = KOVL3dFlexCurveServices::SetFlexPointAttr(holder, KOVUnicodeString("LocalSlack"), -1.0);
  }
  return rc;
}

long KOVAL3dRoute::ManageTangencyOnPoint(const KOVISpecObject_var&, const KOVIL3dPort_var&,
                                         const KOVIPLMNavOccurrence_var&,
                                         const KOVIPLMNavOccurrence_var&, const int&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemoveIsolatedExtRefNodeIfEmpty() {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- private

long KOVAL3dRoute::IsPointGood(const KOVISpecObject* point) {
  if (!point)
    return E_FAIL;
  return KOVTevSpecUpdate::UpdateP(const_cast<KOVISpecObject*>(point), 1, KOVUnicodeString());
}
