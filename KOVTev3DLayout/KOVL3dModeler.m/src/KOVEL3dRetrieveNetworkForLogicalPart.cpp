// The logical network retriever and its registration for the late type
// "KOVL3dRetrieveLogicalNetwork": the walk stays in the logical line of its start object and
// stops at the destination or where it leaves the line.
#include "KOVEL3dRetrieveNetworkForLogicalPart.h"

#include <algorithm>
#include <functional>

#include "KOVDictionary.h"
#include "KOVITevLogical.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRegistration.h"
#include "KOVUBRTraceServices.h"

using namespace KOVL3d;

namespace {

// The line comes from the caller because __LINE__ in here would name this function. Returning
// E_FAIL lets a caller trace and return in one statement.
long Traced(int line, const char* method) {
  KOVUBRTraceServices::DumpUnexpectedError("KOVL3dRetrieveLogicalNetwork", "unexpected", line,
                                           method, __FILE__);
  return E_FAIL;
}

KOVBaseUnknown* MakeKOVEL3dRetrieveNetworkForLogicalPart() {
  return static_cast<KOVIL3dRetrieveNetwork*>(new KOVEL3dRetrieveNetworkForLogicalPart);
}

KOVOMModule* RegisterKOVEL3dRetrieveNetworkForLogicalPart() {
  KOVFillDictionary("KOVL3dRetrieveLogicalNetwork", IID_KOVIL3dRetrieveNetwork,
                    MakeKOVEL3dRetrieveNetworkForLogicalPart);
  return KOVL3dModelerModule();
}

}  // namespace

KOV_L3D_REGISTRATION(RegisterKOVEL3dRetrieveNetworkForLogicalPart);

// A null object still clears the earlier destination before it is refused, so the walk then has
// none to stop at.
long KOVEL3dRetrieveNetworkForLogicalPart::SetDestinationObject(const KOVBaseUnknown_var& object) {
  _DestinationObject = NULL_var;
  if (object == NULL_var)
    return E_INVALIDARG;
  _DestinationObject = object;
  return S_OK;
}

void KOVEL3dRetrieveNetworkForLogicalPart::IsRetrievalStopped(unsigned char& stopped) {
  stopped = _RetrievalStopped;
}

// The ports and options are ignored. The stop flag and line members start afresh, but a
// destination set earlier is kept.
long KOVEL3dRetrieveNetworkForLogicalPart::InitializeRetrieval(KOVBaseUnknown* start,
                                                               KOVL3dPortData*, KOVL3dPortData*,
                                                               const KOVL3dRetrievalOptions*) {
  const KOVBaseUnknown_var object(start);
  if (!start || !IsLogicalObject(object))
    return E_INVALIDARG;
  _RetrievalStopped = 0;
  FillLineMembers(start);
  return S_OK;
}

// Keeps sorted identities beside the member list for quick lookup. Null members are skipped, so
// positions in the two lists need not agree.
void KOVEL3dRetrieveNetworkForLogicalPart::FillLineMembers(KOVBaseUnknown* object) {
  GetPartLineIDInformation(KOVBaseUnknown_var(object), _ListPUnkLineIdMembers);
  _lineMemberIdentities.clear();
  for (KOVBaseUnknown* member : _ListPUnkLineIdMembers)
    if (member)
      _lineMemberIdentities.push_back(Identity(member));
  // The binary search below has to use this same ordering.
  std::sort(_lineMemberIdentities.begin(), _lineMemberIdentities.end(), std::less<>());
}

// Decides whether the walk goes on through connected. Leaving it in members continues the walk;
// removing and marking it ends the branch there. The order of the tests decides which rule wins.
long KOVEL3dRetrieveNetworkForLogicalPart::UpdateDataMembersSpecific(
    KOVBaseUnknown* current, KOVBaseUnknown* ownPort, KOVBaseUnknown* connected, KOVBaseUnknown*,
    KOVBaseUnknown_var& marked, KOVListValKOVBaseUnknown_var& members,
    KOVListValKOVBaseUnknown_var& extremities, KOVListValKOVBaseUnknown_var& extremityPorts) {
  if (!connected || !current)
    return E_INVALIDARG;
  const KOVBaseUnknown_var other(connected);
  KOVBaseUnknown* raw = nullptr;
  if (!IsLogicalObject(other, &raw) || !raw)
    return E_INVALIDARG;
  const KOVBaseUnknown_var logical = Adopt(raw);
  // Tested before line membership, so equipment outside the line still becomes an extremity, and
  // the stop flag is not set.
  if (IsLogicalEquipment(logical)) {
    RemoveFrom(members, connected);
    AppendExtremity(extremities, extremityPorts, connected, ownPort);
    marked = other;
    return S_OK;
  }
  // Fills the line from the current object if no members are known yet; a line that is still empty
  // is an error.
  if (_ListPUnkLineIdMembers.Size() == 0) {
    FillLineMembers(current);
    if (_ListPUnkLineIdMembers.Size() == 0)
      return Traced(__LINE__, "UpdateDataMembersSpecific");
  }
  if (!std::binary_search(_lineMemberIdentities.begin(), _lineMemberIdentities.end(),
                          Identity(connected), std::less<>())) {
    // An object outside the line stops the retrieval and is not recorded as an extremity.
    _RetrievalStopped = 1;
    RemoveFrom(members, connected);
    marked = other;
    return S_OK;
  }
  // Identities are compared because two interface pointers to one object can differ.
  if (_DestinationObject != NULL_var && Identity(_DestinationObject.get()) == Identity(connected)) {
    _RetrievalStopped = 1;
    RemoveFrom(members, connected);
    AppendExtremity(extremities, extremityPorts, connected, ownPort);
    marked = other;
    return S_OK;
  }
  // A route in the line stays a member and is not tested for a physical link.
  if (IsLogicalRoute(other))
    return S_OK;
  const KOVITevLogical_var view = Query<KOVITevLogical>(logical.get());
  if (view == NULL_var)
    return Traced(__LINE__, "UpdateDataMembersSpecific");
  unsigned char linked = 0;
  if (FAILED(view->HasPhysicalLink(linked)))
    return Traced(__LINE__, "UpdateDataMembersSpecific");
  // A part with a physical link ends its branch as an extremity, without setting the stop flag;
  // one without a link stays in members.
  if (linked) {
    RemoveFrom(members, connected);
    AppendExtremity(extremities, extremityPorts, connected, ownPort);
    marked = other;
  }
  return S_OK;
}
