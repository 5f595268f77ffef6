#include "KOVMathLine.h"

void KOVMathLine::Set(const KOVMathPoint& start, const KOVMathPoint& end) {
  _start = start;
  _end = end;
}

void KOVMathLine::Set(const KOVMathPoint& point, const KOVMathVector& vector) {
  _start = point;
  _end = point + vector;
}

int KOVMathLine::Intersect(const KOVMathLine& other, double min1, double max1, double min2,
                           double max2, double tolerance, double& param1, double& param2) const {
  param1 = param2 = 0.0;
  const KOVMathVector u = _end - _start, v = other._end - other._start, w = _start - other._start;
  const double a = u * u, b = u * v, c = v * v, d = u * w, e = v * w;
  const double denominator = a * c - b * b;
  if (a <= 0.0 || c <= 0.0 || denominator <= 1e-12 * a * c)
    return 0;
  param1 = (b * e - c * d) / denominator;
  param2 = (a * e - b * d) / denominator;
  const double gap = EvalPoint(param1).DistanceTo(other.EvalPoint(param2));
  return gap <= tolerance && min1 <= param1 && param1 <= max1 && min2 <= param2 && param2 <= max2
             ? 1
             : 0;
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
