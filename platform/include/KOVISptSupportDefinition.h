#pragma once
// The definition of a support (a hanger, a shoe) as a product reference: the elements routes
// can rest on (its points, in order from 1) and its items, each offering elements of its own.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVISptSupportDefinition);

class KOV_PLATFORM_API KOVISptSupportDefinition : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISptSupportDefinition, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetDefinitionName() = 0;
  // The definition's elements, appended to the list in order.
  virtual long GetElements(KOVListValKOVBaseUnknown_var& elements) = 0;
  virtual long GetItemCount(int& count) = 0;
  // The elements of item (from 1), appended to the list; with the flag 1 also those of its
  // sub-items. E_INVALIDARG outside 1 to the count.
  virtual long GetItemElements(int item, KOVListValKOVBaseUnknown_var& elements, int flag) = 0;
};
KOV_DECLARE_VAR(KOVISptSupportDefinition);
