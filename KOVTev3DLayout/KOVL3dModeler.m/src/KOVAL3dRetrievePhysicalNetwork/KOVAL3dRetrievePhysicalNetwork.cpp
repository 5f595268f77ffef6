// The physical retrieval base: its fields and lifetime, the interface operations other than
// the walk, the default answers of its hooks and the identity indexes of the walk's lists.
#include "KOVAL3dRetrievePhysicalNetwork.h"

#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevEquipment.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevInsulation.h"
#include "KOVITevObject.h"
#include "KOVITevPhysical.h"
#include "KOVITevPorts.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dListedObjects.h"
#include "WalkTables.h"

using namespace KOVL3d;

// Keeps what a walk reads and fills: the parts to ignore, the insulations and terminal parts, and
// tables holding object facts and list indexes. FactsOf and GroupOf read an object once and then
// answer from the facts table until it is cleared. GetAllConnectedParts calls IndexList on its
// output lists before walking and DropIndexes afterwards, which spares the two lists indexed here.
// StopAtBranchPart relies on HasMoreThanTwoPorts to end the walk at a part.
KOVAL3dRetrievePhysicalNetwork::KOVAL3dRetrievePhysicalNetwork()
    : _tables(std::make_unique<Tables>()) {
  // A walk indexes its own output lists; these two are indexed for the retriever's lifetime.
  IndexList(_ListOfInsulations);
  IndexList(_ListOfTerminalParts);
}

KOVAL3dRetrievePhysicalNetwork::~KOVAL3dRetrievePhysicalNetwork() {
  _ListOfInsulations.RemoveAll();
  _ListOfTerminalParts.RemoveAll();
  _ListOfPartsToIgnore.RemoveAll();
  _ListOfEquipmentToRemove.RemoveAll();
  _tables->facts.Clear();
  _hUnkSelectedPart = NULL_var;
}

long KOVAL3dRetrievePhysicalNetwork::SetDestinationObject(const KOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRetrievePhysicalNetwork::SetListOfPartsToIgnore(
    const KOVListValKOVBaseUnknown_var& list) {
  // An empty list is refused before anything changes, so the earlier parts to ignore stay in
  // force.
  if (list.Size() == 0)
    return E_INVALIDARG;
  _ListOfPartsToIgnore = list;
  // The walk tests this set and not the list, so it is rebuilt here; otherwise parts of the
  // replaced list would still stop the walk. Null entries stay in the list but get no identity.
  _ignored.clear();
  for (const KOVBaseUnknown_var& object : _ListOfPartsToIgnore)
    if (object != NULL_var)
      _ignored.insert(Identity(object.get()));
  return S_OK;
}

void KOVAL3dRetrievePhysicalNetwork::AppendToListOfPartsToIgnore(
    const KOVListValKOVBaseUnknown_var& list) {
  _ListOfPartsToIgnore.Append(list);
  // The list and the identities must grow together, since only the identities are looked up when a
  // connection is met.
  for (const KOVBaseUnknown_var& object : list)
    if (object != NULL_var)
      _ignored.insert(Identity(object.get()));
}

long KOVAL3dRetrievePhysicalNetwork::GetListOfInsulations(
    KOVListValKOVBaseUnknown_var& insulations) {
  insulations.RemoveAll();
  insulations.Append(_ListOfInsulations);
  return S_OK;
}

long KOVAL3dRetrievePhysicalNetwork::GetListOfTerminalParts(KOVListValKOVBaseUnknown_var& parts) {
  parts.RemoveAll();
  parts.Append(_ListOfTerminalParts);
  return S_OK;
}

long KOVAL3dRetrievePhysicalNetwork::GetListOfExtremityPartsWithBehavCombination(
    KOVListValKOVBaseUnknown_var&, KOVRawCollint&) {
  return E_NOTIMPL;
}

long KOVAL3dRetrievePhysicalNetwork::GetListOfExtremityPartsWithPorts(
    KOVListValKOVBaseUnknown_var&, KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

// The walk asks this after classifying a connection and before following one. An override that
// answers 1 cuts short only objects that are not routes.
void KOVAL3dRetrievePhysicalNetwork::IsRetrievalStopped(unsigned char& stopped) {
  stopped = 0;
}

// The walk calls this before following the second and later connections of an object that is not a
// route. It ignores the result, so E_NOTIMPL here does not end the walk.
long KOVAL3dRetrievePhysicalNetwork::RemoveUselessMembers(KOVListValKOVBaseUnknown_var&,
                                                          KOVListValKOVBaseUnknown_var&,
                                                          KOVBaseUnknown_var object) {
  object = NULL_var;
  return E_NOTIMPL;
}

long KOVAL3dRetrievePhysicalNetwork::CheckAttributeOfInputPart(KOVBaseUnknown*, unsigned char&,
                                                               unsigned char&) {
  return S_OK;
}

long KOVAL3dRetrievePhysicalNetwork::HasMoreThanTwoPorts(KOVBaseUnknown* object,
                                                         unsigned char& answer) {
  answer = 0;
  if (!object)
    return E_INVALIDARG;
  // A route answers 0 without its ports being listed, so it is never taken for a branch part.
  if (Query<KOVIL3dRoute>(object) != NULL_var)
    return S_OK;
  const KOVITevObject_var tev = Query<KOVITevObject>(object);
  if (tev == NULL_var)
    return E_FAIL;
  KOVUnicodeString application;
  if (FAILED(tev->GetApplicationName(application)))
    return E_FAIL;
  if (const KOVITevPorts_var ports = Query<KOVITevPorts>(object); ports != NULL_var) {
    KOVListValKOVBaseUnknown_var listed;
    ports->ListPorts(application, listed, 1);
    // Three listed ports give 1, two give 0. An object without the ports interface also ends with
    // 0 and S_OK.
    answer = listed.Size() > 2 ? 1 : 0;
  }
  return S_OK;
}

// S_OK alone does not mean that the walk stops: it is also returned in other modes and for parts
// with two ports or fewer. The caller must look at whether stop was set, so it should be null on
// entry.
long KOVAL3dRetrievePhysicalNetwork::StopAtBranchPart(KOVBaseUnknown* connected,
                                                      KOVBaseUnknown_var& stop,
                                                      KOVListValKOVBaseUnknown_var& members,
                                                      KOVListValKOVBaseUnknown_var& extremities) {
  if (_RetrievalMode != 2 && _RetrievalMode != 3)
    return S_OK;
  unsigned char branchPart = 0;
  if (FAILED(HasMoreThanTwoPorts(connected, branchPart)))
    return E_FAIL;
  if (branchPart != 1)
    return S_OK;
  if (const KOVITevInsulatedPart_var insulated = Query<KOVITevInsulatedPart>(connected);
      insulated != NULL_var) {
    KOVListPtrKOVBaseUnknown insulations;
    insulated->ListRelatedObjects(0, insulations);
    for (KOVBaseUnknown* insulation : insulations)
      if (insulation) {
        AppendTo(members, insulation);
        // The listing hands out a reference for each insulation, so it is released here, and only
        // after the append has used the pointer.
        insulation->Release();
      }
  }
  stop = connected;
  AppendTo(extremities, connected);
  // The part may already be a member through another connection, so it is looked up before being
  // appended.
  if (!IsListed(members, connected))
    AppendTo(members, connected);
  return S_OK;
}

// ---- What a walk knows of the objects it meets

KOVAL3dRetrievePhysicalNetwork::ObjectFacts& KOVAL3dRetrievePhysicalNetwork::FactsOf(
    KOVBaseUnknown* object) {
  // Keyed by identity, so that different interface pointers to one object share a single entry.
  KOVBaseUnknown* identity = Identity(object);
  auto [entry, made] = _tables->facts.TryEmplace(identity);
  ObjectFacts& facts = *entry;
  if (!made)
    return facts;
  if (const KOVITevObject_var tev = Query<KOVITevObject>(identity); tev != NULL_var) {
    facts.technological = true;
    KOVUnicodeString application;
    facts.named = SUCCEEDED(tev->GetApplicationName(application));
    facts.unnamed = application.IsNull();
    // This depends on _ApplicationName, so facts must not outlive a change of that name.
    // GetAllConnectedParts clears them before it reads the name of the new start.
    facts.walkApplication = application.Compare(_ApplicationName) == 2;
    facts.equipment = SubObject<KOVITevEquipment>(tev.get(), KOVUnicodeString()) != NULL_var;
  }
  facts.route = Query<KOVIL3dRoute>(identity) != NULL_var;
  facts.insulation = Query<KOVITevInsulation>(identity) != NULL_var;
  facts.support = Query<KOVISptSupportDefinitionOcc>(identity) != NULL_var ||
                  Query<KOVISptSupportDefinition>(identity) != NULL_var;
  return facts;
}

// The owner is read on the first call only. S_OK can come with a null group when the owner read
// succeeds but gives none, so callers must test both.
long KOVAL3dRetrievePhysicalNetwork::GroupOf(KOVBaseUnknown* object, KOVBaseUnknown_var& group) {
  group = NULL_var;
  ObjectFacts& facts = FactsOf(object);
  if (!facts.groupRead) {
    // Marked before the read so that a failure is remembered too: a second call returns E_FAIL
    // without asking for the owner again.
    facts.groupRead = true;
    facts.groupResult = E_FAIL;
    if (const KOVITevPhysical_var physical = Query<KOVITevPhysical>(object); physical != NULL_var) {
      KOVBaseUnknown_var owner;
      const long rc = physical->GetOwner(Into(owner), nullptr);
      if (SUCCEEDED(rc)) {
        facts.groupResult = S_OK;
        facts.group = owner;
      }
    }
  }
  group = facts.group;
  return facts.groupResult;
}

// ---- Identity indexes

void KOVAL3dRetrievePhysicalNetwork::IndexList(KOVListValKOVBaseUnknown_var& list) {
  if (KOVL3d::IndexOf(_tables->indexes, list))
    return;  // the same list given for two outputs shares one index
  Index index;
  // The index holds the list's address, not a copy, so the list must stay alive and in place until
  // DropIndexes. The caller's output lists are therefore dropped before GetAllConnectedParts
  // returns.
  index.list = &list;
  if (!_tables->spareCounts.empty()) {
    index.counts = std::move(_tables->spareCounts.back());
    _tables->spareCounts.pop_back();
  }
  // Counts rather than flags, because a list may repeat an object: one listed twice gets 2. Null
  // entries are counted too, in line with the Nulls::Counted passed below.
  for (const KOVBaseUnknown_var& object : list)
    ++index.counts[Identity(object.get())];
  _tables->indexes.push_back(std::move(index));
}

void KOVAL3dRetrievePhysicalNetwork::DropIndexes() {
  std::vector<Index> kept;
  for (Index& index : _tables->indexes) {
    // These two indexes keep their counts as well, so code that empties their lists must clear the
    // counts, as GetAllConnectedParts does. With four distinct output lists indexed, six indexes
    // become two and four count tables go to the spares.
    if (index.list == &_ListOfInsulations || index.list == &_ListOfTerminalParts) {
      kept.push_back(std::move(index));
      continue;
    }
    index.counts.clear();  // keeps its room
    _tables->spareCounts.push_back(std::move(index.counts));
  }
  _tables->indexes = std::move(kept);
}

bool KOVAL3dRetrievePhysicalNetwork::IsListed(const KOVListValKOVBaseUnknown_var& list,
                                              KOVBaseUnknown* object) const {
  return KOVL3d::IsListed(_tables->indexes, list, object, KOVL3d::Nulls::Counted);
}

void KOVAL3dRetrievePhysicalNetwork::AppendTo(KOVListValKOVBaseUnknown_var& list,
                                              KOVBaseUnknown* object) {
  KOVL3d::AppendTo(_tables->indexes, list, object, KOVL3d::Nulls::Counted);
}

bool KOVAL3dRetrievePhysicalNetwork::RemoveFrom(KOVListValKOVBaseUnknown_var& list,
                                                KOVBaseUnknown* object) {
  return KOVL3d::RemoveFrom(_tables->indexes, list, object, KOVL3d::Nulls::Counted);
}

void KOVAL3dRetrievePhysicalNetwork::RemoveAt(KOVListValKOVBaseUnknown_var& list, int position) {
  KOVL3d::RemoveAt(_tables->indexes, list, position);
}
