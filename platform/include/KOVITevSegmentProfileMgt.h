#pragma once
// The profile of an electrical segment's section, and its type (3: rectangular).
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevSegmentProfile);

class KOV_PLATFORM_API KOVITevSegmentProfile : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSegmentProfile, KOVBaseUnknown)

 public:
  virtual long GetProfileType(int& type) = 0;
};
KOV_DECLARE_VAR(KOVITevSegmentProfile);

KOV_DECLARE_IID(KOVITevSegmentProfileMgt);

class KOV_PLATFORM_API KOVITevSegmentProfileMgt : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSegmentProfileMgt, KOVBaseUnknown)

 public:
  // The segment's profile (one reference) and, when asked (non-null), the profile's name and
  // its parameters' owner; E_FAIL with null when the segment has no profile.
  virtual long GetProfile(KOVITevSegmentProfile*& profile, void* name, void* parameters) = 0;
};
KOV_DECLARE_VAR(KOVITevSegmentProfileMgt);
