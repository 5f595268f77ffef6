#include "KOVL3dAppObjectServices.h"

#include "KOVTevExtServices.h"

long KOVL3dAppObjectServices::GetBaseObject(KOVBaseUnknown* object, const IID& iid, void*& out) {
  out = nullptr;
  if (!object)
    return E_FAIL;
  KOVBaseUnknown_var base;
  void* raw = nullptr;
  if (FAILED(object->QueryInterface(IID_KOVBaseUnknown, &raw)) || !raw)
    return E_FAIL;
  base.Attach(static_cast<KOVBaseUnknown*>(raw));
  return KOVTevExtServices::QueryBaseObject(base.get(), iid, out);
}
