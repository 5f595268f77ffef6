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
  // S_OK when the object is of the knowledge type (its type name in its application is the
  // type's name), S_FALSE when it is not; E_INVALIDARG for a null object or type.
  static long DoesObjectSupportsType(KOVBaseUnknown* object, KOVIType* type);
};
