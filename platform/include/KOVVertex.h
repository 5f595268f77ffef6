#pragma once
// A vertex cell of a body: it stands on a geometric point.
#include "KOVTopObject.h"

KOV_DECLARE_IID(KOVVertex);

class KOV_PLATFORM_API KOVVertex : public KOVTopObject {
  KOV_INTERFACE(KOVVertex, KOVTopObject)

 public:
  // The geometric point of the vertex (one reference), which answers KOVPoint.
  virtual long GetPoint(KOVBaseUnknown*& point) = 0;
};
KOV_DECLARE_VAR(KOVVertex);
