#pragma once
// A line through a start and an end point, parameterised so that 0 is the start and 1 the end.
// Queries that are not about the segment (distance, projection) use the infinite line.
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVMathLine {
 public:
  // Both ends at the global origin until Set is called.
  KOVMathLine() = default;
  KOVMathLine(const KOVMathPoint& start, const KOVMathPoint& end) : _start(start), _end(end) {}

  void Set(const KOVMathPoint& start, const KOVMathPoint& end);

  const KOVMathPoint& GetOrigin() const { return _start; }
  const KOVMathPoint& GetEnd() const { return _end; }
  double GetLength() const;
  // Unit vector from start to end; (1, 0, 0) when both ends coincide.
  void GetDirection(KOVMathVector& direction) const;
  KOVMathDirection GetDirection() const;

  // start + t * (end - start).
  KOVMathPoint EvalPoint(double t) const;
  // Writes the parameter of p's orthogonal projection, unclamped (0 on a degenerate line), so
  // param * GetLength() is the signed distance from the start. Gives 1 when p is within
  // tolerance of the infinite line and minParam <= param <= maxParam, else 0.
  int GetParam(const KOVMathPoint& p, double& param, double tolerance = 0.001,
               double minParam = -1e30, double maxParam = 1e30) const;
  // Orthogonal projection on the infinite line (the start on a degenerate line).
  KOVMathPoint Project(const KOVMathPoint& p) const;
  // Distance to the infinite line (to the start on a degenerate line).
  double DistanceTo(const KOVMathPoint& p) const;
  // Where the two lines meet: the parameters on this line and on the other of their closest
  // points. Gives 1 when they lie within tolerance of each other and both parameters within
  // their ranges, else 0 (also for parallel or degenerate lines, parameters then 0).
  int Intersect(const KOVMathLine& other, double minParam, double maxParam, double otherMinParam,
                double otherMaxParam, double tolerance, double& param, double& otherParam) const;

 private:
  KOVMathPoint _start;
  KOVMathPoint _end;
};
