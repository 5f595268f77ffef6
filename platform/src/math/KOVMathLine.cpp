/*
 * Treats a line as a start and an end point with a parameter that is 0 at the start and 1 at the
 * end. Projection, distance and intersection all work through that parameter and EvalPoint.
 */
#include "KOVMathLine.h"

void KOVMathLine::Set(const KOVMathPoint& start, const KOVMathPoint& end) {
  _start = start;
  _end = end;
}

double KOVMathLine::GetLength() const {
  return _start.DistanceTo(_end);
}

void KOVMathLine::GetDirection(KOVMathVector& direction) const {
  direction = GetDirection();
}

KOVMathDirection KOVMathLine::GetDirection() const {
  return KOVMathDirection(_end - _start);
}

KOVMathPoint KOVMathLine::EvalPoint(double t) const {
  return _start + t * (_end - _start);
}

// The parameter is set even when the result is 0, and Project relies on this. For a line from
// (0,0,0) to (10,0,0), the point (5,1,0) gives 50 / 100 = 0.5 at distance 1. A line of zero length
// gives 0, its start.
int KOVMathLine::GetParam(const KOVMathPoint& p, double& param, double tolerance, double minParam,
                          double maxParam) const {
  const KOVMathVector span = _end - _start;
  const double squareLength = span.SquareNorm();
  param = squareLength <= 0.0 ? 0.0 : ((p - _start) * span) / squareLength;
  const double distance = p.DistanceTo(EvalPoint(param));
  return distance <= tolerance && minParam <= param && param <= maxParam ? 1 : 0;
}

KOVMathPoint KOVMathLine::Project(const KOVMathPoint& p) const {
  double param = 0.0;
  GetParam(p, param);
  return EvalPoint(param);
}

double KOVMathLine::DistanceTo(const KOVMathPoint& p) const {
  return p.DistanceTo(Project(p));
}

int KOVMathLine::Intersect(const KOVMathLine& other, double minParam, double maxParam,
                           double otherMinParam, double otherMaxParam, double tolerance,
                           double& param, double& otherParam) const {
  param = otherParam = 0.0;
  const KOVMathVector u = _end - _start;
  const KOVMathVector v = other._end - other._start;
  const KOVMathVector w = _start - other._start;
  const double a = u * u, b = u * v, c = v * v, d = u * w, e = v * w;
  // Equals a * c times the squared sine of the angle between the lines, so the limit below rejects
  // angles with a sine up to about 1e-6, whatever the lengths.
  const double denominator = a * c - b * b;
  if (a <= 0.0 || c <= 0.0 || denominator <= 1e-12 * a * c)
    return 0;
  param = (b * e - c * d) / denominator;
  otherParam = (a * e - b * d) / denominator;
  if (param < minParam || param > maxParam || otherParam < otherMinParam ||
      otherParam > otherMaxParam)
    return 0;
  // The parameters mark the closest points of the two lines; skew lines count as meeting only if
  // these lie within the tolerance.
  return EvalPoint(param).DistanceTo(other.EvalPoint(otherParam)) <= tolerance ? 1 : 0;
}
