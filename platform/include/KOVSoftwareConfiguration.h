#pragma once
// The level of the geometric modeler's algorithms that an operation runs with.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVSoftwareConfiguration : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVSoftwareConfiguration, KOVBaseUnknown)

 public:
  // The current level; made with one reference, which its maker releases.
  KOVSoftwareConfiguration() = default;

 protected:
  ~KOVSoftwareConfiguration() override = default;
};
