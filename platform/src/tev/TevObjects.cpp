#include "tev/TevObjects.h"

#include "KOVITevAppObject.h"

#include <map>
#include <string>

namespace KOVStandIn {
namespace {
// Process-wide: the areas register their makers as they load, as code, and no Model adds any.
// Found by the name in place, so that asking needs no string made.
std::map<std::string, TevSubObjectMaker, std::less<>>& Makers() {
  static std::map<std::string, TevSubObjectMaker, std::less<>> makers;
  return makers;
}
}  // namespace

void RegisterTevSubObject(const KOVIID& iid, TevSubObjectMaker maker) {
  if (maker)
    Makers()[iid.name] = maker;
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
  auto it = Makers().find(iid.name);
  if (!object || it == Makers().end())
    return E_NOINTERFACE;
  KOVBaseUnknown* sub = it->second(object, application);
  if (!sub)
    return E_NOINTERFACE;
  const long rc = sub->QueryInterface(iid, out);
  sub->Release();
  return rc;
}

}  // namespace KOVStandIn
