#pragma once
// The proxy of a connection of a control point to a part port. Made with new, initialised,
// handed to the flexible-route reference and released by the importing code.
#include "KOVIVrqParm.h"
#include "KOVYokProxyCommon.h"

class KOV_PLATFORM_API KOVYokProxyCNXPort : public KOVYokProxyCommon {
 public:
  enum KOVYokDirPointBendMode { NoBend = 0, Bend = 1, BendAtTangent = 2 };

  KOVYokProxyCNXPort() = default;
  // E_INVALIDARG for a missing extremity or port, or a tangent length said given and missing.
  long Init(KOVBaseUnknown* extremity, KOVBaseUnknown* port, unsigned char withLength,
            KOVYokPortDirection first, KOVYokPortDirection second, KOVIVrqParm* length,
            KOVYokDirPointBendMode bendMode);
  int RoutingElementType() const override;
};
