#pragma once
// A publication of a product: a name under which an object of the product is exposed. A
// product's ports are publications too.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(PLMIPublication);

class KOV_PLATFORM_API PLMIPublication : public virtual KOVBaseUnknown {
  KOV_INTERFACE(PLMIPublication, KOVBaseUnknown)

 public:
  virtual long GetPublicationName(KOVUnicodeString& name) = 0;
  // The published object (one reference).
  virtual long GetPublishedObject(KOVBaseUnknown*& object) = 0;
};
KOV_DECLARE_VAR(PLMIPublication);
