#pragma once
// The part feature of a part's feature tree: the root the part's geometry is built under. Its
// specification object (KOVISpecObject) gives the part's feature container.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIPrtPart);

class KOV_PLATFORM_API KOVIPrtPart : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPrtPart, KOVBaseUnknown)
};
KOV_DECLARE_VAR(KOVIPrtPart);
