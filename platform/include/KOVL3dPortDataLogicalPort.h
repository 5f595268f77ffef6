#pragma once
// The descriptor of a logical object's port (port type 3): the logical occurrence and the
// port object it publishes, as a logical network walk is started from.
#include "KOVL3dPortDataTevPort.h"

class KOV_PLATFORM_API KOVL3dPortDataLogicalPort : public KOVL3dPortDataTevPort {
  KOV_DECLARE_CLASS(KOVL3dPortDataLogicalPort, KOVL3dPortDataTevPort)

 public:
  KOVL3dPortDataLogicalPort(KOVIPLMNavOccurrence* part, KOVBaseUnknown* port);
  ~KOVL3dPortDataLogicalPort() override;

  int PortType() const override;
  KOVL3dPortData* Clone() const override;
};
