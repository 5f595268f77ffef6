#pragma once
// A 3D representation: what the viewers draw of an object, in the object's own frame.
// Renderers walk it; its content is the visualisation's own.
#include "KOVBaseUnknown.h"

class KOVModelIdentificator;

class KOV_PLATFORM_API KOV3DRep : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOV3DRep, KOVBaseUnknown)

 public:
  // The child representation at the index, from 0 (no reference added); null past the last.
  virtual KOV3DRep* GetChild(int) const { return nullptr; }

 protected:
  KOV3DRep() = default;
  ~KOV3DRep() override = default;

 private:
  friend class KOVModelIdentificator;
  // The model object the representation shows, while it exists; null for none.
  virtual KOVBaseUnknown* ModelObject() const { return nullptr; }
};
