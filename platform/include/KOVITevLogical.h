#pragma once
// The logical view of a line identifier: the specification it follows within a resource.
#include "KOVBaseUnknown.h"
#include "KOVTevPRMSpecification.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevLogical);

class KOV_PLATFORM_API KOVITevLogical : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevLogical, KOVBaseUnknown)

 public:
  // The specification within the resource of that name (one reference); E_FAIL with null when
  // there is none.
  virtual long GetSpecification(const KOVUnicodeString& resource,
                                KOVTevPRMSpecification*& specification) = 0;
};

KOV_DECLARE_VAR(KOVITevLogical);
