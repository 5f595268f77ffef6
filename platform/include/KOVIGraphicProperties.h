#pragma once
// The show state of a model object in the viewers: shown or hidden.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIGraphicProperties);

class KOV_PLATFORM_API KOVIGraphicProperties : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIGraphicProperties, KOVBaseUnknown)

 public:
  // 1 shows the object, 0 hides it. Objects start shown.
  virtual long SetShowFlag(int show) = 0;
  virtual long GetShowFlag(int& show) = 0;
};
KOV_DECLARE_VAR(KOVIGraphicProperties);
