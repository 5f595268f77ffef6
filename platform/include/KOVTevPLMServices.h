#pragma once
// PLM services of the domain.
#include "KOVIType.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVTevPLMServices {
 public:
  // The knowledge type of the name (one reference); E_FAIL for an empty name.
  static long RetrieveKnowledgeType(const KOVUnicodeString& name, KOVIType*& type);
};
