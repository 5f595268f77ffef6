/*
 * Tolerance-based geometry tests, the fitting of a bend between two lines, and the reading of a
 * number out of a text. The point and vector tests go through Within, while IsGreaterThan builds
 * on IsEqual. CheckTurnRadius lets BendOf turn two directions and a radius into an angle and a
 * setback, places the tangent points with them, and judges the fit by where those points fall on
 * the lines. The functions share no mutable state, and results travel through out-parameters.
 */
#include "KOVL3dMathServices.h"

#include <cmath>

#include "KOVL3dTolerances.h"
#include "KOVMathConstants.h"
#include "KOVResult.h"
#include "KOVTolerance.h"

const double KOVL3dToleranceRatio = KOVL3d::kToleranceRatio;
const double KOVL3dPointDelta = KOVL3d::kPointDeltaMm;
const double KOVL3dAngleDelta = KOVL3d::kAngleDeltaRad;

namespace {
// Tolerance tests are strict on both sides.
bool Within(double value, double target, double tolerance) {
  // Being strict, a zero tolerance matches nothing, not even equal values.
  return target - tolerance < value && value < target + tolerance;
}

// Bend angle and setback (tangent length) of a corner between two unit directions.
void BendOf(const KOVMathVector& d1, const KOVMathVector& d2, double radius, double& bend,
            double& setback) {
  bend = 0.0;
  setback = 0.0;
  const double g = std::fabs(d1.GetAngleTo(d2));
  if (Within(g, 0.0, KOVL3d::kParallelToleranceRad) ||
      Within(g, KOVPI, KOVL3d::kParallelToleranceRad))
    return;  // straight on, or turned back
  // At a right angle the tangent length equals the radius, so the general formula is not needed.
  if (d1.IsOrthogonal(d2)) {
    bend = KOVPIBY2;
    setback = radius;
    return;
  }
  // The cross product of the directions serves as the normal about which the angle is measured; it
  // has a usable direction only because parallel directions have already returned.
  const KOVMathVector n(d1.GetY() * d2.GetZ() - d1.GetZ() * d2.GetY(),
                        d1.GetZ() * d2.GetX() - d1.GetX() * d2.GetZ(),
                        d1.GetX() * d2.GetY() - d1.GetY() * d2.GetX());
  const double degrees = d1.AngleTo(d2, n);
  // From here e is the angle enclosed by the two lines, not the turn. For a turn of 60 degrees e
  // is 120, bend is again 60 degrees in radians (1.047), h is tan 60 = 1.732, and a radius of 100
  // gives a setback of 57.7.
  const double e = 180.0 - degrees;
  if (Within(std::fabs(e), 0.0, KOVL3d::kBendTurnToleranceDeg) ||
      Within(std::fabs(e), 180.0, KOVL3d::kBendTurnToleranceDeg))
    return;
  const double t = e * KOVDegreeToRadian;
  bend = KOVPI - t;
  const double h = std::tan(t * 0.5);
  // Guards the division when the lines nearly fold back on each other and h approaches zero.
  setback = Within(h, 0.0, KOVL3d::kHalfBendTangentTolerance) ? 0.0 : radius / h;
}
}  // namespace

long KOVL3dMathServices::CheckIfPointPresentInList(const KOVListValKOVMathPoint& points,
                                                   const KOVMathPoint& point, unsigned char& found,
                                                   int& index, double tolerance) {
  // An empty list is refused before found and index are written, so the caller's values stay as
  // they were.
  if (points.Size() < 1)
    return E_INVALIDARG;
  found = 0;
  index = -1;
  for (int i = 1; i <= points.Size(); ++i) {
    if (Within(points[i].DistanceTo(point), 0.0, tolerance)) {
      found = 1;
      // Positions count from 1 and the first match wins; no match leaves -1 and still returns
      // S_OK.
      index = i;
      break;
    }
  }
  return S_OK;
}

long KOVL3dMathServices::CheckIfPointsAreSame(const KOVMathPoint& first, const KOVMathPoint& second,
                                              unsigned char& same, double tolerance) {
  same = Within(first.DistanceTo(second), 0.0, tolerance) ? 1 : 0;
  return S_OK;
}

long KOVL3dMathServices::CheckIfVectorsAreParallel(const KOVMathVector& first,
                                                   const KOVMathVector& second,
                                                   unsigned char& parallel, double tolerance,
                                                   const KOVMathVector* referenceNormal,
                                                   unsigned char* opposite) {
  parallel = 0;
  if (opposite)
    *opposite = 0;
  const double angle = std::fabs(referenceNormal ? first.GetAngleTo(second, *referenceNormal)
                                                 : first.GetAngleTo(second));
  if (Within(angle, 0.0, tolerance)) {
    parallel = 1;
  } else if (Within(angle, KOVPI, tolerance)) {
    // Opposite directions count as parallel too; only the optional flag tells them apart.
    parallel = 1;
    if (opposite)
      *opposite = 1;
  }
  return S_OK;
}

KOVL3dMathServices::KOVL3dTurnStatus KOVL3dMathServices::CheckTurnRadius(
    const KOVMathLine& line1, const KOVMathLine& line2, const double& radius,
    KOVMathPoint& tangentPoint1, KOVMathPoint& tangentPoint2, const unsigned char& mode,
    double* arcLength, double* bendAngle) {
  if (arcLength)
    *arcLength = 0.0;
  if (bendAngle)
    *bendAngle = 0.0;
  const KOVTolerance tolerance;
  const double epsilon = tolerance.GetEpsilon();

  KOVMathVector d1, d2;
  line1.GetDirection(d1);
  line2.GetDirection(d2);

  double bend = 0.0, setback = 0.0;
  BendOf(d1, d2, radius, bend, setback);

  // The corner is taken as the end of line1 and the start of line2, so the order and sense of the
  // lines matter. Both points are written whatever the status turns out to be.
  tangentPoint1 = line1.EvalPoint(1.0) - setback * d1;
  tangentPoint2 = line2.EvalPoint(0.0) + setback * d2;

  double p1 = 0.0, p2 = 0.0;
  // The range reaches past the line on both sides, so a tangent point beyond its far end can still
  // get a parameter.
  line1.GetParam(tangentPoint1, p1, KOVL3d::kTangentPointToleranceMm, -1.0, 2.0);
  line2.GetParam(tangentPoint2, p2, KOVL3d::kTangentPointToleranceMm, -1.0, 2.0);

  // Only the ends away from the corner are tested. With two lines of 100 at a right angle, radius
  // 30 gives p1 = 0.7 and p2 = 0.3, which fits; radius 150 gives -0.5 and 1.5, and neither is
  // inside.
  const bool firstInside = p1 > -epsilon;
  const bool secondInside = p2 < 1.0 + epsilon;
  KOVL3dTurnStatus status;
  // Mode 1 is lenient: one tangent point inside is enough, and with none the status is
  // KOVL3dTurnNone instead of KOVL3dTurnDoesNotFit.
  if (firstInside && secondInside)
    status = KOVL3dTurnFits;
  else if (mode == 1)
    status = (firstInside || secondInside) ? KOVL3dTurnFits : KOVL3dTurnNone;
  else
    status = KOVL3dTurnDoesNotFit;

  // The length is zero for a turn that does not fit or a tiny bend, whereas the bend angle is
  // reported regardless of the status.
  if (arcLength)
    *arcLength =
        (status != KOVL3dTurnDoesNotFit && bend >= KOVL3d::kSmallestBendRad) ? bend * radius : 0.0;
  if (bendAngle)
    *bendAngle = bend;
  return status;
}

long KOVL3dMathServices::GetNumberFromString(KOVUnicodeString& text, double& value) {
  const int length = text.GetLengthInChar();
  if (length < 1)
    return E_INVALIDARG;
  auto isDigit = [&text](int i) {
    int digit = 0;
    return KOVUnicodeString(text[i]).ConvertToNum(&digit, "%d") != 0;
  };
  // Takes the first unbroken run of digits: "AB150-2" gives 150. A sign or decimal point is no
  // digit, so "-12.5" gives 12. On failure value is left untouched.
  int start = 0;
  while (start < length && !isDigit(start))
    ++start;
  if (start == length)
    return E_FAIL;
  int end = start + 1;
  while (end < length && isDigit(end))
    ++end;
  double number = 0.0;
  if (!text.SubString(start, end - start).ConvertToNum(&number, "%le"))
    return E_FAIL;
  value = number;
  return S_OK;
}

unsigned char KOVL3dMathServices::IsEqual(double a, double b, double tolerance) {
  return std::fabs(a - b) < tolerance ? 1 : 0;
}

unsigned char KOVL3dMathServices::IsGreaterThan(double a, double b, double tolerance) {
  // A lead smaller than the tolerance does not count: with 0.1, 5.05 is not greater than 5.0, but
  // 5.2 is.
  return (!IsEqual(a, b, tolerance) && a > b) ? 1 : 0;
}
