// The network retriever of isometric drawing generation and its registration for the late
// type "KOVL3dRetrieveNetworkForIsoGen".
#include "KOVEL3dRetrieveNetworkImplForISOGen.h"

#include "KOVDictionary.h"
#include "KOVL3dRegistration.h"

namespace {

KOVBaseUnknown* MakeKOVEL3dRetrieveNetworkImplForISOGen() {
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVEL3dRetrieveNetworkImplForISOGen);
}

KOVOMModule* RegisterKOVEL3dRetrieveNetworkImplForISOGen() {
  KOVFillDictionary("KOVL3dRetrieveNetworkForIsoGen", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVEL3dRetrieveNetworkImplForISOGen);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dRetrieveNetworkImplForISOGen);
