#pragma once
// A translation: an element moved along a vector.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVMathVector.h"

KOV_DECLARE_IID(KOVIRPFTranslate);

class KOV_PLATFORM_API KOVIRPFTranslate : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFTranslate, KOVBaseUnknown)

 public:
  // The element that is translated (one reference); E_FAIL when it has none.
  virtual long GetElement(KOVISpecObject*& element) = 0;
  // The translation vector, millimetres in the part's frame.
  virtual long GetVector(KOVMathVector& vector) = 0;
};
KOV_DECLARE_VAR(KOVIRPFTranslate);
