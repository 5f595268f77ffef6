#pragma once
// The volatile parameter factory: knowledge parameters that belong to no feature and live as
// long as their holders keep them.
#include "KOVIVrqParm.h"

class KOV_PLATFORM_API KOVParmDictionary {
 public:
  // Each gives a new parameter with one reference the caller releases.
  static KOVIVrqParm* CreateLength(const KOVUnicodeString& name, double metres);
  static KOVIVrqParm* CreateReal(const KOVUnicodeString& name, double value);
  static KOVIVrqParm* CreateInteger(const KOVUnicodeString& name, int value);
  static KOVIVrqParm* CreateString(const KOVUnicodeString& name, const KOVUnicodeString& value);
  static KOVIVrqParm* CreateBoolean(const KOVUnicodeString& name, bool value);
  // A parameter of any type name, without a value.
  static KOVIVrqParm* Create(const KOVUnicodeString& name, const KOVUnicodeString& typeName);
};
