#pragma once
// What another module keeps before it flips a part: a point and one or two objects, held with
// a reference each until the record goes. The record has a meta class of its own, so callers
// can tell it by its class name.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVMathPoint.h"
#include "KOVMetaClass.h"

class ExportedByKOVL3dModeler KOVL3dDataBeforeFlip : public KOVBaseUnknown {
 public:
  // The point at the origin, no object.
  KOVL3dDataBeforeFlip();
  ~KOVL3dDataBeforeFlip() override;
  KOVL3dDataBeforeFlip(const KOVL3dDataBeforeFlip&) = delete;
  KOVL3dDataBeforeFlip& operator=(const KOVL3dDataBeforeFlip&) = delete;

  // Class name "KOVL3dDataBeforeFlip", framework "KOVTev3DLayout".
  static const KOVMetaClass& MetaObject();
  const char* IsA() const override;
  int IsAKindOf(const char* className) const override;

  // E_INVALIDARG, nothing changed, without a first object. Otherwise the point is copied and
  // the objects given (the second may be null) replace those held; objects given again are
  // kept. S_OK.
  long SetData(const KOVMathPoint& point, KOVBaseUnknown* first, KOVBaseUnknown* second);
  // E_INVALIDARG, outputs untouched, before SetData. Otherwise the point and both objects,
  // each with a reference that the caller releases (second null when none was set). S_OK.
  long GetData(KOVMathPoint& point, KOVBaseUnknown*& first, KOVBaseUnknown*& second) const;

 private:
  KOVMathPoint _Point;
  KOVBaseUnknown* _FirstObject;   // one reference; mandatory once set
  KOVBaseUnknown* _SecondObject;  // one reference; optional
};
