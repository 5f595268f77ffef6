#pragma once
// The descriptor of a support's port (port type 4): the support occurrence and the index,
// from 1, of the support port.
#include "KOVL3dPortData.h"

class KOV_PLATFORM_API KOVL3dPortDataSupportPort : public KOVL3dPortData {
  KOV_DECLARE_CLASS(KOVL3dPortDataSupportPort, KOVL3dPortData)

 public:
  KOVL3dPortDataSupportPort(KOVIPLMNavOccurrence* support, int portIndex);
  ~KOVL3dPortDataSupportPort() override;

  int PortType() const override;
  KOVL3dPortData* Clone() const override;

  int PortIndex() const { return _portIndex; }

 protected:
  // A support carries no port geometry of its own here: its origin and first axis.
  long LocalPosition(KOVMathPoint& position) override;
  long LocalDirection(KOVMathVector& direction) override;

 private:
  int _portIndex;
};
