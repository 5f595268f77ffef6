#pragma once
// The physical reference of a part: the representation that holds its geometry.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevPhysReference);

class KOV_PLATFORM_API KOVITevPhysReference : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPhysReference, KOVBaseUnknown)

 public:
  // The representation and its PLM component (one reference each); E_FAIL with both null when
  // the part has no geometry.
  virtual long GetRepresentation(KOVBaseUnknown*& representation, KOVBaseUnknown*& component) = 0;
  // Whether the reference is a physical reference of its application (1) or a logical
  // stand-in for one (0).
  virtual long IsPhysicalReference(unsigned char& physical) = 0;
  // Makes the reference a physical reference.
  virtual long SetAsPhysicalReference() = 0;
};
KOV_DECLARE_VAR(KOVITevPhysReference);
