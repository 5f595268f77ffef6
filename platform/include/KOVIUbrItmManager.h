#pragma once
// The item manager: the item of an occurrence and the facets of an item.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIUbrItmManager);
KOV_DECLARE_IID(KOVIUbrItmFacets);

// What lists the facets of an item.
class KOV_PLATFORM_API KOVIUbrItmFacets : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIUbrItmFacets, KOVBaseUnknown)

 public:
  // Appends the facets (one reference each).
  virtual long ListFacets(KOVListValKOVBaseUnknown_var& facets) = 0;
};
KOV_DECLARE_VAR(KOVIUbrItmFacets);

class KOV_PLATFORM_API KOVIUbrItmManager : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIUbrItmManager, KOVBaseUnknown)

 public:
  // The occurrence's item (one reference); E_FAIL with null when it has none.
  virtual long GetItem(KOVBaseUnknown* occurrence, KOVBaseUnknown*& item) = 0;
  // What lists the item's facets (one reference), answering KOVIUbrItmFacets.
  virtual long GetFacets(KOVBaseUnknown* item, KOVBaseUnknown*& facets) = 0;
};
KOV_DECLARE_VAR(KOVIUbrItmManager);

// The session's item manager (one reference); null when there is none.
KOV_PLATFORM_API long GetKOVIUbrItmManager(KOVIUbrItmManager*& manager);
