#pragma once
// The position of a context object (an occurrence, a route, a part). Asked with 1, the
// position is the transformation from the object's local frame to global coordinates; asked
// with 0, it is relative to the father.
#include "KOVBaseUnknown.h"
#include "KOVMathTransformation.h"

class KOVIMovable;
KOV_DECLARE_IID(KOVIFluMovable);

class KOV_PLATFORM_API KOVIFluMovable : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluMovable, KOVBaseUnknown)

 public:
  virtual long GetPosition(KOVMathTransformation& position, int mode) = 0;
  // The position relative to the frame of the other movable (its local frame).
  virtual long GetRelativePosition(KOVMathTransformation& position, KOVIMovable* relativeTo) = 0;
  // Moves the object so that its position, read with the same mode, is the one given.
  virtual long SetPosition(const KOVMathTransformation& position, int mode) = 0;
  // Moves the object so that its position relative to the other movable's frame is the one
  // given (global when none is given).
  virtual long SetRelativePosition(const KOVMathTransformation& position,
                                   KOVIMovable* relativeTo) = 0;
  // Moves the object by the transformation, given in the frame of the context (global
  // coordinates when none is given): a global position P becomes C M C^-1 P, C being the
  // context's global position.
  virtual long Move(const KOVMathTransformation& move, KOVIMovable* context) = 0;
};
KOV_DECLARE_VAR(KOVIFluMovable);
