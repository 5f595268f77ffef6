#pragma once
// The host application the modules run in.
#include "KOVPlatformExport.h"

class KOVCallbackManager;

class KOV_PLATFORM_API KOVApplication {
 public:
  // The main application; null when none runs.
  static KOVApplication* MainApplication();
  // Its default callback manager; null when it has none.
  KOVCallbackManager* DefaultCallbackManager();
};
