#pragma once
// The proxy of a connection of a control point to a two-point port with its offset point.
#include "KOVIVrqParm.h"
#include "KOVYokProxyCommon.h"

class KOV_PLATFORM_API KOVYokProxyCNXTwoPointsPort : public KOVYokProxyCommon {
 public:
  KOVYokProxyCNXTwoPointsPort() = default;
  // E_INVALIDARG for a missing port, offset or extremity, or a tangent length said given and
  // missing.
  long Init(KOVBaseUnknown* port, KOVBaseUnknown* offset, KOVBaseUnknown* extremity,
            unsigned char negative, unsigned char withLength, KOVYokPortDirection first,
            KOVYokPortDirection second, KOVIVrqParm* length);
  int RoutingElementType() const override;
};
