#pragma once
// What a link's pointed object tells of the link: its context path and what it reaches.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIPrdLinkableObjectMediator);

class KOV_PLATFORM_API KOVIPrdLinkableObjectMediator : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPrdLinkableObjectMediator, KOVBaseUnknown)

 public:
  // The product objects of the context path, from the top down (appended).
  virtual long ListContextPath(KOVListValKOVBaseUnknown_var& products) = 0;
  // The representation instance the link reaches (one reference).
  virtual long GetRepInstance(KOVBaseUnknown*& instance) = 0;
};
KOV_DECLARE_VAR(KOVIPrdLinkableObjectMediator);
