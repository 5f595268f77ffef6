#pragma once
// The products under a product occurrence, and the occurrence itself: the product context
// that imports are made from and into.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

class KOVIPLMNavOccurrence;
KOV_DECLARE_IID(KOVIPLMProducts);

class KOV_PLATFORM_API KOVIPLMProducts : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPLMProducts, KOVBaseUnknown)

 public:
  // A new instance of the reference in this product reference, as the interface (one
  // reference; KOVIPrdObject only). The option is not read. E_INVALIDARG for null; E_FAIL for
  // an object that is no product reference, on either side.
  virtual long AddProduct(KOVBaseUnknown* reference, const KOVIID& iid, void** instance,
                          int option) = 0;
  // The child product occurrences, in order.
  virtual long ListProducts(KOVListValKOVBaseUnknown_var& products) = 0;
  // The occurrence these products are seen from (one reference).
  virtual long GetOccurrence(KOVIPLMNavOccurrence*& occurrence) = 0;
  // Takes the child instance (an instance of one of the child occurrences) out of these
  // products; the mode is not read. E_INVALIDARG for a null instance, E_FAIL for one that is
  // not a child here.
  virtual long RemoveProduct(KOVBaseUnknown* instance, int mode) = 0;
};
KOV_DECLARE_VAR(KOVIPLMProducts);
