#pragma once
// A context information: the path of product objects a link is to run through and its target.
#include "KOVBaseUnknown.h"
#include "KOVILinkableObject.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIPLOInfo);

class KOV_PLATFORM_API KOVIPLOInfo : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLOInfo, KOVBaseUnknown)

 public:
  virtual long SetPath(const KOVListValKOVBaseUnknown_var& products) = 0;
  virtual long SetTarget(KOVILinkableObject* target) = 0;
  virtual long GetPath(KOVListValKOVBaseUnknown_var& products) = 0;
  // One reference; null before a target is set.
  virtual long GetTarget(KOVILinkableObject*& target) = 0;
};
KOV_DECLARE_VAR(KOVIPLOInfo);
