#pragma once
// A B-rep reference: a cell of a feature's body, named so that it survives updates.
#include "KOVBaseUnknown.h"
#include "KOVBody.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIMfBRep);

class KOV_PLATFORM_API KOVIMfBRep : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMfBRep, KOVBaseUnknown)

 public:
  // The body of the referenced cell alone (one reference); S_FALSE with null when the cell
  // is gone.
  virtual long GetBody(KOVBody*& body) = 0;
  // The feature whose body holds the cell (one reference).
  virtual long GetFeature(KOVISpecObject*& feature) = 0;
  // 1 when the other object designates the same cell: the same reference, or the feature
  // whose body holds it.
  virtual int Compare(KOVBaseUnknown* other) = 0;
};
KOV_DECLARE_VAR(KOVIMfBRep);
