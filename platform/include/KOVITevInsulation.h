#pragma once
// An insulation of an application: the object that insulates a part or a route.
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
};
KOV_DECLARE_VAR(KOVITevInsulation);
