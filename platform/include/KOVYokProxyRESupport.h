#pragma once
// The proxy of a routing element on a support.
#include "KOVIVrqParm.h"
#include "KOVYokProxyCommon.h"

// How the routing points of a support are made.
struct SPTCreateRoutingPointsOptions {
  unsigned char first = 0;
  unsigned char second = 0;
  unsigned char third = 0;
  double length = 0.0;
};

class KOV_PLATFORM_API KOVYokProxyRESupport : public KOVYokProxyCommon {
 public:
  KOVYokProxyRESupport() = default;
  // E_INVALIDARG for a missing root, extremity or support, or tangent lengths said given and
  // missing.
  long Init(KOVBaseUnknown* root, KOVBaseUnknown* extremity, KOVBaseUnknown* support,
            const SPTCreateRoutingPointsOptions& options, int mode, unsigned char withLengths,
            KOVIVrqParm* firstLength, KOVIVrqParm* secondLength, unsigned char flag);
  int RoutingElementType() const override;
};
