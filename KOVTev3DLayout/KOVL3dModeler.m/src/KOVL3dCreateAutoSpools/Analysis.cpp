// The analysis of a selection: the assemblies under it are searched one after the other (the
// sub-assemblies each search finds join the work list), and the candidates of each become
// spools through the forecast loop, named "Spool-" and a counter that runs over the whole call.
#include "KOVINodeGroupNavigate.h"
#include "KOVIPrdObject.h"
#include "KOVITevObject.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVObject.h"
#include "KOVTevPLMServices.h"
#include "KOVTevServListTool.h"
#include "KOVUbrVariablesManager.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The first occurrence a node group lists; null when it lists none or cannot list.
KOVBaseUnknown_var FirstOccurrence(KOVINodeGroupNavigate* nodeGroup) {
  KOVListValKOVBaseUnknown_var occurrences;
  if (FAILED(nodeGroup->ListOccurrences(occurrences, 1)) || occurrences.Size() == 0)
    return KOVBaseUnknown_var();
  // These lists count from 1, so index 1 is the first occurrence, and the size test above must
  // come before this read.
  return occurrences[1];
}

// The root occurrence of the object's tree; null when it has none.
KOVIPLMNavOccurrence_var RootOf(KOVBaseUnknown* object) {
  KOVIPLMNavOccurrence_var root;
  if (!object || FAILED(KOVTevPLMServices::GetRootFatherNew(object, Into(root))))
    return KOVIPLMNavOccurrence_var();
  // The failed call and the missing object were both turned into null above, so callers need just
  // one null test before they store the result in _RootOcc.
  return root;
}

// A part to test: an object of an application with a spool rule table. E_FAIL without an
// application or on a failed table query, S_FALSE without a table.
long TestedPartTable(KOVBaseUnknown* part, KOVListValKOVBaseUnknown_var& tables) {
  const KOVITevObject_var tev = Query<KOVITevObject>(part);
  KOVUnicodeString application;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(application)) ||
      application.GetLengthInChar() == 0)
    return E_FAIL;
  KOVITevSpoolRuleTable_var table;
  const long rc = KOVL3dSpoolWithRuleServices::GetSpoolRuleTable(part, table);
  if (FAILED(rc))
    return E_FAIL;
  // S_FALSE passes the FAILED test above because it is a success code, so a part without a table
  // needs this test of its own.
  if (rc == S_FALSE)
    return S_FALSE;
  tables.Append(KOVBaseUnknown_var(table));
  return S_OK;
}

}  // namespace

// Replaces the held network retriever with a fresh one. The old one is released only once the new
// one exists, so a failed creation leaves the member as it was.
long KOVL3dCreateAutoSpools::MakeRetriever() {
  const KOVIL3dRetrieveNetwork_var retriever(
      Adopt<KOVBaseUnknown>(new KOVObject("KOVL3dRetrieveNetworkForSpool")));
  if (retriever == NULL_var)
    return E_FAIL;
  if (_Retriever)
    _Retriever->Release();
  // _Retriever is a raw pointer while the local smart pointer gives up its reference on return.
  // The AddRef that follows is the member's own reference, paid back by the Release above at the
  // next call.
  _Retriever = retriever.get();
  _Retriever->AddRef();
  return S_OK;
}

// Searches the work list while it grows: with A at the start and sub-assemblies B and C found in
// it, the list becomes A, B, C, and a D found in B goes behind C. ended turns true only when a
// single analysis stops with its notification sent; the return is then S_OK, so the caller must
// read ended before it looks at spools.
long KOVL3dCreateAutoSpools::ForecastWorkList(KOVListValKOVBaseUnknown_var& work, bool single,
                                              bool nodeGroupFirst, bool update, int& counter,
                                              KOVListPtrKOVL3dFluSpoolData& spools,
                                              unsigned char allowSingle, bool& ended) {
  ended = false;
  KOVListValKOVBaseUnknown_var subAssemblies;
  for (int j = 1; j <= work.Size(); ++j) {
    TraceAssemblyIndex(j);
    // Both search methods return E_INVALIDARG for an output list that is not empty, so it is
    // cleared before each search.
    subAssemblies.RemoveAll();
    // With single false the candidates are kept, because the multi-part analysis puts its selected
    // parts in the list before the loop starts and they must still be there for the first
    // assembly.
    if (single)
      _ListOfCandidates.RemoveAll();
    _ListOfSpoolEndParts.RemoveAll();
    const KOVBaseUnknown_var item = work[j];
    if (item == NULL_var)
      return E_FAIL;
    // Only the node group itself is searched as one; the sub-assemblies its occurrences yield
    // are assemblies.
    long rc = E_FAIL;
    // j counts from 1, so this is the start item. It is passed on as the group itself because the
    // node group search needs the KOVINodeGroupNavigate interface, not an occurrence.
    if (nodeGroupFirst && j == 1) {
      rc = FindListOfObjForSpoolCreationInNodeGroup(item, subAssemblies);
    } else {
      const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(item);
      if (occurrence == NULL_var)
        return E_FAIL;
      rc = FindListOfObjForSpoolCreation(occurrence, subAssemblies);
    }
    if (FAILED(rc))
      return E_FAIL;
    // The loop reads work.Size() again on each pass, so what is appended here is searched later in
    // the same call. It also has to come before the last-item test below, which compares j with
    // the grown size.
    work.Append(subAssemblies);
    const int n = _ListOfCandidates.Size();
    // One candidate counts as none unless allowSingle is set: n = 1 with allowSingle = 0 stops
    // here, while n = 1 with allowSingle = 1 goes on to the forecast. With update on the loop does
    // not stop, so the caller still gets to compare the forecast with the existing spools.
    if (single && (n < 1 || (n == 1 && allowSingle == 0)) && subAssemblies.Size() == 0 &&
        j == work.Size() && !update) {
      DispatchNotification(new KOVL3dAutoSpoolErrorNotif("CannotCreateSpool"));
      ended = true;
      return S_OK;
    }
    TraceSpoolsInAssembly(n);
    // The loop only appends its records, so they go straight to the caller's list, which
    // owns them also when a raised error ends the loop.
    UpdateSpoolData(n, counter, spools, allowSingle);  // its own notification tells a failure
  }
  return S_OK;
}

// Checks the selection, finds the assembly or group to search, and runs the forecast on it.
// S_FALSE means a selected part has no rule table. S_OK can come with an empty spools list, when
// the work list ended early and the notification has already been sent. mixedModes stays 0 unless
// the update step sets it.
long KOVL3dCreateAutoSpools::AnalyzeDataToCreateSpools(KOVBaseUnknown* entity,
                                                       const KOVZeqSelectedEntity& kind,
                                                       const unsigned char& notify,
                                                       KOVListPtrKOVL3dFluSpoolData& spools,
                                                       unsigned char& mixedModes,
                                                       const unsigned char& allowSingle) {
  mixedModes = 0;
  _Notify = notify;
  if (!entity)
    return E_INVALIDARG;
  const bool update = KOVUbrVariablesManager::IsActive("Calderic", "LA_QMR_AutoSpoolUpdate") == 1;

  KOVBaseUnknown_var selected(entity);
  const KOVINodeGroupNavigate_var nodeGroup = Query<KOVINodeGroupNavigate>(entity);
  // A node group is not itself placed in the tree here, so the root comes from its first
  // occurrence. For the kind AssemblyOccurrence that occurrence also replaces the group as the
  // selection; for NodeGroup the group stays selected, since the work list searches it as a group.
  if (KOVUbrVariablesManager::IsActive("Calderic", "GVB_SELECTABLE_GN") == 1 &&
      nodeGroup != NULL_var) {
    const KOVBaseUnknown_var first = FirstOccurrence(nodeGroup);
    if (first == NULL_var)
      return E_FAIL;
    _RootOcc = RootOf(first);
    if (kind == AssemblyOccurrence)
      selected = first;
  } else {
    _RootOcc = RootOf(entity);
  }
  if (_RootOcc == NULL_var)
    return E_FAIL;

  KOVBaseUnknown_var start;
  switch (kind) {
    case PartOccurrence: {
      // Any result but S_OK goes back unchanged, so the caller can tell a part without a table
      // (S_FALSE) from a failed query (E_FAIL). On success the table has joined _ListOfRuleTables.
      const long rc = TestedPartTable(selected, _ListOfRuleTables);
      if (rc != S_OK)
        return rc;
      const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(selected);
      KOVIPLMNavOccurrence_var father;
      if (occurrence == NULL_var || FAILED(occurrence->GetFather(Into(father))))
        return E_FAIL;
      // A selected part stands for the assembly around it: the search starts at its father, so its
      // siblings become candidates as well.
      start = KOVBaseUnknown_var(father.get());
      break;
    }
    case AssemblyOccurrence:
    case NodeGroup:
      start = selected;
      break;
    default:
      return E_INVALIDARG;
  }
  if (start == NULL_var)
    return E_FAIL;

  KOVListValKOVBaseUnknown_var work;
  work.Append(start);
  if (FAILED(MakeRetriever()))
    return E_FAIL;
  TraceAssemblySize(work.Size());
  int counter = 1;
  bool ended = false;
  // The flag for the node group is passed from kind, because start is the group itself only for
  // that kind and would fail the occurrence query otherwise.
  if (FAILED(ForecastWorkList(work, true, kind == NodeGroup, update, counter, spools, allowSingle,
                              ended)))
    return E_FAIL;
  // The notification has been sent by the work list, so leaving here avoids a second one further
  // down.
  if (ended)
    return S_OK;
  // This runs before the size test, so the test judges the list as the comparison with the
  // existing spools leaves it.
  if (update && FAILED(UpdateSpoolsWithExistingSpools(spools, mixedModes)))
    return E_FAIL;
  if (spools.Size() > 0)
    return S_OK;
  DispatchNotification(new KOVL3dAutoSpoolErrorNotif("CannotCreateSpool"));
  return E_FAIL;
}

// Splits a mixed selection into parts and assemblies. The parts are tested here and become
// candidates directly; the assemblies go through the work list. objects and kinds run in parallel,
// kinds[i] belonging to objects[i], hence the test for equal sizes.
long KOVL3dCreateAutoSpools::AnalyzeDataToCreateMultiPartSpools(
    KOVListPtrKOVBaseUnknown& objects, KOVRawCollint& kinds, const unsigned char& notify,
    KOVListPtrKOVL3dFluSpoolData& spools, const unsigned char& allowSingle) {
  if (objects.Size() == 0 || objects.Size() != kinds.Size())
    return E_INVALIDARG;
  _Notify = notify;
  // A node group stands for the first occurrence it lists.
  auto occurrenceOf = [](KOVBaseUnknown* object) {
    if (const KOVINodeGroupNavigate_var group = Query<KOVINodeGroupNavigate>(object);
        group != NULL_var)
      return Query<KOVIPLMNavOccurrence>(FirstOccurrence(group));
    return Query<KOVIPLMNavOccurrence>(object);
  };
  const KOVIPLMNavOccurrence_var first = occurrenceOf(objects[1]);
  if (first == NULL_var)
    return E_FAIL;
  // One root serves the whole call and is taken from the first object alone.
  _RootOcc = RootOf(first);
  if (_RootOcc == NULL_var)
    return E_FAIL;

  KOVListValKOVBaseUnknown_var parts, assemblies;
  for (int i = 1; i <= objects.Size(); ++i) {
    const KOVIPLMNavOccurrence_var occurrence = occurrenceOf(objects[i]);
    if (occurrence == NULL_var)
      return E_FAIL;
    KOVIPLMNavOccurrence_var father;
    const long read = occurrence->GetFather(Into(father));
    // The father is needed for the coverage test below, so an object without one, such as the root
    // occurrence, fails the call.
    if (FAILED(read) || father == NULL_var)
      return E_FAIL;
    // With an assembly A and its part P both selected, P's father A is in the list and P is
    // skipped, so P is not taken twice. The direct father is the one level looked at.
    if (KOVTevServListTool::LocateInList(objects, father.get()) > 0)
      continue;  // its assembly covers it
    // A node group is represented by its first occurrence and handled as a part here, not searched
    // as a group. An object of another kind is passed over without an error.
    if (kinds[i] == PartOccurrence || kinds[i] == NodeGroup)
      parts.Append(KOVBaseUnknown_var(occurrence.get()));
    else if (kinds[i] == AssemblyOccurrence)
      assemblies.Append(KOVBaseUnknown_var(occurrence.get()));
  }

  for (KOVBaseUnknown_var& part : parts) {
    const long rc = TestedPartTable(part, _ListOfRuleTables);
    // A part without a table ends the whole call, unlike a part that fails the product or
    // candidate tests below, which is just left out.
    if (rc != S_OK)
      return rc;
    if (Query<KOVIPLMNavOccurrence>(part) == NULL_var)
      return E_FAIL;
    const KOVIPrdObject_var product = Query<KOVIPrdObject>(part);
    unsigned char validTyped = 0, valid = 0;
    if (product == NULL_var ||
        FAILED(KOVL3dSpoolWithRuleServices::IsAProductValidTypedObject(product, validTyped)) ||
        validTyped != 1 || FAILED(IsValidObjToAddInSpool(part, valid)) || valid != 1)
      continue;
    _ListOfCandidates.Append(part);
  }

  // Without assemblies the parts are forecast in one go. With them, the parts already wait in
  // _ListOfCandidates and join what the first assembly's search adds, since the work list is
  // called with single false.
  if (assemblies.Size() == 0) {
    const int n = _ListOfCandidates.Size();
    if (n < 1 || (n == 1 && allowSingle == 0)) {
      DispatchNotification(new KOVL3dAutoSpoolErrorNotif("CannotCreateSpool"));
      return S_OK;
    }
    if (FAILED(MakeRetriever()))
      return E_FAIL;
    int counter = 1;
    UpdateSpoolData(n, counter, spools, allowSingle);
  } else {
    // The counter lives outside the loop and is passed by reference, so spool names do not start
    // again with each assembly.
    int counter = 1;
    for (const KOVBaseUnknown_var& assembly : assemblies) {
      KOVListValKOVBaseUnknown_var work;
      work.Append(assembly);
      // Each assembly gets a fresh retriever and its own work list, so no walk state is carried
      // over in the retriever from one assembly to the next.
      if (FAILED(MakeRetriever()))
        return E_FAIL;
      TraceAssemblySize(work.Size());
      bool ended = false;
      if (FAILED(ForecastWorkList(work, false, false, false, counter, spools, allowSingle, ended)))
        return E_FAIL;
    }
  }
  if (spools.Size() > 0)
    return S_OK;
  DispatchNotification(new KOVL3dAutoSpoolErrorNotif("CannotCreateSpool"));
  return E_FAIL;
}
