#pragma once
// A port as a technological object of its application.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevPort);

class KOV_PLATFORM_API KOVITevPort : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPort, KOVBaseUnknown)

 public:
  // The port's kind, as port lists select it: 0 a part port, 2 a route's extremity port,
  // 3 a branch port of a route's reference, 4 a hole port.
  virtual long GetPortKind(int& kind) = 0;
  // Yes (1) for a port that attaches something to its part (a support, an insulation) and so
  // carries none of the part's flow attributes. The stand-in answers for every implementation
  // from the port's model.
  virtual long IsAttachmentPort(int& yes);
};
KOV_DECLARE_VAR(KOVITevPort);
