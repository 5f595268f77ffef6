/*
 * Hands out one shared tolerance, built on the first call.
 */
#include "KOVTolerance.h"

const KOVTolerance& KOVGetDefaultTolerance() {
  static const KOVTolerance tolerance;
  return tolerance;
}
