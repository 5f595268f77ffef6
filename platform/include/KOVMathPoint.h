#pragma once
// A point of 3D space, in mm. Differences of points are vectors; a point moved by a vector is
// a point.
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVMathPoint {
 public:
  KOVMathPoint(double x = 0.0, double y = 0.0, double z = 0.0) : _x(x), _y(y), _z(z) {}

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

  double DistanceTo(const KOVMathPoint& p) const;
  double SquareDistanceTo(const KOVMathPoint& p) const;

  KOVMathVector operator-(const KOVMathPoint& p) const;
  KOVMathPoint operator+(const KOVMathVector& v) const;
  KOVMathPoint operator-(const KOVMathVector& v) const;
  KOVMathPoint& operator+=(const KOVMathVector& v);
  KOVMathPoint& operator-=(const KOVMathVector& v);

  // Exact comparison of the coordinates; use DistanceTo for a toleranced one.
  bool operator==(const KOVMathPoint& p) const;
  bool operator!=(const KOVMathPoint& p) const { return !(*this == p); }

 private:
  double _x;
  double _y;
  double _z;
};
