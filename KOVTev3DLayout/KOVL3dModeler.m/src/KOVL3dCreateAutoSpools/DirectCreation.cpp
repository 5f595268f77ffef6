// The creation of spools straight from a selection: its assemblies are searched one after the
// other, and each spool is made as soon as a walk from a valid start has taken its members.
#include "ForecastLists.h"
#include "KOVITevObject.h"
#include "KOVITevSpoolRuleTable.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVTevPLMServices.h"

using KOVL3d::Into;
using KOVL3d::Query;

// Wraps the two member lists for a single call. The selection loop uses the other overload, so
// that one ForecastLists serves all the walks within an assembly.
long KOVL3dCreateAutoSpools::CreateSpoolAndUpdateListOfObjForSpool(const KOVUnicodeString& iName,
                                                                   KOVBaseUnknown_var& iStart,
                                                                   KOVBaseUnknown*& oSpool,
                                                                   unsigned char& oCreated) {
  ForecastLists lists(_ListOfCandidates, _ListOfSpoolEndParts);
  return CreateSpoolAndUpdateListOfObjForSpool(lists, iName, iStart, oSpool, oCreated);
}

// Walks from iStart, takes the candidates reached and turns them into a spool when there are at
// least two. S_OK with oCreated 0 means that the walk gave none or one. oSpool must come in null,
// and MakeRetriever must have run.
long KOVL3dCreateAutoSpools::CreateSpoolAndUpdateListOfObjForSpool(ForecastLists& lists,
                                                                   const KOVUnicodeString& iName,
                                                                   KOVBaseUnknown_var& iStart,
                                                                   KOVBaseUnknown*& oSpool,
                                                                   unsigned char& oCreated) {
  if (iStart == NULL_var || oSpool || !_Retriever)
    return E_INVALIDARG;
  oCreated = 0;
  KOVListValKOVBaseUnknown_var members, insulations;
  if (FAILED(TakeWalkedCandidates(lists, iStart, 1, members, insulations)))
    return E_FAIL;
  KOVListValKOVBaseUnknown_var ends;
  KOVRawCollint combinations;
  // Reads the ends of the walk just made from the retriever, so it has to run before the next
  // walk. ends and combinations are filled first, as both calls after it work on them.
  const auto recordEnds = [&]() {
    _Retriever->GetListOfExtremityPartsWithBehavCombination(ends, combinations);
    FindListOfPartsWithBehavCombination(lists, ends, combinations);
    ModifyListOfPartsConnToSpoolExtrs(lists, ends);
  };
  // Insulations are still in a list of their own here and do not count: one part with two
  // insulations is a single element, not a spool of three.
  if (members.Size() == 1) {
    _ListOfSingleElements.Append(members[1]);
    recordEnds();
    return S_OK;
  }
  if (members.Size() == 0) {
    recordEnds();
    return S_OK;
  }
  // Joined only after the size tests, so that insulations become members of a spool without being
  // able to justify one.
  members.Append(insulations);

  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(iStart);
  KOVIPLMNavOccurrence_var parent;
  const long fathered = occurrence != NULL_var ? occurrence->GetFather(Into(parent)) : E_FAIL;
  if (FAILED(fathered) || parent == NULL_var)
    return E_FAIL;
  KOVITevSpool_var spool;
  // The 0 says the name was not changed, so CreateSpool uses iName only when its version reads 0.
  if (FAILED(CreateSpool(iName, iStart, parent, spool, 0)) || spool == NULL_var)
    return E_FAIL;
  for (const KOVBaseUnknown_var& member : members)
    if (member == NULL_var || FAILED(spool->AddMember(member, 0)))
      return E_FAIL;
  // Gives the caller a reference of its own, which the selection loop takes over with Attach.
  if (FAILED(KOVL3d::HandOut(KOVL3d::QueryBase(spool), oSpool)))
    return E_FAIL;
  // Recorded after the spool is complete; a failure on the way returns without touching the end
  // lists.
  recordEnds();
  oCreated = 1;
  return S_OK;
}

// Searches and creates in one pass, with no forecast held in between. The output lists are emptied
// even when the arguments then prove invalid. S_OK with oDone 0 means that no spool was made and a
// notification was sent.
long KOVL3dCreateAutoSpools::CreateSpools(
    KOVBaseUnknown* iEntity, const KOVZeqSelectedEntity& iKind, const unsigned char& iNotify,
    KOVListValKOVBaseUnknown_var& oCreatedSpools, KOVListValKOVBaseUnknown_var& oSingleElements,
    KOVListValKOVBaseUnknown_var& oForbidInputObjs, KOVListValKOVBaseUnknown_var& oForbidBorderObjs,
    KOVListValKOVBaseUnknown_var& oBorderBorderObjs,
    KOVListValKOVBaseUnknown_var& oForbidForbidObjs, unsigned char& oDone,
    const unsigned char& iAllowSingle) {
  oDone = 0;
  _Notify = iNotify;
  for (KOVListValKOVBaseUnknown_var* list :
       {&oCreatedSpools, &oSingleElements, &oForbidInputObjs, &oForbidBorderObjs,
        &oBorderBorderObjs, &oForbidForbidObjs})
    list->RemoveAll();
  if (!iEntity)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var root;
  const long rooted = KOVTevPLMServices::GetRootFatherNew(iEntity, Into(root));
  if (FAILED(rooted) || root == NULL_var)
    return E_FAIL;
  _RootOcc = root;

  KOVBaseUnknown_var start;
  if (iKind == PartOccurrence) {
    const KOVITevObject_var tev = Query<KOVITevObject>(iEntity);
    KOVUnicodeString application;
    if (tev == NULL_var || FAILED(tev->GetApplicationName(application)) ||
        application.GetLengthInChar() == 0)
      return E_FAIL;
    KOVITevSpoolRuleTable_var table;
    const long tabled = KOVL3dSpoolWithRuleServices::GetSpoolRuleTable(iEntity, table);
    if (FAILED(tabled))
      return E_FAIL;
    // Returned apart from the errors, as in the analysis: the part was readable but has no rule
    // table.
    if (tabled == S_FALSE)
      return S_FALSE;
    const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(iEntity);
    KOVIPLMNavOccurrence_var father;
    const long fathered = occurrence != NULL_var ? occurrence->GetFather(Into(father)) : E_FAIL;
    if (FAILED(fathered) || father == NULL_var)
      return E_FAIL;
    // As in the analysis, a part leads to the search of its whole father assembly.
    start = father;
  } else if (iKind == AssemblyOccurrence) {
    start = iEntity;
  } else {
    // Unlike the analysis, this way takes no node group.
    return E_INVALIDARG;
  }
  if (FAILED(MakeRetriever()))
    return E_FAIL;

  KOVListValKOVBaseUnknown_var work;
  work.Append(start);
  int created = 0;
  // The size is read anew on each pass, so sub-assemblies appended at the end of the body are
  // searched in turn.
  for (int j = 1; j <= work.Size(); ++j) {
    KOVListValKOVBaseUnknown_var subAssemblies;
    // Candidates and end parts belong to one assembly at a time; leftovers would be offered as
    // starts in the next one.
    _ListOfCandidates.RemoveAll();
    _ListOfSpoolEndParts.RemoveAll();
    const KOVIPLMNavOccurrence_var item = Query<KOVIPLMNavOccurrence>(work[j]);
    if (work[j] == NULL_var || item == NULL_var ||
        FAILED(FindListOfObjForSpoolCreation(item, subAssemblies)))
      return E_FAIL;
    {
      ForecastLists lists(_ListOfCandidates, _ListOfSpoolEndParts);
      int n = lists.CandidateCount();
      // Gives up early only at the last item, with no sub-assemblies to follow and no spool made
      // so far. With n = 1 and iAllowSingle = 0 this ends the call; if an earlier assembly gave a
      // spool, the loop goes on to the normal end.
      if ((n < 1 || (n == 1 && iAllowSingle == 0)) && subAssemblies.Size() == 0 &&
          j == work.Size() && created == 0) {
        DispatchNotification(new KOVL3dAutoSpoolErrorNotif("CannotCreateSpool"));
        return S_OK;
      }
      // Each pass must shorten the candidate list or leave the method, otherwise the loop would
      // not end.
      while (n >= 1) {
        if (FAILED(FindStartPartForNextSpoolCreation(lists)))
          return E_FAIL;
        KOVBaseUnknown_var first = lists.FirstCandidate();
        if (first == NULL_var)
          return E_FAIL;
        unsigned char valid = 0;
        const long tested = IsValidObjToStartSpoolCreation(first, valid);
        if (FAILED(tested))
          return E_FAIL;
        // An object that cannot start a spool is taken off the list, and n is lowered with it to
        // stay equal to the list's count.
        if (tested == S_FALSE || valid == 0) {
          lists.RemoveFirstCandidate();
          --n;
          continue;
        }
        // Must be null for each call, because the creation refuses an oSpool that is already set.
        KOVBaseUnknown* made = nullptr;
        unsigned char madeOne = 0;
        if (FAILED(CreateSpoolAndUpdateListOfObjForSpool(lists, KOVUnicodeString(), first, made,
                                                         madeOne)))
          return E_FAIL;
        KOVBaseUnknown_var spool;
        // Attached before the count test, so the reference is released on the error exit too.
        spool.Attach(made);
        // If the walk took no candidate, the next pass would face the same list again, so this is
        // treated as a failure.
        if (lists.CandidateCount() == n) {
          DispatchNotification(new KOVL3dAutoSpoolErrorNotif("SpoolCreationError"));
          return E_FAIL;
        }
        // A walk can take several candidates at once, so the count is read again: from n = 5, a
        // walk that takes three leaves 2.
        n = lists.CandidateCount();
        // A walk that ended in a single element shortens the list but gives no spool, so it does
        // not add to created.
        if (madeOne == 1 && spool != NULL_var) {
          oCreatedSpools.Append(spool);
          ++created;
        }
      }
    }
    work.Append(subAssemblies);
  }
  // Single elements may have been noted by now, but they are not handed out on this exit, and
  // oDone stays 0.
  if (created == 0) {
    DispatchNotification(new KOVL3dAutoSpoolErrorNotif("SpoolNotCreated"));
    return S_OK;
  }
  return EndCreation(oSingleElements, oForbidInputObjs, oForbidBorderObjs, oBorderBorderObjs,
                     oForbidForbidObjs, oDone);
}
