#pragma once
// A plane as an origin and an orthonormal frame: two in-plane directions and the normal
// (first ^ second). The in-plane directions give the (u, v) parameters of its points.
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVMathPlane {
 public:
  // The global XY plane.
  KOVMathPlane();
  // In-plane directions are chosen from the normal (a Z normal gives global X and Y). A zero
  // normal gives the XY plane.
  KOVMathPlane(const KOVMathPoint& origin, const KOVMathVector& normal);
  // The first direction keeps u's direction; the second is the part of v perpendicular to it.
  // Degenerate inputs (u zero, or v parallel to u) fall back on directions chosen to keep
  // the frame orthonormal.
  KOVMathPlane(const KOVMathPoint& origin, const KOVMathVector& u, const KOVMathVector& v);

  // The plane through three points: origin a, first direction toward b, normal along
  // (b - a) ^ (c - a). E_FAIL with the plane unchanged when the points are on one line (or
  // two of them are one point).
  long Set(const KOVMathPoint& a, const KOVMathPoint& b, const KOVMathPoint& c);

  const KOVMathPoint& GetOrigin() const { return _origin; }
  const KOVMathDirection& GetNormal() const { return _normal; }
  const KOVMathDirection& GetFirstDirection() const { return _first; }
  const KOVMathDirection& GetSecondDirection() const { return _second; }

  // Signed distance, positive on the normal's side.
  double DistanceTo(const KOVMathPoint& p) const;
  KOVMathPoint Project(const KOVMathPoint& p) const;
  // Coordinates of p's projection along the first and second directions from the origin.
  void GetParams(const KOVMathPoint& p, double& u, double& v) const;

 private:
  KOVMathPoint _origin;
  KOVMathDirection _first;
  KOVMathDirection _second;
  KOVMathDirection _normal;
};
