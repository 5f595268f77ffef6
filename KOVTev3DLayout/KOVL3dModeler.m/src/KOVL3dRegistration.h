#pragma once
// The registration table of the module: every registered component puts its registration
// function into the linker section "hqwom", next to the class it registers:
//
//   static KOVOMModule* RegisterKOVEL3dConnection() { ...; return KOVL3dModelerModule(); }
//   KOV_L3D_REGISTRATION(RegisterKOVEL3dConnection);
#include "KOVOMModule.h"

// The module record of libKOVL3dModeler, built at load.
KOVOMModule* KOVL3dModelerModule();

#define KOV_L3D_REGISTRATION_NAME2(a, b) a##b
#define KOV_L3D_REGISTRATION_NAME(a, b) KOV_L3D_REGISTRATION_NAME2(a, b)
#define KOV_L3D_REGISTRATION(function)                                        \
  [[gnu::section("hqwom"), gnu::used]] static KOVOMRegistrationFunction const \
  KOV_L3D_REGISTRATION_NAME(kovL3dRegistration_, __LINE__) = &function
