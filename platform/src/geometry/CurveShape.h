#pragma once
// The shape of a curve of the stand-in's geometric modeler: straight segments through corner
// points, each inner corner either sharp or rounded by a circular arc of its bend radius, as
// the centreline of a rigid route runs. Lengths are along the curve, from its start.
#include <cstddef>
#include <vector>

#include "KOVMathPoint.h"
#include "KOVMathVector.h"

namespace KOVStandIn {

class CurveShape {
 public:
  // The nearest place of the curve to a point.
  struct Place {
    double along = 0.0;  // length from the curve's start
    KOVMathPoint foot;
    double distance = 0.0;
    std::size_t piece = 0;
  };

  CurveShape() = default;
  // Radii run beside the corners (0 or none: a sharp corner; the end ones are not read). A
  // bend that turns straight back, or whose tangent points do not fit on its two segments
  // beside the bends before it, stays a sharp corner.
  static CurveShape Through(const std::vector<KOVMathPoint>& corners,
                            const std::vector<double>& radii = {});

  bool Empty() const { return _corners.empty(); }
  const std::vector<KOVMathPoint>& Corners() const { return _corners; }
  double Length() const { return _length; }
  // Held to the curve's ends.
  KOVMathPoint PointAt(double along) const;
  // One pass over the pieces; at a sharp corner the segment that ends there.
  Place Nearest(const KOVMathPoint& point) const;
  // The unit tangent at the place, in the curve's sense; (1, 0, 0) on a curve of no length.
  KOVMathVector TangentAt(const Place& place) const;
  // The unit tangent at the length from the start (held to the curve's ends).
  KOVMathVector TangentAtLength(double along) const;
  // The lengths from the start at which the pieces end, in order.
  std::vector<double> PieceEnds() const;

  // The pieces, a line or an arc each, in order; a piece's parameter is the length along it
  // from its start.
  std::size_t PieceCount() const { return _pieces.size(); }
  double PieceLength(std::size_t piece) const { return _pieces[piece].length; }
  // 1 / radius on an arc, 0 on a line (1/mm).
  double PieceCurvature(std::size_t piece) const {
    return _pieces[piece].arc ? 1.0 / _pieces[piece].radius : 0.0;
  }
  // The parameter of the point on the piece; false when the point lies farther from it than
  // the tolerance.
  bool OnPiece(std::size_t piece, const KOVMathPoint& point, double tolerance,
               double& parameter) const;

 private:
  struct Piece {
    double from = 0.0;  // length along the curve at the piece's start
    double length = 0.0;
    KOVMathPoint start;
    KOVMathVector direction;  // unit, at the start
    bool arc = false;
    KOVMathPoint centre;
    KOVMathVector radial;  // from the centre to the start
    double radius = 0.0;
  };
  void AddLine(const KOVMathPoint& from, const KOVMathPoint& to);
  void AddArc(const KOVMathPoint& from, const KOVMathVector& in, const KOVMathVector& out,
              double radius, double turn);
  static KOVMathPoint On(const Piece& piece, double s);
  static KOVMathVector TangentOn(const Piece& piece, double s);
  std::size_t PieceAt(double along) const;

  std::vector<KOVMathPoint> _corners;
  std::vector<Piece> _pieces;
  double _length = 0.0;
};

}  // namespace KOVStandIn
