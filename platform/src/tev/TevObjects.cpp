#include "tev/TevObjects.h"

#include "KOVITevAppObject.h"

#include <cstring>
#include <string>
#include <vector>

namespace KOVStandIn {
namespace {
// Process-wide: the areas register their makers as they load, as code, and no Model adds any.
// Found by the interface's key, the name compared only where the key matches, so that asking
// reads a few integers and makes no string.
struct Maker {
  unsigned long long key;
  std::string iid;
  TevSubObjectMaker make;
};

std::vector<Maker>& Makers() {
  static std::vector<Maker> makers;
  return makers;
}

Maker* MakerOf(const KOVIID& iid) {
  for (Maker& maker : Makers())
    if (maker.key == iid.key && maker.iid == iid.name)
      return &maker;
  return nullptr;
}
}  // namespace

void RegisterTevSubObject(const KOVIID& iid, TevSubObjectMaker maker) {
  if (!maker)
    return;
  if (Maker* known = MakerOf(iid))
    known->make = maker;
  else
    Makers().push_back({iid.key, iid.name, maker});
}

long MakeTevSubObject(KOVBaseUnknown* object, const KOVUnicodeString& ownApplication,
                      const KOVUnicodeString& application, const KOVIID& iid, void** out) {
  if (!out)
    return E_INVALIDARG;
  *out = nullptr;
  if (!application.IsNull() && application != ownApplication)
    return E_NOINTERFACE;
  if (object && iid == IID_KOVITevAppObject)
    return object->QueryInterface(iid, out);
  const Maker* maker = object ? MakerOf(iid) : nullptr;
  if (!maker)
    return E_NOINTERFACE;
  KOVBaseUnknown* sub = maker->make(object, application);
  if (!sub)
    return E_NOINTERFACE;
  const long rc = sub->QueryInterface(iid, out);
  sub->Release();
  return rc;
}

}  // namespace KOVStandIn
