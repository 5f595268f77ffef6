#pragma once
// A start-up of a feature catalogue: the type of feature a catalogue offers, made in a part.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVOsmSUHandler {
 public:
  KOVOsmSUHandler(const KOVUnicodeString& type, const KOVUnicodeString& client,
                  const KOVUnicodeString& catalogue);

  // A new feature of the type in the part the feature container holds, under its part feature,
  // with the name (one reference). E_FAIL with null when the catalogue does not offer the type
  // or the container holds no part.
  long Instanciate(KOVBaseUnknown*& feature, KOVBaseUnknown* container,
                   const KOVUnicodeString& name);

 private:
  KOVUnicodeString _type;
  KOVUnicodeString _catalogue;
};
