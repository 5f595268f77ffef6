#pragma once
// Reads of a knowledge object's attributes.
#include "KOVIVrqObject.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVVrqObjectAttrReadServices {
 public:
  // The attribute's value as text; E_FAIL (value untouched) when the object or the attribute
  // is missing.
  static long GetValueAsString(KOVIVrqObject* object, const KOVUnicodeString& name,
                               KOVUnicodeString& value);
};
