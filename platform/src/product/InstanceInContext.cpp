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

namespace {
const Occurrence* RootOf(const Occurrence* occurrence) {
  while (occurrence->Father())
    occurrence = occurrence->Father();
  return occurrence;
}
// The occurrence a product object stands for: itself, or the one an instance stands for.
Occurrence* StandsFor(KOVIPrdObject* object) {
  Occurrence* found = Occurrence::FromInterface(object);
  if (!found)
    if (auto* instance = dynamic_cast<Instance*>(object))
      found = instance->Of();
  return found;
}
}  // namespace

long KOVTevProdServices::GetPrdObjOccInRootContext(KOVIPrdObject* context, KOVIPrdObject* object,
                                                   KOVIPrdObject*& occurrence, KOVBaseUnknown*) {
  occurrence = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetPrdObjOccInRootContext");
  if (standInCall.Fails())
    return E_FAIL;
  if (!context || !object)
    return E_INVALIDARG;
  Occurrence* from = StandsFor(context);
  Occurrence* found = StandsFor(object);
  if (!from || !found)
    return E_FAIL;
  if (RootOf(from) != RootOf(found))
    return S_FALSE;
  occurrence = static_cast<KOVIPrdObject*>(found);
  occurrence->AddRef();
  return standInCall.Done(S_OK, occurrence);
}
