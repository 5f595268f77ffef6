/*
 * Describes a logical start port, taking its geometry and port handling from KOVL3dPortDataTevPort
 * and changing the reported type and the class that Clone creates.
 */
#include "KOVL3dPortDataLogicalPort.h"

KOVL3dPortDataLogicalPort::KOVL3dPortDataLogicalPort(KOVIPLMNavOccurrence* part,
                                                     KOVBaseUnknown* port)
    : KOVL3dPortDataTevPort(part, port) {}

KOVL3dPortDataLogicalPort::~KOVL3dPortDataLogicalPort() = default;

int KOVL3dPortDataLogicalPort::PortType() const {
  return KOVL3dPortTypeLogicalStart;
}

KOVL3dPortData* KOVL3dPortDataLogicalPort::Clone() const {
  return new KOVL3dPortDataLogicalPort(*this);
}
