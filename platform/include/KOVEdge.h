#pragma once
// An edge of a wire: a one-dimensional cell lying on a geometric curve.
#include "KOVCurve.h"
#include "KOVTopObject.h"

KOV_DECLARE_IID(KOVEdge);

class KOV_PLATFORM_API KOVEdge : public KOVTopObject {
  KOV_INTERFACE(KOVEdge, KOVTopObject)

 public:
  // The curve of the edge (one reference); E_FAIL with null when it has none.
  virtual long GetCurve(KOVCurve*& curve) = 0;
};
KOV_DECLARE_VAR(KOVEdge);
