#pragma once
// The library's tolerances, one table: each name says what it measures and in what unit.
// Model lengths are millimetres (Mm), angles radians (Rad) unless a name says degrees (Deg),
// "LENGTH" knowledge parameters metres (M); a ratio has no unit.

namespace KOVL3d {

// Published for other modules as KOVL3dToleranceRatio, KOVL3dPointDelta and KOVL3dAngleDelta.
inline constexpr double kToleranceRatio = 1e-8;
inline constexpr double kPointDeltaMm = 0.01;
inline constexpr double kAngleDeltaRad = 1e-4;

// Two points closer than this are one point.
inline constexpr double kPointToleranceMm = 0.001;
// Two directions this close to the same or the opposite sense are parallel.
inline constexpr double kParallelToleranceRad = 0.001;
// A port's axis this close to the opposite of the route's direction points against the route.
inline constexpr double kReversedPortAxisToleranceRad = 0.001;

// Route ends lie on what they were built on, or on what they are connected to, within this
// distance beyond the port point's offset.
inline constexpr double kConnectedEndToleranceMm = 0.0001;
// A node point closer than this to a neighbour adds nothing to the route's shape.
inline constexpr double kCoincidentNeighbourMm = 0.0001;
// A bend leg shorter than this has no direction to bend along.
inline constexpr double kShortestBendLegMm = 0.02;
// A node closer than this to the end of its segment's straight part leaves nothing to point
// at along the segment.
inline constexpr double kSegmentEndToleranceMm = kPointDeltaMm;
// Insulations of thicknesses closer than this are of one thickness.
inline constexpr double kThicknessToleranceMm = kPointToleranceMm;

// Distances from a segment's extremity to the ends of two trays closer than this do not order
// the trays.
inline constexpr double kTrayEndDistanceToleranceMm = 0.001;

// A bounding box whose corners are this close is no box.
inline constexpr double kDegenerateBoxMm = 0.01;

// The bend between two segments: a turn within this of none or of a half turn is no bend, and
// a tangent point within this of its line lies on it.
inline constexpr double kBendTurnToleranceDeg = 0.01;
inline constexpr double kTangentPointToleranceMm = 0.01;
// The tangent of half the bend's complement below this leaves no setback.
inline constexpr double kHalfBendTangentTolerance = 0.01;
// A bend under this angle has no arc to measure.
inline constexpr double kSmallestBendRad = 0.01;

// A reference direction shorter than this, seen in a bend's section plane, gives no direction.
inline constexpr double kBetaReferenceMm = 0.01;

// A rotation this close to a quarter turn is a quarter turn.
inline constexpr double kQuarterTurnToleranceRad = 1e-6;
// A hole port's direction this close to the route's is along it.
inline constexpr double kHolePortAngleToleranceRad = 0.175;

// A mirrored part's ports this close to a plane, and their lines this close to a right angle
// with its normal, lie in it.
inline constexpr double kPlaneDistanceToleranceMm = 0.001;
inline constexpr double kPlaneAngleToleranceRad = 0.001;

// A curve bending less than this (1/mm) is straight; a geometry factory that tells no
// resolution tells lengths apart to this.
inline constexpr double kStraightCurvaturePerMm = 1e-6;
inline constexpr double kDefaultResolutionMm = 0.001;
// A new route point stands at a part's port when its distance to the port, less the raceway
// gap, is below this.
inline constexpr double kSplitPointToleranceMm = 0.0001;
// An eccentric part's port axis meets the segment after the bend when they pass this close.
inline constexpr double kAxisMeetingToleranceMm = 1.0;
// The default tangent length at a flexible route's end, as a ratio of its outside diameter.
inline constexpr double kDirectionalLengthPerDiameter = 1.1;

}  // namespace KOVL3d
