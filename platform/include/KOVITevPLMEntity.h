#pragma once
// A PLM entity of the technological domain: a product that says whether it is flagged as an
// entity whose links a mirror must keep with it.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevPLMEntity);

class KOV_PLATFORM_API KOVITevPLMEntity : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPLMEntity, KOVBaseUnknown)

 public:
  // 1 when the entity is flagged, else 0.
  virtual unsigned char IsFlaggedEntity() = 0;
};
KOV_DECLARE_VAR(KOVITevPLMEntity);
