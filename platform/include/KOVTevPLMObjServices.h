#pragma once
// PLM object services of the domain.
#include "KOVBaseUnknown.h"
#include "KOVILinkableObject.h"

class KOV_PLATFORM_API KOVTevPLMObjServices {
 public:
  // The geometry of a port of the route or product, and its linkable object (one reference
  // each); E_FAIL with both null when the port is not the object's.
  static long GetPortGeometry(KOVBaseUnknown* product, KOVBaseUnknown* port,
                              KOVBaseUnknown*& geometry, KOVILinkableObject*& linkable);
  // Opens the object for design changes. E_INVALIDARG for null.
  static long ChangeToDesign(KOVBaseUnknown* object);
};
