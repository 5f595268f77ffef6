#pragma once
// Answered by a control point whose routing element is a passing point: it ties the route to
// nothing.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIYokCPPassingPoint);

class KOV_PLATFORM_API KOVIYokCPPassingPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIYokCPPassingPoint, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVIYokCPPassingPoint);
