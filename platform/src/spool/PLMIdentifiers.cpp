// PLM identifiers and instance names, and the build path of occurrences. Identifiers are set by
// the builder; an object without one has none. The build path is an extension bound to the
// occurrence types the builder names, with an alias (the part number) for the same types.
#include <map>
#include <string>

#include "KOVDictionary.h"
#include "KOVIAlias.h"
#include "KOVIBuildPath.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVTevPLMServices.h"
#include "control/Faults.h"
#include "control/World.h"
#include "spool/Spools.h"

namespace {

// Keys are GetImpl() pointers, so an object is found again through whichever of its interfaces it
// is passed. The smart pointer beside the text holds the object, which keeps its address from
// being reused by another object while the entry stands.
struct Identifiers {
  std::map<KOVBaseUnknown*, std::pair<KOVBaseUnknown_var, KOVUnicodeString>> byObject;
};

class OccurrencePath : public KOVImplements<KOVIBuildPath, KOVIAlias> {
 public:
  // Walks from the extended occurrence up to the root and adds each level on the way. For root R,
  // child A and grandchild B, a call on B adds B, A, R in that order. The path is nulled before
  // the fault check, so a failed call leaves no stale pointer.
  long ExtractPathElement(KOVPathElement*, KOVPathElement*& path) override {
    KOVStandIn::StandInCall standInCall("KOVIBuildPath::ExtractPathElement");
    path = nullptr;
    if (standInCall.Fails())
      return E_FAIL;
    path = new KOVPathElement();
    KOVIPLMNavOccurrence_var occurrence(GetImpl());
    while (occurrence) {
      path->AddFatherElement(occurrence);
      KOVIPLMNavOccurrence* father = nullptr;
      occurrence->GetFather(father);
      KOVIPLMNavOccurrence_var next;
      // GetFather hands over a reference, and Attach takes it without adding another; a plain
      // assignment would leak one per level. At the root the father stays null and the loop ends.
      next.Attach(father);
      occurrence = next;
    }
    return S_OK;
  }
  // An object that is no product gets an empty alias instead of an error.
  KOVUnicodeString GetAlias() override {
    KOVIPrdObject_var product(GetImpl());
    return product ? product->GetPartNumber() : KOVUnicodeString();
  }
  void SetAlias(const KOVUnicodeString&) override {}
};

// The cast picks one of the two interface bases as the way to the common base.
KOVBaseUnknown* MakeOccurrencePath() {
  return static_cast<KOVIBuildPath*>(new OccurrencePath);
}

}  // namespace

namespace KOVStandIn {

// A second call for the same object replaces its identifier; a null object is ignored.
void SetPLMID(KOVBaseUnknown* object, const std::string& id) {
  if (object)
    CurrentWorld().Get<Identifiers>().byObject[object->GetImpl()] = {KOVBaseUnknown_var(object),
                                                                     KOVUnicodeString(id)};
}

// One class implements both interfaces, so both entries use the same maker.
void BindBuildPath(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVIBuildPath, MakeOccurrencePath);
  KOVFillDictionary(type.c_str(), IID_KOVIAlias, MakeOccurrencePath);
}

}  // namespace KOVStandIn

// The object must be an occurrence and a product at once. On failure the name is left as the
// caller passed it.
long KOVTevPLMServices::GetInstanceName(KOVBaseUnknown* object, KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::GetInstanceName");
  if (standInCall.Fails())
    return E_FAIL;
  KOVIPLMNavOccurrence_var occurrence(object);
  KOVIPrdObject_var product(object);
  if (!occurrence || !product)
    return E_FAIL;
  name = product->GetPartNumber();
  return S_OK;
}

long KOVTevPLMServices::GetPLMID(KOVBaseUnknown* object, KOVUnicodeString& id) {
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::GetPLMID");
  if (standInCall.Fails() || !object)
    return E_FAIL;
  // Existing can give null where SetPLMID's Get gives a table to fill. A world without a table and
  // an object without an entry both end in E_FAIL, with id untouched.
  const Identifiers* identifiers = KOVStandIn::CurrentWorld().Existing<Identifiers>();
  if (!identifiers)
    return E_FAIL;
  const auto found = identifiers->byObject.find(object->GetImpl());
  if (found == identifiers->byObject.end())
    return E_FAIL;
  id = found->second.second;
  return S_OK;
}
