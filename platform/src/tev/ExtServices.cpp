// The application-instance and base-object views of KOVTevExtServices.
#include "KOVTevExtServices.h"
#include "control/Faults.h"
#include "product/Product.h"

namespace {

// Holds callers to one rule: success comes with a non-null pointer, failure with null. A query
// that reports success but gives no pointer counts as a failure.
long Query(KOVBaseUnknown* object, const KOVIID& iid, void*& out) {
  out = nullptr;
  if (FAILED(object->QueryInterface(iid, &out)) || !out) {
    out = nullptr;
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace

long KOVTevExtServices::GetAppInstInterfaces(KOVBaseUnknown* object, const KOVIID& iid,
                                             void*& out) {
  out = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevExtServices::GetAppInstInterfaces");
  if (standInCall.Fails() || !object)
    return E_FAIL;
  // An instance is not asked itself: the query goes to the occurrence it belongs to. Any other
  // object is asked directly.
  if (auto* instance = dynamic_cast<KOVStandIn::Instance*>(object->GetImpl()))
    return Query(static_cast<KOVIPLMNavOccurrence*>(instance->Of()), iid, out);
  return Query(object, iid, out);
}

long KOVTevExtServices::IsV1TypeObject(KOVBaseUnknown* object, const KOVUnicodeString& type,
                                       const KOVUnicodeString&, unsigned char& yes) {
  yes = 0;
  KOVStandIn::StandInCall standInCall("KOVTevExtServices::IsV1TypeObject");
  if (standInCall.Fails() || !object)
    return E_FAIL;
  // The stand-in knows types by their late type alone, so the package is not read.
  yes = object->GetImpl()->IsAKindOf(type.ToUtf8().c_str()) ? 1 : 0;
  // S_FALSE is a success code, so a caller testing with SUCCEEDED must read yes to tell a mismatch
  // from a match.
  return yes ? S_OK : S_FALSE;
}

long KOVTevExtServices::QueryBaseObject(KOVBaseUnknown* object, const KOVIID& iid, void*& out) {
  out = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevExtServices::QueryBaseObject");
  if (standInCall.Fails() || !object)
    return E_FAIL;
  // The query starts from the implementation object, not from the interface pointer the caller
  // happened to hold.
  return Query(object->GetImpl(), iid, out);
}
