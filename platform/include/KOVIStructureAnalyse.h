#pragma once
// The features whose links point to a feature.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIStructureAnalyse);

class KOV_PLATFORM_API KOVIStructureAnalyse : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIStructureAnalyse, KOVBaseUnknown)

 public:
  // Appends each feature of the same part that holds a link to this one, once, in the order
  // the links were made; only features of the class (IsAKindOf) when a class name is given.
  // Copies imported into other parts are external references, not listed.
  virtual long GetPointingFeatures(KOVListValKOVBaseUnknown_var& features,
                                   const char* className = nullptr) = 0;
};
KOV_DECLARE_VAR(KOVIStructureAnalyse);
