// The forecast loop: a start part is chosen (next to the ends of the spools made so far, so
// that consecutive spools follow the piping), the spool retriever walks its network, and the
// candidates the walk reaches become one spool.
#include <string>

#include "ForecastLists.h"
#include "KOVAL3dRetrievePhysicalNetwork.h"
#include "KOVITevConnectable.h"
#include "KOVITevInsulatedPart.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVTevTechVariable.h"

using KOVL3d::Query;

namespace {

// The status starts at 0 and the call's own result is not looked at, so a variable that leaves it
// untouched counts as off. Only a status of exactly 1 turns the update mode on.
bool UpdateVariableOn() {
  int status = 0;
  KOVTevTechVariable::GetVariableStatus("LA_QMR_AutoSpoolUpdate", status);
  return status == 1;
}

}  // namespace

// The answer comes in two parts. The return code says whether the rules could be read: a failure,
// S_FALSE handed on from the table lookup, or S_OK. Only with S_OK does valid decide whether the
// object may start a spool. UpdateSpoolData ends the run on the first two and merely skips the
// candidate when valid is 0.
long KOVL3dCreateAutoSpools::IsValidObjToStartSpoolCreation(KOVBaseUnknown_var& object,
                                                            unsigned char& valid) {
  valid = 0;
  if (object == NULL_var)
    return E_INVALIDARG;
  const KOVBaseUnknown_var base = KOVL3d::QueryBase(object);
  if (base == NULL_var)
    return E_FAIL;
  KOVITevSpoolRuleTable_var table;
  const long rc = KOVL3dSpoolWithRuleServices::GetSpoolRuleTable(base, table);
  if (FAILED(rc))
    return E_FAIL;
  if (rc == S_FALSE)
    return S_FALSE;
  // The table is recorded before the behaviour is read, so it stays in the list even when that
  // read fails.
  _ListOfRuleTables.Append(KOVBaseUnknown_var(table));
  auto behaviour = KOVL3dSpoolWithRuleServices::KOVL3dBehaviorNone;
  auto combination = KOVL3dSpoolWithRuleServices::KOVL3dCombinationNone;
  if (FAILED(KOVL3dSpoolWithRuleServices::GetBehaviorOfObjectForAllEndStyles(base, table, behaviour,
                                                                             combination)))
    return E_FAIL;
  if (behaviour == 1 || behaviour == 2 || behaviour == 4)
    valid = 1;
  return S_OK;
}

// Works on its own copy of the engine's lists, which is written back on return. It must not be
// called while another ForecastLists over the same lists is alive, because that one would
// overwrite the result when it goes; code inside the loop uses the overload taking lists.
long KOVL3dCreateAutoSpools::FindStartPartForNextSpoolCreation() {
  ForecastLists lists(_ListOfCandidates, _ListOfSpoolEndParts);
  return FindStartPartForNextSpoolCreation(lists);
}

// Searches the ends from the front for one that connects to a remaining candidate and moves that
// candidate to position 1. With ends A, B, where A touches no candidate and B touches candidates Y
// then Z, A is dropped, Y goes to the front and B stays so that a later search can reach Z. When
// nothing is found the candidates keep their order, and the result is still S_OK.
long KOVL3dCreateAutoSpools::FindStartPartForNextSpoolCreation(ForecastLists& lists) {
  if (lists.ends.empty() || lists.CandidateCount() == 0)
    return S_OK;
  std::size_t k = 0;
  // The index moves on only past ends whose connections cannot be listed. Erasing an end brings
  // the next one to the same index, so k must not grow then.
  while (k < lists.ends.size()) {
    const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(lists.ends[k]);
    KOVListPtrKOVBaseUnknown ownPorts, connected, connectedPorts;
    if (connectable == NULL_var ||
        FAILED(connectable->ListConnections(ownPorts, connected, connectedPorts, 1))) {
      ++k;  // passed over, kept
      continue;
    }
    for (int c = 1; c <= connected.Size(); ++c) {
      if (!lists.IsCandidate(connected[c]))
        continue;
      lists.MoveCandidateToFront(connected[c]);
      // Connections before c were no candidates, so once the last one is used this end has nothing
      // left to offer. With later connections still untried it is kept.
      if (c == connected.Size())
        lists.ends.erase(lists.ends.begin() + static_cast<std::ptrdiff_t>(k));
      return S_OK;
    }
    lists.ends.erase(lists.ends.begin() + static_cast<std::ptrdiff_t>(k));  // leads nowhere
  }
  return S_OK;
}

long KOVL3dCreateAutoSpools::UpdateListOfObjForSpool(KOVBaseUnknown_var& start,
                                                     KOVListValKOVBaseUnknown_var& members,
                                                     unsigned char allowSingle) {
  ForecastLists lists(_ListOfCandidates, _ListOfSpoolEndParts);
  return UpdateListOfObjForSpool(lists, start, members, allowSingle);
}

// Walks the network from the start part and moves each reached part that is still a candidate from
// the lists into members, in walk order. Insulation is gathered apart so that the caller can count
// the real parts first. A failure part of the way leaves the parts already taken out of the
// candidates.
long KOVL3dCreateAutoSpools::TakeWalkedCandidates(ForecastLists& lists, KOVBaseUnknown* start,
                                                  unsigned char stopAtOtherGroup,
                                                  KOVListValKOVBaseUnknown_var& members,
                                                  KOVListValKOVBaseUnknown_var& insulations) {
  KOVListValKOVBaseUnknown_var walked, extremities, attached, equipmentSide;
  const long rc =
      _Retriever->GetAllConnectedParts(2, start, 1, 1, walked, extremities, attached, equipmentSide,
                                       nullptr, nullptr, stopAtOtherGroup, 0, 1);
  if (FAILED(rc) || walked.Size() == 0)
    return E_FAIL;
  for (const KOVBaseUnknown_var& member : walked) {
    if (member == NULL_var)
      return E_FAIL;
    // The test also removes the entry, so a part the walk reports twice joins the spool once when
    // it was listed once. Parts of earlier spools fail the test.
    if (!lists.TakeCandidate(member))
      continue;
    members.Append(member);
    const KOVITevInsulatedPart_var insulated = Query<KOVITevInsulatedPart>(member);
    if (insulated == NULL_var)
      return E_FAIL;
    KOVListPtrKOVBaseUnknown related;
    insulated->ListRelatedObjects(0, related);
    for (KOVBaseUnknown* insulation : related) {
      insulations.Append(KOVBaseUnknown_var(insulation));
      if (insulation)
        insulation->Release();  // the listing hands each out with a reference
    }
  }
  return S_OK;
}

// S_OK with empty members is a normal outcome: the walk took no candidate, or it took one part and
// single spools are not allowed. UpdateSpoolData tells the two apart by whether the candidate
// count fell.
long KOVL3dCreateAutoSpools::UpdateListOfObjForSpool(ForecastLists& lists,
                                                     KOVBaseUnknown_var& start,
                                                     KOVListValKOVBaseUnknown_var& members,
                                                     unsigned char allowSingle) {
  members.RemoveAll();
  if (start == NULL_var || !_Retriever)
    return E_INVALIDARG;
  const bool update = UpdateVariableOn();
  KOVListValKOVBaseUnknown_var spool, insulations;
  if (FAILED(TakeWalkedCandidates(lists, start, update ? 0 : 1, spool, insulations)))
    return E_FAIL;
  // The size is tested before insulation is added. One pipe with two insulations therefore counts
  // as 1, not 3, and goes to the single elements without its insulation when allowSingle is 0.
  if (spool.Size() == 1 && allowSingle == 0) {
    _ListOfSingleElements.Append(spool[1]);
  } else {
    for (const KOVBaseUnknown_var& insulation : insulations) {
      spool.Append(insulation);
      _ListOfInsulationMembers.Append(insulation);
    }
  }
  KOVListValKOVBaseUnknown_var ends;
  KOVRawCollint combinations;
  // The call names no part and reports on what the retriever holds, so it has to follow the walk
  // of this spool and precede the next one.
  _Retriever->GetListOfExtremityPartsWithBehavCombination(ends, combinations);
  FindListOfPartsWithBehavCombination(lists, ends, combinations);
  ModifyListOfPartsConnToSpoolExtrs(lists, ends);
  if (spool.Size() >= 2 || (spool.Size() == 1 && allowSingle == 1))
    members = spool;
  return S_OK;
}

void KOVL3dCreateAutoSpools::FindListOfPartsWithBehavCombination(
    const KOVListValKOVBaseUnknown_var& parts, const KOVRawCollint& combinations) {
  ForecastLists lists(_ListOfCandidates, _ListOfSpoolEndParts);
  FindListOfPartsWithBehavCombination(lists, parts, combinations);
}

// The two lists run in parallel, entry k of one belonging to entry k of the other, so differing
// sizes record nothing at all. Parts with a combination outside the four cases are passed over,
// and a part met at the ends of two spools is listed once.
void KOVL3dCreateAutoSpools::FindListOfPartsWithBehavCombination(
    ForecastLists& lists, const KOVListValKOVBaseUnknown_var& parts,
    const KOVRawCollint& combinations) {
  if (parts.Size() == 0 || parts.Size() != combinations.Size())
    return;
  for (int k = 1; k <= parts.Size(); ++k) {
    if (parts[k] == NULL_var)
      continue;
    KOVListValKOVBaseUnknown_var* list = nullptr;
    switch (combinations[k]) {
      case KOVL3dSpoolWithRuleServices::KOVL3dForbidInput:
        list = &_ListOfForbidInputObjs;
        break;
      case KOVL3dSpoolWithRuleServices::KOVL3dForbidBorder:
        list = &_ListOfForbidBorderObjs;
        break;
      case KOVL3dSpoolWithRuleServices::KOVL3dBorderBorder:
        list = &_ListOfBorderBorderObjs;
        break;
      case KOVL3dSpoolWithRuleServices::KOVL3dForbidForbid:
        list = &_ListOfForbidForbidObjs;
        break;
      default:
        break;
    }
    if (list && !lists.Holds(*list, parts[k]))
      lists.Append(*list, parts[k]);
  }
}

void KOVL3dCreateAutoSpools::ModifyListOfPartsConnToSpoolExtrs(
    const KOVListValKOVBaseUnknown_var& ends) {
  ForecastLists lists(_ListOfCandidates, _ListOfSpoolEndParts);
  ModifyListOfPartsConnToSpoolExtrs(lists, ends);
}

// With previous end C and new ends A, B the queue becomes B, A, C, so the next search tries B
// first and follows the newest spool before older ones.
void KOVL3dCreateAutoSpools::ModifyListOfPartsConnToSpoolExtrs(
    ForecastLists& lists, const KOVListValKOVBaseUnknown_var& ends) {
  for (const KOVBaseUnknown_var& end : ends)  // in reverse order, before the previous ones
    lists.ends.push_front(end);
}

// Expects count to be the number of candidates and lets n follow it from pass to pass. Each pass
// picks a start, then drops it or walks from it, until no candidate is left. Records added before
// a failure stay in spools, and counter holds the next free number on return.
long KOVL3dCreateAutoSpools::UpdateSpoolData(int count, int& counter,
                                             KOVListPtrKOVL3dFluSpoolData& spools,
                                             unsigned char allowSingle) {
  // One copy serves the whole run; the engine's own candidate and end lists stay as they were
  // until this function returns.
  ForecastLists lists(_ListOfCandidates, _ListOfSpoolEndParts);
  // The retriever is handed the parts taken so far after every walk; the library's own
  // retrievers are given only the parts each walk adds once they hold the loop's list.
  auto* physical = dynamic_cast<KOVAL3dRetrievePhysicalNetwork*>(_Retriever);
  bool ignoresTaken = false;
  int n = count;
  KOVListValKOVBaseUnknown_var taken;
  while (n >= 1) {
    FindStartPartForNextSpoolCreation(lists);
    if (lists.CandidateCount() == 0)
      return E_FAIL;
    KOVBaseUnknown_var start = lists.FirstCandidate();
    unsigned char valid = 0;
    const long rc = IsValidObjToStartSpoolCreation(start, valid);
    if (FAILED(rc))
      return E_FAIL;
    if (rc == S_FALSE)
      return S_FALSE;
    if (!valid) {
      lists.RemoveFirstCandidate();
      // Exactly one candidate was removed, so n falls by one to stay equal to the candidate count,
      // which the progress check below relies on.
      --n;
      continue;
    }
    KOVListValKOVBaseUnknown_var members;
    if (FAILED(UpdateListOfObjForSpool(lists, start, members, allowSingle)))
      return E_FAIL;
    taken.Append(members);
    if (!_Retriever)
      return E_FAIL;
    // Until the full list has once been accepted by a physical retriever, everything taken so far
    // is handed over again. After walks of 2, 3 and 4 parts that is 9 parts, against only the last
    // 4 once ignoresTaken is set.
    if (ignoresTaken)
      physical->AppendToListOfPartsToIgnore(members);
    else
      ignoresTaken = SUCCEEDED(_Retriever->SetListOfPartsToIgnore(taken)) && physical;
    const int m = lists.CandidateCount();
    // An unchanged count means the walk took nothing, not even its start, and the same start could
    // be chosen without end. With 10 candidates and a walk taking 4, m is 6 and the loop goes on
    // with n at 6.
    if (m == n) {
      DispatchNotification(new KOVL3dAutoSpoolErrorNotif("SpoolCreationError"));
      return E_FAIL;
    }
    // A part put among the single elements leaves members empty and uses no number. Starting from
    // 1, a spool, a single part and a spool give Spool-1 and Spool-2.
    if (members.Size() > 0) {
      auto* record = new KOVL3dFluSpoolData();
      record->SetSpoolMembersList(members);
      record->SetSpoolName(KOVUnicodeString(("Spool-" + std::to_string(counter)).c_str()));
      spools.Append(record);
      ++counter;
    }
    n = m;
  }
  return S_OK;
}
