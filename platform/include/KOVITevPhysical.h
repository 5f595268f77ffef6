#pragma once
// The physical view of a technological object: the specifications it follows and the group
// that owns it.
#include "KOVBaseUnknown.h"
#include "KOVTevPRMSpecification.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevPhysical);

class KOV_PLATFORM_API KOVITevPhysical : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPhysical, KOVBaseUnknown)

 public:
  // The object's specification of that name (one reference); E_FAIL with null when the
  // object knows none of that name.
  virtual long GetSpecification(const KOVUnicodeString& name,
                                KOVTevPRMSpecification*& specification) = 0;
  // The group or spool that owns the object (one reference), null when it has none. The
  // second argument is not read.
  virtual long GetOwner(KOVBaseUnknown*& owner, KOVBaseUnknown* second) = 0;
  // The object related to this one (one reference), null when there is none.
  virtual long GetRelatedObject(KOVBaseUnknown*& related) = 0;
  // Lets the application clear what it keeps of the object before the object is deleted.
  virtual long PrepareForDelete() = 0;
};
KOV_DECLARE_VAR(KOVITevPhysical);
