#pragma once
// A body of the geometric modeler: its domains are its sub-elements, and theirs are cells.
#include "KOVTopObject.h"

KOV_DECLARE_IID(KOVBody);

class KOV_PLATFORM_API KOVBody : public KOVTopObject {
  KOV_INTERFACE(KOVBody, KOVTopObject)

 public:
  // 0 for a point, 1 for a wire, 2 for a shell, 3 for a solid.
  virtual int GetDimension() = 0;
};
KOV_DECLARE_VAR(KOVBody);
