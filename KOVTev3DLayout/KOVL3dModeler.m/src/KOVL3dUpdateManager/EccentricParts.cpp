// After an eccentric part (whose two ports do not lie on one axis) at the end of a rigid route:
// the route must leave the part on the axis of the port at the route end. The next bend point
// goes to where that axis meets the following segment, and the straight points before it are
// projected onto the axis.
#include <cmath>
#include <vector>

#include "ImportSteps.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIRPFPointCoord.h"
#include "KOVITevObject.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVMathLine.h"
#include "KOVMathPlane.h"
#include "KOVUBRTraceServices.h"

using KOVL3d::Into;
using KOVL3d::Query;
using namespace KOVL3dImport;

namespace {

// Decides what the walk may do with a point: Skipped points are stepped over and not moved,
// Coordinate points can be given new coordinates, and Other points are neither.
enum class Kind { Skipped, Coordinate, Other };

// The port, offset, directional and computed tests come before the coordinate test, so a point
// that passes one of them is left alone even if it also offers coordinates. A test that fails to
// run counts as a no.
Kind KindOf(const KOVISpecObject_var& point, KOVBaseUnknown* context) {
  unsigned char flag = 0;
  if (SUCCEEDED(KOVL3dPortServices::IsPortPoint(point, flag, nullptr, nullptr,
                                                KOVBaseUnknown_var(context))) &&
      flag == 1)
    return Kind::Skipped;
  flag = 0;
  if (SUCCEEDED(KOVL3dPortServices::IsOffSetPoint(point, flag, nullptr, nullptr,
                                                  KOVBaseUnknown_var(context))) &&
      flag == 1)
    return Kind::Skipped;
  if (KOVIL3gGeomDirectionalPoint_var(point) != NULL_var ||
      KOVIL3gGeomComputedPoint_var(point) != NULL_var)
    return Kind::Skipped;
  return KOVIRPFPointCoord_var(point) != NULL_var ? Kind::Coordinate : Kind::Other;
}

// Serves both for an offset length and for turn angles in degrees, so a change to these tolerances
// affects both uses.
bool NearlyEqual(double value, double reference) {
  return KOVL3dAttributeServices::IsInTolerance(value, reference, KOVL3d::kPointDeltaMm,
                                                KOVL3d::kToleranceRatio) == 1;
}

// Where the axis (origin, unit direction) meets the line through p and q: the point on the
// p-q line, when both parameters lie within the window and the lines pass within the
// tolerance.
bool Meet(const KOVMathPoint& origin, const KOVMathVector& axis, const KOVMathPoint& p,
          const KOVMathPoint& q, double window, double tolerance, KOVMathPoint& meeting) {
  // With unit directions, s and t are the parameters of the two closest points. Take the origin at
  // (0,0,0) with axis (1,0,0), p (10,-5,0) and q (10,5,0): b is 0, d is -10 and e is 5, so s is
  // 10, t is 5 and the meeting point is (10,0,0).
  const KOVMathVector w = KOVL3d::Unit(q - p);
  const KOVMathVector r = origin - p;
  const double b = axis * w;
  const double denominator = 1.0 - b * b;
  // The denominator is the squared sine of the angle between the lines. It goes to zero when they
  // are parallel, where there is no single meeting point and the divisions below would blow up.
  if (denominator < 1e-12)
    return false;
  const double d = axis * r;
  const double e = w * r;
  const double s = (b * e - d) / denominator;
  const double t = (e - b * d) / denominator;
  if (std::fabs(s) > window || std::fabs(t) > window)
    return false;
  // Lines in space may pass without touching, so the closest points on both are compared. The one
  // on the p-q line is returned, which keeps the direction of the following segment when the bend
  // moves there.
  const KOVMathPoint onAxis = origin + axis * s;
  meeting = p + w * t;
  return onAxis.DistanceTo(meeting) < tolerance;
}

}  // namespace

// Entry of the eccentric handling: finds which route end stands at endPort and starts the walk
// from there. The offset of the other port decides whether there is anything to do; one close to
// zero returns S_OK with the route unchanged.
long KOVL3dUpdateManager::ManageEccentricPartPlacement(KOVBaseUnknown_var const& route,
                                                       KOVL3dPortData* otherPort,
                                                       KOVL3dPortData* endPort) {
  if (route == NULL_var || !otherPort || !endPort)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var context = ContextOf(endPort);
  KOVMathPoint position;
  if (context == NULL_var || FAILED(endPort->GetPortPosition(position, context)))
    return E_FAIL;
  double offset = 0.0;
  otherPort->GetOffset(offset);
  if (NearlyEqual(offset, 0.0))
    return S_OK;
  int index = 1;
  // The position is global for the search of the extremity.
  KOVMathPoint global;
  if (FAILED(endPort->GetPortPosition(global)) ||
      FAILED(GetRouteIndexToReplace(route, global, index)))
    return E_FAIL;
  unsigned char moved = 0;
  return AdjustNextBendPtIfInSamePlane(route, otherPort, endPort, index, moved);
}

// Only the first and last points are compared with the position, and the first wins if both match.
// When neither matches the result is still S_OK and index keeps the caller's value, which
// ManageEccentricPartPlacement sets to 1.
long KOVL3dUpdateManager::GetRouteIndexToReplace(KOVBaseUnknown_var const& route,
                                                 KOVMathPoint const& position, int& index) {
  if (route == NULL_var)
    return E_INVALIDARG;
  const KOVIL3dRoute_var rigid = Query<KOVIL3dRoute>(route);
  KOVListValKOVISpecObject_var points;
  if (rigid == NULL_var || FAILED(rigid->GetAllPoints(points)) || points.Size() == 0)
    return E_FAIL;
  const int n = points.Size();
  for (int i : {1, n}) {
    if (points[i] == NULL_var)
      return E_FAIL;
    KOVMathPoint at;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(points[i], at, route)))
      continue;
    unsigned char same = 0;
    KOVL3dMathServices::CheckIfPointsAreSame(at, position, same, KOVL3d::kPointToleranceMm);
    if (same == 1) {
      index = i;
      return S_OK;
    }
    // With a single point, first and last are the same, so a second pass would only repeat the
    // test.
    if (n == 1)
      break;
  }
  return S_OK;
}

// Walks from the route end at the part towards the far end until it finds the bend to move.
// Straight points on the way are recorded, not moved at once, because their projection is wanted
// only once the bend or the far end has been dealt with. If the axis misses the following segment,
// the search for a segment leaving the plane takes over. moved is set only by the moves made here,
// not by UpdateRouteforSkewPlanarCase.
long KOVL3dUpdateManager::AdjustNextBendPtIfInSamePlane(KOVBaseUnknown_var const& route,
                                                        KOVL3dPortData* otherPort,
                                                        KOVL3dPortData* endPort, int& index,
                                                        unsigned char& moved) {
  moved = 0;
  const KOVIL3dRoute_var rigid = Query<KOVIL3dRoute>(route);
  if (route == NULL_var || !otherPort || !endPort || rigid == NULL_var ||
      KOVL3d::GeometryOf(rigid) == NULL_var)
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(route);
  KOVListValKOVISpecObject_var points;
  int n = 0;
  if (occurrence == NULL_var || FAILED(rigid->GetNumberOfPoints(n)) || n < 2 ||
      FAILED(rigid->GetAllPoints(points)) || points.Size() < 2)
    return E_FAIL;
  n = points.Size();
  KOVMathPoint portPosition, otherPosition;
  KOVMathDirection alignment;
  if (FAILED(endPort->GetPortPosition(portPosition)) ||
      FAILED(endPort->GetPortAlignment(alignment)) ||
      FAILED(otherPort->GetPortPosition(otherPosition)))
    return E_FAIL;
  // Meet assumes a unit direction, so the alignment is normalised here.
  const KOVMathVector axis = KOVL3d::Unit(alignment);
  const KOVMathLine axisLine(portPosition, portPosition + axis);
  if (index != 1 && index != n)
    return S_OK;

  // From index 1 the walk counts up to n; from index n it counts down to 1.
  const bool forward = index == 1;
  const int step = forward ? 1 : -1;
  const int far = forward ? n : 1;
  auto position = [&](int i, KOVMathPoint& at) {
    return KOVL3dGeometryServices::GetMathPoint(points[i], at, occurrence);
  };
  // Takes a global position, but the point stores local coordinates, so the conversion through the
  // route occurrence must come first. A point without coordinates is refused.
  auto moveTo = [&](int i, const KOVMathPoint& global) -> long {
    KOVMathPoint local;
    const KOVIRPFPointCoord_var coordinates = points[i];
    if (coordinates == NULL_var ||
        FAILED(KOVL3dGeometryServices::ConvertGlobalToLocal(global, occurrence, local)))
      return E_FAIL;
    return coordinates->SetCoordinates(local);
  };
  KOVRawCollint recorded;
  auto moveRecorded = [&]() -> long {
    for (int k = 1; k <= recorded.Size(); ++k) {
      // Recorded points are written from the highest index to the lowest in both directions. With
      // n = 6, a forward walk that recorded 2, 3 writes 3 then 2, while a backward walk that
      // recorded 5, 4 writes them as they stand.
      const int r = forward ? recorded[recorded.Size() - k + 1] : recorded[k];
      KOVMathPoint at;
      if (r < 1 || r > n || FAILED(position(r, at)) || FAILED(moveTo(r, axisLine.Project(at))))
        return E_FAIL;
      rigid->Update(nullptr);
    }
    return S_OK;
  };

  long rc = S_OK;
  // The skipped points at the start belong to the route end and are passed. Once a coordinate
  // point has been met, the next skipped point ends the walk.
  bool metCoordinate = false;
  KOVMathPoint lastDirectional;
  for (int i = index; i >= 1 && i <= n; i += step) {
    if (points[i] == NULL_var)
      return E_FAIL;
    Kind kind = KindOf(points[i], occurrence);
    // The route end that follows the part's port stands at it, whatever feature it is.
    KOVMathPoint at;
    if (i == index && kind == Kind::Other && SUCCEEDED(position(i, at)) &&
        at.DistanceTo(portPosition) < KOVL3d::kPointToleranceMm)
      kind = Kind::Skipped;
    if (kind == Kind::Skipped) {
      // Remembered as the start of the leg that leads into the bend, which the turn radius check
      // below needs.
      if (KOVIL3gGeomDirectionalPoint_var(points[i]) != NULL_var)
        position(i, lastDirectional);
      if (metCoordinate)
        break;
      continue;
    }
    if (kind == Kind::Other) {
      if (forward)
        break;
      continue;
    }
    metCoordinate = true;
    KOVMathPoint p;
    if (FAILED(position(i, p)))
      return E_FAIL;
    // No bend was found before the far end, so that end goes onto the axis together with the
    // recorded points. It is written first going forward and last going backward, which keeps the
    // order from high index to low.
    if (i == far) {
      if (forward) {
        rc = moveTo(i, axisLine.Project(p));
        if (SUCCEEDED(rc))
          rc = moveRecorded();
      } else {
        rc = moveRecorded();
        if (SUCCEEDED(rc))
          rc = moveTo(i, axisLine.Project(p));
      }
      rigid->Update(nullptr);
      moved = 1;
      break;
    }
    const auto descriptor =
        KOVL3d::Adopt(new KOVL3dPortDataRoutePoint(occurrence, i, 0.0, KOVL3dPortTypeNode));
    double turn = 0.0;
    descriptor->GetTurnAngle(turn);
    const double degrees = turn * 180.0 / M_PI;
    // A turn of 0 or 180 degrees means that the route runs straight through this point. Going
    // forward, nothing more is done with it; going backward, it is recorded and still goes through
    // the tests below.
    if (NearlyEqual(degrees, 0.0) || NearlyEqual(degrees, 180.0)) {
      recorded.Append(i);
      if (forward)
        continue;
    }
    const int next = i + step;
    if (next < 1 || next > n)
      break;
    KOVMathPoint q;
    if (FAILED(position(next, q)))
      return E_FAIL;
    // Limits how far from the port and from p the meeting may lie. With the port 300 from the bend
    // the limit is 600 along either line, which keeps nearly parallel lines from sending the bend
    // far away.
    const double reach = 2.0 * portPosition.DistanceTo(p);
    KOVMathPoint meeting;
    if (Meet(portPosition, axis, p, q, reach, KOVL3d::kAxisMeetingToleranceMm, meeting)) {
      double radius = 0.0;
      // A point without a readable radius of its own is checked with the route's default radius.
      if (FAILED(rigid->GetPointRadius(i, radius)))
        rigid->GetDefaultRadius(radius);
      KOVMathPoint t1, t2;
      const KOVMathLine before(lastDirectional, meeting), after(meeting, q);
      // The bend moves only if its radius fits between the leg arriving from the last directional
      // point and the leg going on to q. Otherwise the points stay where they are; the walk ends
      // in both cases.
      if (KOVL3dMathServices::CheckTurnRadius(before, after, radius, t1, t2, 1) ==
          KOVL3dMathServices::KOVL3dTurnFits) {
        rc = moveTo(i, meeting);
        rigid->Update(nullptr);
        moved = 1;
        if (SUCCEEDED(rc))
          rc = moveRecorded();
      }
      break;
    }
    // The segments after the bend that run along the port axis are passed.
    int j = i;
    KOVMathVector last = q - p;
    // Leaves j at the start of the first segment that is not parallel to the axis, with last as
    // its direction. Going forward from i = 3, if 3-4 is parallel and 4-5 is not, j becomes 4.
    while (j + step >= 1 && j + step <= n) {
      KOVMathPoint a, b;
      if (FAILED(position(j, a)) || FAILED(position(j + step, b)))
        return E_FAIL;
      last = b - a;
      if (!last.IsParallel(axis))
        break;
      j += step;
      if (!forward)
        p = b;
    }
    // The plane holds the port axis and the first segment that departs from it; its normal is what
    // the search compares the later segments with.
    KOVMathPlane plane(portPosition, axis, last);
    int found = 0, start = j;
    if (CheckIfNonParallelRouteSegmentExist(route, plane, index, start, found)) {
      rc = UpdateRouteforSkewPlanarCase(route, otherPort, endPort, points, index, j, found);
      if (forward)
        break;
      continue;
    }
    unsigned char parallel = 0;
    // Seen from the other port, p and q in the same direction mean that the point does not break
    // the line, so it is recorded and the walk goes on. Any other case ends the walk.
    KOVL3dMathServices::CheckIfVectorsAreParallel(KOVL3d::Unit(q - otherPosition),
                                                  KOVL3d::Unit(p - otherPosition), parallel,
                                                  KOVL3d::kParallelToleranceRad);
    if (parallel != 1)
      break;
    recorded.Append(i);
  }
  return rc;
}

// Looks for a segment parallel to the normal of the plane, that is, one leaving the plane at a
// right angle. index gives the direction of the search and start the point it begins at. It
// answers 0 as soon as a segment cannot be judged, without trying those behind it.
unsigned char KOVL3dUpdateManager::CheckIfNonParallelRouteSegmentExist(
    KOVBaseUnknown_var const& route, KOVMathPlane& plane, int& index, int& start, int& found) {
  found = 0;
  const KOVIL3dRoute_var rigid = Query<KOVIL3dRoute>(route);
  int n = 0;
  if (route == NULL_var || rigid == NULL_var || FAILED(rigid->GetNumberOfPoints(n)) || n < 2)
    return 0;
  const KOVMathVector normal = plane.GetNormal();
  // Answers 1 for parallel to the normal, 0 for not, and -1 when a point is missing or unreadable
  // or when the from point has no coordinates.
  auto segment = [&](int from, int to) -> int {
    const KOVISpecObject_var a = KOVL3d::PointAt(rigid, from);
    const KOVISpecObject_var b = KOVL3d::PointAt(rigid, to);
    if (a == NULL_var || b == NULL_var || KOVIRPFPointCoord_var(a) == NULL_var)
      return -1;
    KOVMathPoint pa, pb;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(a, pa, route)) ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(b, pb, route)))
      return -1;
    unsigned char parallel = 0;
    if (FAILED(KOVL3dMathServices::CheckIfVectorsAreParallel(pb - pa, normal, parallel,
                                                             KOVL3d::kParallelToleranceRad)))
      return -1;
    return parallel;
  };
  if (index == 1) {
    // With n = 6 and start = 2 the segments 2-3, 3-4 and 4-5 are tested, but not the last one,
    // 5-6. A hit on 3-4 gives found = 4.
    for (int m = start + 1; m <= n - 1; ++m) {
      const int answer = segment(m - 1, m);
      if (answer < 0)
        return 0;
      if (answer == 1) {
        found = m;
        return 1;
      }
    }
  } else {
    for (int m = start; m >= 2; --m) {
      const int answer = segment(m, m - 1);
      if (answer < 0)
        return 0;
      if (answer == 1) {
        found = m;
        return 1;
      }
    }
  }
  return 0;
}

// Flattens the points between the part and the segment at found into planes through the end port.
// It works in three stages: compute the new positions, check that they can all be written, then
// write them. A refusal in the first two stages leaves the route as it was. For a walk from the
// far end, found is changed for the caller too.
long KOVL3dUpdateManager::UpdateRouteforSkewPlanarCase(
    KOVBaseUnknown_var const& route, KOVL3dPortData* otherPort, KOVL3dPortData* endPort,
    KOVListValKOVISpecObject_var& points, int const& index, int const& start, int& found) {
  const int n = points.Size();
  auto inRange = [n](int value) { return value >= 1 && value <= n; };
  if (route == NULL_var || !otherPort || !endPort || !inRange(index) || !inRange(start) ||
      !inRange(found))
    return E_INVALIDARG;
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(route);
  const KOVIL3dRoute_var rigid = Query<KOVIL3dRoute>(route);
  if (occurrence == NULL_var || rigid == NULL_var)
    return E_FAIL;
  KOVISpecObject_var geometricRoute;
  rigid->GetGeomRoute(geometricRoute);
  if (geometricRoute == NULL_var)
    return E_INVALIDARG;
  if (KOVIL3gGeomRoute_var(geometricRoute) == NULL_var)
    return E_FAIL;
  const KOVIPLMNavOccurrence_var endContext = ContextOf(endPort);
  const KOVIPLMNavOccurrence_var otherContext = ContextOf(otherPort);
  KOVMathPoint endPosition, otherPosition;
  KOVMathDirection endAlignment, alignmentInOther;
  if (endContext == NULL_var || otherContext == NULL_var ||
      FAILED(endPort->GetPortPosition(endPosition)) ||
      FAILED(endPort->GetPortAlignment(endAlignment)) ||
      FAILED(otherPort->GetPortPosition(otherPosition)) ||
      FAILED(endPort->GetPortAlignment(alignmentInOther, otherContext)))
    return E_FAIL;
  // The discipline is taken from the part at the end port, not from the route; without an
  // application name the shape cannot be chosen and the method fails.
  const KOVITevObject_var technological = Query<KOVITevObject>(endContext);
  KOVUnicodeString application;
  if (technological == NULL_var || FAILED(technological->GetApplicationName(application)))
    return E_FAIL;
  // Only round sections (shape code 1) get the first projection: piping is round, an HVAC
  // route's sketch section tells its shape, any other discipline is not round.
  int shape = 7;
  if (KOVL3d::Identical(application, "KOVPiping")) {
    shape = 1;
  } else if (KOVL3d::Identical(application, "KOVHVAC")) {
    const KOVIL3gSketchSection_var sketch = Query<KOVIL3gSketchSection>(geometricRoute);
    if (sketch == NULL_var)
      return E_INVALIDARG;
    if (FAILED(sketch->GetSketchType(shape)))
      return E_FAIL;
  }
  const bool round = shape == 1;

  // The k-th point along the direction of the walk.
  auto entry = [&](int k) { return index == 1 ? k : n + 1 - k; };
  // This and the next helper take k counted along the walk and translate it through entry. With n
  // = 8 and a walk from the far end, k = 2 means point 7. A k outside the list gives false here
  // and E_FAIL below.
  auto coordinatePoint = [&](int k) {
    return inRange(entry(k)) && KOVIRPFPointCoord_var(points[entry(k)]) != NULL_var;
  };
  auto positionOf = [&](int k, KOVMathPoint& at) {
    return inRange(entry(k)) && points[entry(k)] != NULL_var
               ? KOVL3dGeometryServices::GetMathPoint(points[entry(k)], at, occurrence)
               : E_FAIL;
  };
  if (start + 1 > n || !coordinatePoint(start) || !coordinatePoint(start + 1))
    return E_FAIL;
  KOVMathPoint b, a;
  if (FAILED(positionOf(start, b)) || FAILED(positionOf(start + 1, a)))
    return E_FAIL;
  const KOVMathVector segment = a - b;
  const KOVMathVector axis = KOVL3d::Unit(endAlignment);
  // The planes below are spanned by the axis and this segment, and two parallel directions define
  // no plane.
  if (KOVL3d::Parallel(segment, axis))
    return E_FAIL;

  // The positions to write, all read before anything moves.
  struct Write {
    int k;
    KOVMathPoint at;
  };
  std::vector<Write> writes;
  int restart = -1;
  if (round) {
    // The second plane is perpendicular to the first and also holds the axis. With the axis along
    // x, the segment along y and the end port at the origin, it is the xz plane, so (50,20,5)
    // becomes (50,0,5).
    const KOVMathPlane first(otherPosition, axis, segment);
    const KOVMathPlane second(endPosition, axis, first.GetNormal());
    std::vector<KOVMathPoint> projected;
    for (int k = 2; k <= start; ++k) {
      KOVMathPoint at;
      if (points[entry(k)] == NULL_var)
        return E_FAIL;
      if (!coordinatePoint(k)) {
        // Holds the last point that has no coordinates. If k = 2 is such a point and 3 and 4 are
        // not, with start at 4, restart is 2 and the two projected positions go to 3 and 4.
        restart = k;
        continue;
      }
      if (FAILED(positionOf(k, at)))
        return E_FAIL;
      projected.push_back(second.Project(at));
    }
    // The points are written from the one after the last non-coordinate point on; a list
    // without one names no point to start from and is refused.
    if (!projected.empty() && restart < 1)
      return E_FAIL;
    for (std::size_t j = 0; j < projected.size() && restart + 1 + static_cast<int>(j) <= n; ++j)
      writes.push_back({restart + 1 + static_cast<int>(j), projected[j]});
  }
  // In the same example this is the xy plane, so (50,20,5) becomes (50,20,0).
  const KOVMathPlane third(endPosition, axis, segment);
  // Turns the point number into a count along the walk, as the loop below needs: with n = 8, point
  // 3 becomes 6.
  if (index != 1)
    found = n + 1 - found;
  std::vector<KOVMathPoint> projected;
  int from = restart;
  // Stops one short of found. If point 1 has no coordinates, 2 and 3 have them and found is 4,
  // then from is 2 and both projections are written, to 2 and 3.
  for (int k = 2; k <= found - 1; ++k) {
    if (points[entry(k)] == NULL_var || points[entry(k - 1)] == NULL_var)
      return E_FAIL;
    if (!coordinatePoint(k))
      continue;
    KOVMathPoint at;
    if (FAILED(positionOf(k, at)))
      return E_FAIL;
    projected.push_back(third.Project(at));
    // The writing starts at the coordinate point after the last point that is none.
    if (!coordinatePoint(k - 1))
      from = k;
  }
  if (!projected.empty() && from < 1)
    return E_FAIL;
  // The writes are carried out in list order, so where a k is in both batches this later position
  // is the one that stays.
  for (std::size_t j = 0; j < projected.size() && from + static_cast<int>(j) <= n; ++j)
    writes.push_back({from + static_cast<int>(j), projected[j]});

  // Every position written names a coordinate point, or nothing is written.
  for (const Write& write : writes)
    if (!coordinatePoint(write.k))
      return E_FAIL;
  for (const Write& write : writes) {
    KOVMathPoint local;
    const KOVIRPFPointCoord_var coordinates = points[entry(write.k)];
    if (coordinates == NULL_var ||
        FAILED(KOVL3dGeometryServices::ConvertGlobalToLocal(write.at, occurrence, local)) ||
        FAILED(coordinates->SetCoordinates(local)))
      return E_FAIL;
  }
  // The route is updated once, after all the writes have succeeded, so it is not recomputed from a
  // half-written set of points.
  rigid->Update(nullptr);
  return S_OK;
}
