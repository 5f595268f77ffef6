#pragma once
// A linked import made in a product context: the occurrence it was taken from and the one it
// was made into. Answered while the link stands.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIMmiContextualImport);

class KOV_PLATFORM_API KOVIMmiContextualImport : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMmiContextualImport, KOVBaseUnknown)

 public:
  // The source and target occurrences (one reference each); E_FAIL with null when either is
  // gone.
  virtual long GetContexts(KOVBaseUnknown*& sourceOccurrence,
                           KOVBaseUnknown*& targetOccurrence) = 0;
};
KOV_DECLARE_VAR(KOVIMmiContextualImport);
