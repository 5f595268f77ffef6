/*
 * Replaces an axis's three directions together, without checking that they are perpendicular.
 */
#include "KOVMathAxis.h"

void KOVMathAxis::SetDirections(const KOVMathVector& first, const KOVMathVector& second,
                                const KOVMathVector& third) {
  _first = first;
  _second = second;
  _third = third;
}
