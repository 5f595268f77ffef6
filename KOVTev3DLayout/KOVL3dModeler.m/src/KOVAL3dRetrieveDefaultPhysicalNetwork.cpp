// The default hooks of the physical walk: how a connected object is classified (insulations,
// supports, equipment, groups, branch parts, the attribute check), how a walk starts and how
// the insulations of an object are collected.
#include "KOVAL3dRetrieveDefaultPhysicalNetwork.h"

#include "KOVIL3dRoute.h"
#include "KOVISptSupportDefinition.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevEquipment.h"
#include "KOVITevInsulatedPart.h"
#include "KOVITevInsulation.h"
#include "KOVITevObject.h"
#include "KOVITevPhysical.h"
#include "KOVL3dIdioms.h"

using namespace KOVL3d;

namespace {

// The comparison goes through Identity and not through the handles, so that two different
// interface pointers of one group need not be taken for two groups.
bool SameGroup(const KOVBaseUnknown_var& a, const KOVBaseUnknown_var& b) {
  return Identity(a.get()) == Identity(b.get());
}

}  // namespace

KOVAL3dRetrieveDefaultPhysicalNetwork::KOVAL3dRetrieveDefaultPhysicalNetwork() = default;

KOVAL3dRetrieveDefaultPhysicalNetwork::~KOVAL3dRetrieveDefaultPhysicalNetwork() {
  _hUnkStartGroup = NULL_var;
}

// InitializeRetrieval sets the flag back to 0, so a stop reported here does not carry over into
// the next walk.
void KOVAL3dRetrieveDefaultPhysicalNetwork::IsRetrievalStopped(unsigned char& stopped) {
  stopped = _RetrievalStopped;
}

// Leaves all its arguments as they are. ClassifyConnectedObject calls it while no stop is decided;
// an implementation that sets the stop object makes the later group, branch and attribute tests
// fall away, and a failure code fails the classification.
long KOVAL3dRetrieveDefaultPhysicalNetwork::UpdateDataMembersSpecific(
    KOVBaseUnknown*, KOVBaseUnknown*, KOVBaseUnknown*, KOVBaseUnknown*, KOVBaseUnknown_var&,
    KOVListValKOVBaseUnknown_var&, KOVListValKOVBaseUnknown_var&) {
  return S_OK;
}

long KOVAL3dRetrieveDefaultPhysicalNetwork::InitializeRetrieval(
    KOVBaseUnknown* start, KOVL3dPortData*, KOVL3dPortData*,
    const KOVL3dRetrievalOptions* options) {
  // Null options count as both flags off.
  _StopAtOtherGroup = options && options->stopAtOtherGroup ? 1 : 0;
  _StayInStartGroup = options && options->stayInStartGroup ? 1 : 0;
  _RetrievalStopped = 0;
  // A start without a group leaves none: the group of an earlier walk is not this one's.
  KOVBaseUnknown_var group;
  const long rc = GroupOf(start, group);
  // Stored before the return code is judged, so that even a failed start does not leave the group
  // of the earlier walk behind.
  _hUnkStartGroup = group;
  return FAILED(rc) ? E_FAIL : S_OK;
}

long KOVAL3dRetrieveDefaultPhysicalNetwork::CollectInsulationsOfPart(
    int& connectionsLeft, KOVBaseUnknown* current, const KOVIL3dRoute_var&,
    KOVListPtrKOVBaseUnknown& insulations, KOVListValKOVBaseUnknown_var& attached) {
  // When the walk stays in the start group, an object with no connection left to follow is a
  // terminal part. It is listed once, however often it comes by.
  if (_StayInStartGroup == 1 && connectionsLeft == 0) {
    if (!current)
      return E_FAIL;
    if (!IsListed(_ListOfTerminalParts, current))
      AppendTo(_ListOfTerminalParts, current);
  }
  // A null entry ends the loop with E_FAIL, but the insulations before it are already in both
  // lists. No reference is released here, so those held by the pointer list remain the caller's
  // business.
  for (KOVBaseUnknown* insulation : insulations) {
    if (!insulation)
      return E_FAIL;
    AppendTo(attached, insulation);
    AppendTo(_ListOfInsulations, insulation);
  }
  return S_OK;
}

long KOVAL3dRetrieveDefaultPhysicalNetwork::ClassifyConnectedObject(
    KOVBaseUnknown* current, KOVBaseUnknown* ownPort, KOVBaseUnknown* connected,
    KOVBaseUnknown* connectedPort, KOVBaseUnknown_var& stop,
    KOVListPtrKOVBaseUnknown& stoppedInsulations, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities, KOVListValKOVBaseUnknown_var& attached,
    KOVListValKOVBaseUnknown_var& equipmentSide) {
  // The tests below run in a fixed order and each later one is made only while stop is still null,
  // so the first rule that sets stop decides. Insulations and supports are settled before the
  // technological test, which would otherwise turn a non-technological one into a failure.
  if (!connected || !current)
    return E_INVALIDARG;

  const ObjectFacts& connectedFacts = FactsOf(connected);
  if (connectedFacts.insulation) {
    stop = connected;
    AppendTo(attached, connected);
    AppendTo(_ListOfInsulations, connected);
    // The pointer list takes raw pointers, so a reference is added for the entry; whoever empties
    // the list has to release it.
    connected->AddRef();
    stoppedInsulations.Append(connected);
    return S_OK;
  }
  if (connectedFacts.support) {
    stop = connected;
    AppendTo(attached, connected);
    return S_OK;
  }

  // The facts of the connected object are still read after this second call, so FactsOf must not
  // move facts it has already handed out.
  const ObjectFacts& currentFacts = FactsOf(current);
  if (!connectedFacts.technological || !currentFacts.technological)
    return E_FAIL;
  // A name that could not be read is no empty name: stopping there would answer S_OK over a
  // network cut short.
  if (!connectedFacts.named)
    return E_FAIL;
  const bool connectedEquipment = connectedFacts.equipment;
  const bool currentEquipment = currentFacts.equipment;
  const bool currentRoute = currentFacts.route;

  if (connectedFacts.unnamed)
    stop = connected;
  // The near side of an equipment is recorded even when the equipment has just become the stop for
  // want of a name. The current object must be a member by now, otherwise the lists do not fit
  // together and the call fails; a route is exempt.
  if (connectedEquipment && !currentRoute) {
    if (!IsListed(members, current))
      return E_FAIL;
    AppendTo(equipmentSide, current);
  }

  // In modes 1 to 3 an equipment skips the specific hook: mode 2 passes it by, while mode 4 calls
  // the hook for it if the current object is no equipment.
  const bool equipmentPassed = connectedEquipment && _RetrievalMode >= 1 && _RetrievalMode <= 3;
  if (stop == NULL_var && !equipmentPassed && !currentEquipment) {
    if (FAILED(UpdateDataMembersSpecific(current, ownPort, connected, connectedPort, stop, members,
                                         extremities)))
      return E_FAIL;
  }

  // If both flags are set, the rule for stopping at another group is the one applied.
  if (stop == NULL_var && (_StopAtOtherGroup == 1 || _StayInStartGroup == 1)) {
    KOVBaseUnknown_var group;
    if (FAILED(GroupOf(connected, group)))
      return E_FAIL;
    // Stopping at another group passes objects of no group; staying in the start group does not.
    const bool stopped = _StopAtOtherGroup == 1
                             ? group != NULL_var && !SameGroup(group, _hUnkStartGroup)
                             : !SameGroup(group, _hUnkStartGroup);
    // The object beyond the border ends the network as an extremity, so it must not stay among the
    // members as well.
    if (stopped) {
      stop = connected;
      AppendTo(extremities, connected);
      RemoveFrom(members, connected);
    }
  }

  if (stop == NULL_var && FAILED(StopAtBranchPart(connected, stop, members, extremities)))
    return E_FAIL;

  // Mode 5 ends the walk at the first object that does not match the attribute. keepAsMember
  // decides on which side of the border it falls: 1 leaves it a member, anything else makes it an
  // extremity and takes it off the members.
  if (stop == NULL_var && _RetrievalMode == 5) {
    unsigned char matches = 0;
    unsigned char keepAsMember = 0;
    if (FAILED(CheckAttributeOfInputPart(connected, matches, keepAsMember)))
      return E_FAIL;
    if (matches != 1) {
      stop = connected;
      if (keepAsMember == 1) {
        if (!IsListed(members, connected))
          AppendTo(members, connected);
      } else {
        if (!IsListed(extremities, connected))
          AppendTo(extremities, connected);
        RemoveFrom(members, connected);
      }
    }
  }
  return S_OK;
}

KOVAL3dRetrieveDefaultPhysicalNetwork::Trim KOVAL3dRetrieveDefaultPhysicalNetwork::TrimMembersAfter(
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& attached,
    const KOVBaseUnknown_var& object,
    const std::function<long(KOVBaseUnknown_var&, KOVListValKOVBaseUnknown_var&)>& removeAttached) {
  // Positions start at 1, so 0 means that nothing is kept: a null object empties the whole list.
  // An object that is not listed leaves both lists untouched.
  int kept = 0;
  if (object != NULL_var) {
    const KOVBaseUnknown* identity = Identity(object.get());
    for (int position = 1; position <= members.Size() && !kept; ++position)
      if (Identity(members[position].get()) == identity)
        kept = position;
    if (!kept)
      return Trim::NotListed;
  }
  // The member just after the kept one is removed until none is left. With five members and the
  // object at position 2, position 3 is removed three times. If the attached objects of a member
  // cannot be read, that member and those after it stay listed, but the earlier ones are already
  // gone.
  while (members.Size() > kept) {
    KOVBaseUnknown_var member = members[kept + 1];
    if (FAILED(removeAttached(member, attached)))
      return Trim::AttachedUnread;
    RemoveAt(members, kept + 1);
  }
  return Trim::Done;
}

long KOVAL3dRetrieveDefaultPhysicalNetwork::RemoveAttachedOf(KOVBaseUnknown_var& member,
                                                             KOVListValKOVBaseUnknown_var& attached,
                                                             bool& noPartList) {
  noPartList = false;
  // With nothing attached there is nothing to take off, so the member is not queried and even one
  // that is neither a route nor an insulated part gives S_OK.
  if (attached.Size() == 0)
    return S_OK;
  if (const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(member.get()); route != NULL_var) {
    KOVListPtrKOVBaseUnknown* parts = nullptr;
    const long rc = route->GetPartsOnRoute(0, 1, 1, parts, nullptr, nullptr, nullptr, member);
    // A successful call without a list is told apart through noPartList, since the return code
    // alone would look like a route whose parts were removed.
    if (!parts) {
      noPartList = SUCCEEDED(rc);
      return FAILED(rc) ? E_FAIL : S_OK;
    }
    // After a failure or a null part no further part is taken off the attached list, though the
    // removals already made stay. The loop below still releases each part and the list is deleted,
    // as both are owned here.
    long result = FAILED(rc) ? E_FAIL : S_OK;
    for (KOVBaseUnknown* part : *parts) {
      if (!part)
        result = E_FAIL;
      else if (SUCCEEDED(result))
        RemoveFrom(attached, part);
    }
    for (KOVBaseUnknown* part : *parts)
      if (part)
        part->Release();
    delete parts;
    return result;
  }
  const KOVITevInsulatedPart_var insulated = Query<KOVITevInsulatedPart>(member.get());
  if (insulated == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown insulations;
  insulated->ListRelatedObjects(0, insulations);
  long result = S_OK;
  // A null entry stops the removals but not the loop, because the remaining entries still have to
  // be released.
  for (KOVBaseUnknown* insulation : insulations) {
    if (!insulation) {
      result = E_FAIL;
      continue;
    }
    if (SUCCEEDED(result))
      RemoveFrom(attached, insulation);
    insulation->Release();
  }
  return result;
}
