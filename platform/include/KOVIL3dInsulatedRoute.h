#pragma once
// A route that carries insulation: it keeps its insulation routes in step with its points.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3dInsulatedRoute);

class KOV_PLATFORM_API KOVIL3dInsulatedRoute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dInsulatedRoute, KOVBaseUnknown)

 public:
  // Brings the insulation up to date with the route.
  virtual long UpdateInsulation() = 0;
  // Notices of the route's point edits, by point index from 1.
  virtual long PointAdded(int index) = 0;
  virtual long PointRemoved(int index) = 0;
  virtual long PointReplaced(int index) = 0;
};
KOV_DECLARE_VAR(KOVIL3dInsulatedRoute);
