/*
 * Finds the base of an object and asks it for the interface iid; without a base, out is null and
 * the result E_FAIL.
 */
#include "KOVL3dAppObjectServices.h"

#include "KOVL3dIdioms.h"
#include "KOVTevExtServices.h"

long KOVL3dAppObjectServices::GetBaseObject(KOVBaseUnknown* object, const IID& iid, void*& out) {
  out = nullptr;
  const KOVBaseUnknown_var base = KOVL3d::QueryBase(object);
  if (base == NULL_var)
    return E_FAIL;
  return KOVTevExtServices::QueryBaseObject(base.get(), iid, out);
}
