#pragma once
// An insulation laid on a route: its insulation type and thickness.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3dInsulationRoute);

class KOV_PLATFORM_API KOVIL3dInsulationRoute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dInsulationRoute, KOVBaseUnknown)

 public:
  virtual long GetInsulationType(KOVUnicodeString& type) = 0;
  // Millimetres.
  virtual long GetThickness(double& thickness) = 0;
};
KOV_DECLARE_VAR(KOVIL3dInsulationRoute);
