#pragma once
// Tolerance arithmetic of the domain.
#include "KOVMathPoint.h"
#include "KOVPlatformExport.h"
#include "KOVResult.h"

class KOV_PLATFORM_API KOVTevMathServices {
 public:
  // same = 1 when the points are no farther apart than the tolerance (mm).
  static long CheckIfPointsAreSame(const KOVMathPoint& first, const KOVMathPoint& second,
                                   unsigned char& same, double tolerance);
};
