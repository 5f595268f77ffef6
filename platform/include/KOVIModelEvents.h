#pragma once
// The channel through which a model object's changes reach the viewers.
#include "KOVBaseUnknown.h"
#include "KOVModelNotification.h"

KOV_DECLARE_IID(KOVIModelEvents);

class KOV_PLATFORM_API KOVIModelEvents : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIModelEvents, KOVBaseUnknown)

 public:
  virtual long Dispatch(KOVModelNotification& notification) = 0;
};
KOV_DECLARE_VAR(KOVIModelEvents);
