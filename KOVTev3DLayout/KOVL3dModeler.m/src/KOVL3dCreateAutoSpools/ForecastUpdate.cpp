// The forecast update with the existing spools: each forecast matched with the existing spool
// that shares most of its members, the status texts and the records of spools to delete.
#include <unordered_set>
#include <utility>
#include <vector>

#include "KOVIAlias.h"
#include "KOVIL3dPart.h"
#include "KOVIPrdObject.h"
#include "KOVITevInsulation.h"
#include "KOVITevPhysical.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVMsgCatalog.h"
#include "KOVTevServListTool.h"

using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::Query;

// A quicksort with the last record of a range as its pivot, records of a count at least the
// pivot's going before it. The ranges still to sort are kept on a list in place of the call
// stack, so that long runs of equal counts, which split off one record at a time, cannot nest
// the sort as deep as the list is long; the ranges are sorted in the order the recursive form
// would take them, which gives the same order. A null pivot leaves its range unsorted.
long KOVL3dCreateAutoSpools::SortListofGroupofElem(KOVListPtrKOVL3dGroupofElem& list, int first,
                                                   int last) {
  if (first < 1 || last > list.Size())
    return first < last ? E_INVALIDARG : S_OK;
  long rc = S_OK;
  std::vector<std::pair<int, int>> ranges{{first, last}};
  bool outermost = true;
  while (!ranges.empty()) {
    const auto [low, high] = ranges.back();
    ranges.pop_back();
    if (low >= high)
      continue;
    KOVL3dGroupofElem* pivot = list[high];
    if (!pivot) {
      if (outermost)
        rc = E_FAIL;
      outermost = false;
      continue;
    }
    outermost = false;
    int i = low - 1;
    for (int j = low; j <= high - 1; ++j)
      if (list[j] && pivot->_Count <= list[j]->_Count)
        list.Swap(++i, j);
    list.Swap(i + 1, high);
    // The lower range is sorted first: pushed last.
    ranges.emplace_back(i + 2, high);
    ranges.emplace_back(low, i);
  }
  return rc;
}

namespace {

bool Holds(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object) {
  return KOVTevServListTool::LocateInList(list, object) > 0;
}

KOVUnicodeString Status(const char* key) {
  return KOVMsgCatalog::BuildMessage("KOVL3dCreateAutoSpools", key, nullptr, KOVUnicodeString());
}

}  // namespace

long KOVL3dCreateAutoSpools::UpdateSpoolsWithExistingSpools(KOVListPtrKOVL3dFluSpoolData& spools,
                                                            unsigned char& mixedModes) {
  const KOVUnicodeString notModified = Status("NotModifiedSpool");
  const KOVUnicodeString modified = Status("ModifiedSpool");
  const KOVUnicodeString created = Status("NewSpool");
  const KOVUnicodeString deletion = Status("DeletionSpool");
  if (_ListOfSpoolsBefore.Size() == 0) {
    for (KOVL3dFluSpoolData* record : spools)
      if (record)
        record->SetSpoolStatus(created);
    return S_OK;
  }
  bool modeSet = false;
  for (const KOVITevSpool_var& spool : _ListOfSpoolsBefore) {
    int mode = 0;
    if (spool == NULL_var || FAILED(spool->GetMode(mode)))
      return E_FAIL;
    if (mode == 1)
      continue;
    if (!modeSet) {
      _SpoolMode = mode;
      modeSet = true;
    } else if (mode != _SpoolMode) {
      mixedModes = 1;
    }
  }
  SetReferenceSpools(spools);
  for (KOVL3dFluSpoolData* record : spools) {
    if (!record)
      continue;
    KOVITevSpool_var reference;
    record->GetReferenceSpool(reference);
    if (reference == NULL_var) {
      record->SetSpoolStatus(created);
      continue;
    }
    const KOVIAlias_var alias = Query<KOVIAlias>(reference);
    if (alias == NULL_var)
      return E_FAIL;
    record->SetSpoolName(alias->GetAlias());
    KOVListValKOVBaseUnknown_var forecast, existing;
    record->GetSpoolMembersList(forecast);
    if (FAILED(reference->ListMembers(_SpoolMode, existing)))
      return E_FAIL;
    bool same = true;
    if (forecast.Size() == existing.Size()) {
      for (const KOVBaseUnknown_var& member : forecast)
        same = same && Holds(existing, member);
    } else {
      KOVListValKOVBaseUnknown_var others;
      same =
          SUCCEEDED(FindListOfNonPipingPartsFromSpoolData(KOVBaseUnknown_var(reference), others)) &&
          others.Size() > 0 && others.Size() + forecast.Size() == existing.Size();
      for (int k = 1; same && k <= existing.Size(); ++k) {
        if (existing[k] == NULL_var)
          return E_FAIL;
        same = Holds(forecast, existing[k]) || Holds(others, existing[k]);
      }
    }
    record->SetSpoolStatus(same ? notModified : modified);
  }
  for (KOVITevSpool_var& spool : _ListOfSpoolsToDelete) {
    const KOVIAlias_var alias = Query<KOVIAlias>(spool);
    if (alias == NULL_var)
      return E_FAIL;
    auto* record = new KOVL3dFluSpoolData();
    record->SetReferenceSpool(spool);
    record->SetSpoolName(alias->GetAlias());
    record->SetSpoolStatus(deletion);
    _ListOfDeletionSpoolData.Append(record);
    spools.Append(record);
  }
  return S_OK;
}

long KOVL3dCreateAutoSpools::SetReferenceSpools(KOVListPtrKOVL3dFluSpoolData& spools) {
  KOVListPtrKOVL3dGroupofElem matches;
  for (KOVL3dFluSpoolData* record : spools) {
    if (!record)
      continue;
    KOVListValKOVBaseUnknown_var members;
    record->GetSpoolMembersList(members);
    KOVListPtrKOVL3dGroupofElem own;
    for (const KOVBaseUnknown_var& member : members) {
      const KOVITevPhysical_var physical = Query<KOVITevPhysical>(member);
      if (physical == NULL_var)
        continue;
      KOVBaseUnknown_var owner;
      physical->GetOwner(Into(owner), nullptr);
      const KOVITevSpool_var spool = Query<KOVITevSpool>(owner);
      if (spool == NULL_var)
        continue;
      KOVL3dGroupofElem* match = nullptr;
      for (KOVL3dGroupofElem* held : own)
        if (Identity(held->_Spool) == Identity(spool))
          match = held;
      if (match) {
        ++match->_Count;
      } else {
        match = new KOVL3dGroupofElem();
        match->_Count = 1;
        match->_Spool = spool;
        match->_SpoolData = record;
        own.Append(match);
      }
    }
    matches.Append(own);
  }
  SortListofGroupofElem(matches, 1, matches.Size());
  std::unordered_set<KOVBaseUnknown*> handedOut;
  for (KOVL3dGroupofElem* match : matches) {
    if (!match->_SpoolData || match->_Spool == NULL_var)
      break;
    KOVITevSpool_var reference;
    match->_SpoolData->GetReferenceSpool(reference);
    if (reference != NULL_var || handedOut.count(Identity(match->_Spool)))
      continue;
    match->_SpoolData->SetReferenceSpool(match->_Spool);
    handedOut.insert(Identity(match->_Spool));
  }
  // The spools handed out are no longer to be deleted: one pass keeps the others in order.
  if (!handedOut.empty()) {
    KOVListValKOVITevSpool_var kept;
    for (const KOVITevSpool_var& spool : _ListOfSpoolsToDelete)
      if (!handedOut.count(Identity(spool)))
        kept.Append(spool);
    _ListOfSpoolsToDelete = kept;
  }
  for (KOVL3dGroupofElem* match : matches)
    delete match;
  return S_OK;
}

// Supports and equipment are listed, valid typed products (the piping a walk takes) are not,
// and neither are insulations and spools, nor a layout part whose connections are welds of its
// own (a weld case).
long KOVL3dCreateAutoSpools::FindListOfNonPipingPartsFromSpoolData(
    const KOVBaseUnknown_var& spool, KOVListValKOVBaseUnknown_var& parts) {
  parts.RemoveAll();
  if (spool == NULL_var)
    return E_INVALIDARG;
  const KOVITevSpool_var view = Query<KOVITevSpool>(spool);
  if (view == NULL_var)
    return E_FAIL;
  int mode = 0;
  if (FAILED(view->GetMode(mode)))
    return E_FAIL;
  if (mode == 1 || mode == 2)
    return S_OK;
  KOVListValKOVBaseUnknown_var members;
  if (FAILED(view->ListMembers(mode, members)))
    return E_FAIL;
  for (KOVBaseUnknown_var& member : members) {
    if (member == NULL_var)
      return E_FAIL;
    unsigned char isSupport = 0, isEquipment = 0;
    KOVL3dSpoolWithRuleServices::IsObjSuppOrEquip(member, isSupport, isEquipment);
    if (isSupport || isEquipment) {
      parts.Append(member);
      continue;
    }
    const KOVIPrdObject_var product = Query<KOVIPrdObject>(member);
    unsigned char validTyped = 0;
    if (product == NULL_var ||
        FAILED(KOVL3dSpoolWithRuleServices::IsAProductValidTypedObject(product, validTyped))) {
      parts.RemoveAll();
      return E_FAIL;
    }
    if (validTyped)
      continue;
    if (Query<KOVITevInsulation>(member) != NULL_var || Query<KOVITevSpool>(member) != NULL_var)
      continue;
    if (const KOVIL3dPart_var part = Query<KOVIL3dPart>(member); part != NULL_var) {
      unsigned char weldCase = 0;
      part->GetWeldCase(weldCase);
      if (weldCase == 1)
        continue;
    }
    parts.Append(member);
  }
  return S_OK;
}
