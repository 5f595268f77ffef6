#pragma once
// Tolerance arithmetic shared by the route, placement and network code: point, direction and
// number comparisons within a caller's tolerance, the tangent points of a bend between two
// straight segments, and the first number written in a free text. No state.
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathLine.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

// Tolerances published for other modules; the operations below take theirs from the caller.
extern ExportedByKOVL3dModeler const double KOVL3dToleranceRatio;  // relative, 1e-8
extern ExportedByKOVL3dModeler const double KOVL3dPointDelta;      // absolute, 0.01 mm
extern ExportedByKOVL3dModeler const double KOVL3dAngleDelta;      // angle, 1e-4 rad

class ExportedByKOVL3dModeler KOVL3dMathServices {
 public:
  // Outcome of CheckTurnRadius; callers test for 1 only.
  enum KOVL3dTurnStatus {
    // Lenient mode only: neither tangent point lies within its segment.
    KOVL3dTurnNone = 0,
    // The bend fits (lenient mode: at least one tangent point lies within its segment).
    KOVL3dTurnFits = 1,
    // Strict mode only: the tangent points do not both lie within their segments.
    KOVL3dTurnDoesNotFit = 2
  };

  KOVL3dMathServices() = delete;

  // Finds the first point of the list within tolerance of the point. E_INVALIDARG on an empty
  // list (outputs untouched); else S_OK with found 0 and index -1 when none is near.
  static long CheckIfPointPresentInList(const KOVListValKOVMathPoint& points,
                                        const KOVMathPoint& point, unsigned char& found, int& index,
                                        double tolerance);
  static long CheckIfPointsAreSame(const KOVMathPoint& first, const KOVMathPoint& second,
                                   unsigned char& same, double tolerance);
  // Parallel within the angle tolerance (radians); opposite tells antiparallel vectors.
  static long CheckIfVectorsAreParallel(const KOVMathVector& first, const KOVMathVector& second,
                                        unsigned char& parallel, double tolerance,
                                        const KOVMathVector* referenceNormal = nullptr,
                                        unsigned char* opposite = nullptr);
  // Tangent points of a bend of the radius at the corner between line 1 (point before the
  // corner to the corner) and line 2 (corner to the point after). Mode 1 is lenient.
  static KOVL3dTurnStatus CheckTurnRadius(const KOVMathLine& line1, const KOVMathLine& line2,
                                          const double& radius, KOVMathPoint& tangentPoint1,
                                          KOVMathPoint& tangentPoint2, const unsigned char& mode,
                                          double* arcLength = nullptr, double* bendAngle = nullptr);
  // The first run of digits of the text, as a whole number.
  static long GetNumberFromString(KOVUnicodeString& text, double& value);

  static unsigned char IsEqual(double a, double b, double tolerance);
  static unsigned char IsGreaterThan(double a, double b, double tolerance);
};
