#pragma once
// An instance of a multi-branchable: the product that holds the branches of an electrical network.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3dMultiBranchableInstance);

class KOV_PLATFORM_API KOVIL3dMultiBranchableInstance : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dMultiBranchableInstance, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVIL3dMultiBranchableInstance);
