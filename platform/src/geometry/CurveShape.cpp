/*
 * Builds a centreline from corner points and bend radii as a chain of lines and arcs, then answers
 * queries by length or by nearness. Through walks the corners once and appends pieces with AddLine
 * and AddArc, which both advance the running length, so pieces must be added in path order.
 * Queries find a piece, turn the length along the curve into a length along that piece, and leave
 * the geometry to On and TangentOn. A curve of fewer than two corners has no pieces, so the
 * queries handle that case first.
 */
#include "geometry/CurveShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "KOVMathConstants.h"

namespace KOVStandIn {
namespace {
// A turn this close to a half turn sends the curve straight back: no arc can be made.
constexpr double kTurnBack = KOVPI - 1e-9;
// A turn under this is no bend.
constexpr double kNoTurn = 1e-12;
// A tangent point this far past its segment's free length still fits (rounding).
constexpr double kFitMm = 1e-9;

double Clamp(double value, double low, double high) {
  return value < low ? low : (value > high ? high : value);
}
}  // namespace

CurveShape CurveShape::Through(const std::vector<KOVMathPoint>& corners,
                               const std::vector<double>& radii) {
  CurveShape shape;
  shape._corners = corners;
  const std::size_t n = corners.size();
  if (n < 2)
    return shape;
  KOVMathPoint current = corners.front();
  double usedOfIncoming = 0.0;  // what the bend before has taken of the incoming segment
  // Each inner corner closes the line that leads to it, and an arc follows when the bend fits.
  // Earlier bends have priority: a bend may use all of its outgoing segment, and the next one must
  // manage with the rest.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double radius = i < radii.size() ? radii[i] : 0.0;
    KOVMathVector in = corners[i] - corners[i - 1], out = corners[i + 1] - corners[i];
    // The lengths are taken before Normalize below turns both vectors into unit vectors.
    const double inLength = in.Norm(), outLength = out.Norm();
    double setback = 0.0, turn = 0.0;
    if (radius > 0.0 && in.Normalize() && out.Normalize()) {
      turn = in.GetAngleTo(out);
      if (turn > kNoTurn && turn < kTurnBack)
        setback = radius * std::tan(turn / 2.0);
      // With radius 10 and a quarter turn the setback is 10 * tan(45 degrees) = 10. If the bend
      // before took 95 of a 100 mm incoming segment, only 5 is left and the corner stays sharp.
      if (setback > inLength - usedOfIncoming + kFitMm || setback > outLength + kFitMm)
        setback = 0.0;
    }
    if (setback > 0.0) {
      const KOVMathPoint first = corners[i] - setback * in;
      shape.AddLine(current, first);
      shape.AddArc(first, in, out, radius, turn);
      current = corners[i] + setback * out;
    } else {
      shape.AddLine(current, corners[i]);
      current = corners[i];
    }
    // Zero after a sharp corner, so the next bend has its whole incoming segment.
    usedOfIncoming = setback;
  }
  shape.AddLine(current, corners.back());
  return shape;
}

// Coinciding ends still give a piece, of length 0, for example where two arcs meet. It takes the
// end tangent of the piece before, since TangentOn holds the huge length to that piece's end, so
// its direction stays a unit vector.
void CurveShape::AddLine(const KOVMathPoint& from, const KOVMathPoint& to) {
  Piece piece;
  piece.from = _length;
  piece.start = from;
  piece.direction = to - from;
  piece.length = piece.direction.Norm();
  if (!piece.direction.Normalize())
    piece.direction = _pieces.empty() ? KOVMathVector(1, 0, 0) : TangentOn(_pieces.back(), 1e300);
  _pieces.push_back(piece);
  _length += piece.length;
}

void CurveShape::AddArc(const KOVMathPoint& from, const KOVMathVector& in, const KOVMathVector& out,
                        double radius, double turn) {
  Piece piece;
  piece.arc = true;
  piece.from = _length;
  piece.start = from;
  piece.direction = in;
  piece.radius = radius;
  piece.length = radius * turn;
  // Removing the part of out along in leaves the direction square to in, on the side of the turn.
  // From (90, 0, 0) with in = x, out = y and radius 10 the centre is (90, 10, 0) and the radial
  // (0, -10, 0).
  KOVMathVector towardCentre = out - (out * in) * in;
  towardCentre.Normalize();
  piece.centre = from + radius * towardCentre;
  piece.radial = from - piece.centre;
  _pieces.push_back(piece);
  _length += piece.length;
}

KOVMathPoint CurveShape::On(const Piece& piece, double s) {
  s = Clamp(s, 0.0, piece.length);
  if (!piece.arc)
    return piece.start + s * piece.direction;
  // The radial and the start direction are square to each other and span the arc's plane. In the
  // example of AddArc a quarter turn gives (90, 10, 0) + (10, 0, 0) = (100, 10, 0), where the next
  // line starts.
  const double phi = s / piece.radius;
  return piece.centre + std::cos(phi) * piece.radial +
         (std::sin(phi) * piece.radius) * piece.direction;
}

// The derivative of On by length, hence a unit vector: at the end of the arc it equals the out
// direction given to AddArc.
KOVMathVector CurveShape::TangentOn(const Piece& piece, double s) {
  if (!piece.arc)
    return piece.direction;
  const double phi = Clamp(s, 0.0, piece.length) / piece.radius;
  return (-std::sin(phi) / piece.radius) * piece.radial + std::cos(phi) * piece.direction;
}

// A length exactly on a joint belongs to the piece that starts there. With starts 0, 90 and 105.7,
// a length of 90 gives piece 1 and 89 gives piece 0.
std::size_t CurveShape::PieceAt(double along) const {
  // The last piece that starts at or before the length.
  auto after =
      std::upper_bound(_pieces.begin(), _pieces.end(), along,
                       [](double value, const Piece& piece) { return value < piece.from; });
  return after == _pieces.begin() ? 0 : static_cast<std::size_t>(after - _pieces.begin()) - 1;
}

KOVMathPoint CurveShape::PointAt(double along) const {
  if (_pieces.empty())
    return _corners.empty() ? KOVMathPoint() : _corners.front();
  along = Clamp(along, 0.0, _length);
  const Piece& piece = _pieces[PieceAt(along)];
  return On(piece, along - piece.from);
}

CurveShape::Place CurveShape::Nearest(const KOVMathPoint& point) const {
  Place best;
  if (_pieces.empty()) {
    best.foot = _corners.empty() ? KOVMathPoint() : _corners.front();
    best.distance = best.foot.DistanceTo(point);
    return best;
  }
  best.distance = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < _pieces.size(); ++i) {
    const Piece& piece = _pieces[i];
    double s = 0.0;
    if (!piece.arc) {
      s = Clamp((point - piece.start) * piece.direction, 0.0, piece.length);
    } else {
      const KOVMathVector q = point - piece.centre;
      const double angle = piece.length / piece.radius;
      // The angle from the arc's start, measured in its plane. A point before the start gives a
      // negative angle; the sweep itself stays under a half turn, because Through makes no arc
      // beyond that.
      double phi = std::atan2(q * piece.direction, (q * piece.radial) / piece.radius);
      if (phi < 0.0 || phi > angle) {
        // Off the arc's sweep: the nearer of its ends.
        phi = On(piece, 0.0).DistanceTo(point) <= On(piece, piece.length).DistanceTo(point) ? 0.0
                                                                                            : angle;
      }
      s = phi * piece.radius;
    }
    const KOVMathPoint foot = On(piece, s);
    // The strict comparison keeps the earlier piece on a tie, which is why a sharp corner resolves
    // to the segment ending there.
    if (const double d = foot.DistanceTo(point); d < best.distance) {
      best.distance = d;
      best.foot = foot;
      best.along = piece.from + s;
      best.piece = i;
    }
  }
  return best;
}

bool CurveShape::OnPiece(std::size_t index, const KOVMathPoint& point, double tolerance,
                         double& parameter) const {
  if (index >= _pieces.size())
    return false;
  const Piece& piece = _pieces[index];
  double s = 0.0;
  if (!piece.arc) {
    s = Clamp((point - piece.start) * piece.direction, 0.0, piece.length);
  } else {
    const KOVMathVector q = point - piece.centre;
    const double angle = piece.length / piece.radius;
    const double phi = std::atan2(q * piece.direction, (q * piece.radial) / piece.radius);
    s = Clamp(phi, 0.0, angle) * piece.radius;
  }
  // The parameter was held to the piece's ends, so a point beyond an end is measured from that
  // end. The output is written only on success.
  if (On(piece, s).DistanceTo(point) > tolerance)
    return false;
  parameter = s;
  return true;
}

KOVMathVector CurveShape::TangentAtLength(double along) const {
  if (_pieces.empty() || _length <= 0.0)
    return KOVMathVector(1, 0, 0);
  along = Clamp(along, 0.0, _length);
  const Piece& piece = _pieces[PieceAt(along)];
  return TangentOn(piece, along - piece.from);
}

// The last entry equals Length() exactly, since both come from the same addition; a walk up to a
// length on the curve therefore reaches an end at or past it.
std::vector<double> CurveShape::PieceEnds() const {
  std::vector<double> ends;
  for (const Piece& piece : _pieces)
    ends.push_back(piece.from + piece.length);
  return ends;
}

// Uses the piece stored in the place instead of searching by length, since PieceAt would choose
// the following piece at a joint.
KOVMathVector CurveShape::TangentAt(const Place& place) const {
  if (place.piece >= _pieces.size() || _length <= 0.0)
    return KOVMathVector(1, 0, 0);
  const Piece& piece = _pieces[place.piece];
  return TangentOn(piece, place.along - piece.from);
}

}  // namespace KOVStandIn
