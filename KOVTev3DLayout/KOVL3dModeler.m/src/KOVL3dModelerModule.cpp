// Load-time state of libKOVL3dModeler: the module record over the registration table, the
// domain's error-console switch (through its header) and the module marker.
#include "KOVL3dModeler.h"
#include "KOVL3dRegistration.h"
#include "KOVTevServErrorMacro.h"

// The table's bounds are given by the linker for the section "hqwom". A null entry keeps the
// section present while no component has registered; null entries are skipped.
extern "C" const KOVOMRegistrationFunction __start_hqwom[];
extern "C" const KOVOMRegistrationFunction __stop_hqwom[];

namespace {
[[gnu::section("hqwom"), gnu::used]] KOVOMRegistrationFunction const kTableSentinel = nullptr;

// The record lives as long as the process: the object modeler keeps it, and it is never
// destroyed on unload.
KOVOMModule* const kModule =
    new KOVOMModule(KOVOMModuleInfo{"KOVL3dModeler", __start_hqwom, __stop_hqwom});
}  // namespace

KOVOMModule* KOVL3dModelerModule() {
  return kModule;
}

int HALVERNE_QUINTARO_PRX2_INTERNAL_KOVL3dModeler() {
  return 1;
}
