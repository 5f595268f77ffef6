// The forecast loop: a start part is chosen (next to the ends of the spools made so far, so
// that consecutive spools follow the piping), the spool retriever walks its network, and the
// candidates the walk reaches become one spool.
#include <string>

#include "KOVITevConnectable.h"
#include "KOVITevInsulatedPart.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVTevServListTool.h"
#include "KOVTevTechVariable.h"

using KOVL3d::Query;

namespace {

bool Holds(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object) {
  return KOVTevServListTool::LocateInList(list, object) > 0;
}

bool UpdateVariableOn() {
  int status = 0;
  KOVTevTechVariable::GetVariableStatus("LA_QMR_AutoSpoolUpdate", status);
  return status == 1;
}

}  // namespace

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

long KOVL3dCreateAutoSpools::FindStartPartForNextSpoolCreation() {
  if (_ListOfSpoolEndParts.Size() == 0 || _ListOfCandidates.Size() == 0)
    return S_OK;
  int k = 1;
  while (k <= _ListOfSpoolEndParts.Size()) {
    const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(_ListOfSpoolEndParts[k]);
    KOVListPtrKOVBaseUnknown ownPorts, connected, connectedPorts;
    if (connectable == NULL_var ||
        FAILED(connectable->ListConnections(ownPorts, connected, connectedPorts, 1))) {
      ++k;  // passed over, kept
      continue;
    }
    for (int c = 1; c <= connected.Size(); ++c) {
      const int position = KOVTevServListTool::LocateInList(_ListOfCandidates, connected[c]);
      if (position < 1)
        continue;
      if (position != 1) {
        const KOVBaseUnknown_var start = _ListOfCandidates[position];
        _ListOfCandidates.RemovePosition(position);
        _ListOfCandidates.InsertAt(1, start);
      }
      if (c == connected.Size())
        _ListOfSpoolEndParts.RemovePosition(k);
      return S_OK;
    }
    _ListOfSpoolEndParts.RemovePosition(k);  // leads to no candidate
  }
  return S_OK;
}

long KOVL3dCreateAutoSpools::UpdateListOfObjForSpool(KOVBaseUnknown_var& start,
                                                     KOVListValKOVBaseUnknown_var& members,
                                                     unsigned char allowSingle) {
  members.RemoveAll();
  if (start == NULL_var || !_Retriever)
    return E_INVALIDARG;
  const bool update = UpdateVariableOn();
  KOVListValKOVBaseUnknown_var walked, extremities, attached, equipmentSide;
  const long rc =
      _Retriever->GetAllConnectedParts(2, start, 1, 1, walked, extremities, attached, equipmentSide,
                                       nullptr, nullptr, update ? 0 : 1, 0, 1);
  if (FAILED(rc) || walked.Size() == 0)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var spool, insulations;
  for (const KOVBaseUnknown_var& member : walked) {
    if (member == NULL_var)
      return E_FAIL;
    const int position = KOVTevServListTool::LocateInList(_ListOfCandidates, member);
    if (position < 1)
      continue;
    _ListOfCandidates.RemovePosition(position);
    spool.Append(member);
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
  _Retriever->GetListOfExtremityPartsWithBehavCombination(ends, combinations);
  FindListOfPartsWithBehavCombination(ends, combinations);
  ModifyListOfPartsConnToSpoolExtrs(ends);
  if (spool.Size() >= 2 || (spool.Size() == 1 && allowSingle == 1))
    members = spool;
  return S_OK;
}

void KOVL3dCreateAutoSpools::FindListOfPartsWithBehavCombination(
    const KOVListValKOVBaseUnknown_var& parts, const KOVRawCollint& combinations) {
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
    if (list && !Holds(*list, parts[k]))
      list->Append(parts[k]);
  }
}

void KOVL3dCreateAutoSpools::ModifyListOfPartsConnToSpoolExtrs(
    const KOVListValKOVBaseUnknown_var& ends) {
  if (ends.Size() == 0)
    return;
  KOVListValKOVBaseUnknown_var newest;
  for (int k = ends.Size(); k >= 1; --k)
    newest.Append(ends[k]);
  newest.Append(_ListOfSpoolEndParts);
  _ListOfSpoolEndParts = newest;
}

long KOVL3dCreateAutoSpools::UpdateSpoolData(int count, int& counter,
                                             KOVListPtrKOVL3dFluSpoolData& spools,
                                             unsigned char allowSingle) {
  int n = count;
  KOVListValKOVBaseUnknown_var taken;
  while (n >= 1) {
    FindStartPartForNextSpoolCreation();
    if (_ListOfCandidates.Size() == 0)
      return E_FAIL;
    KOVBaseUnknown_var start = _ListOfCandidates[1];
    unsigned char valid = 0;
    const long rc = IsValidObjToStartSpoolCreation(start, valid);
    if (FAILED(rc))
      return E_FAIL;
    if (rc == S_FALSE)
      return S_FALSE;
    if (!valid) {
      _ListOfCandidates.RemovePosition(1);
      --n;
      continue;
    }
    KOVListValKOVBaseUnknown_var members;
    if (FAILED(UpdateListOfObjForSpool(start, members, allowSingle)))
      return E_FAIL;
    taken.Append(members);
    if (!_Retriever)
      return E_FAIL;
    _Retriever->SetListOfPartsToIgnore(taken);
    const int m = _ListOfCandidates.Size();
    if (m == n) {
      DispatchNotification(new KOVL3dAutoSpoolErrorNotif("SpoolCreationError"));
      return E_FAIL;
    }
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
