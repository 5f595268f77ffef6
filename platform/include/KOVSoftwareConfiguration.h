#pragma once
// The level of the geometric modeler's algorithms that an operation runs with.
#include "KOVBaseUnknown.h"

// The modification of the algorithms that flexible curves are built with.
inline constexpr int KOVGdxFlexCurveModif = 1;

class KOV_PLATFORM_API KOVSoftwareConfiguration : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVSoftwareConfiguration, KOVBaseUnknown)

 public:
  // The current level; made with one reference, which its maker releases.
  KOVSoftwareConfiguration() = default;

  // The level of one modification of the algorithms (0 before it); the current level of every
  // modification the stand-in knows is 1.
  short GetModificationLevel(int modification) const {
    return modification == KOVGdxFlexCurveModif ? _flexCurveLevel : 0;
  }
  void SetModificationLevel(int modification, short level) {
    if (modification == KOVGdxFlexCurveModif)
      _flexCurveLevel = level;
  }

 protected:
  ~KOVSoftwareConfiguration() override = default;

 private:
  short _flexCurveLevel = 1;
};
