#pragma once
// The network retriever of isometric drawing generation, registered for the late type
// "KOVL3dRetrieveNetworkForIsoGen": the physical walk with the default hooks.
#include "KOVAL3dRetrieveDefaultPhysicalNetwork.h"

class KOVEL3dRetrieveNetworkImplForISOGen : public KOVAL3dRetrieveDefaultPhysicalNetwork {
  KOV_DECLARE_CLASS(KOVEL3dRetrieveNetworkImplForISOGen, KOVBaseUnknown)
};
