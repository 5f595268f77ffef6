#include "KOVMathPlane.h"

#include <cmath>
#include <utility>

#include "KOVResult.h"
#include "control/Faults.h"

namespace {
// A unit vector perpendicular to the unit vector n, built from the global axis least aligned
// with it, so that a Z normal gives global X.
KOVMathDirection AnyPerpendicular(const KOVMathVector& n) {
  const double ax = std::fabs(n.GetX()), ay = std::fabs(n.GetY()), az = std::fabs(n.GetZ());
  KOVMathVector e(1.0, 0.0, 0.0);
  if (ay < ax && ay <= az) {
    e = KOVMathVector(0.0, 1.0, 0.0);
  } else if (az < ax && az < ay) {
    e = KOVMathVector(0.0, 0.0, 1.0);
  }
  return KOVMathDirection(e - (e * n) * n);
}
}  // namespace

KOVMathPlane::KOVMathPlane() : _first(1, 0, 0), _second(0, 1, 0), _normal(0, 0, 1) {}

KOVMathPlane::KOVMathPlane(const KOVMathPoint& origin, const KOVMathVector& normal)
    : _origin(origin) {
  KOVMathVector n = normal;
  if (!n.Normalize())
    n = KOVMathVector(0.0, 0.0, 1.0);
  _normal = n;
  _first = AnyPerpendicular(_normal);
  _second = _normal ^ _first;
}

KOVMathPlane::KOVMathPlane(const KOVMathPoint& origin, const KOVMathVector& u,
                           const KOVMathVector& v)
    : _origin(origin) {
  KOVMathVector first = u, second = v;
  // Without u, v leads; without either, the XY frame.
  if (!first.Normalize())
    first = std::exchange(second, KOVMathVector());
  if (!first.Normalize()) {
    first = KOVMathVector(1.0, 0.0, 0.0);
    second = KOVMathVector(0.0, 1.0, 0.0);
  }
  // What is left of a v parallel to u is rounding noise, not a direction.
  const KOVMathVector across = second - (second * first) * first;
  _first = first;
  _second =
      across.Norm() > 1e-12 * second.Norm() ? KOVMathDirection(across) : AnyPerpendicular(first);
  _normal = _first ^ _second;
}

double KOVMathPlane::DistanceTo(const KOVMathPoint& p) const {
  return (p - _origin) * _normal;
}

KOVMathPoint KOVMathPlane::Project(const KOVMathPoint& p) const {
  return p - DistanceTo(p) * _normal;
}

void KOVMathPlane::GetParams(const KOVMathPoint& p, double& u, double& v) const {
  const KOVMathVector d = p - _origin;
  u = d * _first;
  v = d * _second;
}

long KOVMathPlane::Set(const KOVMathPoint& a, const KOVMathPoint& b, const KOVMathPoint& c) {
  KOVStandIn::StandInCall standInCall("KOVMathPlane::Set");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathVector first = b - a, normal = first ^ (c - a);
  // Points on one line within the model's resolution of angles leave no normal.
  if (!first.Normalize() || normal.Norm() <= 1e-12 * (b - a).Norm() * (c - a).Norm() ||
      !normal.Normalize())
    return E_FAIL;
  _origin = a;
  _first = first;
  _normal = normal;
  _second = _normal ^ _first;
  return S_OK;
}
