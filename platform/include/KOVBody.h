#pragma once
// A body of the geometric modeler: its domains are its sub-elements, and theirs are cells.
#include "KOVTopObject.h"

class KOVGeoFactory;

KOV_DECLARE_IID(KOVBody);

class KOV_PLATFORM_API KOVBody : public KOVTopObject {
  KOV_INTERFACE(KOVBody, KOVTopObject)

 public:
  // 0 for a point, 1 for a wire, 2 for a shell, 3 for a solid.
  virtual int GetDimension() = 0;
  // The geometry factory the body belongs to (one reference); E_FAIL with null when it
  // belongs to none, or to one that is gone.
  virtual long GetContainer(KOVGeoFactory*& factory) = 0;
};
KOV_DECLARE_VAR(KOVBody);
