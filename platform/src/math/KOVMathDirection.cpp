/*
 * Keeps a direction at unit length: both constructors go through SetCoord, which turns a zero
 * vector into the X axis.
 */
#include "KOVMathDirection.h"

KOVMathDirection::KOVMathDirection(double x, double y, double z) {
  SetCoord(x, y, z);
}

KOVMathDirection::KOVMathDirection(const KOVMathVector& v) {
  SetCoord(v.GetX(), v.GetY(), v.GetZ());
}

void KOVMathDirection::SetCoord(double x, double y, double z) {
  KOVMathVector v(x, y, z);
  if (!v.Normalize())
    v = KOVMathVector(1.0, 0.0, 0.0);
  KOVMathVector::SetCoord(v.GetX(), v.GetY(), v.GetZ());
}
