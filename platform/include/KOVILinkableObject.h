#pragma once
// An object that links, descriptors and publications can point to.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVILinkableObject);

class KOV_PLATFORM_API KOVILinkableObject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVILinkableObject, KOVBaseUnknown)

 public:
  // The name links know the object by.
  virtual long GetLinkName(KOVUnicodeString& name) = 0;
};
KOV_DECLARE_VAR(KOVILinkableObject);
