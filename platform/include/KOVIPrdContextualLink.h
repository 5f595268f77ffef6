#pragma once
// One contextual link of a representation.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIPrdContextualLink);

class KOV_PLATFORM_API KOVIPrdContextualLink : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPrdContextualLink, KOVBaseUnknown)

 public:
  // The object the link points to (one reference).
  virtual long GetPointedObject(KOVBaseUnknown*& pointed) = 0;
};
KOV_DECLARE_VAR(KOVIPrdContextualLink);
