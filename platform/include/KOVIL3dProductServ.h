#pragma once
// Product services of the layout, offered by a registered component.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVRawColldouble.h"
#include "KOVRawCollint.h"

KOV_DECLARE_IID(KOVIL3dProductServ);

class KOV_PLATFORM_API KOVIL3dProductServ : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dProductServ, KOVBaseUnknown)

 public:
  // The objects related to an object (the parts on a route, the insulations of an insulated
  // part); the list is the caller's, null on entry.
  virtual long GetRelatedObject(KOVBaseUnknown* object, KOVListPtrKOVBaseUnknown*& related) = 0;
  // The logical line of an object (one reference; null on entry).
  virtual long GetLogicalLine(KOVBaseUnknown* object, KOVBaseUnknown*& line) = 0;
  // The supports linked to a route, with the route point indices around each (optional).
  virtual long GetLinkedSupportsFromRoute(KOVBaseUnknown* route, KOVListPtrKOVBaseUnknown& supports,
                                          KOVRawCollint* firstIndices,
                                          KOVRawCollint* secondIndices) = 0;
  // The routes branched on a route and their positions along it; the list is the caller's,
  // null on entry.
  virtual long ListGeometricalBranch(KOVBaseUnknown* route, KOVListPtrKOVBaseUnknown*& branches,
                                     KOVRawColldouble& positions) = 0;
};
KOV_DECLARE_VAR(KOVIL3dProductServ);
