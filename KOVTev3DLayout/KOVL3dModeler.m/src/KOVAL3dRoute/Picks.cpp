// The route adapter's picks: the segment, node or extremity nearest to a picked position,
// and the straight part of a segment once the bends have taken theirs.
#include "KOVAL3dRoute.h"

#include <cmath>
#include <limits>

#include "KOVIFluMovable.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dTolerances.h"
#include "KOVMathConstants.h"
#include "KOVMathTransformation.h"
#include "KOVTevGeometryServices.h"
#include "KOVTevMathServices.h"
#include "KOVTolerance.h"

using KOVL3d::Guarded;
using KOVL3d::HandOut;
using KOVL3d::Into;
using KOVL3d::Parallel;
using KOVL3d::PointAt;
using KOVL3d::Unit;

namespace {

// The context's transformation from the route's frame to its own; the identity without a
// movable or a readable position.
KOVMathTransformation ContextPosition(KOVBaseUnknown* context) {
  // A failed read answers a freshly built identity, not position, which the failed call may have
  // partly written.
  KOVIFluMovable_var movable = context;
  KOVMathTransformation position;
  if (movable == NULL_var || FAILED(movable->GetPosition(position, 1)))
    return KOVMathTransformation();
  return position;
}

// A route-point descriptor handed out with its one reference.
long HandOutNode(KOVIPLMNavOccurrence* occurrence, int node, double parameter, int portType,
                 void*& portData) {
  // The cast to KOVL3dPortData* comes before the conversion to void*, which drops the type. The
  // receiver must cast back to that same base, or a differing base offset would give a wrong
  // address.
  portData = static_cast<KOVL3dPortData*>(
      new KOVL3dPortDataRoutePoint(occurrence, node, parameter, portType));
  return S_OK;
}
}  // namespace

// Reads the point in the route's own frame, then moves it into the context's frame. Without a
// context the result stays in the route's frame. On failure the position is left at the origin, so
// callers must test the return code, not the value.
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

// Ready means that the curve starts at the route's first point and ends at its last, within
// tolerance; a curve running the other way does not match. What cannot be compared (no curve,
// fewer than two points, an end point missing) counts as ready. Only unreadable curve extremities
// give E_FAIL, and ready is then 0 as well.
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

// Scores each segment by how much longer the way a-q-b is than a-b: zero on the segment, growing
// as q leaves it. With a at (0,0,0), b at (100,0,0), c at (100,100,0) and q at (50,0,0), segment 1
// scores 50 + 50 - 100 = 0 and segment 2 about 50 + 111.8 - 100 = 61.8, so segment 1 wins. A null
// context answers S_OK with the outputs untouched, so callers must preset them.
long KOVAL3dRoute::GetSelectedSegment_TriangleMethod(KOVBaseUnknown* context,
                                                     const KOVMathPoint& pick, int& segment,
                                                     int& node) {
  if (!context)
    return S_OK;
  KOVMathPoint local;
  // The projection works in the route's frame, while the points below are read in the context's.
  // The pick therefore goes to local and comes back as q; mixing the two frames would make the
  // distances meaningless.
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
  // When the curve is not ready, local keeps the unprojected pick and the search goes on with it.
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
    int bestSegment = 0, bestNode = 0;
    // Each point is read once: the far end of one segment is the near end of the next.
    KOVMathPoint a, b;
    // An unreadable point drops the two segments that touch it, but the numbering does not shift:
    // segment i still runs from point i to point i + 1.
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
        // The strict comparison keeps the earlier segment on a tie, such as a pick exactly on the
        // node two segments share.
        if (flatness < best) {
          best = flatness;
          bestSegment = i;
          bestNode = da < db ? i : i + 1;
        }
      }
      a = b;
      haveA = haveB;
    }
    // If no segment could be measured, both outputs are 0 and the answer is still S_OK, so a
    // caller has to test the segment number.
    segment = bestSegment;
    node = bestNode;
    return S_OK;
  });
}

// Discards the search's return code and relies on found, preset to 0 and positive only after a
// hit. On failure segment is 0 and nearestNode is not written.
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

// Compares the lengths along the straight lines between the nodes, not the direct distances to the
// two ends. With nodes at x = 0, 100 and 300 and a pick at x = 120 on segment 2, toStart is 100 +
// 20 = 120 and toEnd is 180, so the first point wins. A tie also goes to the first point.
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
      // One unreadable point fails the whole call, since a missing length would falsify the
      // comparison of the two sums.
      if (pointA == NULL_var || pointB == NULL_var || FAILED(GetPosition(context, pointA, a)) ||
          FAILED(GetPosition(context, pointB, b)))
        return E_FAIL;
      if (i < segment) {
        toStart += a.DistanceTo(b);
      } else if (i == segment) {
        // The picked segment is split at the pick itself, not at its projection, so a pick beside
        // the route adds its sideways distance to both sums.
        toStart += a.DistanceTo(pick);
        toEnd += b.DistanceTo(pick);
      } else {
        toEnd += a.DistanceTo(b);
      }
    }
    end = toStart <= toEnd ? 1 : count;
  }
  if (FAILED(HandOut(PointAt(this, end), point)))
    return E_FAIL;
  // Set only once the point is handed out, so a positive whichEnd means that the caller holds a
  // reference to release.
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
  // Only the end's index goes into the descriptor, so the reference received with the point is
  // given back here, before the test on end can return.
  if (point)
    point->Release();
  if (end <= 0)
    return E_FAIL;
  return HandOutNode(occurrence, end, 0.0, 0, portData);
}

// Takes the node at the smallest direct distance from the pick, without projecting onto the curve.
// Unreadable nodes are skipped, and the lower index wins a tie.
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
    // The return code is not needed: with a count of 0 the loop does not run, and the test on node
    // answers E_FAIL.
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

// Gives the length the bend at the node takes from each of its two legs, measured from the node.
// Every early return leaves it at 0, meaning that the leg runs straight up to the node.
void KOVAL3dRoute::NodeToTangentLength(KOVBaseUnknown* context, const int& node,
                                       unsigned char& force, double& length) {
  length = 0.0;
  int count = 0;
  GetNumberOfPoints(count);
  // A bend needs a point on both sides. The route's end nodes have only one leg, and this test
  // also keeps node - 1 and node + 1 within the route.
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
  const double taken = std::fabs(pointRadius) > epsilon ? pointRadius : defaultRadius;
  const double radius = std::fabs(taken) > epsilon ? straightRadius : taken;
  // A corner without a radius takes nothing unless force is set; the length then comes from the
  // section's size.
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
    const KOVMathVector toPrevious = at[0] - at[1], toNext = at[2] - at[1];
    // A very short leg gives no dependable direction. Parallel legs span no bend plane: they
    // either run straight on, with nothing to take, or fold back, where half would be a right
    // angle and its tangent unbounded.
    if (toPrevious.Norm() < KOVL3d::kShortestBendLegMm ||
        toNext.Norm() < KOVL3d::kShortestBendLegMm || Parallel(toPrevious, toNext))
      return;
    // Half the route's deflection at the node.
    const double half = KOVPIBY2 - 0.5 * toPrevious.GetAngleTo(toNext);
    // For legs at a right angle half is 45 degrees, its tangent 1, and a radius of 50 takes 50.
    // For legs 120 degrees apart half is 30 degrees and the same radius takes about 28.9.
    if (std::fabs(radius) > epsilon)
      length = std::tan(half) * radius;
    else
      length =
          CalculateDriftFromCorner(context, node, KOVMathPlane(at[1], toPrevious, toNext), half);
  });
}

// For a corner without a radius, returns half the section's size across the bend times the tangent
// of the angle, which the caller has already halved. A size of 40 at a right-angled corner gives 1
// * 40 * 0.5 = 20. A geometry that is neither round nor sketched keeps size 0 and takes nothing.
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
    // Type starts at 1, so a section type that is unreadable or null uses the first size.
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
      // The bend plane was built from points in the context's frame, so the orientation must be
      // brought there before it is compared with the normal.
      KOVTevGeometryServices::ConvertLocalToGlobal(orientation, context, orientation);
      if (Parallel(orientation, bendPlane.GetNormal()))
        size = second;
    }
  }
  return std::tan(angle) * size * 0.5;
}

// Shortens the segment at each end by what the bend there takes. With nodes 200 apart and bends
// taking 50 and 30, the straight part runs from 50 to 170. At an end of the route nothing is taken
// and the part reaches the node. The caller must supply a segment number that exists.
long KOVAL3dRoute::StraightPart(KOVBaseUnknown* context, int segment, unsigned char force,
                                KOVMathPoint& start, KOVMathPoint& end) {
  const KOVISpecObject_var pointA = PointAt(this, segment), pointB = PointAt(this, segment + 1);
  KOVMathPoint a, b;
  // A missing point needs no test of its own, because GetPosition refuses a null one.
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

// Segments run from 1 to count - 1. Force is 0 here, so corners without a radius do not shorten
// the part.
long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown* context, int& segment, KOVMathPoint& start,
                                       KOVMathPoint& end) {
  start = end = KOVMathPoint(0, 0, 0);
  int count = 0;
  GetNumberOfPoints(count);
  if (!context || segment < 1 || segment >= count)
    return E_INVALIDARG;
  return Guarded([&]() -> long { return StraightPart(context, segment, 0, start, end); });
}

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
    // Written only after both steps succeed, so a positive segment tells the caller that start and
    // end are valid.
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
  // The extremities go into locals, so start and end stay at the origin if a later step fails.
  // Success is read from segment, not from the return code.
  GetSegmentExtremity(occurrence, pick, segment, straightStart, straightEnd, 0);
  if (segment <= 0)
    return E_FAIL;
  const KOVISpecObject_var point = PointAt(this, segment);
  KOVMathPoint node;
  if (point == NULL_var || FAILED(KOVL3dGeometryServices::GetMathPoint(point, node)))
    return E_FAIL;
  // The node was read without a context and must join the pick and the straight end in the
  // context's frame.
  node = ContextPosition(occurrence) * node;
  // The direction below is the unit vector from the node to the straight end, which needs the two
  // to be apart.
  if (node.DistanceTo(straightEnd) <= KOVL3d::kSegmentEndToleranceMm)
    return E_FAIL;
  // The pick's distance along the segment from its node.
  const double parameter = KOVMathPlane(node, Unit(straightEnd - node)).DistanceTo(pick);
  // The parameter counts from the node, not from the start of the straight part, so it includes
  // what the first bend takes. It ignores sideways offset: with the node at the origin and the
  // segment along x, a pick at (60, 15, 0) gives 60.
  HandOutNode(occurrence, segment, parameter, KOVL3dPortTypeSegmentPoint, portData);
  start = straightStart;
  end = straightEnd;
  return S_OK;
}
