#pragma once
// A topological object of the geometric modeler: a body, a domain of it, or a cell (face,
// edge, vertex). Each is made of sub-elements, indexed from 1.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVTopObject);

class KOV_PLATFORM_API KOVTopObject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVTopObject, KOVBaseUnknown)

 public:
  virtual int GetNbSubElements() = 0;
  // The sub-element at the index (one reference); E_INVALIDARG with null outside 1 to count.
  virtual long GetSubElement(int index, KOVTopObject*& element) = 0;
};
KOV_DECLARE_VAR(KOVTopObject);
