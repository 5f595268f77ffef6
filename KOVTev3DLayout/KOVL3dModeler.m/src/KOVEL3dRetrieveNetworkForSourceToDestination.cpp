// The source-to-destination retriever: the destination ends the walk, and each part that turns
// to its next connection drops what its earlier connections added to the members.
#include "KOVEL3dRetrieveNetworkForSourceToDestination.h"

#include "KOVDictionary.h"
#include "KOVIL3dRoute.h"
#include "KOVITevInsulatedPart.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"

using namespace KOVL3d;

KOVEL3dRetrieveNetworkForSourceToDestination::~KOVEL3dRetrieveNetworkForSourceToDestination() {
  _DestinationObject = NULL_var;
}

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
  if (Identity(connected) == Identity(_DestinationObject.get())) {
    _RetrievalStopped = 1;
    RemoveFrom(members, connected);
    if (_RetrievalMode == 5 && !IsListed(extremities, connected))
      AppendTo(extremities, connected);
    stop = connected;
  }
  return S_OK;
}

long KOVEL3dRetrieveNetworkForSourceToDestination::RemoveUselessMembers(
    KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& attached,
    KOVBaseUnknown_var object) {
  int kept = 0;
  if (object != NULL_var) {
    const KOVBaseUnknown* identity = Identity(object.get());
    for (int position = 1; position <= members.Size() && !kept; ++position)
      if (Identity(members[position].get()) == identity)
        kept = position;
    if (!kept)
      return E_FAIL;
  }
  while (members.Size() > kept) {
    KOVBaseUnknown_var member = members[kept + 1];
    if (FAILED(RemoveUselessSupportsAndInsulation(member, attached)))
      return E_FAIL;
    RemoveAt(members, kept + 1);
  }
  return S_OK;
}

long KOVEL3dRetrieveNetworkForSourceToDestination::RemoveUselessSupportsAndInsulation(
    KOVBaseUnknown_var& member, KOVListValKOVBaseUnknown_var& attached) {
  if (attached.Size() == 0)
    return S_OK;
  if (const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(member.get()); route != NULL_var) {
    KOVListPtrKOVBaseUnknown* parts = nullptr;
    const long rc = route->GetPartsOnRoute(0, 1, 1, parts, nullptr, nullptr, nullptr, member);
    long result = FAILED(rc) ? E_FAIL : S_OK;
    if (parts) {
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
    }
    return result;
  }
  const KOVITevInsulatedPart_var insulated = Query<KOVITevInsulatedPart>(member.get());
  if (insulated == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown insulations;
  insulated->ListRelatedObjects(0, insulations);
  long result = S_OK;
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

namespace {

KOVBaseUnknown* MakeKOVEL3dRetrieveNetworkForSourceToDestination() {
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVEL3dRetrieveNetworkForSourceToDestination);
}

KOVOMModule* RegisterKOVEL3dRetrieveNetworkForSourceToDestination() {
  KOVFillDictionary("KOVL3dRetrieveNetworkForSourceToDestination", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVEL3dRetrieveNetworkForSourceToDestination);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dRetrieveNetworkForSourceToDestination);
