/*
 * Implements vector arithmetic and the angle tests built on it. The operator * is the dot product
 * between vectors and scaling with a number, and ^ is the cross product. Angles come from both
 * products together, and the orthogonal and parallel tests divide by the lengths, so that only
 * directions count.
 */
#include "KOVMathVector.h"

#include <cmath>

#include "KOVCollection.h"
#include "KOVMathConstants.h"
#include "control/Exact.h"

namespace {
// Below this |cos| the vectors are orthogonal, below this |sin| parallel.
constexpr double kAngularTestTolerance = 1e-6;
}  // namespace

double KOVMathVector::operator[](int index) const {
  switch (index) {
    case 0:
      return _x;
    case 1:
      return _y;
    case 2:
      return _z;
    default:
      KOVRaiseIndexOutOfRange(index, 3);
  }
}

double KOVMathVector::Norm() const {
  return std::sqrt(SquareNorm());
}

// Returns 0 and leaves the vector unchanged if its length is zero; callers test this to choose a
// fallback direction.
int KOVMathVector::Normalize() {
  const double norm = Norm();
  if (norm <= 0.0)
    return 0;
  _x /= norm;
  _y /= norm;
  _z /= norm;
  return 1;
}

int KOVMathVector::IsNull(double tolerance) const {
  return Norm() <= tolerance ? 1 : 0;
}

// atan2 of |a^b| and a.b keeps full precision near 0 and pi, where acos of the cosine loses it.
double KOVMathVector::GetAngleTo(const KOVMathVector& v) const {
  return std::atan2((*this ^ v).Norm(), *this * v);
}

// The sign tells on which side of the reference normal the turn lies: X to Y is +pi/2 about Z and
// -pi/2 about -Z. Parallel and opposite vectors have a zero cross product and take the positive
// branch, so opposite ones give +pi.
double KOVMathVector::GetAngleTo(const KOVMathVector& v,
                                 const KOVMathVector& referenceNormal) const {
  const KOVMathVector cross = *this ^ v;
  const double angle = std::atan2(cross.Norm(), *this * v);
  return cross * referenceNormal >= 0.0 ? angle : -angle;
}

// Turns the signed angle into degrees from 0 up to but not including 360: Y to X about Z is -pi/2,
// which becomes 270.
double KOVMathVector::AngleTo(const KOVMathVector& v, const KOVMathVector& normal) const {
  double angle = GetAngleTo(v, normal);
  if (angle < 0.0)
    angle += 2.0 * KOVPI;
  const double degrees = angle * KOVRadianToDegree;
  // A tiny negative angle rounds up to a full turn, which is the same as none.
  return degrees >= 360.0 ? 0.0 : degrees;
}

// A zero vector has no direction, so it is neither orthogonal nor parallel to anything.
int KOVMathVector::IsOrthogonal(const KOVMathVector& v) const {
  const double norms = Norm() * v.Norm();
  if (norms <= 0.0)
    return 0;
  return std::fabs(*this * v) / norms < kAngularTestTolerance ? 1 : 0;
}

// The sine is also zero at a half turn, so opposite vectors count as parallel.
int KOVMathVector::IsParallel(const KOVMathVector& v) const {
  const double norms = Norm() * v.Norm();
  if (norms <= 0.0)
    return 0;
  return (*this ^ v).Norm() / norms < kAngularTestTolerance ? 1 : 0;
}

KOVMathVector KOVMathVector::operator+(const KOVMathVector& v) const {
  return KOVMathVector(_x + v._x, _y + v._y, _z + v._z);
}

KOVMathVector KOVMathVector::operator-(const KOVMathVector& v) const {
  return KOVMathVector(_x - v._x, _y - v._y, _z - v._z);
}

KOVMathVector KOVMathVector::operator-() const {
  return KOVMathVector(-_x, -_y, -_z);
}

KOVMathVector KOVMathVector::operator*(double s) const {
  return KOVMathVector(_x * s, _y * s, _z * s);
}

KOVMathVector KOVMathVector::operator/(double s) const {
  return KOVMathVector(_x / s, _y / s, _z / s);
}

double KOVMathVector::operator*(const KOVMathVector& v) const {
  return _x * v._x + _y * v._y + _z * v._z;
}

// Right-handed: X ^ Y gives Z, and swapping the operands flips the sign. In C++ the operator ^
// binds more loosely than +, * and the comparisons, so expressions that mix them need parentheses.
KOVMathVector KOVMathVector::operator^(const KOVMathVector& v) const {
  return KOVMathVector(_y * v._z - _z * v._y, _z * v._x - _x * v._z, _x * v._y - _y * v._x);
}

// The compound operators go through the plain ones, so v += v works: the sum is finished before it
// is stored.
KOVMathVector& KOVMathVector::operator+=(const KOVMathVector& v) {
  return *this = *this + v;
}
KOVMathVector& KOVMathVector::operator-=(const KOVMathVector& v) {
  return *this = *this - v;
}
KOVMathVector& KOVMathVector::operator*=(double s) {
  return *this = *this * s;
}
KOVMathVector& KOVMathVector::operator/=(double s) {
  return *this = *this / s;
}

bool KOVMathVector::operator==(const KOVMathVector& v) const {
  return KOVStandIn::ExactlyEqual(_x, v._x) && KOVStandIn::ExactlyEqual(_y, v._y) &&
         KOVStandIn::ExactlyEqual(_z, v._z);
}

KOVMathVector operator*(double s, const KOVMathVector& v) {
  return v * s;
}
