// Spools: a mode, an alias and members, each member owned by the spool. The text path of an
// object in the product tree, as the spool services show it.
#include <string>
#include <utility>
#include <vector>

#include "KOVIAlias.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVITevSpool.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "specs/SizeTables.h"
#include "spool/Spools.h"

namespace {

class Spool : public KOVImplements<KOVITevSpool, KOVIAlias> {
 public:
  Spool(std::string alias, int mode) : _alias(KOVUnicodeString(alias.c_str())), _mode(mode) {}

  long GetMode(int& mode) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::GetMode");
    if (standInCall.Fails())
      return E_FAIL;
    mode = _mode;
    return S_OK;
  }
  // Members are kept for every mode: the stand-in's spools hold one list.
  long ListMembers(int, KOVListValKOVBaseUnknown_var& members) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::ListMembers");
    if (standInCall.Fails())
      return E_FAIL;
    for (KOVBaseUnknown* member : _members)
      members.Append(KOVBaseUnknown_var(member));
    return S_OK;
  }
  long RemoveMember(KOVBaseUnknown* member) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::RemoveMember");
    if (standInCall.Fails())
      return E_FAIL;
    KOVBaseUnknown* identity = member ? member->GetImpl() : nullptr;
    for (auto it = _members.begin(); it != _members.end(); ++it)
      if ((*it)->GetImpl() == identity) {
        KOVBaseUnknown* removed = *it;
        _members.erase(it);
        KOVStandIn::SetPhysicalOwner(removed, nullptr);
        return S_OK;
      }
    return E_FAIL;
  }
  // The stand-in's spool keeps nothing beside its members; the clean-up is recorded.
  long CleanUp() override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::CleanUp");
    if (standInCall.Fails())
      return E_FAIL;
    KOVStandIn::Record("KOVITevSpool::CleanUp", {_alias.ToUtf8()});
    return S_OK;
  }
  KOVUnicodeString GetAlias() override { return _alias; }
  void SetAlias(const KOVUnicodeString& alias) override { _alias = alias; }

  void Add(KOVBaseUnknown* member) { _members.push_back(member); }

 private:
  KOVUnicodeString _alias;
  int _mode;
  // Not held: each member holds its spool as its owner, and the members live in the model.
  std::vector<KOVBaseUnknown*> _members;
};

}  // namespace

namespace KOVStandIn {

KOVBaseUnknown* MakeSpool(const std::string& alias, int mode) {
  return static_cast<KOVITevSpool*>(new Spool(alias, mode));
}

bool AddSpoolMember(KOVBaseUnknown* spool, KOVBaseUnknown* object) {
  KOVITevSpool_var view(spool);
  auto* held = view ? dynamic_cast<Spool*>(view.get()) : nullptr;
  if (!held || !object || !SetPhysicalOwner(object, spool))
    return false;
  held->Add(object);
  return true;
}

}  // namespace KOVStandIn

long KOVTevProdServices::GetPathOfImpactedSpool(KOVBaseUnknown* object, KOVUnicodeString& path) {
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::GetPathOfImpactedSpool");
  if (standInCall.Fails())
    return E_FAIL;
  KOVIPLMNavOccurrence_var occurrence(object);
  if (!occurrence)
    return E_FAIL;
  std::vector<std::string> names;
  while (occurrence) {
    KOVIPrdObject_var product(occurrence);
    names.push_back(product ? product->GetPartNumber().ToUtf8() : std::string());
    KOVIPLMNavOccurrence* father = nullptr;
    occurrence->GetFather(father);
    KOVIPLMNavOccurrence_var next;
    next.Attach(father);
    occurrence = next;
  }
  std::string text;
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    text += "/" + *name;
  path = KOVUnicodeString(text);
  return S_OK;
}
