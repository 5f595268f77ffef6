#pragma once
// A free vector of 3D space (mm): displacements, directions not yet normalised, normals.
// Vector algebra plus the angle and orthogonality tests the layout code relies on.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVMathVector {
 public:
  KOVMathVector(double x = 0.0, double y = 0.0, double z = 0.0) : _x(x), _y(y), _z(z) {}

  double GetX() const { return _x; }
  double GetY() const { return _y; }
  double GetZ() const { return _z; }
  void SetX(double x) { _x = x; }
  void SetY(double y) { _y = y; }
  void SetZ(double z) { _z = z; }
  void SetCoord(double x, double y, double z) {
    _x = x;
    _y = y;
    _z = z;
  }
  void SetCoord(const double coord[3]) { SetCoord(coord[0], coord[1], coord[2]); }
  void GetCoord(double& x, double& y, double& z) const {
    x = _x;
    y = _y;
    z = _z;
  }
  void GetCoord(double coord[3]) const { GetCoord(coord[0], coord[1], coord[2]); }
  // Coordinate 0, 1 or 2; any other index raises a platform error.
  double operator[](int index) const;

  double Norm() const;
  double SquareNorm() const { return _x * _x + _y * _y + _z * _z; }
  // Makes the vector unit length and gives 1; a zero vector is left as it is and gives 0.
  int Normalize();
  // 1 when the norm is at most the tolerance.
  int IsNull(double tolerance = 1e-12) const;

  // Unsigned angle in [0, pi]; 0 when either vector is zero.
  double GetAngleTo(const KOVMathVector& v) const;
  // Signed angle in [-pi, pi]: positive when (this ^ v) points along the reference normal
  // (or is zero), negative otherwise.
  double GetAngleTo(const KOVMathVector& v, const KOVMathVector& referenceNormal) const;
  // The angle in DEGREES turning from this vector to v about the normal, in [0, 360).
  double AngleTo(const KOVMathVector& v, const KOVMathVector& normal) const;

  // The platform's own tolerance for both tests: 1e-6 on the cosine (orthogonal) or the sine
  // (parallel, either sense) of the angle. A zero vector is neither.
  int IsOrthogonal(const KOVMathVector& v) const;
  int IsParallel(const KOVMathVector& v) const;

  KOVMathVector operator+(const KOVMathVector& v) const;
  KOVMathVector operator-(const KOVMathVector& v) const;
  KOVMathVector operator-() const;
  KOVMathVector operator*(double s) const;
  KOVMathVector operator/(double s) const;
  // Dot product.
  double operator*(const KOVMathVector& v) const;
  // Cross product.
  KOVMathVector operator^(const KOVMathVector& v) const;

  KOVMathVector& operator+=(const KOVMathVector& v);
  KOVMathVector& operator-=(const KOVMathVector& v);
  KOVMathVector& operator*=(double s);
  KOVMathVector& operator/=(double s);

  // Exact comparison of the coordinates.
  bool operator==(const KOVMathVector& v) const;
  bool operator!=(const KOVMathVector& v) const { return !(*this == v); }

 private:
  double _x;
  double _y;
  double _z;
};

KOV_PLATFORM_API KOVMathVector operator*(double s, const KOVMathVector& v);
