/*
 * Exposes a round section's single size, its diameter, through an output argument beside a long
 * status.
 */
#pragma once
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3gRoundSection);

// The round section of a route.
class KOV_PLATFORM_API KOVIL3gRoundSection : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gRoundSection, KOVBaseUnknown)

 public:
  virtual long GetDiameter(double& diameter) = 0;
};
KOV_DECLARE_VAR(KOVIL3gRoundSection);
