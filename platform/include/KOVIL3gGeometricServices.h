#pragma once
// Geometric services of the layout geometry modeler on the sweeps of geometric routes.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3gGeometricServices);

class KOV_PLATFORM_API KOVIL3gGeometricServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gGeometricServices, KOVBaseUnknown)

 public:
  // 1 in the flag when the object is a sweep that can be built: its guide curve has at least
  // two points and its route's section has a positive size; 0 otherwise.
  virtual long IsSweepValid(KOVBaseUnknown* sweep, unsigned char& valid) = 0;
  // A feature the sweep is built from (one reference): mode 1 gives its guide curve.
  // E_INVALIDARG for other modes or an object that is no sweep; E_FAIL when it has none.
  virtual long GetRelatedFeature(KOVBaseUnknown* sweep, KOVBaseUnknown*& feature, int mode) = 0;
};
KOV_DECLARE_VAR(KOVIL3gGeometricServices);
