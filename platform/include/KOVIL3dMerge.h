#pragma once
// A route of the layout that takes another route into itself.
#include "KOVBaseUnknown.h"
#include "KOVITevRoute.h"

KOV_DECLARE_IID(KOVIL3dMerge);

class KOV_PLATFORM_API KOVIL3dMerge : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dMerge, KOVBaseUnknown)

 public:
  // Joins the other route to this one: this route at its start (thisAtStart 1) or end, the
  // other at its start (otherAtStart 1) or end. This route takes the other's points, in
  // order along the joined line, after its own end or before its own start; the other route
  // is left without points. The three options and the object are not read here. failed is 1
  // (and nothing changes) when the routes cannot be merged: the same route, or one without
  // geometric route; the last flag is always 0. E_INVALIDARG for no other route.
  virtual long MergeRoute(KOVITevRoute* other, unsigned char thisAtStart,
                          unsigned char otherAtStart, unsigned char first, unsigned char second,
                          unsigned char third, KOVBaseUnknown* object, unsigned char& failed,
                          unsigned char& last) = 0;
};
KOV_DECLARE_VAR(KOVIL3dMerge);
