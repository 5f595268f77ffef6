// The representation side of the product services: parts of a product and its representation
// by name.
#include "KOVIPLMRepInstances.h"
#include "KOVIPrtContainer.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"

// Goes from the product to its representations, and from each of these to its part. A
// representation that is no part container, or gives no part, is skipped without failing the call.
// Parts are appended to what the list already holds.
long KOVTevProdServices::ListPartsFromProduct(KOVBaseUnknown* product,
                                              KOVListValKOVBaseUnknown_var& parts,
                                              KOVBaseUnknown*) {
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::ListPartsFromProduct");
  if (standInCall.Fails())
    return E_FAIL;
  KOVIPLMRepInstances_var instances(product);
  if (!instances)
    return E_INVALIDARG;
  KOVListValKOVBaseUnknown_var representations;
  if (FAILED(instances->ListRepInstances(representations)))
    return E_FAIL;
  for (const KOVBaseUnknown_var& representation : representations) {
    KOVIPrtContainer_var container(representation.get());
    KOVISpecObject* part = nullptr;
    if (!container || FAILED(container->GetPart(part)) || !part)
      continue;
    parts.Append(part);
    // GetPart handed the part out with a reference; it is given back here once the list has the
    // part.
    part->Release();
  }
  return S_OK;
}

long KOVTevProdServices::GetProdRefRepByName(KOVIPLMProducts* products,
                                             const KOVUnicodeString& name,
                                             KOVBaseUnknown*& representation,
                                             KOVBaseUnknown*& instance) {
  representation = instance = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetProdRefRepByName");
  if (standInCall.Fails())
    return E_FAIL;
  if (!products)
    return E_INVALIDARG;
  if (!name.IsNull())
    return E_FAIL;
  KOVIPLMRepInstances_var instances(products);
  KOVListValKOVBaseUnknown_var representations;
  // The list counts from 1, so the size is tested before entry 1 is read.
  if (!instances || FAILED(instances->ListRepInstances(representations)) ||
      representations.Size() < 1 || representations[1] == NULL_var)
    return E_FAIL;
  // Representation and instance are the same object here. Each output needs its own AddRef,
  // because the caller releases them separately.
  representation = representations[1].get();
  representation->AddRef();
  instance = representation;
  instance->AddRef();
  return S_OK;
}

// The representation of a geometry is the container of its feature. No AddRef is made here: the
// pointer GetFeatContainer wrote is passed on as it came.
long KOVTevProdServices::GetRepRefByGeometry(KOVBaseUnknown* geometry,
                                             KOVBaseUnknown*& representation) {
  representation = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetRepRefByGeometry");
  if (standInCall.Fails())
    return E_FAIL;
  KOVISpecObject_var feature(geometry);
  if (!feature || FAILED(feature->GetFeatContainer(representation)) || !representation)
    return E_FAIL;
  return standInCall.Done(S_OK, representation);
}

// The way back from a representation to its product. A PartContainer that no longer has a product
// fails in GetProduct, and the caller then gets E_FAIL.
long KOVTevProdServices::GetRefPrdByRepRef(KOVBaseUnknown* representation,
                                           KOVBaseUnknown*& product) {
  product = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetRefPrdByRepRef");
  if (standInCall.Fails())
    return E_FAIL;
  KOVIPrtContainer_var container(representation);
  if (!container || FAILED(container->GetProduct(product)) || !product)
    return E_FAIL;
  return standInCall.Done(S_OK, product);
}

// Difference is answered with E_FAIL, the same code as a call made to fail, so the return code
// alone does not tell the two apart. A null argument gives E_INVALIDARG even when both are null.
long KOVTevProdServices::IsEqual(KOVBaseUnknown* first, KOVBaseUnknown* second) {
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::IsEqual");
  if (standInCall.Fails())
    return E_FAIL;
  if (!first || !second)
    return E_INVALIDARG;
  return KOVComCmp(first, second) ? S_OK : E_FAIL;
}
