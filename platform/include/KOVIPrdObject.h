#pragma once
// A product: a reference, an instance of one or an occurrence, with its reference product.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIPrdObject);

class KOV_PLATFORM_API KOVIPrdObject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPrdObject, KOVBaseUnknown)

 public:
  virtual KOVUnicodeString GetPartNumber() = 0;
  // The reference product (one reference); a reference gives itself.
  virtual long GetReferenceProduct(KOVBaseUnknown*& reference) = 0;
  // 1 for a product reference. The root of a product tree stands for its reference: it has
  // no instance and cannot be placed.
  virtual int IsReference() = 0;
  // The product above this one (one reference); E_FAIL with null for a reference or a root.
  virtual long GetFatherProduct(KOVBaseUnknown*& father) = 0;
  // The product object this one stands for in the product tree, as the interface (one
  // reference): an occurrence and a reference give themselves, an instance its occurrence.
  // E_NOINTERFACE with null when that object does not answer the interface.
  virtual long GetRelatedObject(const KOVIID& iid, void** object) = 0;
};
KOV_DECLARE_VAR(KOVIPrdObject);
