#pragma once
// A geometric curve of the modeler and a range of its parameter. A curve's parameter is the
// length (mm) along it from its start.
#include "KOVBaseUnknown.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVCrvLimits {
 public:
  KOVCrvLimits() = default;
  KOVCrvLimits(double low, double high) : _low(low), _high(high) {}
  double GetLow() const { return _low; }
  double GetHigh() const { return _high; }
  void SetLow(double low) { _low = low; }
  void SetHigh(double high) { _high = high; }

 private:
  double _low = 0.0;
  double _high = 0.0;
};

KOV_DECLARE_IID(KOVCurve);

class KOV_PLATFORM_API KOVCurve : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVCurve, KOVBaseUnknown)

 public:
  // The parameter range of the curve as its edge bounds it.
  virtual void GetLimits(KOVCrvLimits& limits) = 0;
};
KOV_DECLARE_VAR(KOVCurve);
