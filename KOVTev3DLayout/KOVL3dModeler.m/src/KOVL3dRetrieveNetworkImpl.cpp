// The plain network retriever and its registration for the late type "KOVL3dRetrieveNetwork".
#include "KOVL3dRetrieveNetworkImpl.h"

#include "KOVDictionary.h"
#include "KOVL3dRegistration.h"

namespace {

KOVBaseUnknown* MakeKOVL3dRetrieveNetworkImpl() {
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVL3dRetrieveNetworkImpl);
}

KOVOMModule* RegisterKOVL3dRetrieveNetworkImpl() {
  KOVFillDictionary("KOVL3dRetrieveNetwork", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVL3dRetrieveNetworkImpl);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVL3dRetrieveNetworkImpl);
