#pragma once
// What the record and the reconnect of the replace manager read alike.
#include "KOVIL3dPort.h"

namespace KOVL3d {

// A port whose offset point lies behind its origin.
inline bool IsNegativePort(KOVIL3dPort* port) {
  return port && port->TestOffsetPoint() == S_OK;
}

// The two-point port types (2 and 3), whose route side is told by their axis.
inline bool IsTwoPointPortType(int type) {
  return type == 2 || type == 3;
}

}  // namespace KOVL3d
