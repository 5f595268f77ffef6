#pragma once
// The domain's console-error switch. Every source file that includes this header gets its
// own copy, set once when its library is loaded: 1 when the environment variable
// "DisplayTevErrorsInConsole" or "PWK_YRV_IN" is defined (looked up in that order, presence
// only), else 0.
#include "KOVGetEnv.h"

inline int KOVTevReadErrorConsoleSwitch() {
  return (KOVGetEnv("DisplayTevErrorsInConsole") || KOVGetEnv("PWK_YRV_IN")) ? 1 : 0;
}

static const int KOVTevServErrorConsole = KOVTevReadErrorConsoleSwitch();
