#pragma once
// A 3D representation: what the viewers draw of an object, in the object's own frame.
// Renderers walk it; its content is the visualisation's own.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOV3DRep : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOV3DRep, KOVBaseUnknown)

 protected:
  KOV3DRep() = default;
  ~KOV3DRep() override = default;
};
