#pragma once
// An occurrence in the product tree: a product instance seen from the root, with its father
// occurrence, the instance and reference it stands for, and its representations.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIPLMNavOccurrence);

class KOV_PLATFORM_API KOVIPLMNavOccurrence : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMNavOccurrence, KOVBaseUnknown)

 public:
  // The father occurrence (one reference); E_FAIL with null for a root occurrence.
  virtual long GetFather(KOVIPLMNavOccurrence*& father) = 0;
  // The product reference (one reference).
  virtual long GetRelatedReference(KOVBaseUnknown*& reference) = 0;
  // The instance (one reference); E_FAIL with null for a root occurrence.
  virtual long GetRelatedInstance(KOVBaseUnknown*& instance) = 0;
  virtual long ListChildren(KOVListValKOVBaseUnknown_var& children) = 0;
  // The representation occurrences (the part's features container first), from 1.
  virtual long ListRepOccurrences(KOVListValKOVBaseUnknown_var& representations) = 0;
};
KOV_DECLARE_VAR(KOVIPLMNavOccurrence);
