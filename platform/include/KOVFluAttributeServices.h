#pragma once
// Attribute services of the fluidic disciplines.
#include "KOVBaseUnknown.h"
#include "KOVPlatformExport.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVFluAttributeServices {
 public:
  KOVFluAttributeServices() = delete;

  // Of a size combined from several sizes joined by "X" ("DN50 X DN25"), the one of the
  // largest number ("DN50"); a single size stays as it is. E_INVALIDARG for a null object;
  // E_FAIL, size untouched, when no part of it carries a number. The application, when given,
  // is not used by the stand-in.
  static long GetLargerSizeClassificationAttribute(KOVBaseUnknown* object, KOVUnicodeString& size,
                                                   const KOVUnicodeString* application = nullptr);
};
