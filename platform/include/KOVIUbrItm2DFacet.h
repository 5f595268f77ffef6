#pragma once
// A two-dimensional facet of an item: what it shows.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIUbrItm2DFacet);
KOV_DECLARE_IID(KOVIUbrItmContents);

// What lists the objects a facet shows.
class KOV_PLATFORM_API KOVIUbrItmContents : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIUbrItmContents, KOVBaseUnknown)

 public:
  // Appends the objects (one reference each), in order.
  virtual long ListObjects(KOVListValKOVBaseUnknown_var& objects) = 0;
};
KOV_DECLARE_VAR(KOVIUbrItmContents);

class KOV_PLATFORM_API KOVIUbrItm2DFacet : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIUbrItm2DFacet, KOVBaseUnknown)

 public:
  // What the facet shows (one reference), answering KOVIUbrItmContents.
  virtual long GetContents(KOVBaseUnknown*& contents) = 0;
};
KOV_DECLARE_VAR(KOVIUbrItm2DFacet);
