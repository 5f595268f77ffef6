#pragma once
// The logical view of an object: the specification a line identifier follows within a
// resource, and whether a logical (schematic) object is linked to its physical counterpart.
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
  // 1 when the logical object has a link to a physical object.
  virtual long HasPhysicalLink(unsigned char& linked) = 0;
};

KOV_DECLARE_VAR(KOVITevLogical);
