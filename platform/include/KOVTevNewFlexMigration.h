#pragma once
// The migration switch of flexible routes: on, flexible routes are handled through the control
// points of the branch modeler instead of their route points.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVTevNewFlexMigration {
 public:
  // 1 when the control-point model is on.
  static unsigned char GetVariableStatus();
};
