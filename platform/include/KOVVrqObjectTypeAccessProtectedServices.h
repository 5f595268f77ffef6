#pragma once
// The knowledge types of a knowledge object.
#include "KOVIType.h"
#include "KOVIVrqObject.h"

class KOV_PLATFORM_API KOVVrqObjectTypeAccessProtectedServices {
 public:
  // The object's primary type (one reference); E_FAIL with null when it has none.
  static long GetPrimaryType(KOVIVrqObject* object, KOVIType*& type);
  // The first of the object's types (one reference); E_FAIL with null when it has none.
  static long GetFirstHQType(KOVIVrqObject* object, KOVIType*& type);
};
