#pragma once
// The support services of the platform: the route points that stand for a port of a support
// placed on a route.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "PLMIOmbVirtualObjectDescriptor.h"

// How the route points of a support port are made; the services read none of it here.
struct KOVSptRoutePointOptions {
  int linked = 1;
  int inRoutePart = 1;
  int mode = 0;
  double offset = 0.0;
};

KOV_DECLARE_IID(KOVISptRoutePoint);

// One route point the support services made: it gives its point feature as the interface.
class KOV_PLATFORM_API KOVISptRoutePoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISptRoutePoint, KOVBaseUnknown)

 public:
  // The point feature queried for the interface (one reference); E_FAIL with null when it
  // does not answer.
  virtual long GetFeature(const KOVIID& iid, void** feature) = 0;
};
KOV_DECLARE_VAR(KOVISptRoutePoint);

KOV_DECLARE_IID(KOVISptSupportServices);

class KOV_PLATFORM_API KOVISptSupportServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISptSupportServices, KOVBaseUnknown)

 public:
  // The two route points of port portIndex (from 1) of the support that the support
  // descriptor describes, in route order: copies of the port's two elements (elements
  // portIndex and portIndex + 1 of its definition) imported into the part of the route that
  // the completed route descriptor describes (one reference each, KOVISptRoutePoint).
  // E_INVALIDARG for a missing input or an incomplete route descriptor; E_FAIL when the
  // support has no such port or a copy cannot be made.
  virtual long GetRoutePointsOfSupportPort(int portIndex, KOVIPLMNavOccurrence* supportRoot,
                                           PLMIOmbVirtualObjectDescriptor* support,
                                           PLMIOmbVirtualObjectDescriptor* route,
                                           const KOVSptRoutePointOptions& options,
                                           KOVBaseUnknown*& first, KOVBaseUnknown*& second) = 0;
};
KOV_DECLARE_VAR(KOVISptSupportServices);

class KOV_PLATFORM_API KOVGetSupportServices {
 public:
  // The support services (one reference).
  static long GetSupportServices(KOVISptSupportServices*& services);
};
