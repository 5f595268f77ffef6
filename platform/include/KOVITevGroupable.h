#pragma once
// An object that belongs to groups of its application, such as logical lines.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVITevGroupable);

class KOV_PLATFORM_API KOVITevGroupable : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevGroupable, KOVBaseUnknown)

 public:
  // Appends the groups the object belongs to, in the order it joined them (an entry may be
  // null). The option is not read.
  virtual long ListGroups(KOVListValKOVBaseUnknown_var& groups, int option) = 0;
  // The spool or group the object belongs to (one reference); null when it belongs to none.
  virtual long GetSpool(KOVBaseUnknown*& spool) = 0;
};
KOV_DECLARE_VAR(KOVITevGroupable);
