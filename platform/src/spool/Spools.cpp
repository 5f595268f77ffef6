// Spools: a mode, an alias and members, each member owned by the spool. The text path of an
// object in the product tree, as the spool services show it.
#include <string>
#include <utility>
#include <vector>

#include <unordered_set>

#include "KOVDictionary.h"
#include "KOVIAlias.h"
#include "KOVINodeGroupNavigate.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVITevSpool.h"
#include "KOVTevPLMServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "product/Product.h"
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

// A spool in the product tree: an occurrence of the spool type, whose members are its children.
class SpoolProduct : public KOVImplements<KOVITevSpool> {
  KOV_DECLARE_CLASS(SpoolProduct, KOVBaseUnknown)

 public:
  long GetMode(int& mode) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::GetMode");
    if (standInCall.Fails())
      return E_FAIL;
    mode = _mode;
    return S_OK;
  }
  long ListMembers(int, KOVListValKOVBaseUnknown_var& members) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::ListMembers");
    if (standInCall.Fails())
      return E_FAIL;
    KOVListValKOVBaseUnknown_var children;
    if (FAILED(Children(children)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& child : children)
      if (child != NULL_var && !_removed.count(child->GetImpl()))
        members.Append(child);
    return S_OK;
  }
  // A child taken out of the spool stays in the tree until the host moves it, but is no
  // member any more.
  long RemoveMember(KOVBaseUnknown* member) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::RemoveMember");
    if (standInCall.Fails())
      return E_FAIL;
    KOVBaseUnknown* identity = member ? member->GetImpl() : nullptr;
    KOVListValKOVBaseUnknown_var children;
    if (!identity || _removed.count(identity) || FAILED(Children(children)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& child : children)
      if (child != NULL_var && child->GetImpl() == identity) {
        _removed.insert(identity);
        KOVStandIn::SetPhysicalOwner(child.get(), nullptr);
        return S_OK;
      }
    return E_FAIL;
  }
  long CleanUp() override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::CleanUp");
    if (standInCall.Fails())
      return E_FAIL;
    KOVStandIn::Record("KOVITevSpool::CleanUp", {});
    return S_OK;
  }

  int _mode = 3;

 private:
  long Children(KOVListValKOVBaseUnknown_var& children) {
    const KOVIPLMNavOccurrence_var occurrence(GetImpl());
    return occurrence != NULL_var ? occurrence->ListChildren(children) : E_FAIL;
  }
  std::unordered_set<KOVBaseUnknown*> _removed;  // identities, compared only
};

KOVBaseUnknown* MakeSpoolProduct() {
  return static_cast<KOVITevSpool*>(new SpoolProduct);
}

// A node group: the occurrences it gathers, held.
class NodeGroup : public KOVImplements<KOVINodeGroupNavigate> {
 public:
  explicit NodeGroup(const KOVListValKOVBaseUnknown_var& occurrences) : _occurrences(occurrences) {}

  long ListOccurrences(KOVListValKOVBaseUnknown_var& occurrences, int option) override {
    KOVStandIn::StandInCall standInCall("KOVINodeGroupNavigate::ListOccurrences");
    if (standInCall.Fails())
      return E_FAIL;
    for (const KOVBaseUnknown_var& occurrence : _occurrences) {
      if (option == 1 || occurrence == NULL_var) {
        occurrences.Append(occurrence);
        continue;
      }
      const KOVIPLMNavOccurrence_var navigation(occurrence);
      KOVBaseUnknown* reference = nullptr;
      if (navigation != NULL_var)
        navigation->GetRelatedReference(reference);
      KOVBaseUnknown_var product;
      product.Attach(reference);
      occurrences.Append(product);
    }
    return S_OK;
  }

 private:
  KOVListValKOVBaseUnknown_var _occurrences;
};

}  // namespace

namespace KOVStandIn {

void BindSpoolProduct(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevSpool, MakeSpoolProduct);
}

bool SetSpoolProductMode(KOVBaseUnknown* spool, int mode) {
  KOVITevSpool_var view(spool);
  auto* held = view ? dynamic_cast<SpoolProduct*>(view.get()) : nullptr;
  if (!held)
    return false;
  held->_mode = mode;
  return true;
}

KOVBaseUnknown* MakeNodeGroup(const KOVListValKOVBaseUnknown_var& occurrences) {
  return static_cast<KOVINodeGroupNavigate*>(new NodeGroup(occurrences));
}

KOVBaseUnknown* MakeSpool(const std::string& alias, int mode) {
  return static_cast<KOVITevSpool*>(new Spool(alias, mode));
}

bool AddSpoolMember(KOVBaseUnknown* spool, KOVBaseUnknown* object) {
  KOVITevSpool_var view(spool);
  if (view && dynamic_cast<SpoolProduct*>(view.get()))
    return object && SetPhysicalOwner(object, spool, false);  // a member lies under its spool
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

long KOVTevPLMServices::GetRootFatherNew(KOVBaseUnknown* object, KOVIPLMNavOccurrence*& root) {
  root = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevPLMServices::GetRootFatherNew");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Occurrence* model = KOVStandIn::Occurrence::FromInterface(object);
  if (!model)
    return E_FAIL;
  while (model->Father())
    model = model->Father();
  root = static_cast<KOVIPLMNavOccurrence*>(model);
  root->AddRef();
  return S_OK;
}
