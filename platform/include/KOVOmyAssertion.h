#pragma once
// The object modeler's assertion hook: code reports a failed step here and goes on. The
// stand-in records each report (file and line) in the journal as "__OmyAssertionFailed".
#include "KOVPlatformExport.h"

KOV_PLATFORM_API void __OmyAssertionFailed(const char* file, int line);
