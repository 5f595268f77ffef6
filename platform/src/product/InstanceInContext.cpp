// The instance of a product seen from a context product.
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "product/Product.h"

using namespace KOVStandIn;

// An occurrence stands for one instance whatever product it is seen from, so the stand-in
// only asks that a context be given.
long KOVTevProdServices::GetInstanceInContext(KOVBaseUnknown* product, KOVBaseUnknown* context,
                                              KOVBaseUnknown*& instance) {
  instance = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetInstanceInContext");
  if (standInCall.Fails())
    return E_FAIL;
  if (!product || !context)
    return E_INVALIDARG;
  Occurrence* occurrence = Occurrence::FromInterface(product);
  KOVBaseUnknown* related = nullptr;
  if (!occurrence || FAILED(occurrence->GetRelatedInstance(related)) || !related)
    return E_FAIL;
  KOVBaseUnknown_var held;
  held.Attach(related);
  KOVIPrdObject_var asProduct(held.get());
  if (!asProduct)
    return E_FAIL;
  instance = asProduct;
  instance->AddRef();
  return S_OK;
}

long KOVTevProdServices::GetPrdObjOccInRootContext(KOVIPrdObject*, KOVIPrdObject* object,
                                                   KOVBaseUnknown*& occurrence, KOVBaseUnknown*) {
  occurrence = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetPrdObjOccInRootContext");
  if (standInCall.Fails())
    return E_FAIL;
  if (!object)
    return E_INVALIDARG;
  Occurrence* found = Occurrence::FromInterface(object);
  if (!found)
    if (auto* instance = dynamic_cast<Instance*>(object))
      found = instance->Of();
  if (!found)
    return E_FAIL;
  occurrence = static_cast<KOVIPLMNavOccurrence*>(found);
  occurrence->AddRef();
  return standInCall.Done(S_OK, occurrence);
}
