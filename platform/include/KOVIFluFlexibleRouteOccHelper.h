#pragma once
// The control points of a flexible route occurrence of the control-point model, in order.
#include "KOVBaseUnknown.h"
#include "KOVIYokControlPoint.h"

KOV_DECLARE_IID(KOVIFluFlexibleRouteOccHelper);

class KOV_PLATFORM_API KOVIFluFlexibleRouteOccHelper : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluFlexibleRouteOccHelper, KOVBaseUnknown)

 public:
  // The route's control points, first to last; the list is emptied first. E_FAIL when the
  // route has no flexible-route reference.
  virtual long GetControlPoints(KOVListValKOVIYokControlPoint_var& controlPoints) = 0;
  // Whether the control point is the route's first and whether it is its last; both 0 for a
  // control point of another route. E_INVALIDARG for null.
  virtual long IsExtremityCP(KOVIYokControlPoint* controlPoint, unsigned char& isStart,
                             unsigned char& isEnd) = 0;
};
KOV_DECLARE_VAR(KOVIFluFlexibleRouteOccHelper);
