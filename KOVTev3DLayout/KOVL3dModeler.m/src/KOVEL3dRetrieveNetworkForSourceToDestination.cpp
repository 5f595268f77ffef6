// The source-to-destination retriever: the destination ends the walk, and each part that turns
// to its next connection drops what its earlier connections added to the members.
#include "KOVEL3dRetrieveNetworkForSourceToDestination.h"

#include "KOVDictionary.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"

using namespace KOVL3d;

KOVEL3dRetrieveNetworkForSourceToDestination::~KOVEL3dRetrieveNetworkForSourceToDestination() {
  _DestinationObject = NULL_var;
}

// The old destination is dropped before the argument is checked, so a null object leaves none set.
// UpdateDataMembersSpecific then returns E_INVALIDARG for each connection until a destination is
// given.
long KOVEL3dRetrieveNetworkForSourceToDestination::SetDestinationObject(
    const KOVBaseUnknown_var& object) {
  _DestinationObject = NULL_var;
  if (object == NULL_var)
    return E_INVALIDARG;
  _DestinationObject = object;
  return S_OK;
}

long KOVEL3dRetrieveNetworkForSourceToDestination::UpdateDataMembersSpecific(
    KOVBaseUnknown*, KOVBaseUnknown*, KOVBaseUnknown* connected, KOVBaseUnknown*,
    KOVBaseUnknown_var& stop, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities) {
  if (!connected || _DestinationObject == NULL_var)
    return E_INVALIDARG;
  // Compared by Identity, since the walk may hold another interface pointer to the destination
  // than the one stored.
  if (Identity(connected) == Identity(_DestinationObject.get())) {
    _RetrievalStopped = 1;
    RemoveFrom(members, connected);
    // The destination never stays in members; only in mode 5 is it reported as an extremity, and
    // then once.
    if (_RetrievalMode == 5 && !IsListed(extremities, connected))
      AppendTo(extremities, connected);
    stop = connected;
  }
  return S_OK;
}

long KOVEL3dRetrieveNetworkForSourceToDestination::RemoveUselessMembers(
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& attached,
    KOVBaseUnknown_var object) {
  const Trim trim = TrimMembersAfter(
      members, attached, object,
      [this](KOVBaseUnknown_var& member, KOVListValKOVBaseUnknown_var& fromAttached) {
        return RemoveUselessSupportsAndInsulation(member, fromAttached);
      });
  // An object that is not listed and attached parts that cannot be read both end as E_FAIL; the
  // caller cannot tell them apart.
  return trim == Trim::Done ? S_OK : E_FAIL;
}

long KOVEL3dRetrieveNetworkForSourceToDestination::RemoveUselessSupportsAndInsulation(
    KOVBaseUnknown_var& member, KOVListValKOVBaseUnknown_var& attached) {
  // The flag is required by the call but not evaluated: a missing part list matters here only as
  // far as the returned code shows it.
  bool noPartList = false;
  return RemoveAttachedOf(member, attached, noPartList);
}

namespace {

KOVBaseUnknown* MakeKOVEL3dRetrieveNetworkForSourceToDestination() {
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVEL3dRetrieveNetworkForSourceToDestination);
}

KOVOMModule* RegisterKOVEL3dRetrieveNetworkForSourceToDestination() {
  // Key under which the retriever is created; it has to stay in step with the callers' spelling.
  KOVFillDictionary("KOVL3dRetrieveNetworkForSourceToDestination", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVEL3dRetrieveNetworkForSourceToDestination);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dRetrieveNetworkForSourceToDestination);
