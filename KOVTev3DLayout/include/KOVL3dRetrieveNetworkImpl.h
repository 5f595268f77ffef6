#pragma once
// The plain network retriever, registered for the late type "KOVL3dRetrieveNetwork": the
// physical walk with the default hooks.
#include "KOVAL3dRetrieveDefaultPhysicalNetwork.h"

class KOVL3dRetrieveNetworkImpl : public KOVAL3dRetrieveDefaultPhysicalNetwork {
  KOV_DECLARE_CLASS(KOVL3dRetrieveNetworkImpl, KOVBaseUnknown)
};
