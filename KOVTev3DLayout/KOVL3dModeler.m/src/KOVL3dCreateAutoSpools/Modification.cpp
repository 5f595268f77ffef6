// The update of existing spools from a forecast: in link mode the matched spools are emptied and
// refilled and the unmatched ones deleted, all or nothing; in manufacturing mode the new spools
// are made and the moves of members between spools and parents are recorded for the caller.
#include <memory>
#include <vector>

#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrdObject.h"
#include "KOVITevGroupFactory.h"
#include "KOVITevPhysical.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dFluSpoolData.h"
#include "KOVL3dFluSpoolPartReshuffleData.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVListPtrKOVBaseUnknown.h"

using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

bool Holds(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object) {
  for (const KOVBaseUnknown_var& entry : list)
    if (Identity(entry.get()) == Identity(object))
      return true;
  return false;
}

// The father occurrence of an object; null when it is none or has none.
KOVIPLMNavOccurrence_var FatherOf(KOVBaseUnknown* object) {
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(object);
  KOVIPLMNavOccurrence_var father;
  if (occurrence != NULL_var)
    occurrence->GetFather(Into(father));
  return father;
}

// One spool the link mode changes, with what it held before, so that a failure puts it back.
struct Touched {
  KOVITevSpool_var spool;
  KOVListValKOVBaseUnknown_var before;
};

// Members as the pointer list the add-members operation takes (the list holds no reference:
// the values stay held by the record's list).
bool AsPointers(const KOVListValKOVBaseUnknown_var& members, KOVListPtrKOVBaseUnknown& pointers) {
  for (const KOVBaseUnknown_var& member : members) {
    if (member == NULL_var)
      return false;
    pointers.Append(member.get());
  }
  return true;
}

// Puts every touched spool back as it was.
void Restore(const std::vector<Touched>& touched) {
  for (const Touched& entry : touched) {
    entry.spool->RemoveAllMembers();
    KOVListPtrKOVBaseUnknown pointers;
    if (AsPointers(entry.before, pointers))
      entry.spool->AddMembers(pointers, 0);
  }
}

}  // namespace

long KOVL3dCreateAutoSpools::DoSpoolModificationsForLinkMode(
    KOVListPtrKOVL3dFluSpoolData& ioSpools) {
  if (ioSpools.Size() == 0)
    return S_OK;
  // Everything the change needs is read first: a failure there changes nothing.
  std::vector<Touched> touched;
  const auto touch = [&](const KOVITevSpool_var& spool) {
    Touched entry{spool, {}};
    if (spool == NULL_var || FAILED(spool->ListMembers(_SpoolMode, entry.before)))
      return false;
    touched.push_back(entry);
    return true;
  };
  for (const KOVITevSpool_var& spool : _ListOfSpoolsToDelete)
    if (!touch(spool))
      return E_FAIL;
  struct Refill {
    KOVITevSpool_var spool;
    KOVListValKOVBaseUnknown_var members;
  };
  std::vector<Refill> refills;
  KOVListPtrKOVL3dFluSpoolData kept;
  for (KOVL3dFluSpoolData* record : ioSpools) {
    if (!record)
      return E_FAIL;
    KOVITevSpool_var reference;
    record->GetReferenceSpool(reference);
    if (reference == NULL_var) {
      kept.Append(record);
      continue;
    }
    Refill refill{reference, {}};
    KOVListValKOVBaseUnknown_var members;
    record->GetSpoolMembersList(members);
    for (const KOVBaseUnknown_var& member : members) {
      const KOVBaseUnknown_var base = KOVL3d::QueryBase(member);
      if (base == NULL_var)
        return E_FAIL;
      refill.members.Append(base);
    }
    if (!touch(reference))
      return E_FAIL;
    refills.push_back(refill);
  }
  std::vector<std::pair<KOVITevGroupFactory_var, KOVBaseUnknown_var>> deletions;
  for (const KOVITevSpool_var& spool : _ListOfSpoolsToDelete) {
    const KOVIPLMNavOccurrence_var father = FatherOf(spool);
    if (father == NULL_var)
      continue;  // emptied, not deleted
    const KOVIPrdObject_var product = Query<KOVIPrdObject>(father);
    KOVITevGroupFactory_var factory;
    const long related = product != NULL_var
                             ? product->GetRelatedObject(IID_KOVITevGroupFactory, Into(factory))
                             : E_FAIL;
    const KOVBaseUnknown_var base = KOVL3d::QueryBase(spool);
    if (FAILED(related) || factory == NULL_var || base == NULL_var)
      return E_FAIL;
    deletions.emplace_back(factory, base);
  }

  // The change: a failing step, or a platform error raised in it, puts every spool back as it
  // was (the error goes on to the caller).
  const long rc = KOVL3d::GuardedOrUndone(
      [&]() -> long {
        for (const KOVITevSpool_var& spool : _ListOfSpoolsToDelete)
          if (FAILED(spool->RemoveAllMembers()))
            return E_FAIL;
        for (const Refill& refill : refills) {
          KOVListPtrKOVBaseUnknown pointers;
          AsPointers(refill.members, pointers);
          if (FAILED(refill.spool->RemoveAllMembers()) ||
              FAILED(refill.spool->AddMembers(pointers, 0)))
            return E_FAIL;
        }
        for (const auto& [factory, spool] : deletions)
          if (FAILED(factory->DeleteGroup(spool)))
            return E_FAIL;
        return S_OK;
      },
      [&] { Restore(touched); });
  if (FAILED(rc))
    return E_FAIL;
  ioSpools.RemoveAll();
  ioSpools.Append(kept);
  return S_OK;
}

long KOVL3dCreateAutoSpools::DoSpoolModificationsForManufMode(
    KOVListPtrKOVL3dFluSpoolData& iSpools) {
  // Owned until handed over at the end, so that no exit leaves one behind.
  std::vector<std::unique_ptr<KOVL3dFluSpoolPartReshuffleData>> made;
  const auto fail = []() { return E_FAIL; };
  const auto reshuffle = [&](const KOVListValKOVBaseUnknown_var& members,
                             KOVBaseUnknown* destination) {
    made.push_back(std::make_unique<KOVL3dFluSpoolPartReshuffleData>());
    made.back()->SetMembersList(members);
    made.back()->SetDestinationOcc(destination);
  };

  KOVListValKOVBaseUnknown_var forecast;
  for (KOVL3dFluSpoolData* record : iSpools) {
    if (!record)
      return fail();
    KOVListValKOVBaseUnknown_var members;
    record->GetSpoolMembersList(members);
    forecast.Append(members);
  }
  for (const KOVITevSpool_var& existing : _ListOfSpoolsBefore) {
    if (existing == NULL_var)
      return fail();
    KOVListValKOVBaseUnknown_var members;
    KOVListValKOVBaseUnknown_var others;
    if (FAILED(existing->ListMembers(3, members)) ||
        FAILED(FindListOfNonPipingPartsFromSpoolData(KOVBaseUnknown_var(existing), others)))
      return fail();
    KOVListValKOVBaseUnknown_var leaving;
    for (const KOVBaseUnknown_var& member : members) {
      if (member == NULL_var)
        return fail();
      if (!Holds(forecast, member) && !Holds(others, member))
        leaving.Append(member);
    }
    if (leaving.Size() == 0)
      continue;
    const KOVIPLMNavOccurrence_var father = FatherOf(existing);
    const KOVBaseUnknown_var destination = KOVL3d::QueryBase(father);
    if (Query<KOVIPLMNavOccurrence>(existing) == NULL_var || destination == NULL_var)
      return fail();
    reshuffle(leaving, destination);
  }
  for (KOVL3dFluSpoolData* record : iSpools) {
    KOVITevSpool_var reference;
    record->GetReferenceSpool(reference);
    KOVListValKOVBaseUnknown_var members;
    record->GetSpoolMembersList(members);
    if (reference != NULL_var) {
      KOVListValKOVBaseUnknown_var held;
      if (FAILED(reference->ListMembers(3, held)))
        return fail();
      KOVListValKOVBaseUnknown_var joining;
      for (const KOVBaseUnknown_var& member : members)
        if (!Holds(held, member))
          joining.Append(member);
      if (joining.Size() == 0)
        continue;
      const KOVBaseUnknown_var destination = KOVL3d::QueryBase(reference);
      if (destination == NULL_var)
        return fail();
      reshuffle(joining, destination);
      continue;
    }
    if (members.Size() == 0 || members[1] == NULL_var)
      return fail();
    KOVBaseUnknown_var first = members[1];
    const KOVITevPhysical_var physical = Query<KOVITevPhysical>(first);
    KOVBaseUnknown_var owner;
    const long owned = physical != NULL_var ? physical->GetOwner(Into(owner), nullptr) : E_FAIL;
    if (FAILED(owned))
      return fail();
    KOVIPLMNavOccurrence_var parent = FatherOf(first);
    if (owner != NULL_var && parent != NULL_var)
      parent = FatherOf(parent);
    if (parent == NULL_var)
      return fail();
    KOVUnicodeString name;
    record->GetSpoolName(name);
    KOVITevSpool_var spool;
    if (FAILED(CreateSpool(name, first, parent, spool, 0)))
      return fail();
    const KOVBaseUnknown_var destination = KOVL3d::QueryBase(spool);
    if (destination == NULL_var)
      return fail();
    reshuffle(members, destination);
  }
  _ListOfPartReshuffleData.RemoveAll();
  for (std::unique_ptr<KOVL3dFluSpoolPartReshuffleData>& record : made)
    _ListOfPartReshuffleData.Append(record.release());
  return S_OK;
}
