#pragma once
// An insulation of an application: the object that insulates a part or a route, and where it
// stands on a part.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevInsulation);

class KOV_PLATFORM_API KOVITevInsulation : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevInsulation, KOVBaseUnknown)

 public:
  // The insulation's connection to what it insulates: its own port, the insulated product and
  // that product's port (one reference each); E_FAIL with nulls when it is not connected.
  virtual long GetInsulatedConnection(KOVBaseUnknown*& insulationPort,
                                      KOVBaseUnknown*& insulatedProduct,
                                      KOVBaseUnknown*& insulatedPort) = 0;
  // The object the insulation covers (one reference); S_OK with null when it covers nothing.
  virtual long GetInsulatedObject(KOVBaseUnknown*& insulated) = 0;
  // Where the insulation stands on a part (one reference each): the covered port, then the
  // part twice (its start and end objects). S_OK with nulls when it is placed on no part.
  virtual long GetPlacementObjects(KOVBaseUnknown*& first, KOVBaseUnknown*& second,
                                   KOVBaseUnknown*& third) = 0;
};
KOV_DECLARE_VAR(KOVITevInsulation);
