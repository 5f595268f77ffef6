/*
 * Compares two points by distance: `same` becomes 1 when they lie no farther apart than
 * `tolerance`, the limit included, and stays 0 on failure.
 */
#include "KOVTevMathServices.h"

#include "control/Faults.h"

long KOVTevMathServices::CheckIfPointsAreSame(const KOVMathPoint& first, const KOVMathPoint& second,
                                              unsigned char& same, double tolerance) {
  same = 0;
  KOVStandIn::StandInCall standInCall("KOVTevMathServices::CheckIfPointsAreSame");
  if (standInCall.Fails())
    return E_FAIL;
  same = first.DistanceTo(second) <= tolerance ? 1 : 0;
  return S_OK;
}
