#pragma once
// The ports of a part as the port selection sees them: a point per port and two lines through
// it (its direction and its up direction), in the root's frame.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVMathLine.h"
#include "KOVListValKOVMathPoint.h"

KOV_DECLARE_IID(KOVICluSelectPort);

class KOV_PLATFORM_API KOVICluSelectPort : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVICluSelectPort, KOVBaseUnknown)

 public:
  // Appends the ports' points; the mode selects which ports (0: all of them).
  virtual long GetPortPoints(KOVBaseUnknown* occurrence, KOVListValKOVMathPoint& points,
                             int& mode) = 0;
  // Appends the ports' first and second lines, line k belonging to point k.
  virtual long GetPortLines(KOVBaseUnknown* occurrence, KOVListValKOVMathLine& first,
                            KOVListValKOVMathLine& second) = 0;
};
KOV_DECLARE_VAR(KOVICluSelectPort);
