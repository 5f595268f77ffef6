/*
 * Collects an object's attribute parameters into the caller's list, taking the names from the
 * caller or, when names is null, from the object's own attribute access. Each name is resolved
 * separately, and the results are appended to what the list already holds.
 */
#include "KOVITevAttribute.h"
#include "KOVITevObject.h"
#include "KOVTevPLMServices.h"
#include "control/Faults.h"

long KOVTevPLMServices::GetAllAttributesOfObject(KOVBaseUnknown* object,
                                                 KOVListValKOVBaseUnknown_var& parameters,
                                                 const KOVListValKOVUnicodeString* names,
                                                 int flag) {
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::GetAllAttributesOfObject");
  if (standInCall.Fails())
    return E_FAIL;
  if (!object)
    return E_INVALIDARG;
  KOVITevObject_var tev(object);
  if (!tev)
    return E_FAIL;
  void* out = nullptr;
  if (FAILED(tev->GetSubObject(KOVUnicodeString(), IID_KOVITevAttribute, &out)) || !out)
    return E_FAIL;
  KOVITevAttribute_var access;
  access.Attach(static_cast<KOVITevAttribute*>(out));
  KOVListValKOVUnicodeString listed;
  if (names)
    listed = *names;
  else if (FAILED(access->ListAttributes(listed)))
    return E_FAIL;
  for (const KOVUnicodeString& name : listed) {
    KOVIVrqParm* parameter = nullptr;
    // A name that yields no parameter is skipped without failing the call, so results can't be
    // matched to names by position: three names with one unknown append two parameters.
    if (FAILED(access->GetAttribute(name, parameter)) || !parameter)
      continue;
    KOVIVrqParm_var held;
    held.Attach(parameter);
    // A non-zero flag leaves out parameters that have no value; zero keeps them.
    if (flag && !held->HasValue())
      continue;
    parameters.Append(KOVBaseUnknown_var(held));
  }
  return S_OK;
}
