#include "KOVL3dPortDataSupportPort.h"

#include "control/Faults.h"

KOVL3dPortDataSupportPort::KOVL3dPortDataSupportPort(KOVIPLMNavOccurrence* support, int portIndex)
    : KOVL3dPortData(support), _portIndex(portIndex) {}

KOVL3dPortDataSupportPort::~KOVL3dPortDataSupportPort() = default;

KOVL3dPortData* KOVL3dPortDataSupportPort::Clone() const {
  return new KOVL3dPortDataSupportPort(*this);
}

long KOVL3dPortDataSupportPort::LocalPosition(KOVMathPoint& position) {
  position = KOVMathPoint();
  return S_OK;
}

long KOVL3dPortDataSupportPort::LocalDirection(KOVMathVector& direction) {
  direction = KOVMathVector(1, 0, 0);
  return S_OK;
}

int KOVL3dPortDataSupportPort::PortType() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::PortType");
  if (standInCall.Fails())
    return 0;
  return KOVL3dPortTypeSupportPort;
}
