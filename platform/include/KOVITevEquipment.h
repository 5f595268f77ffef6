#pragma once
// The equipment view of a technological object.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevEquipment);

class KOV_PLATFORM_API KOVITevEquipment : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevEquipment, KOVBaseUnknown)

 public:
  // The equipment's sub type (pump, vessel, ...).
  virtual long GetSubType(KOVUnicodeString& subType) = 0;
};
KOV_DECLARE_VAR(KOVITevEquipment);
