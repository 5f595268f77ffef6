#pragma once
// The 3D visualisation of a product occurrence.
#include "KOV3DRep.h"

KOV_DECLARE_IID(KOVI3DGeoVisu);

class KOV_PLATFORM_API KOVI3DGeoVisu : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVI3DGeoVisu, KOVBaseUnknown)

 public:
  // The representation of the occurrence's geometry, in the occurrence's own frame (one
  // reference); S_FALSE with null when it has nothing to show.
  virtual long GetRep(KOV3DRep*& rep) = 0;
};
KOV_DECLARE_VAR(KOVI3DGeoVisu);
