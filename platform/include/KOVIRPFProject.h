#pragma once
// A projection: the input element projected onto a support element.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIRPFProject);

class KOV_PLATFORM_API KOVIRPFProject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFProject, KOVBaseUnknown)

 public:
  // The element that is projected (one reference); E_FAIL when it has none.
  virtual long GetInputElement(KOVISpecObject*& element) = 0;
  // The element projected onto (one reference); E_FAIL when it has none.
  virtual long GetSupport(KOVISpecObject*& support) = 0;
};
KOV_DECLARE_VAR(KOVIRPFProject);
