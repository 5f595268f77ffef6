#pragma once
// A shape feature's place in the procedural view of a part: the feature tree in build order.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIRPFProceduralView);

class KOV_PLATFORM_API KOVIRPFProceduralView : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFProceduralView, KOVBaseUnknown)

 public:
  // Aggregates the feature under the parent feature as its last child (mode 1). Placing it
  // after a reference feature is not offered: E_NOTIMPL when one is given.
  virtual long InsertInProceduralView(KOVBaseUnknown* parent, int mode,
                                      KOVISpecObject* reference) = 0;
};
KOV_DECLARE_VAR(KOVIRPFProceduralView);
