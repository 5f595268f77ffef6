#pragma once
// An affine map of 3D space: a 3x3 matrix (rows) then a translation, p -> M p + t. Positions
// of occurrences are such maps from a local frame to global coordinates.
#include "KOVMathAxis.h"
#include "KOVMathDirection.h"
#include "KOVMathLine.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"
#include "KOVResult.h"

class KOV_PLATFORM_API KOVMathTransformation {
 public:
  // Identity.
  KOVMathTransformation() = default;
  // Nine matrix coefficients row by row, then the three of the translation.
  explicit KOVMathTransformation(const double coefs[12]);
  // Translation by the vector.
  explicit KOVMathTransformation(const KOVMathVector& translation);
  // Rotation of angle (radians, right-handed) about the line through point along direction.
  // A zero direction gives the identity.
  KOVMathTransformation(const KOVMathPoint& point, const KOVMathVector& direction, double angle);
  // Rotation about the line from its origin towards its end.
  KOVMathTransformation(const KOVMathLine& axisLine, double angle);
  // From the axis' local frame to global: the matrix columns are the axis' directions, the
  // translation its origin.
  explicit KOVMathTransformation(const KOVMathAxis& axis);

  static KOVMathTransformation Translation(const KOVMathVector& translation) {
    return KOVMathTransformation(translation);
  }
  static KOVMathTransformation Rotation(const KOVMathPoint& point, const KOVMathVector& direction,
                                        double angle) {
    return KOVMathTransformation(point, direction, angle);
  }
  static KOVMathTransformation FromAxis(const KOVMathAxis& axis) {
    return KOVMathTransformation(axis);
  }

  void GetCoef(double coefs[12]) const;
  void SetCoef(const double coefs[12]);
  // Row-major.
  void GetMatrix(double matrix[9]) const;
  void SetMatrix(const double matrix[9]);
  KOVMathVector GetTranslation() const { return KOVMathVector(_t[0], _t[1], _t[2]); }
  void GetTranslation(KOVMathVector& translation) const { translation = GetTranslation(); }
  void SetTranslation(const KOVMathVector& translation);

  // The inverse map. A singular matrix (determinant negligible against the coefficients)
  // has none; the identity is given then, without raising.
  KOVMathTransformation Inverse() const;
  // The inverse map in the out argument; E_FAIL with the argument untouched when the matrix
  // is singular.
  long ComputeInverse(KOVMathTransformation& inverse) const;
  // 1 when every coefficient is within tolerance of the identity's.
  int IsIdentity(double tolerance = 1e-12) const;

  KOVMathPoint operator*(const KOVMathPoint& p) const;
  // Vectors are not translated.
  KOVMathVector operator*(const KOVMathVector& v) const;
  // Rotated and renormalised.
  KOVMathDirection operator*(const KOVMathDirection& d) const;
  KOVMathLine operator*(const KOVMathLine& line) const;
  KOVMathPlane operator*(const KOVMathPlane& plane) const;
  KOVMathAxis operator*(const KOVMathAxis& axis) const;
  // Composition: (A * B) * p == A * (B * p).
  KOVMathTransformation operator*(const KOVMathTransformation& other) const;

  // Exact comparison of the coefficients.
  bool operator==(const KOVMathTransformation& other) const;
  bool operator!=(const KOVMathTransformation& other) const { return !(*this == other); }

 private:
  double _m[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
  double _t[3] = {0.0, 0.0, 0.0};
};
