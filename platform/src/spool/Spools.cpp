// Spools: a mode, an alias and members, each member owned by the spool. The text path of an
// object in the product tree, as the spool services show it.
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIAlias.h"
#include "KOVINodeGroupNavigate.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVITevGroupFactory.h"
#include "KOVITevSpool.h"
#include "KOVTevPLMServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "imports/Imports.h"
#include "product/Product.h"
#include "specs/SizeTables.h"
#include "spool/Spools.h"

namespace {

// The additions of members every spool makes the same way, through its own Link.
template <class Derived, class... Interfaces>
class MemberAdditions : public KOVImplements<Interfaces...> {
 public:
  // The derived class is known at compile time, so Link needs no virtual call. Link does no fault
  // check of its own; it is done here, once per call.
  long AddMember(KOVBaseUnknown* member, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::AddMember");
    if (standInCall.Fails())
      return E_FAIL;
    return static_cast<Derived*>(this)->Link(member);
  }
  long AddMembers(const KOVListPtrKOVBaseUnknown& members, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::AddMembers");
    if (standInCall.Fails())
      return E_FAIL;
    // Stops at the first member that Link refuses and returns its code; those linked before it
    // stay linked. Adding A, B, B to an empty Spool returns E_FAIL with A and B as members.
    for (KOVBaseUnknown* member : members)
      if (const long rc = static_cast<Derived*>(this)->Link(member); rc != S_OK)
        return rc;
    return S_OK;
  }
};

class Spool : public MemberAdditions<Spool, KOVITevSpool, KOVIAlias> {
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
    // Members are appended, so whatever the caller's list already held stays in front.
    for (KOVBaseUnknown* member : _members)
      members.Append(KOVBaseUnknown_var(member));
    return S_OK;
  }
  long RemoveMember(KOVBaseUnknown* member) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::RemoveMember");
    if (standInCall.Fails())
      return E_FAIL;
    // Members are compared by GetImpl(), as the caller may hold another interface of the same
    // object. A null member gives a null identity, which matches nothing because additions refuse
    // null, and the call ends in E_FAIL.
    KOVBaseUnknown* identity = member ? member->GetImpl() : nullptr;
    for (auto it = _members.begin(); it != _members.end(); ++it)
      if ((*it)->GetImpl() == identity) {
        // The pointer is copied before the erase, which invalidates the iterator. The return right
        // after the owner is cleared keeps the loop from stepping on it.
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
  long RemoveAllMembers() override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::RemoveAllMembers");
    if (standInCall.Fails())
      return E_FAIL;
    // The list is moved out first, so the spool is already empty while the owners are cleared and
    // the loop does not walk a field that could change under it.
    for (KOVBaseUnknown* member : std::exchange(_members, {}))
      KOVStandIn::SetPhysicalOwner(member, nullptr);
    return standInCall.Done(S_OK);
  }
  KOVUnicodeString GetAlias() override { return _alias; }
  void SetAlias(const KOVUnicodeString& alias) override { _alias = alias; }

  // Only lists the member: AddSpoolMember has set the owner before it calls this.
  void Add(KOVBaseUnknown* member) { _members.push_back(member); }

 private:
  // Link is private, and the base template calls it on the derived class.
  friend class MemberAdditions<Spool, KOVITevSpool, KOVIAlias>;
  long Link(KOVBaseUnknown* member) {
    if (!member)
      return E_INVALIDARG;
    // An object already listed is refused, even when it comes in through another interface.
    for (KOVBaseUnknown* known : _members)
      if (known->GetImpl() == member->GetImpl())
        return E_FAIL;
    // The owner is set before the member is listed, so an object that refuses the owner never
    // appears in the list.
    if (!KOVStandIn::SetPhysicalOwner(member, static_cast<KOVITevSpool*>(this)))
      return E_FAIL;
    _members.push_back(member);
    return S_OK;
  }

 private:
  KOVUnicodeString _alias;
  int _mode;
  // Not held: each member holds its spool as its owner, and the members live in the model.
  std::vector<KOVBaseUnknown*> _members;
};

// A spool in the product tree: an occurrence of the spool type, whose members are its children.
class SpoolProduct : public MemberAdditions<SpoolProduct, KOVITevSpool> {
  KOV_DECLARE_CLASS(SpoolProduct, KOVBaseUnknown)

 public:
  long GetMode(int& mode) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::GetMode");
    if (standInCall.Fails())
      return E_FAIL;
    mode = _mode;
    return S_OK;
  }
  // Its children (but those taken out), then the members it was given that lie elsewhere.
  long ListMembers(int, KOVListValKOVBaseUnknown_var& members) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::ListMembers");
    if (standInCall.Fails())
      return E_FAIL;
    // The children go into a local list first. They can then be filtered, and a failure leaves the
    // caller's list as it was.
    KOVListValKOVBaseUnknown_var children;
    if (FAILED(Children(children)))
      return E_FAIL;
    // With children A, B and C, B taken out and D linked from elsewhere, the result is A, C, D.
    for (const KOVBaseUnknown_var& child : children)
      if (child != NULL_var && !_removed.count(child->GetImpl()))
        members.Append(child);
    // A handle may no longer lead to an occurrence; it then gives null and is passed over.
    for (const KOVStandIn::OccurrenceHandle& linked : _linked)
      if (KOVStandIn::Occurrence* member = linked.Get())
        members.Append(KOVBaseUnknown_var(static_cast<KOVIPLMNavOccurrence*>(member)));
    return S_OK;
  }
  // A child taken out of the spool stays in the tree until the host moves it, but is no
  // member any more; a member that lies elsewhere is let go.
  long RemoveMember(KOVBaseUnknown* member) override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::RemoveMember");
    if (standInCall.Fails())
      return E_FAIL;
    KOVBaseUnknown* identity = member ? member->GetImpl() : nullptr;
    KOVListValKOVBaseUnknown_var children;
    // A child that was taken out before is refused here, so a second removal of it returns E_FAIL
    // although the tree still lists it.
    if (!identity || _removed.count(identity) || FAILED(Children(children)))
      return E_FAIL;
    for (const KOVBaseUnknown_var& child : children)
      if (child != NULL_var && child->GetImpl() == identity) {
        // The identity is what ListMembers filters by; the tree itself is not changed here.
        _removed.insert(identity);
        KOVStandIn::SetPhysicalOwner(child.get(), nullptr);
        return S_OK;
      }
    // Reached when the object is no child of the spool. The handle's occurrence is brought to its
    // GetImpl() identity before the comparison, since an occurrence pointer and an interface
    // pointer cannot be compared directly.
    for (auto it = _linked.begin(); it != _linked.end(); ++it)
      if (KOVStandIn::Occurrence* linked = it->Get();
          linked && static_cast<KOVIPLMNavOccurrence*>(linked)->GetImpl() == identity) {
        _linked.erase(it);
        KOVStandIn::SetPhysicalOwner(member, nullptr);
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
  long RemoveAllMembers() override {
    KOVStandIn::StandInCall standInCall("KOVITevSpool::RemoveAllMembers");
    if (standInCall.Fails())
      return E_FAIL;
    for (const KOVStandIn::OccurrenceHandle& linked : std::exchange(_linked, {}))
      if (KOVStandIn::Occurrence* member = linked.Get())
        KOVStandIn::SetPhysicalOwner(static_cast<KOVIPLMNavOccurrence*>(member), nullptr);
    return standInCall.Done(S_OK);
  }

  // A member that does not lie under the spool: seen, not held, as the spool's children are
  // held by the tree.
  long Link(KOVBaseUnknown* member) {
    KOVStandIn::Occurrence* occurrence = KOVStandIn::Occurrence::FromInterface(member);
    // Null is told apart from an object that is no occurrence: the first gives E_INVALIDARG, the
    // second E_FAIL.
    if (!member)
      return E_INVALIDARG;
    KOVStandIn::Occurrence* self = KOVStandIn::Occurrence::FromInterface(GetImpl());
    if (!occurrence || !self)
      return E_FAIL;
    // A child is already listed through the tree, so only its owner is set. Putting it in _linked
    // as well would make ListMembers show it twice.
    if (occurrence->Father() == self) {
      return KOVStandIn::SetPhysicalOwner(member, GetImpl(), false) ? S_OK : E_FAIL;
    }
    // A handle that gives null cannot match, because the occurrence was checked above.
    for (const KOVStandIn::OccurrenceHandle& linked : _linked)
      if (linked.Get() == occurrence)
        return E_FAIL;
    // As in Spool, the owner comes first, and a refusal leaves _linked unchanged.
    if (!KOVStandIn::SetPhysicalOwner(member, GetImpl(), false))
      return E_FAIL;
    _linked.emplace_back(occurrence);
    return S_OK;
  }

  // Public because SetSpoolProductMode writes it directly.
  int _mode = 3;

 private:
  // Asks the extended object for its navigation interface on each call, so the answer follows the
  // tree as it stands. An object without that interface gives E_FAIL, which the callers pass on.
  long Children(KOVListValKOVBaseUnknown_var& children) {
    const KOVIPLMNavOccurrence_var occurrence(GetImpl());
    return occurrence != NULL_var ? occurrence->ListChildren(children) : E_FAIL;
  }
  std::unordered_set<KOVBaseUnknown*> _removed;  // identities, compared only
  // Kept as handles and not as plain pointers, since these members live elsewhere in the tree;
  // test what Get() returns before using it.
  std::vector<KOVStandIn::OccurrenceHandle> _linked;
};

// The product that spools are made under: it deletes them.
class GroupFactory : public KOVImplements<KOVITevGroupFactory> {
  KOV_DECLARE_CLASS(GroupFactory, KOVBaseUnknown)

 public:
  long DeleteGroup(KOVBaseUnknown* group) override {
    KOVStandIn::StandInCall standInCall("KOVITevGroupFactory::DeleteGroup");
    if (standInCall.Fails())
      return E_FAIL;
    if (!group)
      return E_INVALIDARG;
    KOVStandIn::Occurrence* child = KOVStandIn::Occurrence::FromInterface(group);
    // Only a direct child of this product can be deleted. For a spool two levels down the father
    // is another occurrence, and the call returns E_FAIL.
    if (!child || child->Father() != KOVStandIn::Occurrence::FromInterface(GetImpl()))
      return E_FAIL;
    // Deleting means taking the child out of the tree.
    child->LeaveFather();
    return standInCall.Done(S_OK);
  }
};

KOVBaseUnknown* MakeGroupFactory() {
  return static_cast<KOVITevGroupFactory*>(new GroupFactory);
}

KOVBaseUnknown* MakeSpoolProduct() {
  return static_cast<KOVITevSpool*>(new SpoolProduct);
}

// A node group: the occurrences it gathers, held.
class NodeGroup : public KOVImplements<KOVINodeGroupNavigate> {
 public:
  explicit NodeGroup(const KOVListValKOVBaseUnknown_var& occurrences) : _occurrences(occurrences) {}

  // Option 1 lists the occurrences themselves; other values list the reference behind each one.
  // Results are appended to what the list already holds.
  long ListOccurrences(KOVListValKOVBaseUnknown_var& occurrences, int option) override {
    KOVStandIn::StandInCall standInCall("KOVINodeGroupNavigate::ListOccurrences");
    if (standInCall.Fails())
      return E_FAIL;
    for (const KOVBaseUnknown_var& occurrence : _occurrences) {
      // Null entries are passed on as they are, so the output keeps one entry per gathered object,
      // in the same order.
      if (option == 1 || occurrence == NULL_var) {
        occurrences.Append(occurrence);
        continue;
      }
      const KOVIPLMNavOccurrence_var navigation(occurrence);
      // The reference stays null when the object is no occurrence or has no reference, and a null
      // entry is then appended in its place.
      KOVBaseUnknown* reference = nullptr;
      if (navigation != NULL_var)
        navigation->GetRelatedReference(reference);
      KOVBaseUnknown_var product;
      // Takes over the reference that GetRelatedReference handed out, so it is released with the
      // local variable.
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

void BindGroupFactory(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevGroupFactory, MakeGroupFactory);
}

void BindSpoolProduct(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevSpool, MakeSpoolProduct);
}

bool SetSpoolProductMode(KOVBaseUnknown* spool, int mode) {
  KOVITevSpool_var view(spool);
  // A Spool also answers KOVITevSpool but keeps its own mode, so the concrete class is checked and
  // a Spool gives false.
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

// Goes straight to the concrete spool and not through AddMember, so no fault check stands in the
// way of the builder. A SpoolProduct applies the rules of its Link; a Spool gets the owner set
// here and then the member listed.
bool AddSpoolMember(KOVBaseUnknown* spool, KOVBaseUnknown* object) {
  KOVITevSpool_var view(spool);
  if (auto* product = view ? dynamic_cast<SpoolProduct*>(view.get()) : nullptr)
    return object && product->Link(object) == S_OK;
  auto* held = view ? dynamic_cast<Spool*>(view.get()) : nullptr;
  // The owner is set last in this chain, so no owner is changed when the spool is of another kind
  // or the object is null.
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
  // Climbs to the root, so the names are gathered from the object upwards. A level that is no
  // product adds an empty name and keeps its place in the path.
  while (occurrence) {
    KOVIPrdObject_var product(occurrence);
    names.push_back(product ? product->GetPartNumber().ToUtf8() : std::string());
    KOVIPLMNavOccurrence* father = nullptr;
    occurrence->GetFather(father);
    KOVIPLMNavOccurrence_var next;
    // Attach takes over the reference that GetFather handed out.
    next.Attach(father);
    occurrence = next;
  }
  std::string text;
  // Read backwards to put the root first: names gathered as Bolt, Axle, Car become
  // "/Car/Axle/Bolt". An empty name in the middle would give "/Car//Bolt".
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    text += "/" + *name;
  path = KOVUnicodeString(text);
  return S_OK;
}

long KOVTevProdServices::CreateProductReference(const KOVUnicodeString& name, KOVIType* type,
                                                KOVBaseUnknown*& reference, int) {
  // Nulled before the fault check, so each failing return leaves the caller with null.
  reference = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevProdServices::CreateProductReference");
  if (standInCall.Fails())
    return E_FAIL;
  if (!type)
    return E_INVALIDARG;
  const std::string typeName = type->GetTypeName().ToUtf8();
  if (typeName.empty())
    return E_FAIL;
  // Spool products need these extensions to answer as spools and to give a build path. Other types
  // get no binding here.
  if (typeName == KOVStandIn::kSpoolTypeName) {
    KOVStandIn::BindSpoolProduct(typeName);
    KOVStandIn::BindBuildPath(typeName);
  }
  reference = static_cast<KOVIPrdObject*>(new KOVStandIn::Product(typeName, name, true));
  return standInCall.Done(S_OK, reference);
}

// Climbs by plain father pointers to the occurrence that has none. An object that is itself a root
// is returned as its own root.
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
  // The climb took no reference, so one is added for the caller, who must release it.
  root->AddRef();
  return S_OK;
}
