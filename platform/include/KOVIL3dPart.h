#pragma once
// A layout part (a route or a part placed by the layout modelers), as its specification
// governs it.
#include "KOVBaseUnknown.h"
#include "KOVIPLMProducts.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3dPart);

class KOV_PLATFORM_API KOVIL3dPart : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dPart, KOVBaseUnknown)

 public:
  // The name of the specification the part follows; empty when it follows none.
  virtual long GetSpecification(KOVUnicodeString& specification) = 0;
  // The reference rule of a part reference: a flag (1: a duplicate of the part gets a new
  // reference made from it) and a real.
  virtual long GetRefRuleFlag(unsigned char& flag, double& value) = 0;
  // Gives another reference this part's specification. listed: 1 when the specification was
  // already among those the caller works with, 0 when it has just been added to them.
  virtual long ApplySpecificationOn(KOVIPLMProducts* reference, unsigned char listed) = 0;
  // Whether the part is joined to its neighbours by welds of its own (a weld-case part: its
  // connections are made between its neighbours when it goes away): 1 or 0.
  virtual long GetWeldCase(unsigned char& weldCase) = 0;
};
KOV_DECLARE_VAR(KOVIL3dPart);
