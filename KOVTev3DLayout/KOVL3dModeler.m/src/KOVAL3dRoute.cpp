/*
 * Works on a route as a chain of points numbered from 1: it finds where a pick falls, measures
 * bends, follows points back to ports and supports, tests connection and compatibility, builds
 * points parallel to a master route and deletes points taken off a route. A pick becomes a segment
 * index first, and the extremity methods turn that index into positions or port data. The
 * association methods follow import links from a point to its source element and product, then
 * pack node indices into a KOVL3dRouteNodeData. The methods use no data members of the class, so a
 * result is worked out afresh from the geometric route and the given context. Creating parallel
 * points needs a snapshot before the first import, so that a failure can be undone.
 */
#include "KOVAL3dRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "KOVError.h"
#include "KOVIAlias.h"
#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3dInsulationRoute.h"
#include "KOVIL3dPart.h"
#include "KOVIL3gFactory.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMfBRep.h"
#include "KOVIMfFvertex.h"
#include "KOVIPLMProducts.h"
#include "KOVIPLMRepInstances.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIRPFProject.h"
#include "KOVIRPFTranslate.h"
#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVIStructureAnalyse.h"
#include "KOVITevAppObject.h"
#include "KOVITevAttribute.h"
#include "KOVITevConnectable.h"
#include "KOVITevGroupable.h"
#include "KOVITevLifeCycleServices.h"
#include "KOVITevObject.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dContext.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3dTolerances.h"
#include "KOVL3gMdlServices.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathConstants.h"
#include "KOVMathTransformation.h"
#include "KOVTevGeometryServices.h"
#include "KOVTevMathServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevServInternalError.h"
#include "KOVTevServicesFactory.h"
#include "KOVTevSpecServices.h"
#include "KOVTevSpecUpdate.h"
#include "KOVTolerance.h"
#include "ZRTTkCompatCtx.h"

using KOVL3d::EnsureLifeCycle;
using KOVL3d::Guarded;
using KOVL3d::HandOut;
using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::Parallel;
using KOVL3d::PointAt;
using KOVL3d::Unit;

KOVAL3dRoute::KOVAL3dRoute() = default;

KOVAL3dRoute::~KOVAL3dRoute() = default;

KOVIL3gGeomRoute_var KOVAL3dRoute::Geometry() {
  // The result may be null, so the callers here test the handle before they use it.
  return KOVL3d::GeometryOf(this);
}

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
  // On failure a fresh transformation is returned instead of the local one, so that whatever a
  // failed read left in position is not applied to a point.
  if (movable == NULL_var || FAILED(movable->GetPosition(position, 1)))
    return KOVMathTransformation();
  return position;
}

// A route-point descriptor handed out with its one reference.
long HandOutNode(KOVIPLMNavOccurrence* occurrence, int node, double parameter, int portType,
                 void*& portData) {
  // The pointer is converted to KOVL3dPortData before it becomes a void pointer. Whoever receives
  // it has to cast back to that same base: a cast straight to the derived class could give another
  // address, since a void pointer carries no type to adjust by.
  portData = static_cast<KOVL3dPortData*>(
      new KOVL3dPortDataRoutePoint(occurrence, node, parameter, portType));
  return S_OK;
}
}  // namespace

// Without a context the position stays in the route's own frame; with one it is moved by
// ContextPosition, which changes nothing when the context has no readable position. The output is
// reset first, so a failed call leaves the origin and the status has to be tested to tell that
// from a point that really lies there.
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

// Tells whether the curve runs from the route's first point to its last, in that order, within the
// point tolerance. A curve drawn the other way round between two distinct ends is therefore not
// ready. The flag starts at 1 and stays there when there is nothing to compare: no curve, fewer
// than two points, or an end point that cannot be had. Unreadable curve ends give 0 and E_FAIL.
long KOVAL3dRoute::_CheckIfCurveReadyForProjection(KOVISpecObject_var curve, unsigned char& ready) {
  ready = 1;
  int count = 0;
  GetNumberOfPoints(count);
  if (curve == NULL_var || count < 2)
    return S_OK;
  const KOVISpecObject_var first = PointAt(this, 1), last = PointAt(this, count);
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
  KOVTevMathServices::CheckIfPointsAreSame(firstAt, curveStart, startSame,
                                           KOVL3d::kPointToleranceMm);
  KOVTevMathServices::CheckIfPointsAreSame(lastAt, curveEnd, endSame, KOVL3d::kPointToleranceMm);
  ready = startSame && endSame ? 1 : 0;
  return S_OK;
}

// Picks the segment whose two ends and the pick make the flattest triangle: the sum of the
// distances to the ends, less the segment's length, is 0 on the segment and grows away from it.
// With ends at (0,0) and (10,0), a pick at (4,3) gives 5 + 6.71 - 10 = 1.71. The pick is first
// brought onto the route curve where that is possible. A null context returns S_OK with segment
// and node untouched, so a caller presets them and tests the segment.
long KOVAL3dRoute::GetSelectedSegment_TriangleMethod(KOVBaseUnknown* context,
                                                     const KOVMathPoint& pick, int& segment,
                                                     int& node) {
  if (!context)
    return S_OK;
  KOVMathPoint local;
  if (FAILED(KOVTevGeometryServices::ConvertGlobalToLocal(pick, context, local)))
    return E_FAIL;
  KOVIL3gGeomRoute_var geometry = Geometry();
  if (geometry == NULL_var)
    return E_FAIL;
  KOVISpecObject_var curve;
  const long curveRead = geometry->GetRouteCurve(Into(curve));
  if (FAILED(curveRead) || curve == NULL_var)
    return E_FAIL;
  // A curve that does not run between the route's ends would move the pick off the route.
  unsigned char ready = 1;
  _CheckIfCurveReadyForProjection(curve, ready);
  // The projection replaces the local pick in place. When the curve is not ready this step is left
  // out and the pick goes on as it was given, which still lets the nearest segment be found.
  if (ready && FAILED(KOVTevGeometryServices::GetPointProjectionOnCurve(local, curve, local)))
    return E_FAIL;
  KOVMathPoint q;
  if (FAILED(KOVTevGeometryServices::ConvertLocalToGlobal(local, context, q)))
    return E_FAIL;

  return Guarded([&]() -> long {
    int count = 0;
    if (FAILED(GetNumberOfPoints(count)) || count < 2)
      return E_FAIL;
    // From infinity, so that a pick however far from the route still finds its segment.
    double best = std::numeric_limits<double>::infinity();
    // Index 0 means that no segment could be measured. It is written to the outputs with S_OK,
    // which is why GetSelectedSegment tests the index and not the status.
    int bestSegment = 0, bestNode = 0;
    // Each point is read once: the far end of one segment is the near end of the next.
    KOVMathPoint a, b;
    bool haveA = false;
    auto read = [&](int index, KOVMathPoint& position) {
      const KOVISpecObject_var point = PointAt(this, index);
      return point != NULL_var && SUCCEEDED(GetPosition(context, point, position));
    };
    haveA = read(1, a);
    for (int i = 1; i < count; ++i) {
      const bool haveB = read(i + 1, b);
      if (haveA && haveB) {
        const double da = q.DistanceTo(a), db = q.DistanceTo(b);
        const double flatness = std::fabs(da + db - a.DistanceTo(b));
        // The comparison is strict, so on equal flatness the earlier segment keeps the pick. A
        // pick exactly on node 2 is flat on segments 1 and 2 alike: it is reported as segment 1,
        // and since its distance to the far end is 0, as node 2.
        if (flatness < best) {
          best = flatness;
          bestSegment = i;
          bestNode = da < db ? i : i + 1;
        }
      }
      a = b;
      // The flag moves along with the position. A point that cannot be read thus drops both
      // segments that touch it, and the position kept from an earlier read is not measured as if
      // it were that point's.
      haveA = haveB;
    }
    segment = bestSegment;
    node = bestNode;
    return S_OK;
  });
}

// Wraps the triangle method with a clear answer: E_FAIL and segment 0 when nothing was found, else
// S_OK and an index from 1. The nearest node is optional and is left as it was on failure.
long KOVAL3dRoute::GetSelectedSegment(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                      int& segment, int* nearestNode) {
  segment = 0;
  if (!context)
    return E_FAIL;
  return Guarded([&]() -> long {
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

// Compares the lengths along the route from the pick to either end, not the straight distances.
// Segments before the picked one count towards the start, those after it towards the end, and the
// picked one is split at the pick. With nodes at 0, 10 and 30 on a line and a pick at 12, segment
// 2 is found, the start is 10 + 2 = 12 away and the end 18, so node 1 is returned. A tie goes to
// the start. Lengths run from node to node, without allowing for bends.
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
      const KOVISpecObject_var pointA = PointAt(this, i), pointB = PointAt(this, i + 1);
      // One unreadable point fails the whole call, where the segment search just passes over it: a
      // missing length would make one of the two sums too short and could turn the answer to the
      // wrong end.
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
  // The end's index is written only once the point has been handed out, so whichEnd stays 0 on
  // failure. The point comes with a reference that the caller has to release, as the port-data
  // overload does.
  if (FAILED(HandOut(PointAt(this, end), point)))
    return E_FAIL;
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
  // Only the index is wanted here. The status is not looked at because a failed call leaves end at
  // 0, and the point's reference is given back at once, before the index is tested, so that no
  // path keeps it.
  GetClosestExtremity(occurrence, pick, point, end);
  if (point)
    point->Release();
  if (end <= 0)
    return E_FAIL;
  return HandOutNode(occurrence, end, 0.0, 0, portData);
}

// Measures straight from the pick to each node in the context's frame, without projecting the pick
// on the route or following its segments, so the answer can differ from the nearer end of the
// picked segment. Points that cannot be read are passed over, and of two nodes equally near the
// lower index wins. E_FAIL means that no node could be measured.
long KOVAL3dRoute::GetClosestNode(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                  void*& portData) {
  portData = nullptr;
  if (!context)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    KOVIPLMNavOccurrence_var occurrence = context;
    if (occurrence == NULL_var)
      return E_FAIL;
    int count = 0;
    GetNumberOfPoints(count);
    // From infinity, so that a pick however far from the route still finds its node.
    double best = std::numeric_limits<double>::infinity();
    int node = 0;
    for (int i = 1; i <= count; ++i) {
      const KOVISpecObject_var point = PointAt(this, i);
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

// Gives the length a bend takes from each of the two legs that meet at the node: the radius times
// the tangent of half the deflection. A 90 degree bend of radius 50 takes 50 * tan(45) = 50. With
// an angle of 60 degrees between the legs the route turns by 120, and it takes 50 * tan(60) =
// 86.6. The length stays 0 at the route's ends, on a route of fewer than three points and wherever
// a needed value is missing.
void KOVAL3dRoute::NodeToTangentLength(KOVBaseUnknown* context, const int& node,
                                       unsigned char& force, double& length) {
  length = 0.0;
  int count = 0;
  GetNumberOfPoints(count);
  if (count < 3 || node <= 1 || node >= count)
    return;
  KOVIL3gGeomRoute_var geometry = Geometry();
  if (geometry == NULL_var)
    return;
  double defaultRadius = 0.0, pointRadius = 0.0, straightRadius = 0.0;
  GetDefaultRadius(defaultRadius);
  GetPointRadius(node, pointRadius);
  geometry->GetStraightLengthRadius(node, straightRadius);
  const double epsilon = KOVGetDefaultTolerance().EpsilonForLengthTest();
  // The point's own radius comes before the route's default. The one taken only decides whether
  // the node has a bend at all; the length is then worked out with the straight-length radius
  // given by the geometric route. If neither is above the length tolerance, the radius stays
  // practically zero.
  const double taken = std::fabs(pointRadius) > epsilon ? pointRadius : defaultRadius;
  const double radius = std::fabs(taken) > epsilon ? straightRadius : taken;
  // Without a radius there is nothing to take off the legs, unless the caller forces it: the
  // corner is then measured from the section's size further down.
  if (std::fabs(radius) <= epsilon && !force)
    return;
  Guarded([&] {
    KOVMathPoint at[3];
    for (int k = 0; k < 3; ++k) {
      const KOVISpecObject_var point = PointAt(this, node - 1 + k);
      if (point == NULL_var)
        return;
      KOVL3dGeometryServices::GetMathPoint(point, at[k], context);
    }
    // Both vectors leave the node, so on a straight run the angle between them is 180 degrees and
    // the deflection 0. That is why half the deflection is 90 degrees less half of this angle, and
    // not half of the angle itself.
    const KOVMathVector toPrevious = at[0] - at[1], toNext = at[2] - at[1];
    // Very short legs give no dependable direction. Parallel legs span no bend plane: they either
    // run straight on, where nothing is taken, or double back, where the tangent of 90 degrees has
    // no bound.
    if (toPrevious.Norm() < KOVL3d::kShortestBendLegMm ||
        toNext.Norm() < KOVL3d::kShortestBendLegMm || Parallel(toPrevious, toNext))
      return;
    // Half the route's deflection at the node.
    const double half = KOVPIBY2 - 0.5 * toPrevious.GetAngleTo(toNext);
    if (std::fabs(radius) > epsilon)
      length = std::tan(half) * radius;
    else
      length =
          CalculateDriftFromCorner(context, node, KOVMathPlane(at[1], toPrevious, toNext), half);
  });
}

// Gives what a corner without a radius takes from each leg: half the section's size across the
// bend, times the tangent of the angle, which NodeToTangentLength passes as half the deflection. A
// round section of 100 at a 90 degree bend gives 100 * 0.5 * tan(45) = 50. A round section is
// tried before a sketched one, and a route with neither has size 0 and so drift 0.
double KOVAL3dRoute::CalculateDriftFromCorner(KOVBaseUnknown* context, const int&,
                                              const KOVMathPlane& bendPlane, double angle) {
  KOVIL3gGeomRoute_var geometry = Geometry();
  if (geometry == NULL_var)
    return 0.0;
  double size = 0.0;
  KOVIL3gRoundSection_var round = geometry;
  KOVIL3gSketchSection_var sketch = geometry;
  if (round != NULL_var) {
    round->GetDiameter(size);
  } else if (sketch != NULL_var) {
    double first = 0.0, second = 0.0;
    sketch->GetFirstSize(first);
    sketch->GetSecondSize(second);
    // The type stays at 1 when its text cannot be read or is empty, and then the first size serves
    // whatever the orientation. The second size is considered for other types only.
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

// Gives the straight run of a segment, which is its two nodes moved towards each other by what the
// bends at them take. With nodes at 0 and 200 on a line and 50 taken at each, the run goes from 50
// to 150. The route's first and last nodes take nothing, so an end segment is shortened on its
// inner side alone. The caller makes sure that the segment exists; the outputs are written on
// success only.
long KOVAL3dRoute::StraightPart(KOVBaseUnknown* context, int segment, unsigned char force,
                                KOVMathPoint& start, KOVMathPoint& end) {
  const KOVISpecObject_var pointA = PointAt(this, segment), pointB = PointAt(this, segment + 1);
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

// The segment has to be between 1 and the number of points less one, since it is named by its
// first node. Force is off, so a node without a radius leaves its segments at their full length.
long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown* context, int& segment, KOVMathPoint& start,
                                       KOVMathPoint& end) {
  start = end = KOVMathPoint(0, 0, 0);
  int count = 0;
  GetNumberOfPoints(count);
  if (!context || segment < 1 || segment >= count)
    return E_INVALIDARG;
  return Guarded([&]() -> long { return StraightPart(context, segment, 0, start, end); });
}

// Finds the segment under the pick and then its straight run. The segment is written last, when
// both steps have worked, so an index of 0 means failure for callers that do not read the status.
// With force on, corners without a radius are shortened by the section's size as well.
long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown* context, const KOVMathPoint& pick,
                                       int& segment, KOVMathPoint& start, KOVMathPoint& end,
                                       unsigned char force) {
  segment = 0;
  start = end = KOVMathPoint(0, 0, 0);
  if (!context)
    return E_INVALIDARG;
  return Guarded([&]() -> long {
    int found = 0;
    GetSelectedSegment(context, pick, found, nullptr);
    if (found <= 0 || FAILED(StraightPart(context, found, force, start, end)))
      return E_FAIL;
    segment = found;
    return S_OK;
  });
}

// Describes the picked place by the segment's first node and a distance along the segment from it.
// The three outputs are filled at the very end, so a failure on the way leaves no port data and
// both positions at the origin.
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
  const KOVISpecObject_var point = PointAt(this, segment);
  KOVMathPoint node;
  if (point == NULL_var || FAILED(KOVL3dGeometryServices::GetMathPoint(point, node)))
    return E_FAIL;
  // The node is read in the route's own frame, while the straight run and the pick are in the
  // context's. It has to be moved before any of them are compared.
  node = ContextPosition(occurrence) * node;
  // Node and straight end too close together give no direction for the plane the pick is measured
  // against. The plane stands at the node, square to the segment: for a node at 0 and an end at
  // 100 on the x axis, a pick at (30, 5) has parameter 30, and its sideways offset does not count.
  if (node.DistanceTo(straightEnd) <= KOVL3d::kSegmentEndToleranceMm)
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
  // The alias asked for here comes from the application object behind the route. It may be missing
  // without harm: the name is then still null when the body runs, and the geometric route's own
  // alias is tried there.
  KOVITevAppObject_var appObject = GetImpl(0);
  if (appObject != NULL_var) {
    KOVIAlias_var alias;
    const long typed = appObject->QueryTypedInterface(IID_KOVIAlias, Into(alias));
    if (SUCCEEDED(typed) && alias != NULL_var)
      name = alias->GetAlias();
  }

  // A raised error becomes the process's last error in the update error's place; the caught
  // one is released.
  const auto updateError = [&name](KOVError*) {
    // The name is captured by reference, so the message shows the value it has when the error is
    // raised. This includes an alias that the body took from the geometric route after this
    // handler was set up.
    auto* raised = new KOVTevServInternalError("L3dUpdateError", "KOVTev3DLayout");
    raised->SetNLSParameters(1, &name);
    raised->SetInformationOnErrorType(3);
    KOVError::KOVCleanLastError();
    return KOVError::GetReturn(2, raised, nullptr,
                               "KOVTev3DLayout\\KOVL3dModeler.m\\src\\KOVAL3dRoute", __LINE__);
  };
  return Guarded(updateError, [&]() -> long {
    long rc = S_OK;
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
    // The insulation is asked of the object passed in, not of this route, and only after the
    // geometric route has been updated without failure. Its result then becomes the result of the
    // whole update. An object without insulation gives back the geometric route's result, or S_OK
    // when there was no geometric route to update.
    KOVIL3dInsulatedRoute_var insulated = object;
    if (insulated != NULL_var)
      return insulated->UpdateInsulation();
    return rc;
  });
}

namespace {
// The point a geometric port point stands on, held; null for any other point.
KOVISpecObject_var UnderlyingPoint(const KOVISpecObject_var& point) {
  KOVIL3gGeomPortPoint_var portPoint = point;
  if (portPoint == NULL_var)
    return KOVISpecObject_var();
  KOVISpecObject_var underlying;
  portPoint->GetUnderlyingPoint(Into(underlying));
  return underlying;
}

// What an import traces back to: the product the copy was made in, the source element and
// the product that holds it. All empty when the feature is no traceable import.
struct ImportSource {
  KOVBaseUnknown_var product;
  KOVBaseUnknown_var element;
  KOVBaseUnknown_var holder;
};

// No status comes back, so callers test the fields they need. A null feature gives an empty
// source, which lets ListAssociatedNodes pass the missing neighbour of an end node without a test
// of its own.
ImportSource SourceOf(KOVBaseUnknown* feature, KOVBaseUnknown* context, bool deep) {
  ImportSource source;
  if (!feature)
    return source;
  if (deep)
    KOVTevProdServices::GetImportFeatureSourceDeep(
        feature, Into(source.product), Into(source.element), Into(source.holder), 1, 1, context);
  else
    KOVTevProdServices::GetImportFeatureSourceShallow(
        feature, Into(source.product), Into(source.element), Into(source.holder), 1, 1, context);
  return source;
}

// Whether the port's offset element is what the neighbour imports: the neighbour's shallow
// source itself, or, for a B-rep reference, the cell its deep source designates.
bool ImportsOffset(const KOVBaseUnknown_var& offset, const ImportSource& shallow,
                   const ImportSource& deep) {
  if (KOVComCmp(offset, shallow.element) == 1)
    return true;
  KOVIMfBRep_var reference = offset;
  return reference != NULL_var && deep.element != NULL_var && reference->Compare(deep.element) == 1;
}
}  // namespace

// Finds the port feature behind a node, follows its import to the source port and product, and
// then checks whether a neighbouring node imports that port's offset point. If so the two nodes
// belong to one attachment. For node 3 the related list is {2, 3} when node 2 imports the offset,
// {3, 4} when node 4 does, else {3}. A node that rests on no port, or on a support, gives E_FAIL.
// The record handed out has to be released by the caller.
long KOVAL3dRoute::ListAssociatedNodes(const int& nodeIndex,
                                       const KOVIPLMNavOccurrence_var& routeOccurrence,
                                       KOVL3dRouteNodeData*& nodeData) {
  nodeData = nullptr;
  return Guarded([&]() -> long {
    if (nodeIndex == 0)
      return E_FAIL;
    int count = 0;
    GetNumberOfPoints(count);
    if (count < 1)
      return E_FAIL;
    const KOVISpecObject_var point = PointAt(this, nodeIndex);
    KOVISpecObject_var feature = UnderlyingPoint(point);
    KOVIL3dPort_var port = feature;

    // An offset point at an end of the route stands for the port point next to it.
    bool offsetNode = false;
    if (port == NULL_var) {
      unsigned char isOffset = 0;
      const long offsetRead =
          KOVL3dPortServices::IsOffSetPoint(point, isOffset, nullptr, nullptr, routeOccurrence);
      if (SUCCEEDED(offsetRead) && isOffset == 1 && (nodeIndex == 1 || nodeIndex == count)) {
        const KOVISpecObject_var neighbour = PointAt(this, nodeIndex == 1 ? 2 : count - 1);
        if (KOVIL3gGeomPortPoint_var(neighbour) != NULL_var) {
          feature = UnderlyingPoint(neighbour);
          KOVIL3dPort_var neighbourPort = feature;
          if (neighbourPort != NULL_var) {
            // The neighbour stands in only if its source port answers the offset test with
            // success. Until then port stays null, and the test after this block ends the call,
            // even though feature already names the neighbour's point.
            const ImportSource source = SourceOf(feature, routeOccurrence, false);
            KOVIL3dPort_var sourcePort = source.element;
            if (sourcePort != NULL_var && SUCCEEDED(sourcePort->TestOffsetPoint())) {
              offsetNode = true;
              port = neighbourPort;
            }
          }
        }
      }
    }
    if (port == NULL_var || feature == NULL_var)
      return E_FAIL;

    // For an offset node the feature belongs to the neighbour, so the node itself takes the
    // neighbour's place in the comparison. At node 1 the port is on node 2 and next is the offset
    // point: when it matches the source port's offset, related becomes {1, 2}. At the last node of
    // five, previous is the offset point and related becomes {4, 5}.
    KOVISpecObject_var next, previous;
    if (!offsetNode) {
      if (nodeIndex == 1) {
        next = PointAt(this, 2);
      } else if (nodeIndex == count) {
        previous = PointAt(this, count - 1);
      } else {
        next = PointAt(this, nodeIndex + 1);
        previous = PointAt(this, nodeIndex - 1);
      }
    } else if (nodeIndex == 1) {
      next = point;  // the offset point itself follows the port it stands for
    } else if (nodeIndex == count) {
      previous = point;
    }

    const ImportSource source = SourceOf(feature, routeOccurrence, false);
    if (KOVISptSupportDefinitionOcc_var(source.holder) != NULL_var)
      return E_FAIL;  // a support's point: ListAssociatedNodesForSupport answers for it
    const ImportSource nextShallow = SourceOf(next, routeOccurrence, false);
    const ImportSource nextDeep = SourceOf(next, routeOccurrence, true);
    const ImportSource previousShallow = SourceOf(previous, nullptr, false);
    const ImportSource previousDeep = SourceOf(previous, routeOccurrence, true);

    KOVIL3dPort_var sourcePort = source.element;
    KOVIPrdObject_var sourceProduct = source.holder;
    if (sourcePort == NULL_var || sourceProduct == NULL_var)
      return E_FAIL;

    KOVRawCollint related;
    KOVISpecObject_var offsetElement;
    sourcePort->GetOffsetPoint(Into(offsetElement));
    const KOVBaseUnknown_var offset = offsetElement;
    // The previous node is tested first and wins if both neighbours import the offset. Either way
    // the lower index is appended first, so the related list is in route order.
    if (offset != NULL_var && ImportsOffset(offset, previousShallow, previousDeep)) {
      related.Append(nodeIndex - 1);
      related.Append(nodeIndex);
    } else if (offset != NULL_var && ImportsOffset(offset, nextShallow, nextDeep)) {
      related.Append(nodeIndex);
      related.Append(nodeIndex + 1);
    } else {
      related.Append(nodeIndex);
    }

    KOVListValKOVISpecObject_var directionalPoints;
    KOVRawCollint directionalIndices;
    // The status is not tested, because E_FAIL also means that no directional point rests on the
    // feature. That is an ordinary case, and the record then carries an empty index list.
    GetAssociatedDirectionalPoints(feature, directionalPoints, directionalIndices);

    nodeData = new (std::nothrow)
        KOVL3dRouteNodeData(KOVBaseUnknown_var(feature), KOVIPrdObject_var(source.product),
                            source.element, sourceProduct, related, directionalIndices);
    return nodeData ? S_OK : E_FAIL;
  });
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

// The answer is read from flexibleCurve itself, so the caller hands in an empty variable, as
// GetAssociatedDirectionalPoints does. A route without a geometric route counts as not flexible.
unsigned char KOVAL3dRoute::IsFlexibleRoute(KOVISpecObject_var& flexibleCurve) {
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

namespace {
// The first offset of a geometric port point; false for another point or an unread offset.
bool PortPointOffset(const KOVISpecObject_var& point, double& offset) {
  KOVIL3gGeomPortPoint_var portPoint = point;
  // The three values are read into locals so that the caller's offset is untouched when false is
  // returned. IsConnected relies on this: it presets the offset and lets this function replace it
  // only for a port point.
  double value = 0.0, second = 0.0, third = 0.0;
  if (portPoint == NULL_var || FAILED(portPoint->GetOffset(value, second, third)))
    return false;
  offset = value;
  return true;
}

// The point's global position, through the occurrence it belongs to.
long GlobalPosition(KOVBaseUnknown* occurrence, const KOVISpecObject_var& point,
                    KOVMathPoint& position) {
  KOVMathPoint local;
  // The null tests let IsConnected pass the result of a point look-up straight in: a point or
  // occurrence that is missing counts as an unread position, not as a match.
  if (!occurrence || point == NULL_var ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(point, local)))
    return E_FAIL;
  return KOVL3d::Adopt(new KOVL3dContext(occurrence))->GetGlobalPosition(local, position);
}

// What IsCompatible reads of each side: its application and attribute names.
struct CompatibilitySide {
  KOVUnicodeString application;
  KOVITevAttribute_var attributes;
  KOVListValKOVUnicodeString declared;
  KOVListValKOVUnicodeString own;
};

// The application name has to be read first, since the attributes belong to the sub-object of that
// application. Anything missing gives E_FAIL, which IsCompatible returns as a comparison it could
// not make, and not as a difference between the two objects.
long ReadCompatibilitySide(KOVBaseUnknown* object, CompatibilitySide& side) {
  KOVITevObject_var tev = object;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(side.application)) ||
      side.application.IsNull())
    return E_FAIL;
  const long sub = tev->GetSubObject(side.application, IID_KOVITevAttribute, Into(side.attributes));
  if (FAILED(sub) || side.attributes == NULL_var)
    return E_FAIL;
  return FAILED(side.attributes->ListAttributeNames(side.declared, side.own)) ? E_FAIL : S_OK;
}

// The attribute's value as text; false when the value object cannot be had.
bool AttributeText(const KOVITevAttribute_var& attributes, const KOVUnicodeString& name,
                   KOVUnicodeString& text) {
  KOVIVrqParm_var value;
  const long rc = attributes->GetAttribute(name, Into(value));
  if (FAILED(rc) || value == NULL_var)
    return false;
  // Values are compared by the text they show. Two parameters held in different ways are thus
  // equal if they are shown alike, and a difference that the shown text does not carry is not
  // seen.
  text = value->Show();
  return true;
}
}  // namespace

// Looks for what an end of the route is connected to, in three steps: through the import behind
// the end point, among the route's branch points when mode is 0, and through the listed
// connections. A later step runs only while the result is still E_FAIL. S_OK does not promise that
// connected and connectedIndex are filled: a part's port or a branch point sets neither. The flag
// throughConnection is 0 for a route found by import, 1 for one found by connection, and otherwise
// untouched.
long KOVAL3dRoute::IsConnected(int nodeIndex, KOVBaseUnknown_var& connected, int& connectedIndex,
                               int mode, KOVBaseUnknown* context,
                               unsigned char* throughConnection) {
  if (!context)
    return E_INVALIDARG;
  int count = 0;
  GetNumberOfPoints(count);
  // Only the first and last nodes can be asked for. An inner node is refused as a bad argument
  // instead of being reported as not connected.
  if (nodeIndex != 1 && nodeIndex != count)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var occurrence = context;
  if (occurrence == NULL_var)
    return E_INVALIDARG;

  return Guarded([&](long& result) -> long {
    const KOVISpecObject_var end = PointAt(this, nodeIndex);
    if (end == NULL_var)
      return E_FAIL;

    // Built on another route's end, or on something that is no route (a part's port).
    double endOffset = 0.0;
    KOVISpecObject_var candidate;
    if (KOVIL3gGeomPortPoint_var portPoint = end; portPoint != NULL_var) {
      portPoint->GetUnderlyingPoint(Into(candidate));
      PortPointOffset(end, endOffset);
    } else {
      unsigned char isOffset = 0;
      KOVL3dPortServices::IsOffSetPoint(end, isOffset, nullptr, nullptr, context);
      if (isOffset == 1)
        candidate = end;
    }
    if (candidate != NULL_var) {
      KOVBaseUnknown_var product, source, sourceProduct;
      KOVTevProdServices::GetImportFeatureSourceShallow(candidate, Into(product), Into(source),
                                                        Into(sourceProduct), 0, 0, context);
      if (sourceProduct != NULL_var) {
        KOVIL3dRoute_var other = sourceProduct;
        int otherCount = 0;
        // The end rests on something that is no route, such as a part's port. It counts as
        // connected, but there is no route end to report, so the outputs stay as the caller left
        // them.
        if (other == NULL_var) {
          result = S_OK;
        } else if (SUCCEEDED(other->GetNumberOfPoints(otherCount)) && otherCount >= 1) {
          KOVMathPoint endAt, firstAt, lastAt;
          const bool haveEnd = SUCCEEDED(GlobalPosition(occurrence, end, endAt));
          // An end built with an offset stands that far from the end it was built on, so the
          // offset widens the search. With an offset of 25, the other route's end has to lie
          // nearer than 25 plus the tolerance. The first end of the other route is tried before
          // its last, and the first one within reach is taken.
          const double reach = endOffset + KOVL3d::kConnectedEndToleranceMm;
          for (const int index : {1, otherCount}) {
            KOVMathPoint otherAt;
            if (!haveEnd || FAILED(GlobalPosition(sourceProduct, PointAt(other, index), otherAt)) ||
                !(endAt.DistanceTo(otherAt) < reach))
              continue;
            if (throughConnection)
              *throughConnection = 0;
            connected = sourceProduct;
            connectedIndex = index;
            result = S_OK;
            break;
          }
        }
      }
    }

    // A branch point of the route.
    if (mode == 0 && result == E_FAIL) {
      KOVITevRoute_var tevRoute = context;
      KOVListValKOVBaseUnknown_var branchPoints, branchRoutes;
      if (tevRoute != NULL_var && SUCCEEDED(tevRoute->ListBranchPoints(branchPoints, branchRoutes)))
        for (const KOVBaseUnknown_var& branchPoint : branchPoints)
          if (KOVComCmp(branchPoint, end))
            result = S_OK;
    }

    // Another route reached through the route's connections.
    if (result == E_FAIL) {
      KOVITevConnectable_var connectable = context;
      KOVListPtrKOVBaseUnknown ownPorts, objects, ports;
      if (connectable == NULL_var ||
          FAILED(connectable->ListConnections(ownPorts, objects, ports, 1)))
        return result;
      // The three lists describe one connection at each position. If their sizes differ, a port
      // cannot be paired with its object, and the call ends with the result it has so far.
      if (ownPorts.Size() == 0 || ownPorts.Size() != objects.Size() ||
          ownPorts.Size() != ports.Size())
        return result;
      KOVMathPoint endAt;
      if (FAILED(GlobalPosition(occurrence, end, endAt)))
        return result;
      // The route's extremity port at the end, looked up once and only when needed.
      bool portLooked = false;
      KOVBaseUnknown_var extremityPort;
      for (int i = 1; i <= ownPorts.Size(); ++i) {
        bool atEnd = KOVComCmp(ownPorts[i], end) == 1;
        if (!atEnd && !portLooked) {
          // The flag is set before the look-up, so a look-up that finds nothing is not repeated
          // for each further connection. A port that comes back without its geometry is dropped
          // and treated as not found.
          portLooked = true;
          KOVILinkableObject_var geometry;
          KOVL3dRouteServices::GetExtremityPortFromRouteExtremityNode(
              KOVBaseUnknown_var(GetImpl(0)), end, Into(extremityPort), Into(geometry), context);
          if (geometry == NULL_var)
            extremityPort = NULL_var;
        }
        atEnd = atEnd || KOVComCmp(ownPorts[i], extremityPort) == 1;
        if (!atEnd)
          continue;
        KOVIL3dRoute_var other = objects[i];
        int otherCount = 0;
        if (other == NULL_var || FAILED(other->GetNumberOfPoints(otherCount)) || otherCount < 2)
          continue;
        KOVISpecObject_var otherPort = ports[i];
        if (otherPort == NULL_var)
          continue;
        // Each connection is measured with its own port point's offset: an offset read on a
        // connection that was skipped says nothing of the next one.
        double offset = endOffset;
        // If the other port is no port point, the offset of this route's end stays in force. For
        // instance, with an end offset of 30 and a port point offset of 12 the reach is 12 plus
        // the tolerance; without a port point it is 30 plus the tolerance.
        PortPointOffset(otherPort, offset);
        // Index 0 stands for a port that is neither end of the other route. Such a connection,
        // along the other route for example, is passed over here and the next one is tried.
        int index = 0;
        if (KOVComCmp(otherPort, PointAt(other, 1)))
          index = 1;
        else if (KOVComCmp(otherPort, PointAt(other, otherCount)))
          index = otherCount;
        KOVMathPoint otherAt;
        if (index == 0 || FAILED(GlobalPosition(objects[i], otherPort, otherAt)) ||
            !(endAt.DistanceTo(otherAt) < offset + KOVL3d::kConnectedEndToleranceMm))
          continue;
        if (throughConnection)
          *throughConnection = 1;
        connected = objects[i];
        connectedIndex = index;
        result = S_OK;
        break;
      }
    }
    return result;
  });
}

// Compares in turn the logical line, the specification, the kind of duct section and the
// attributes. S_OK with compatible at 0 means that the two were compared and differ; E_FAIL means
// that they could not be compared. The insulations do not change the answer: their differences are
// only reported through the two unmatched lists, for the caller to act on.
long KOVAL3dRoute::IsCompatible(KOVBaseUnknown* object, unsigned char& compatible,
                                KOVListValKOVUnicodeString* attributeNames,
                                KOVListPtrKOVBaseUnknown* routeInsulations,
                                KOVListPtrKOVBaseUnknown* objectInsulations,
                                KOVRawCollint* unmatchedRouteInsulations,
                                KOVRawCollint* unmatchedObjectInsulations) {
  compatible = 0;
  if (!object)
    return E_INVALIDARG;

  // Logical line: both on none, or both on the same first one.
  KOVITevGroupable_var routeGroups = this, objectGroups = object;
  if (routeGroups == NULL_var || objectGroups == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var routeLines, objectLines;
  if (FAILED(routeGroups->ListGroups(routeLines, 0)) ||
      FAILED(objectGroups->ListGroups(objectLines, 0)))
    return E_FAIL;
  if ((routeLines.Size() > 0) != (objectLines.Size() > 0))
    return S_OK;
  if (routeLines.Size() > 0) {
    if (routeLines[1] == NULL_var || objectLines[1] == NULL_var)
      return E_FAIL;
    if (!KOVComCmp(routeLines[1], objectLines[1]))
      return S_OK;
  }

  // Specification: both without one, or matching ones.
  KOVIL3dPart_var routePart = this, objectPart = object;
  if (routePart == NULL_var || objectPart == NULL_var)
    return E_FAIL;
  KOVUnicodeString routeSpecification, objectSpecification;
  if (FAILED(routePart->GetSpecification(routeSpecification)) ||
      FAILED(objectPart->GetSpecification(objectSpecification)))
    return E_FAIL;
  if (routeSpecification.IsNull() != objectSpecification.IsNull())
    return S_OK;
  if (!routeSpecification.IsNull()) {
    // Both 1 and 2 count as a match here and for the insulation type below, which is a looser test
    // than the one on the application name, where only 2 is accepted.
    const int match = routeSpecification.Compare(objectSpecification);
    if (match != 1 && match != 2)
      return S_OK;
  }

  CompatibilitySide route, other;
  if (FAILED(ReadCompatibilitySide(this, route)) || FAILED(ReadCompatibilitySide(object, other)))
    return E_FAIL;

  // A duct takes only a duct of the same kind of section.
  if (other.application.Compare(KOVUnicodeString("KOVHVAC")) == 2) {
    KOVIL3dRoute_var otherRoute = object;
    if (otherRoute == NULL_var)
      return E_FAIL;
    KOVISpecObject_var routeGeometry, otherGeometry;
    GetGeomRoute(routeGeometry);
    otherRoute->GetGeomRoute(otherGeometry);
    KOVIL3gSketchSection_var routeSection = routeGeometry, otherSection = otherGeometry;
    unsigned char routeKind = 0, otherKind = 0;
    if (routeSection == NULL_var || otherSection == NULL_var ||
        FAILED(routeSection->GetSectionKind(routeKind)) ||
        FAILED(otherSection->GetSectionKind(otherKind)))
      return E_FAIL;
    if (routeKind != otherKind)
      return S_OK;
  }

  // Attribute values, position by position: all declared ones, or the named ones among all.
  if (attributeNames) {
    // With a name filter the object's own attributes are put behind the declared ones, so that one
    // loop can look up names in both. With 3 declared and 2 own names the loop runs over 5
    // positions and skips those not asked for; without a filter it runs over the 3 declared ones.
    // Both sides are extended alike, so equal positions still belong together.
    route.declared.Append(route.own);
    other.declared.Append(other.own);
  }
  if (route.declared.Size() == 0 || route.own.Size() == 0 ||
      other.declared.Size() != route.declared.Size() || other.own.Size() != route.own.Size())
    return E_FAIL;
  for (int i = 1; i <= route.declared.Size(); ++i) {
    const KOVUnicodeString& name = route.declared[i];
    if (name.IsNull() || other.declared[i].IsNull())
      return E_FAIL;
    if (attributeNames && !attributeNames->Locate(name))
      continue;
    // The two lists are compared position by position and not by searching for the name. Different
    // names at one position mean that the lists do not correspond, which is an error and not a
    // difference in value.
    if (!(other.declared[i] == name))
      return E_FAIL;
    KOVUnicodeString routeValue, otherValue;
    if (!AttributeText(route.attributes, name, routeValue) ||
        !AttributeText(other.attributes, name, otherValue))
      return E_FAIL;
    if (!(routeValue == otherValue))
      return S_OK;
  }

  // Insulations that differ at the same position; all beyond the shorter list.
  if (routeInsulations && objectInsulations && routeInsulations->Size() > 0 &&
      objectInsulations->Size() > 0) {
    // The caller's lists are appended to: positions are taken from where this call began.
    const int routeBase = unmatchedRouteInsulations ? unmatchedRouteInsulations->Size() : 0;
    const int objectBase = unmatchedObjectInsulations ? unmatchedObjectInsulations->Size() : 0;
    // Every position is entered as unmatched, and the matching ones are then taken out. Each
    // removal moves the rest up by one, hence the subtraction of matched. Say the caller's list
    // already holds 2 entries and 1, 2, 3 are added: a match at 1 removes position 2 + 1 - 0 = 3,
    // and a match at 3 removes position 2 + 3 - 1 = 4, which leaves insulation 2 behind the first
    // two entries.
    for (int k = 1; unmatchedRouteInsulations && k <= routeInsulations->Size(); ++k)
      unmatchedRouteInsulations->Append(k);
    for (int k = 1; unmatchedObjectInsulations && k <= objectInsulations->Size(); ++k)
      unmatchedObjectInsulations->Append(k);
    const int shorter = std::min(routeInsulations->Size(), objectInsulations->Size());
    int matched = 0;
    for (int k = 1; k <= shorter; ++k) {
      KOVIL3dInsulationRoute_var routeInsulation = (*routeInsulations)[k];
      KOVIL3dInsulationRoute_var objectInsulation = (*objectInsulations)[k];
      if (routeInsulation == NULL_var || objectInsulation == NULL_var)
        return E_FAIL;
      KOVUnicodeString routeType, objectType;
      if (FAILED(routeInsulation->GetInsulationType(routeType)) || routeType.IsNull() ||
          FAILED(objectInsulation->GetInsulationType(objectType)) || objectType.IsNull())
        return E_FAIL;
      const int match = routeType.Compare(objectType);
      if (match != 1 && match != 2)
        continue;
      double routeThickness = 0.0, objectThickness = 0.0;
      if (FAILED(routeInsulation->GetThickness(routeThickness)) ||
          FAILED(objectInsulation->GetThickness(objectThickness)))
        return E_FAIL;
      // The type alone is not enough: insulations of one type whose thickness differs by more than
      // the tolerance stay in the unmatched lists.
      if (!KOVL3dMathServices::IsEqual(routeThickness, objectThickness,
                                       KOVL3d::kThicknessToleranceMm))
        continue;
      if (unmatchedRouteInsulations)
        unmatchedRouteInsulations->RemovePosition(routeBase + k - matched);
      if (unmatchedObjectInsulations)
        unmatchedObjectInsulations->RemovePosition(objectBase + k - matched);
      ++matched;
    }
  }

  compatible = 1;
  return S_OK;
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

namespace {
// The support element's place (from 1) among the definition's elements, matched on the
// element's implementation; else the number of the first item that offers the element alone.
// 0 when neither holds it.
int SupportElementPosition(KOVISptSupportDefinition* definition, const KOVBaseUnknown_var& element,
                           int& listSize) {
  KOVListValKOVBaseUnknown_var elements;
  definition->GetElements(elements);
  listSize = elements.Size();
  // Elements are compared by implementation, since two handles on one object may be held through
  // different interfaces and then differ as pointers. The element must not be null; the caller
  // tests it beforehand.
  KOVBaseUnknown* wanted = element->GetImpl();
  for (int i = 1; i <= elements.Size(); ++i)
    if (elements[i] != NULL_var && elements[i]->GetImpl() == wanted)
      return i;
  int items = 0;
  definition->GetItemCount(items);
  for (int item = 1; item <= items; ++item) {
    KOVListValKOVBaseUnknown_var offered;
    definition->GetItemElements(item, offered, 1);
    if (offered.Size() == 1 && offered[1] != NULL_var && offered[1]->GetImpl() == wanted)
      return item;
  }
  return 0;
}
}  // namespace

// Looks for the support a route point was imported from. The point is either given, and then the
// index is not used, or found by its index from 1. S_OK alone does not mean success: support stays
// null when the point has nothing to do with a support, so callers test it. The element position
// is written only when a support is found, and indirect is 1 when the point was derived from a
// support's point instead of being imported from it.
long KOVAL3dRoute::GetSupportFromRouteNode(const KOVIL3dRoute_var& route, const int& nodeIndex,
                                           KOVIPrdObject_var& support, unsigned char& indirect,
                                           int& supportElementPosition, KOVISpecObject* point,
                                           KOVBaseUnknown_var context) {
  support = NULL_var;
  indirect = 0;
  if (route == NULL_var || (!point && nodeIndex < 1))
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)) || count <= 1)
    return S_OK;

  KOVISpecObject_var feature;
  if (point) {
    feature = point;
    if (feature == NULL_var)
      return E_FAIL;
  } else {
    if (nodeIndex > count)
      return E_INVALIDARG;
    feature = PointAt(route, nodeIndex);
    if (feature == NULL_var)
      return E_FAIL;
  }

  KOVBaseUnknown_var imported;
  // Either the point is itself an import or the axis system at the node is. In the second case the
  // axis system is what gets traced to its source.
  if (KOVIMechanicalImportInternal_var(feature) != NULL_var) {
    imported = feature;
  } else {
    KOVISpecObject_var frame;
    KOVL3gMdlServices::GetNodeAxisSystem(feature, Into(frame));
    if (KOVIMechanicalImportInternal_var(frame) != NULL_var)
      imported = frame;
  }

  if (imported != NULL_var) {
    const ImportSource source = SourceOf(imported, context, false);
    KOVISptSupportDefinitionOcc_var placed = source.holder;
    // An import whose holder is not a placed support, such as one from a part's port, is a normal
    // result without a support.
    if (placed == NULL_var || source.element == NULL_var)
      return S_OK;
    KOVISptSupportDefinition_var definition;
    placed->GetDefinition(Into<KOVBaseUnknown>(definition));
    if (definition == NULL_var)
      return S_OK;
    int listSize = 0;
    const int position = SupportElementPosition(definition, source.element, listSize);
    if (position >= 1 && position <= listSize) {
      support = source.holder;
      supportElementPosition = position;
      return S_OK;
    }
    // An element found nowhere in a support that has elements is an error. A support without
    // elements, or an item number beyond the element list, only means that no support is reported.
    return listSize > 0 && position == 0 ? E_FAIL : S_OK;
  }

  // A point built on a support's point: one step of projection or translation is followed.
  KOVISpecObject_var base;
  if (KOVIRPFProject_var projection = feature)
    projection->GetInputElement(Into(base));
  else if (KOVIRPFTranslate_var translation = feature)
    translation->GetElement(Into(base));
  if (base == NULL_var)
    return S_OK;
  KOVIPrdObject_var found;
  unsigned char foundIndirect = 0;
  // The same search runs on the base point, with index 0 because the point is given. If A is
  // projected from B and B from a support's point C, the call for B finds C and reports itself as
  // indirect; the call for A then sees that flag and fails. Only a point one step away from the
  // support's own is accepted.
  GetSupportFromRouteNode(route, 0, found, foundIndirect, supportElementPosition, base, context);
  if (found == NULL_var)
    return S_OK;
  if (foundIndirect == 1)
    return E_FAIL;
  indirect = 1;
  support = found;
  return S_OK;
}

// Does for supports what ListAssociatedNodes does for ports: it gathers the nodes that rest on one
// support and the directional points that start from it. The node asked for comes first in the
// related list, so node 4 with its partner on node 3 gives {4, 3}. The record carries no feature
// and no source element, only the two products and the indices.
long KOVAL3dRoute::ListAssociatedNodesForSupport(const int& nodeIndex,
                                                 const KOVIPLMNavOccurrence_var& routeOccurrence,
                                                 KOVL3dRouteNodeData*& nodeData,
                                                 unsigned char& found) {
  nodeData = nullptr;
  found = 0;
  if (routeOccurrence == NULL_var)
    return E_INVALIDARG;
  int count = 0;
  GetNumberOfPoints(count);
  if (count < 1)
    return E_FAIL;
  if (nodeIndex < 1 || nodeIndex > count)
    return E_INVALIDARG;

  const long rc = Guarded([&]() -> long {
    const KOVIL3dRoute_var self(static_cast<KOVIL3dRoute*>(this));
    const KOVBaseUnknown_var context(routeOccurrence.get());
    KOVIPrdObject_var support;
    unsigned char indirect = 0;
    int position = 0;
    if (FAILED(GetSupportFromRouteNode(self, nodeIndex, support, indirect, position, nullptr,
                                       context)) ||
        support == NULL_var)
      return E_FAIL;
    found = 1;

    // The support's other point, if it holds one next to this node.
    KOVRawCollint related;
    related.Append(nodeIndex);
    KOVIPrdObject_var neighbour;
    // The neighbours are asked for without a range test: an index of 0 or one past the last point
    // is refused by the call, which has emptied neighbour by then, so the comparison finds no
    // match. The next node is asked only if the previous one is not on the same support, so at
    // most two nodes are related.
    GetSupportFromRouteNode(self, nodeIndex - 1, neighbour, indirect, position, nullptr, context);
    if (KOVComCmp(neighbour, support) == 1) {
      related.Append(nodeIndex - 1);
    } else {
      GetSupportFromRouteNode(self, nodeIndex + 1, neighbour, indirect, position, nullptr, context);
      if (KOVComCmp(neighbour, support) == 1)
        related.Append(nodeIndex + 1);
    }

    KOVRawCollint directional;
    KOVListValKOVISpecObject_var points;
    GetAllPoints(points);
    for (int i = 1; i <= points.Size(); ++i) {
      if (KOVIL3gGeomDirectionalPoint_var(points[i]) == NULL_var)
        continue;
      unsigned char fromSupport = 0, fromIndirect = 0;
      KOVIVrqParm_var length;
      // The support found above is passed in, which limits the answer to directional points that
      // start from this very support and not from another one on the route.
      IsDirPtFromSupport(self, i, fromSupport, length, support, fromIndirect, context);
      if (fromSupport)
        directional.Append(i);
    }
    // With both of the support's points on the route, only the directional points right
    // beside them count.
    if (related.Size() == 2 && related.Size() < directional.Size()) {
      KOVRawCollint narrowed;
      for (int k = 1; k <= related.Size(); ++k) {
        const int r = related[k];
        if (r < 1)
          return E_FAIL;
        if (directional.Locate(r - 1) > 0)
          narrowed.Append(r - 1);
        if (directional.Locate(r + 1) > 0)
          narrowed.Append(r + 1);
      }
      directional = narrowed;
    }

    KOVIPrdObject_var supportProduct = support;
    KOVIPrdObject_var routeProduct = routeOccurrence;
    KOVIPrdObject_var instance;
    if (supportProduct != NULL_var && routeProduct != NULL_var) {
      KOVIPrdObject_var contextProduct;
      // The record gets the support as an instance within the route's reference product, not the
      // occurrence that was found. The instance stays null when either side is not a product.
      routeProduct->GetReferenceProduct(Into<KOVBaseUnknown>(contextProduct));
      KOVTevProdServices::GetInstanceInContext(supportProduct, contextProduct,
                                               Into<KOVBaseUnknown>(instance));
    }
    nodeData = new (std::nothrow) KOVL3dRouteNodeData(
        KOVBaseUnknown_var(), routeProduct, KOVBaseUnknown_var(), instance, related, directional);
    return nodeData ? S_OK : E_FAIL;
  });
  // The flag is raised as soon as the support is known, before the record is built. A failure
  // after that has to take it back, so that found at 1 always comes with a record.
  if (FAILED(rc))
    found = 0;
  return rc;
}

// Answers for a node that is the offset point of a port on a neighbouring node. Each neighbour is
// asked for its own association, and the one whose related nodes include this node is handed on.
// If node 3 is the port and node 4 its offset, asking for 4 calls ListAssociatedNodes on 3, gets
// {3, 4} and returns that record. S_OK with a null record means that neither neighbour claims the
// node.
long KOVAL3dRoute::ListAssociatedNodesFromOffestPoint(
    const int& nodeIndex, const KOVIPLMNavOccurrence_var& routeOccurrence,
    KOVL3dRouteNodeData*& nodeData) {
  nodeData = nullptr;
  if (routeOccurrence == NULL_var || nodeIndex < 1)
    return E_INVALIDARG;
  int count = 0;
  GetNumberOfPoints(count);
  if (count < 2)
    return E_FAIL;
  if (nodeIndex > count)
    return E_INVALIDARG;
  // The port node on either side whose attachment takes in this offset point.
  for (const int side : {nodeIndex - 1, nodeIndex + 1}) {
    if (side < 1 || side > count)
      continue;
    KOVL3dRouteNodeData* record = nullptr;
    if (SUCCEEDED(ListAssociatedNodes(side, routeOccurrence, record)) && record) {
      KOVRawCollint related;
      record->GetRelatedPoints(related);
      if (related.Locate(nodeIndex) > 0) {
        nodeData = record;
        return S_OK;
      }
    }
    // A record that does not take in this node is given back before the other side is tried. The
    // one that does is returned above with its reference, which passes to the caller.
    if (record)
      record->Release();
  }
  return S_OK;
}

// Judges a directional point by the point it starts from: it belongs to a support when
// GetSupportFromRouteNode finds one behind that start point. The support argument is a filter and
// is not written: null accepts any support, otherwise it has to be the same one. A point of
// another kind gives S_OK with fromSupport at 0.
long KOVAL3dRoute::IsDirPtFromSupport(const KOVIL3dRoute_var& route, const int& index,
                                      unsigned char& fromSupport, KOVIVrqParm_var& lengthParameter,
                                      KOVIPrdObject_var& support, unsigned char& indirect,
                                      KOVBaseUnknown_var context) {
  fromSupport = 0;
  lengthParameter = NULL_var;
  indirect = 0;
  if (route == NULL_var || index < 1)
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)) || count < index)
    return E_INVALIDARG;
  KOVIL3gGeomDirectionalPoint_var directional = PointAt(route, index);
  if (directional == NULL_var)
    return S_OK;
  KOVISpecObject_var start;
  const long startRead = directional->GetStartPoint(Into(start));
  if (FAILED(startRead) || start == NULL_var)
    return S_OK;
  KOVIPrdObject_var found;
  unsigned char foundIndirect = 0;
  int position = 0;
  GetSupportFromRouteNode(route, 0, found, foundIndirect, position, start, context);
  if (found == NULL_var || (support != NULL_var && KOVComCmp(support, found) != 1))
    return S_OK;
  // The flag is set before the length parameter is read. A failed read thus returns an error while
  // the point still counts as the support's, and the callers here go by the flag.
  fromSupport = 1;
  indirect = foundIndirect;
  return directional->GetLengthParameter(Into<KOVISpecObject>(lengthParameter));
}

// Walks the whole route and fills two lists that go together position by position, in rising order
// of index. They are emptied first, unlike those of GetAssociatedDirectionalPoints, which are
// added to. E_FAIL also stands for a support without directional points on this route.
long KOVAL3dRoute::GetAssociatedDirectionalPointsForSupport(KOVAL3dRoute* route,
                                                            KOVIPrdObject_var& support,
                                                            KOVListValKOVISpecObject_var& points,
                                                            KOVRawCollint& indices,
                                                            KOVBaseUnknown_var context) {
  points.RemoveAll();
  indices.RemoveAll();
  if (support == NULL_var || !route)
    return E_FAIL;
  const KOVIL3dRoute_var routeItf(static_cast<KOVIL3dRoute*>(route));
  KOVListValKOVISpecObject_var all;
  route->GetAllPoints(all);
  for (int i = 1; i <= all.Size(); ++i) {
    if (KOVIL3gGeomDirectionalPoint_var(all[i]) == NULL_var)
      continue;
    unsigned char fromSupport = 0, indirect = 0;
    KOVIVrqParm_var length;
    IsDirPtFromSupport(routeItf, i, fromSupport, length, support, indirect, context);
    if (fromSupport) {
      points.Append(all[i]);
      indices.Append(i);
    }
  }
  return indices.Size() > 0 ? S_OK : E_FAIL;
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
  // An error raised during the update is reported through the flag and S_OK, not as a failed call.
  // A missing geometric route or guide curve does the reverse: it returns E_FAIL and leaves the
  // flag at 0. A caller that wants to know of both has to look at the status and the flag.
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

// ---------------------------------------------------------------- parallel routes

namespace {
// The feature a copy import gives, as a feature; E_FAIL when none comes back.
long ImportInto(KOVBaseUnknown* feature, const KOVBaseUnknown_var& slavePart,
                KOVIPLMProducts* masterProducts, KOVIPLMProducts* slaveProducts,
                KOVISpecObject_var& copy) {
  const unsigned char one = 1, zero = 0;
  const long rc = KOVTevProdServices::Import(feature, slavePart, 2, Into<KOVBaseUnknown>(copy),
                                             masterProducts, slaveProducts, one, one, zero, one);
  return FAILED(rc) || copy == NULL_var ? E_FAIL : S_OK;
}

// The "External References" set among a part's shape tools, or null.
KOVISpecObject_var ExternalReferenceSet(const KOVBaseUnknown_var& part) {
  KOVIDescendants_var descendants = part;
  if (descendants == NULL_var)
    return KOVISpecObject_var();
  KOVListValKOVBaseUnknown_var tools;
  descendants->GetDirectChildren("KOVIRPFTool", tools);
  const KOVUnicodeString setName("External References");
  for (const KOVBaseUnknown_var& tool : tools) {
    KOVISpecObject_var feature = tool;
    if (feature != NULL_var && feature->GetName().Compare(setName) == 2)
      return feature;
  }
  return KOVISpecObject_var();
}

// What a creation found in the slave part before it imported anything, and what it made
// since: on failure the points it made and the copies that were not there before go again,
// so that a failed creation leaves the model as it found it.
class ParallelCreation {
 public:
  // The caller's list may already hold points from earlier calls. Its size on entry is kept so
  // that an undo takes away only what was added since.
  explicit ParallelCreation(KOVListValKOVBaseUnknown_var& created) : _created(created) {
    _createdAtEntry = created.Size();
  }

  // Has to run before the first import. A copy made earlier than this would be listed among those
  // already there, and an undo would leave it in the part.
  void Snapshot(const KOVBaseUnknown_var& slavePart) {
    _slavePart = slavePart;
    KOVIDescendants_var set = ExternalReferenceSet(slavePart);
    _hadSet = set != NULL_var;
    if (!_hadSet)
      return;
    KOVListValKOVBaseUnknown_var children;
    set->GetAllChildren(nullptr, children);
    for (const KOVBaseUnknown_var& child : children)
      _before.insert(Identity(child));
  }
  void Obtained(const KOVISpecObject_var& copy) {
    // An import may hand back a copy that was in the part already, which other features may use;
    // such a copy is not recorded and so survives an undo. A copy seen twice in this creation, for
    // instance when one point's next master is the following point's master, is recorded once and
    // deleted once.
    if (copy != NULL_var && !_before.count(Identity(copy)) && _made.insert(Identity(copy)).second)
      _copies.push_back(copy);
  }
  void Made(const KOVBaseUnknown_var& point) { _points.push_back(point); }

  void Undo() {
    while (_created.Size() > _createdAtEntry)
      _created.RemovePosition(_created.Size());
    // Nothing was made and the set existed before, so there is nothing to delete. If the set was
    // missing at the snapshot the undo goes on even without copies, because an import may have
    // created the set alone.
    if (_points.empty() && _copies.empty() && _hadSet)
      return;
    KOVITevLifeCycleServices_var lifeCycle;
    if (!EnsureLifeCycle(lifeCycle))
      return;
    // The points first: they rest on the copies.
    for (auto point = _points.rbegin(); point != _points.rend(); ++point)
      if (KOVISpecObject_var feature = *point; feature != NULL_var)
        lifeCycle->DeleteFeature(feature);
    for (auto copy = _copies.rbegin(); copy != _copies.rend(); ++copy)
      lifeCycle->DeleteFeature(*copy);
    // The set goes only if it was not there at the snapshot and nothing is left in it. It comes
    // last, since until the copies are deleted it is not empty.
    if (!_hadSet && _slavePart != NULL_var) {
      KOVISpecObject_var set = ExternalReferenceSet(_slavePart);
      KOVIDescendants_var descendants = set;
      KOVListValKOVBaseUnknown_var left;
      if (descendants != NULL_var)
        descendants->GetDirectChildren(nullptr, left);
      if (set != NULL_var && left.Size() == 0)
        lifeCycle->DeleteFeature(set);
    }
    _points.clear();
    _copies.clear();
  }

 private:
  KOVListValKOVBaseUnknown_var& _created;
  int _createdAtEntry = 0;
  KOVBaseUnknown_var _slavePart;
  // Starts as true so that an undo before any snapshot does not take an existing set for one made
  // by this creation.
  bool _hadSet = true;
  // These are bare addresses used as keys and not followed. The copies and points to delete are
  // held through the handles in the two vectors below.
  std::unordered_set<KOVBaseUnknown*> _before, _made;
  std::vector<KOVISpecObject_var> _copies;
  std::vector<KOVBaseUnknown_var> _points;
};
}  // namespace

long KOVAL3dRoute::CreateParallelRoutePtsWithLink(
    KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
    KOVISpecObject* previousSlavePoint, KOVListPtrKOVMathPoint& coordinates,
    KOVListValKOVBaseUnknown_var& masterPoints, KOVListValKOVBaseUnknown_var& nextMasterReferences,
    KOVListValKOVBaseUnknown_var& createdPoints) {
  // This overload and the next differ only in where the coordinates come from: here from given
  // positions, there from existing points. The function captures its list by reference, which is
  // sound because CreateParallelPoints calls it during the call and does not keep it.
  const auto coordinatesAt = [&coordinates](int i, KOVRawColldouble& xyz) -> long {
    const KOVMathPoint* at = coordinates[i];
    if (!at)
      return E_FAIL;
    double x = 0.0, y = 0.0, z = 0.0;
    at->GetCoord(x, y, z);
    xyz.Append(x);
    xyz.Append(y);
    xyz.Append(z);
    return S_OK;
  };
  return CreateParallelPoints(masterRoute, pointData, previousSlavePoint, coordinates.Size(),
                              coordinatesAt, masterPoints, nextMasterReferences, createdPoints);
}

long KOVAL3dRoute::CreateParallelRoutePtsWithLink(
    KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
    KOVISpecObject* previousSlavePoint, KOVListValKOVBaseUnknown_var& oldPoints,
    KOVListValKOVBaseUnknown_var& masterPoints, KOVListValKOVBaseUnknown_var& nextMasterReferences,
    KOVListValKOVBaseUnknown_var& createdPoints) {
  const auto coordinatesAt = [this, &oldPoints](int i, KOVRawColldouble& xyz) -> long {
    KOVISpecObject_var point = oldPoints[i];
    if (point == NULL_var)
      return E_FAIL;
    return FAILED(GetCoordinatesOfRoutePtInSlaveLocal(point, xyz)) ? E_FAIL : S_OK;
  };
  return CreateParallelPoints(masterRoute, pointData, previousSlavePoint, oldPoints.Size(),
                              coordinatesAt, masterPoints, nextMasterReferences, createdPoints);
}

// Creates the points one by one. For each it imports the master point and, if there is one, the
// next master reference into this route's part, fills a record with these references and their
// coordinates, and has the factory build the point. All records share the copies of the master's
// curve and section. Any failure goes through the undo, so the caller gets either the whole series
// or an unchanged list.
long KOVAL3dRoute::CreateParallelPoints(
    KOVIL3dRoute* masterRoute, KOVL3gParallelPointData* pointData,
    KOVISpecObject* previousSlavePoint, int count,
    const std::function<long(int, KOVRawColldouble&)>& coordinatesAt,
    KOVListValKOVBaseUnknown_var& masterPoints, KOVListValKOVBaseUnknown_var& nextMasterReferences,
    KOVListValKOVBaseUnknown_var& createdPoints) {
  if (!masterRoute || !pointData)
    return E_INVALIDARG;
  KOVISpecObject_var previous;
  if (previousSlavePoint) {
    long rc = E_FAIL;
    previous = KOVL3d::Query<KOVISpecObject>(previousSlavePoint, &rc);
    if (FAILED(rc) || previous == NULL_var)
      return E_FAIL;
  }
  const int n = count, m = masterPoints.Size(), k = nextMasterReferences.Size();
  // There is one master point for each new point, and a next reference for each or for all but the
  // last. Four points need four master points and three or four next references. With three, the
  // fourth point is made with a null next reference and an empty direction.
  if (n < 1 || m != n || (k != n && k != n - 1))
    return E_FAIL;

  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  if (geometricRoute == NULL_var)
    return E_FAIL;
  KOVIL3gFactory_var factory;
  geometricRoute->GetFeatContainer(Into<KOVBaseUnknown>(factory));
  if (factory == NULL_var)
    return E_FAIL;

  double offset = 0.0;
  int firstMode = 0, secondMode = 0;
  // The settings are checked before anything is imported, so a record with a mode out of range or
  // a negative offset is refused with the part still untouched.
  if (FAILED(pointData->GetAlgoDetailsForParallelPoint(offset, firstMode, secondMode)) ||
      (firstMode != 1 && firstMode != 2) || secondMode < 1 || secondMode > 3 || offset < 0.0)
    return E_FAIL;

  KOVIPLMProducts_var masterProducts = masterRoute;
  KOVIPLMProducts_var slaveProducts = static_cast<KOVIL3dRoute*>(this);
  // Stands outside the body because the undo needs it after the body has ended in failure.
  ParallelCreation creation(createdPoints);
  const auto body = [&]() -> long {
    KOVBaseUnknown_var slavePart;
    if (FAILED(GetSlavePipePrtPart(slavePart)) || slavePart == NULL_var)
      return E_FAIL;
    creation.Snapshot(slavePart);
    KOVISpecObject_var masterCurve, masterSection, slaveSection;
    const long imported =
        CreateExtRefOfMasterCrvAndMasterSection(masterRoute, slavePart, masterCurve, masterSection);
    // Both copies are recorded before the status is tested: the curve may have been imported when
    // the section failed, and the undo has to know of it.
    creation.Obtained(masterCurve);
    creation.Obtained(masterSection);
    if (FAILED(imported) || masterCurve == NULL_var || masterSection == NULL_var ||
        FAILED(GetSlaveSection(slaveSection)) || slaveSection == NULL_var)
      return E_FAIL;
    if (masterProducts == NULL_var || slaveProducts == NULL_var)
      return E_FAIL;

    for (int i = 1; i <= n; ++i) {
      // One record per point, gone once the point exists.
      std::unique_ptr<KOVL3gParallelPointData> record(new (std::nothrow) KOVL3gParallelPointData);
      if (!record)
        return E_FAIL;
      KOVRawColldouble at;
      if (FAILED(coordinatesAt(i, at)))
        return E_FAIL;
      const bool withNext = i <= k;
      if ((withNext && nextMasterReferences[i] == NULL_var) || masterPoints[i] == NULL_var)
        return E_FAIL;

      KOVISpecObject_var masterReference, nextReference;
      const long current =
          ImportInto(masterPoints[i], slavePart, masterProducts, slaveProducts, masterReference);
      // Recorded ahead of the test for the same reason as the curve and section: a copy that came
      // back along with a failure still has to go.
      creation.Obtained(masterReference);
      if (FAILED(current))
        return E_FAIL;
      if (withNext) {
        const long next = ImportInto(nextMasterReferences[i], slavePart, masterProducts,
                                     slaveProducts, nextReference);
        creation.Obtained(nextReference);
        if (FAILED(next))
          return E_FAIL;
      }

      KOVRawColldouble masterAt, zDirection;
      if (FAILED(GetCoordinatesOfRoutePtInSlaveLocal(masterReference, masterAt)) ||
          (withNext &&
           FAILED(CalcVectorFromCurrentToNextMasterPt(masterReference, nextReference, zDirection))))
        return E_FAIL;

      record->SetAlgoDetailsForParallelPoint(offset, firstMode, secondMode);
      record->SetCurrentMasterExtRefForParallelPoint(masterReference);
      record->SetNextMasterExtRefForParallelPoint(nextReference);
      record->SetPreviousSlaveForParallelPoint(previous);
      record->SetMasterCrvExtRefForParallelPoint(masterCurve);
      record->SetSectionsForParallelPoint(masterSection, slaveSection);
      record->SetMasterCoordsInSlaveContextForParallelPoint(masterAt);
      record->SetZDirInSlaveContextForParallelPoint(zDirection);
      KOVBaseUnknown_var point;
      const long made = factory->CreateParallelPoint(geometricRoute, at, record.get(), Into(point));
      // A point the factory gave back is recorded whatever its status says, so that it does not
      // stay behind when the next test fails.
      if (point != NULL_var)
        creation.Made(point);
      KOVISpecObject_var pointFeature = point;
      if (FAILED(made) || pointFeature == NULL_var)
        return E_FAIL;
      // Each point refers to the one before it. The first refers to the point given by the caller,
      // or to none, and so the points have to be made in route order.
      previous = pointFeature;
      createdPoints.Append(point);
    }
    return S_OK;
  };

  return KOVL3d::GuardedOrUndone(body, [&creation] { creation.Undo(); });
}

long KOVAL3dRoute::GetSlavePipePrtPart(KOVBaseUnknown_var& part) {
  // The variable has to come in empty: a part already in it is refused and not replaced.
  if (part != NULL_var)
    return E_INVALIDARG;
  KOVIPLMProducts_var products = static_cast<KOVIL3dRoute*>(this);
  if (products == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var representation, instance;
  const long found =
      KOVTevProdServices::GetProdRefRepByName(products, "", Into(representation), Into(instance));
  if (FAILED(found) || representation == NULL_var)
    return E_FAIL;
  KOVISpecObject_var held;
  const long read = KOVL3gMdlServices::GetPart(representation, Into(held));
  if (FAILED(read) || held == NULL_var)
    return E_FAIL;
  part = held;
  return part != NULL_var ? S_OK : E_FAIL;
}

long KOVAL3dRoute::GetSlaveSection(KOVISpecObject_var& section) {
  KOVIL3gGeomRoute_var geometry = Geometry();
  if (geometry == NULL_var)
    return E_FAIL;
  const long rc = geometry->GetSection(Into(section));
  return FAILED(rc) || section == NULL_var ? E_FAIL : S_OK;
}

long KOVAL3dRoute::CreateExtRefOfMasterCrvAndMasterSection(
    KOVIL3dRoute* masterRoute, KOVBaseUnknown_var& slavePart,
    KOVISpecObject_var& masterCurveReference, KOVISpecObject_var& masterSectionReference) {
  if (!masterRoute || slavePart == NULL_var || masterCurveReference != NULL_var ||
      masterSectionReference != NULL_var)
    return E_INVALIDARG;
  KOVIPLMProducts_var masterProducts = masterRoute;
  KOVIPLMProducts_var slaveProducts = static_cast<KOVIL3dRoute*>(this);
  if (masterProducts == NULL_var || slaveProducts == NULL_var)
    return E_FAIL;
  KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(masterRoute);
  if (geometry == NULL_var)
    return E_FAIL;
  KOVISpecObject_var curve, section;
  geometry->GetRouteCurve(Into(curve));
  geometry->GetSection(Into(section));
  // Both originals are at hand before the first import, so a master route without a curve or
  // section costs no copy in the slave part.
  if (curve == NULL_var || section == NULL_var)
    return E_FAIL;
  // Each copy is handed out as soon as it exists, so that a caller can account for it.
  if (FAILED(ImportInto(curve, slavePart, masterProducts, slaveProducts, masterCurveReference)) ||
      FAILED(ImportInto(section, slavePart, masterProducts, slaveProducts, masterSectionReference)))
    return E_FAIL;
  return S_OK;
}

long KOVAL3dRoute::CreateExtRefForCurrentAndNextMaster(KOVIL3dRoute* masterRoute,
                                                       KOVBaseUnknown_var& slavePart,
                                                       KOVBaseUnknown_var& masterPoint,
                                                       KOVBaseUnknown_var& nextMasterPoint,
                                                       KOVISpecObject_var& masterReference,
                                                       KOVISpecObject_var& nextMasterReference) {
  if (!masterRoute || slavePart == NULL_var || masterPoint == NULL_var)
    return E_INVALIDARG;
  KOVIPLMProducts_var masterProducts = masterRoute;
  KOVIPLMProducts_var slaveProducts = static_cast<KOVIL3dRoute*>(this);
  if (masterProducts == NULL_var || slaveProducts == NULL_var)
    return E_FAIL;
  if (FAILED(ImportInto(masterPoint, slavePart, masterProducts, slaveProducts, masterReference)))
    return E_FAIL;
  // The last master point has no successor. This is a success, with nextMasterReference left as it
  // was.
  if (nextMasterPoint == NULL_var)
    return S_OK;
  return FAILED(ImportInto(nextMasterPoint, slavePart, masterProducts, slaveProducts,
                           nextMasterReference))
             ? E_FAIL
             : S_OK;
}

long KOVAL3dRoute::GetCoordinatesOfRoutePtInSlaveLocal(KOVISpecObject_var& point,
                                                       KOVRawColldouble& coordinates) {
  // The list has to be empty because readers take x, y and z from positions 1 to 3; values already
  // in it would be read in place of the new ones.
  if (point == NULL_var || coordinates.Size() != 0)
    return E_INVALIDARG;
  double x = 0.0, y = 0.0, z = 0.0;
  KOVIL3gParallelPoint_var parallel = point;
  if (parallel != NULL_var) {
    if (FAILED(parallel->GetCoordinates(x, y, z)))
      return E_FAIL;
  } else {
    KOVMathPoint at;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, at)))
      return E_FAIL;
    at.GetCoord(x, y, z);
  }
  coordinates.Append(x);
  coordinates.Append(y);
  coordinates.Append(z);
  return S_OK;
}

// Gives the unit vector from one master copy to the next, in the slave's frame. From (0, 0, 0) to
// (0, 30, 40) the step has length 50 and the direction is (0, 0.6, 0.8). A null next reference
// fails in the coordinate read.
long KOVAL3dRoute::CalcVectorFromCurrentToNextMasterPt(KOVISpecObject_var& masterReference,
                                                       KOVISpecObject_var& nextMasterReference,
                                                       KOVRawColldouble& direction) {
  direction.RemoveAll();
  if (masterReference == NULL_var)
    return E_INVALIDARG;
  KOVRawColldouble current, next;
  if (FAILED(GetCoordinatesOfRoutePtInSlaveLocal(masterReference, current)) ||
      FAILED(GetCoordinatesOfRoutePtInSlaveLocal(nextMasterReference, next)) ||
      current.Size() != 3 || next.Size() != 3)
    return E_FAIL;
  KOVMathVector step(next[1] - current[1], next[2] - current[2], next[3] - current[3]);
  // Two master points in one place give no direction to follow.
  if (!step.Normalize())
    return E_FAIL;
  direction.Append(step.GetX());
  direction.Append(step.GetY());
  direction.Append(step.GetZ());
  return S_OK;
}

// ---------------------------------------------------------------- deleting removed points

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

// The branches standing on the route, read once for a whole list of points: for each source
// feature of a branch end's reference point, the first connection that shows it, and the
// first connection whose reference cannot be traced. A point is judged as a walk over the
// connections in order would judge it.
class BranchIndex {
 public:
  // context: null to trace each reference in its connected object.
  void Build(const KOVListPtrKOVBaseUnknown& connectedObjects,
             const KOVListPtrKOVBaseUnknown& connectedPorts, KOVBaseUnknown* context) {
    // Positions that are no point on a curve, or have no reference point, are passed over. The
    // walk ends at the first reference that cannot be traced, since a point not found before it
    // cannot be judged. If connection 1 shows P and connection 2 fails, P is answered with 1 and
    // any other point with E_FAIL, even one that connection 3 would have shown.
    for (int j = 1; j <= connectedPorts.Size() && j < _firstFailure; ++j) {
      KOVIRPFPointOnCurve_var branchEnd = connectedPorts[j];
      if (branchEnd == NULL_var)
        continue;
      KOVISpecObject_var reference;
      branchEnd->GetReferencePoint(Into(reference));
      if (reference == NULL_var)
        continue;
      KOVBaseUnknown_var source, sourceProduct;
      if (FAILED(TraceImport(reference, context ? context : connectedObjects[j], source,
                             sourceProduct))) {
        _firstFailure = j;
        break;
      }
      // An entry already there is kept, so a source shown by several connections stays under the
      // lowest position.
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

// Reads the first part of the connected object, finds its set and traces each child back to its
// source. Copies that came from another product than this route are left out. Since S_FALSE is not
// a failure code, callers compare the result with S_OK to know that the set was read; a set
// without children gives E_FAIL.
long ListExternalCopies(const KOVIPLMNavOccurrence_var& routeOccurrence,
                        KOVBaseUnknown* connectedObject, ExternalCopies& copies) {
  if (routeOccurrence == NULL_var || !connectedObject)
    return E_INVALIDARG;
  KOVIPLMRepInstances_var instances = connectedObject;
  if (instances == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var parts;
  if (FAILED(KOVTevProdServices::ListPartsFromProduct(instances, parts, nullptr)) ||
      parts.Size() < 1)
    return E_FAIL;
  KOVIDescendants_var part = parts[1];
  if (part == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var tools;
  part->GetDirectChildren("KOVIRPFTool", tools);
  if (tools.Size() < 1)
    return E_FAIL;
  const KOVUnicodeString setName("External References");
  KOVIDescendants_var set;
  for (const KOVBaseUnknown_var& tool : tools) {
    KOVISpecObject_var feature = tool;
    if (feature != NULL_var && feature->GetName().Compare(setName) == 2) {
      set = feature;
      break;
    }
  }
  if (set == NULL_var)
    return S_FALSE;
  KOVListValKOVBaseUnknown_var children;
  set->GetAllChildren(nullptr, children);
  if (children.Size() < 1)
    return E_FAIL;
  KOVBaseUnknown* const route = Identity(routeOccurrence);
  for (const KOVBaseUnknown_var& child : children) {
    // A child that no longer traces back (a copy whose link was cut) cannot be the point's
    // copy: it is passed over rather than failing the whole set.
    KOVBaseUnknown_var source, sourceProduct, product;
    if (FAILED(TraceImport(child, routeOccurrence, source, sourceProduct, &product)) ||
        Identity(sourceProduct) != route)
      continue;
    copies.try_emplace(Identity(source), ExternalCopy{product, child});
  }
  return S_OK;
}
}  // namespace

// Finds the copy that the connected object made of a route point, and the product it was made in.
// S_OK with both outputs untouched means that there is no such copy, so a caller sets them to null
// beforehand. When found, both come with a reference that the caller has to release.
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
    // The two outputs are given together or not at all. The first reference is given back here
    // because the caller will not see it.
    productOut->Release();
    return E_FAIL;
  }
  product = productOut;
  importedCopy = copyOut;
  return S_OK;
}

// Deletes those of the listed points that nothing needs any more. A point is kept, without an
// error, when another feature points to it, when it is marked as aggregated in itself, or when a
// branch stands on it. S_OK therefore does not mean that every point is gone. On an error the call
// ends at once, and points deleted before it stay deleted.
long KOVAL3dRoute::DeleteRemovedPoints(KOVListValKOVISpecObject_var& removedPoints) {
  const int count = removedPoints.Size();
  if (count == 0)
    return E_INVALIDARG;
  KOVITevConnectable_var connectable = static_cast<KOVIL3dRoute*>(this);
  if (connectable == NULL_var)
    return E_FAIL;
  KOVITevLifeCycleServices_var lifeCycle;
  // The connections do not change while points are deleted: they are read once, when the
  // first point needs them.
  bool indexed = false;
  BranchIndex branches;
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject_var point = removedPoints[i];
    KOVIStructureAnalyse_var analyse = point;
    if (point == NULL_var || analyse == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var pointing;
    PointingFeatures(analyse, pointing);
    if (pointing.Size() > 0)
      continue;
    unsigned char selfAggregated = 0;
    KOVL3dGeometryServices::CheckIfRefPtOfDirPtIsAggregatedInItself(point, selfAggregated);
    if (selfAggregated)
      continue;
    // The listing waits until a point has passed the cheaper tests, so a list whose points are all
    // still in use does not read the connections.
    if (!indexed) {
      KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connectedPorts;
      if (FAILED(connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 0)) ||
          ownPorts.Size() != connectedObjects.Size() || ownPorts.Size() != connectedPorts.Size())
        return E_FAIL;
      branches.Build(connectedObjects, connectedPorts, nullptr);
      indexed = true;
    }
    const long standing = branches.StandsOn(point);
    // A failed judgement stops the call: when a branch cannot be traced it is unknown whether it
    // stands on this point, and deleting the point could take the ground from under it.
    if (FAILED(standing))
      return E_FAIL;
    if (standing == 1)
      continue;
    if (!EnsureLifeCycle(lifeCycle))
      return E_FAIL;
    // A failed deletion is accepted for a point that offers the vertex interface; for any other
    // kind it ends the call.
    if (FAILED(lifeCycle->DeleteFeature(point))) {
      KOVIMfFvertex_var vertex = point;
      if (vertex == NULL_var)
        return E_FAIL;
    }
  }
  return S_OK;
}

// Takes two lists that go together by position, a point and the companion to delete with it, which
// may be null. Compared with DeleteRemovedPoints it can also delete a point still used by a
// directional point from the same list, and it cuts the links of the copies that connected objects
// made of the point. An error ends the call where it stands, without restoring what was deleted.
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
  connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 0);

  // The identities of all points to be removed, so that the loop can tell whether a directional
  // point still resting on a point is itself on the list.
  std::unordered_set<KOVBaseUnknown*> listed;
  for (const KOVISpecObject_var& point : removedPoints)
    if (point != NULL_var)
      listed.insert(Identity(point));

  // What the connected objects imported and where branches stand, read once for the whole
  // list rather than for every point: copies by source feature, each copy once even when
  // several connections reach the same object.
  bool indexed = false;
  BranchIndex branches;
  std::unordered_map<KOVBaseUnknown*, std::vector<KOVBaseUnknown_var>> copiesOf;
  const auto index = [&] {
    std::unordered_set<KOVBaseUnknown*> readObjects, seenCopies;
    for (int j = 1; j <= connectedObjects.Size(); ++j) {
      KOVBaseUnknown* object = connectedObjects[j];
      if (!object || !readObjects.insert(Identity(object)).second)
        continue;
      ExternalCopies copies;
      if (ListExternalCopies(routeOccurrence, object, copies) != S_OK)
        continue;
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

    KOVListValKOVBaseUnknown_var pointing;
    PointingFeatures(analyse, pointing);
    // A point is free when nothing points to it, or when its only user is a directional point that
    // starts from it and is listed too. With P and D listed and D starting from P, P can go
    // although D points to it; if D is not listed, P stays. Two users or more always keep the
    // point.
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

    if (ownPorts.Size() != connectedObjects.Size() || ownPorts.Size() != connectedPorts.Size())
      return E_FAIL;
    // Runs ahead of the first deletion in this call, so that copies and branch references are
    // traced while the listed points are still in place.
    if (!indexed)
      index();
    const long standing = branches.StandsOn(point);
    if (FAILED(standing))
      return E_FAIL;
    if (standing == 1)
      continue;

    if (!EnsureLifeCycle(lifeCycle))
      return E_FAIL;
    if (companion != NULL_var && FAILED(lifeCycle->DeleteFeature(companion)))
      return E_FAIL;
    lifeCycle->DeleteFeature(point);

    // The copies themselves stay in the connected objects; only their link to the deleted point is
    // cut. A point without copies has nothing more to do.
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

namespace {
// The feature a directional point's direction rests on: the carrier of its B-rep reference; a
// direction element that is a feature rather than a reference stands for itself.
KOVBaseUnknown* DirectionCarrier(KOVIL3gGeomDirectionalPoint* directional,
                                 KOVISpecObject_var& held) {
  KOVISpecObject_var element;
  directional->GetDirectionElement(Into(element));
  held = NULL_var;
  if (element == NULL_var)
    return nullptr;
  if (KOVIMfBRep_var reference = element) {
    reference->GetFeature(Into(held));
  } else {
    held = element;
  }
  // The pointer carries no reference of its own: it is good only as long as the caller keeps held,
  // which is why the handle is passed in.
  return held.get();
}

bool RestsOn(KOVBaseUnknown* candidate, KOVBaseUnknown* feature) {
  KOVIL3gGeomDirectionalPoint_var directional = candidate;
  if (directional == NULL_var)
    return false;
  KOVISpecObject_var carrier;
  return KOVComCmp(DirectionCarrier(directional, carrier), feature) == 1;
}
}  // namespace

long KOVAL3dRoute::GetAssociatedDirectionalPoints(const KOVISpecObject_var& feature,
                                                  KOVListValKOVISpecObject_var& points,
                                                  KOVRawCollint& indices) {
  if (feature == NULL_var)
    return E_FAIL;
  // The lists are added to and not emptied, so success is judged by growth and not by size:
  // entries from an earlier call do not count as a find.
  const int before = indices.Size();
  // The directional points that rest on the feature link to it: its back-links name them
  // without a walk of the route. Without them, every route point is looked at.
  KOVListValKOVBaseUnknown_var pointing;
  KOVIStructureAnalyse_var structure = feature;
  const bool linked =
      structure != NULL_var && SUCCEEDED(structure->GetPointingFeatures(pointing, nullptr));
  std::vector<KOVISpecObject_var> candidates;
  if (linked)
    for (const KOVBaseUnknown_var& object : pointing)
      if (RestsOn(object, feature))
        candidates.emplace_back(object.get());
  if (linked && candidates.empty())
    return E_FAIL;

  // A rigid route places its points itself: each candidate is found by the geometric route's
  // point index. A flexible curve's control points are only had in order.
  KOVISpecObject_var geometricRoute;
  GetGeomRoute(geometricRoute);
  KOVIL3gGeomRoute_var geometry = geometricRoute;
  KOVISpecObject_var flexibleCurve;
  // The short way needs both the back-links and a rigid route. In every other case all route
  // points are walked and matched against the candidates, or, without back-links, tested one by
  // one for what they rest on.
  if (linked && geometry != NULL_var && !IsFlexibleRoute(flexibleCurve)) {
    std::vector<std::pair<int, KOVISpecObject_var>> placed;
    for (const KOVISpecObject_var& candidate : candidates) {
      KOVRawCollint at;
      geometry->GetIndicesOfPoint(candidate, at);
      // A point may stand at more than one index on the route; each index gets its own entry, with
      // the point repeated beside it.
      for (int k = 1; k <= at.Size(); ++k)
        placed.emplace_back(at[k], candidate);
    }
    // The candidates come in the order of the back-links. Sorting by index gives the same rising
    // order as the walk below: D at 5 and E at 2 come out as points E, D with indices 2, 5.
    std::sort(placed.begin(), placed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, point] : placed) {
      points.Append(point);
      indices.Append(index);
    }
  } else {
    KOVListValKOVISpecObject_var all;
    GetAllPoints(all);
    for (int i = 1; i <= all.Size(); ++i) {
      const bool match =
          linked ? std::any_of(candidates.begin(), candidates.end(),
                               [&](const KOVISpecObject_var& c) { return KOVComCmp(c, all[i]); })
                 : RestsOn(all[i], feature);
      if (match) {
        points.Append(all[i]);
        indices.Append(i);
      }
    }
  }
  return indices.Size() > before ? S_OK : E_FAIL;
}

long KOVAL3dRoute::GetDirectionalPointsAssociatedWithExtRef(KOVISpecObject_var point,
                                                            KOVListValKOVISpecObject_var& points,
                                                            KOVRawCollint& indices) {
  // Finding nothing makes this call fail, but it is no error for callers of this method: they get
  // S_OK and look at the lists, which are added to here as well.
  GetAssociatedDirectionalPoints(point, points, indices);
  return S_OK;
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
  const long rc = portPoint->GetUnderlyingPoint(Into(holder));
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

// Carries the segment length recorded on one flex point over to another. Two null points are a
// call with nothing to do; a single null one is a bad argument.
long KOVAL3dRoute::UpdateLocalSlackOnFlexCurve(KOVISpecObject_var sourcePoint,
                                               KOVISpecObject_var destinationPoint) {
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
    // A source without a record gives S_FALSE, which is passed on as it is: there is nothing to
    // carry over, and the destination is left alone.
    if (found != S_OK)
      return found;
    double length = -1.0;
    if (FAILED(KOVTevSpecServices::GetExtDoubleValue(sourceRecord, "GdxCrvSegmentLength", length)))
      return E_FAIL;
    if (FAILED(RecordHolder(destinationPoint, destination)) ||
        FAILED(FlexPointExtension(destination, destinationRecord)))
      return E_FAIL;
    // A destination without a record is no failure, unlike an unreadable one. With a record the
    // length is written into it; without one it is set as the point's slack attribute.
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
    // The loop ends before the last index. For new points {4, 5, 6} the records of 4 and 5 are set
    // to -1 and that of 6 is kept; a list of one index, or an empty one, changes nothing. An index
    // outside the route ends the call, and records set before it stay set.
    const int index = newPointIndices[k];
    if (index < 1 || index > count)
      return E_FAIL;
    KOVISpecObject_var point, holder;
    const long read = GetPoint(index, Into(point));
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
  // A point is good when it can be updated, so this test runs an update on the point and does not
  // merely read it. The answer is a status to be tested for failure, not a truth value.
  return KOVTevSpecUpdate::UpdateP(const_cast<KOVISpecObject*>(point), 1, KOVUnicodeString());
}
