#pragma once
// The physical factory of a discipline, given by the component of the discipline's late type
// ("KOVPiping", "KOVHVAC", "KOVRaceway"): it makes the products of the discipline's objects.
#include "KOVBaseUnknown.h"
#include "KOVIVrqObject.h"
#include "KOVListValKOVIVrqParm_var.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevPhysFactory);

class KOV_PLATFORM_API KOVITevPhysFactory : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPhysFactory, KOVBaseUnknown)

 public:
  // A new route product reference of the discipline, to be instantiated under the father
  // reference, with the attributes the parameters carry (the knowledge view of the new
  // reference, one reference). An empty name lets the factory name it. The two flags belong
  // to the factory.
  virtual long CreateRouteProduct(unsigned char first, const KOVUnicodeString& name,
                                  KOVBaseUnknown* fatherReference, KOVIVrqObject*& product,
                                  unsigned char second,
                                  const KOVListValKOVIVrqParm_var& parameters) = 0;
};
KOV_DECLARE_VAR(KOVITevPhysFactory);
