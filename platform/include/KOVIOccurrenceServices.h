#pragma once
// The occurrence services of the product tree: synchronisation of an occurrence with its
// reference.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"

KOV_DECLARE_IID(KOVIOccurrenceServices);

class KOV_PLATFORM_API KOVIOccurrenceServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIOccurrenceServices, KOVBaseUnknown)

 public:
  // Brings the occurrence in line with its reference; the occurrence may be replaced in place.
  // The option is not read.
  virtual long Synchronize(KOVIPLMNavOccurrence*& occurrence, int option) = 0;
};
KOV_DECLARE_VAR(KOVIOccurrenceServices);

// The occurrence services (one reference); E_FAIL with null when there are none.
KOV_PLATFORM_API long KOVGetOccurrenceServices(KOVIOccurrenceServices*& services);
