#pragma once
// The build parameters of a flexible curve as its build left them.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIFlexCurveParameter);

// What the build of a flexible curve reports: none, an error, or a curve built with a warning.
enum GdxFlexCurveAlgoError {
  GdxFlexCurveNoError = 0,
  GdxFlexCurveBuildError = 1,
  GdxFlexCurveBuiltWithWarning = 101
};

class KOV_PLATFORM_API KOVIFlexCurveParameter : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFlexCurveParameter, KOVBaseUnknown)

 public:
  // The build's status and its detail, both 0 when the last build went through.
  virtual long GetBuildStatus(int& status, int& detail) = 0;
};
KOV_DECLARE_VAR(KOVIFlexCurveParameter);
