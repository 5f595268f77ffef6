#pragma once
// Extension services of the technological layer for objects of neighbouring domains.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVTevExtServices {
 public:
  // A text attribute of an electrical entity; E_FAIL (value untouched) when it has none.
  static long GetStringAttributeFromElecEntity(KOVBaseUnknown* entity, const KOVUnicodeString& name,
                                               KOVUnicodeString& value);
};
