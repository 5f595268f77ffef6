#pragma once
// An object that gives its path in the product tree: the occurrences from the root down to it.
#include "KOVBaseUnknown.h"
#include "KOVPathElement.h"

KOV_DECLARE_IID(KOVIBuildPath);

class KOV_PLATFORM_API KOVIBuildPath : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIBuildPath, KOVBaseUnknown)

 public:
  // The path (one reference). The first argument is not read.
  virtual long ExtractPathElement(KOVPathElement* context, KOVPathElement*& path) = 0;
};
KOV_DECLARE_VAR(KOVIBuildPath);
