/*
 * Implements point arithmetic: the difference of two points is a vector, and a point plus or minus
 * a vector is a point. Distances are built on that difference.
 */
#include "KOVMathPoint.h"

#include <cmath>

#include "KOVCollection.h"
#include "control/Exact.h"

double KOVMathPoint::operator[](int index) const {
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

double KOVMathPoint::DistanceTo(const KOVMathPoint& p) const {
  return std::sqrt(SquareDistanceTo(p));
}

// Spares the square root where distances are only compared.
double KOVMathPoint::SquareDistanceTo(const KOVMathPoint& p) const {
  return (*this - p).SquareNorm();
}

KOVMathVector KOVMathPoint::operator-(const KOVMathPoint& p) const {
  return KOVMathVector(_x - p._x, _y - p._y, _z - p._z);
}

KOVMathPoint KOVMathPoint::operator+(const KOVMathVector& v) const {
  return KOVMathPoint(_x + v.GetX(), _y + v.GetY(), _z + v.GetZ());
}

KOVMathPoint KOVMathPoint::operator-(const KOVMathVector& v) const {
  return KOVMathPoint(_x - v.GetX(), _y - v.GetY(), _z - v.GetZ());
}

// The sum is complete before it is assigned, so no coordinate is read half updated.
KOVMathPoint& KOVMathPoint::operator+=(const KOVMathVector& v) {
  return *this = *this + v;
}
KOVMathPoint& KOVMathPoint::operator-=(const KOVMathVector& v) {
  return *this = *this - v;
}

// Compares coordinate by coordinate with no tolerance; for computed points, test DistanceTo
// against a limit instead.
bool KOVMathPoint::operator==(const KOVMathPoint& p) const {
  return KOVStandIn::ExactlyEqual(_x, p._x) && KOVStandIn::ExactlyEqual(_y, p._y) &&
         KOVStandIn::ExactlyEqual(_z, p._z);
}
