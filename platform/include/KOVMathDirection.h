#pragma once
// A unit vector. Every way of making or setting one normalises it, so code that asks for a
// direction never has to; a zero input gives the global X direction (1, 0, 0).
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVMathDirection : public KOVMathVector {
 public:
  KOVMathDirection() : KOVMathVector(1.0, 0.0, 0.0) {}
  KOVMathDirection(double x, double y, double z);
  // Implicit on purpose: a vector expression assigned to a direction is normalised.
  KOVMathDirection(const KOVMathVector& v);

  void SetCoord(double x, double y, double z);
  void SetCoord(const double coord[3]) { SetCoord(coord[0], coord[1], coord[2]); }

 private:
  // Setting one coordinate, or scaling in place, would break the unit length.
  using KOVMathVector::operator*=;
  using KOVMathVector::operator+=;
  using KOVMathVector::operator-=;
  using KOVMathVector::operator/=;
  using KOVMathVector::SetX;
  using KOVMathVector::SetY;
  using KOVMathVector::SetZ;
};
