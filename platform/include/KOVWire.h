#pragma once
// The domain of a wire body: a chain of edges from its first extremity vertex to its last.
#include "KOVTopObject.h"
#include "KOVVertex.h"

KOV_DECLARE_IID(KOVWire);

class KOV_PLATFORM_API KOVWire : public KOVTopObject {
  KOV_INTERFACE(KOVWire, KOVTopObject)

 public:
  // The first extremity vertex (one reference); when asked, the last one (one reference) and
  // whether the wire is closed (1) or not (0). E_FAIL with null for a wire of no vertex.
  virtual long GetExtremities(KOVVertex*& first, KOVVertex** last, int* closed) = 0;
};
KOV_DECLARE_VAR(KOVWire);
