#pragma once
// Tells which model object a 3D representation shows.
#include "KOV3DRep.h"

class KOV_PLATFORM_API KOVModelIdentificator {
 public:
  explicit KOVModelIdentificator(const KOV3DRep* rep) : _rep(rep) {}
  // The object shown (no reference added); null when the representation shows none or the
  // object no longer exists.
  KOVBaseUnknown* GetId() const;

 private:
  const KOV3DRep* _rep;
};
