#pragma once
// Symbol visibility of the host platform's own libraries.
#define KOV_PLATFORM_API __attribute__((visibility("default")))
