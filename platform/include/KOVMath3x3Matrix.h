#pragma once
// A 3x3 matrix of reals, row by row.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVMath3x3Matrix {
 public:
  // Identity.
  KOVMath3x3Matrix();
  // Nine coefficients row by row.
  explicit KOVMath3x3Matrix(const double coefs[9]);

  void GetCoef(double coefs[9]) const;
  // The coefficient at a row and a column, each 0 to 2; any other index raises a platform
  // error.
  double operator()(int row, int column) const;

 private:
  double _m[9];
};
