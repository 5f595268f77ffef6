/*
 * Holds a 3x3 matrix as nine numbers, row by row, so that (1, 2) reads _m[5].
 */
#include "KOVMath3x3Matrix.h"

#include <algorithm>

#include "KOVCollection.h"

KOVMath3x3Matrix::KOVMath3x3Matrix() : _m{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

KOVMath3x3Matrix::KOVMath3x3Matrix(const double coefs[9]) {
  std::copy(coefs, coefs + 9, _m);
}

void KOVMath3x3Matrix::GetCoef(double coefs[9]) const {
  std::copy(_m, _m + 9, coefs);
}

// Each index is checked by itself, since (0, 3) would otherwise read row 1.
double KOVMath3x3Matrix::operator()(int row, int column) const {
  if (row < 0 || row > 2)
    KOVRaiseIndexOutOfRange(row, 3);
  if (column < 0 || column > 2)
    KOVRaiseIndexOutOfRange(column, 3);
  return _m[row * 3 + column];
}
