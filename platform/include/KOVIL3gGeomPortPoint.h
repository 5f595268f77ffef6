#pragma once
// A route point bound to a part port imported into the route's part.
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIL3gGeomPortPoint);

class KOV_PLATFORM_API KOVIL3gGeomPortPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gGeomPortPoint, KOVBaseUnknown)

 public:
  // The point feature the port point stands on (one reference).
  virtual long GetUnderlyingPoint(KOVISpecObject*& point) = 0;
  virtual long SetUnderlyingPoint(KOVISpecObject* point) = 0;
  // The port point's yes/no flag (set when the port's direction is reversed on the route).
  virtual int GetFlag() = 0;
  virtual void SetFlag(int flag) = 0;
  // The port point's offsets from the port it is bound to; the first is the distance (mm) by
  // which the point may lie off what it was built on.
  virtual long GetOffset(double& offset, double& second, double& third) = 0;
  // Sets the three offsets (mm); the point's features are rebuilt at the next update.
  virtual long SetOffset(const double& offset, const double& second, const double& third) = 0;
};
KOV_DECLARE_VAR(KOVIL3gGeomPortPoint);
