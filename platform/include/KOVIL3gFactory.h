#pragma once
// The layout geometry modeler's factory of route points; a part's feature container answers
// it. New points are aggregated under the geometric route they are made for, which must
// belong to the container's part.
#include "KOVISpecObject.h"
#include "KOVRawColldouble.h"

class KOVL3gParallelPointData;
KOV_DECLARE_IID(KOVIL3gFactory);

class KOV_PLATFORM_API KOVIL3gFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gFactory, KOVBaseUnknown)

 public:
  // A port point bound to the port (a KOVIL3dPort, as imported into the route's part). The
  // three coordinates place it in the port's axis frame: (offset, 0, 0) lies offset along the
  // port's direction. One reference; E_INVALIDARG for a missing input or another count.
  virtual long CreatePortPoint(KOVISpecObject* geometricRoute, const KOVRawColldouble& coordinates,
                               KOVBaseUnknown* port, KOVBaseUnknown*& point) = 0;
  // A parallel point at the three coordinates (the slave route part's frame), made from the
  // record, whose algorithm details must be set. One reference.
  virtual long CreateParallelPoint(KOVISpecObject* geometricRoute,
                                   const KOVRawColldouble& coordinates,
                                   const KOVL3gParallelPointData* data, KOVBaseUnknown*& point) = 0;
};
KOV_DECLARE_VAR(KOVIL3gFactory);
