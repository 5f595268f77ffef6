#pragma once
// Application extensions of features: a named extension that an application adds to a
// feature of another one, holding typed values of its own.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVTevSpecServices {
 public:
  // The feature's extension of that name (one reference), added when it has none yet.
  static long AddApplExtension(KOVISpecObject* feature, const KOVUnicodeString& name,
                               KOVBaseUnknown*& extension);
  // The feature's extension of that name (one reference): S_OK; S_FALSE with null when the
  // feature has none; E_FAIL when the look-up itself fails (no feature).
  static long GetApplExtension(KOVISpecObject* feature, const KOVUnicodeString& name,
                               KOVBaseUnknown*& extension);
  static long SetExtStringValue(KOVBaseUnknown* extension, const char* attribute,
                                const KOVUnicodeString& value);
  static long GetExtStringValue(KOVBaseUnknown* extension, const char* attribute,
                                KOVUnicodeString& value);
  static long SetExtDoubleValue(KOVBaseUnknown* extension, const char* attribute, double value);
  // E_FAIL with the value untouched when the extension holds no such value.
  static long GetExtDoubleValue(KOVBaseUnknown* extension, const char* attribute, double& value);
};
