#pragma once
// The part-infrastructure settings of the product editor, answered by the controller made by
// class name "KOVMmuPartInfrastructureSettingCtrl".
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIMmiPartInfrastructureSettingAtt);

class KOV_PLATFORM_API KOVIMmiPartInfrastructureSettingAtt : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMmiPartInfrastructureSettingAtt, KOVBaseUnknown)

 public:
  // 1 when parts keep their links to what they were placed on, else 0.
  virtual long GetKeepLinkOption(unsigned char& keepLink) = 0;
};
KOV_DECLARE_VAR(KOVIMmiPartInfrastructureSettingAtt);
