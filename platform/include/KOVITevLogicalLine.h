#pragma once
// A logical line: the objects that belong to it.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevLogicalLine);

class KOV_PLATFORM_API KOVITevLogicalLine : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevLogicalLine, KOVBaseUnknown)

 public:
  // Appends the line's objects, one reference each, in the order they joined. The option
  // (1 the logical objects, 2 the physical ones) is accepted; the stand-in lists the same.
  virtual long ListObjects(KOVListPtrKOVBaseUnknown& objects, int option) = 0;
};

KOV_DECLARE_VAR(KOVITevLogicalLine);
