#pragma once
// The profile management of an electrical segment.
#include "KOVBaseUnknown.h"
#include "KOVITevSegmentProfile.h"

KOV_DECLARE_IID(KOVITevSegmentProfileMgt);

class KOV_PLATFORM_API KOVITevSegmentProfileMgt : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSegmentProfileMgt, KOVBaseUnknown)

 public:
  // The segment's profile (one reference) and, when asked (non-null), the profile's name and
  // its parameters' owner; E_FAIL with null when the segment has no profile.
  virtual long GetProfile(KOVITevSegmentProfile*& profile, void* name, void* parameters) = 0;
};
KOV_DECLARE_VAR(KOVITevSegmentProfileMgt);
