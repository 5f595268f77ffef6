/*
 * Records how a part is to be placed: the ports it is placed on, the part ports assigned to them
 * by index, and further ports of the location. Place-on ports must be added before part ports can
 * be assigned, because an assignment needs a place-on port at its index. The object holds one
 * reference for each port it stores, and it hands ports out with a reference for the caller.
 */
#include "KOVL3dPartPositionData.h"

#include "control/Faults.h"

namespace {
// Null is let through because the second port of an assignment may be missing.
void Hold(KOVL3dPortData* port) {
  if (port)
    port->AddRef();
}
void Drop(KOVL3dPortData* port) {
  if (port)
    port->Release();
}
// Takes a reference for the caller; a null port is handed out as null, still with S_OK.
long HandOut(KOVL3dPortData* held, KOVL3dPortData*& out) {
  out = held;
  Hold(out);
  return S_OK;
}
}  // namespace

KOVL3dPartPositionData::KOVL3dPartPositionData(KOVL3dPortData* firstPlaceOnPort) {
  if (firstPlaceOnPort)
    AddPlaceOnPort(firstPlaceOnPort);
}

// Copying the lists copies bare pointers, so the copy takes its own reference to each port, which
// its destructor gives back. The base is made anew instead of being copied from the other object.
KOVL3dPartPositionData::KOVL3dPartPositionData(const KOVL3dPartPositionData& other)
    : KOVBaseUnknown(),
      _placeOn(other._placeOn),
      _assignments(other._assignments),
      _furtherLocation(other._furtherLocation),
      _gap(other._gap),
      _masterSlave(other._masterSlave) {
  for (KOVL3dPortData* port : _placeOn)
    Hold(port);
  for (KOVL3dPortData* port : _furtherLocation)
    Hold(port);
  for (const Assignment& assignment : _assignments) {
    Hold(assignment.first);
    Hold(assignment.second);
  }
}

KOVL3dPartPositionData::~KOVL3dPartPositionData() {
  for (KOVL3dPortData* port : _placeOn)
    Drop(port);
  for (KOVL3dPortData* port : _furtherLocation)
    Drop(port);
  for (const Assignment& assignment : _assignments) {
    Drop(assignment.first);
    Drop(assignment.second);
  }
}

long KOVL3dPartPositionData::GetPlaceOnPort(int index, KOVL3dPortData*& port) {
  port = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3dPartPositionData::GetPlaceOnPort");
  if (standInCall.Fails())
    return E_FAIL;
  if (index < 1 || index > NumberPlaceOnPorts())
    return E_INVALIDARG;
  return HandOut(_placeOn[static_cast<std::size_t>(index - 1)], port);
}

long KOVL3dPartPositionData::AddPlaceOnPort(KOVL3dPortData* port) {
  if (!port)
    return E_INVALIDARG;
  // A full list refuses the port before any reference is taken.
  if (NumberPlaceOnPorts() >= MaxPlaceOnPorts)
    return E_FAIL;
  Hold(port);
  _placeOn.push_back(port);
  return S_OK;
}

long KOVL3dPartPositionData::AssignPartPort(KOVL3dPortData* first, KOVL3dPortData* second,
                                            int index) {
  KOVStandIn::StandInCall standInCall("KOVL3dPartPositionData::AssignPartPort");
  if (standInCall.Fails())
    return E_FAIL;
  if (!first)
    return E_INVALIDARG;
  // The first free index. With two place-on ports and one assignment it is 2: index 0 or 2
  // appends, index 1 replaces the existing pair and index 3 is refused. Once both are assigned,
  // index 0 gives E_FAIL.
  const int next = NumberAssignments() + 1;
  if (index == 0) {
    if (next > NumberPlaceOnPorts())
      return E_FAIL;
    index = next;
  }
  // Keeps the assignments without gaps and each one opposite an existing place-on port. It runs
  // before any reference is taken, so a refusal has nothing to undo.
  if (index < 1 || index > next || index > NumberPlaceOnPorts())
    return E_INVALIDARG;
  // Taken before the old pair is dropped, so that assigning the same port again cannot destroy it.
  Hold(first);
  Hold(second);
  if (index == next) {
    _assignments.emplace_back(first, second);
    return standInCall.Done(S_OK);
  }
  Assignment& slot = _assignments[static_cast<std::size_t>(index - 1)];
  Drop(slot.first);
  Drop(slot.second);
  slot = Assignment(first, second);
  return standInCall.Done(S_OK);
}

long KOVL3dPartPositionData::GetAssignedPartPorts(int index, KOVL3dPortData*& first,
                                                  KOVL3dPortData*& second) {
  first = second = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3dPartPositionData::GetAssignedPartPorts");
  if (standInCall.Fails())
    return E_FAIL;
  if (index < 1 || index > NumberAssignments())
    return E_INVALIDARG;
  const Assignment& assignment = _assignments[static_cast<std::size_t>(index - 1)];
  HandOut(assignment.first, first);
  // The second port may be null although the call succeeds.
  return HandOut(assignment.second, second);
}

// Replaces what the location held. The place-on ports come first and so keep their indices; with
// two of them, the first further port stands at index 3. The location takes its own references.
long KOVL3dPartPositionData::GetPartPositionLocation(KOVL3dLocation& location) {
  location.RemoveAll();
  for (KOVL3dPortData* port : _placeOn)
    location.AddLocationPort(port);
  for (KOVL3dPortData* port : _furtherLocation)
    location.AddLocationPort(port);
  return S_OK;
}

long KOVL3dPartPositionData::AddLocationPort(KOVL3dPortData* port) {
  if (!port)
    return E_INVALIDARG;
  Hold(port);
  _furtherLocation.push_back(port);
  return S_OK;
}

// A failing call answers 0, which a caller cannot tell from having no assignments.
int KOVL3dPartPositionData::NumberAssignments() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPartPositionData::NumberAssignments");
  if (standInCall.Fails())
    return 0;
  return static_cast<int>(_assignments.size());
}

// A failing call answers 0.0, the same as a gap of zero.
double KOVL3dPartPositionData::GetGapValue() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPartPositionData::GetGapValue");
  if (standInCall.Fails())
    return 0.0;
  return _gap;
}

unsigned char KOVL3dPartPositionData::GetIfMasterSlaveInMCx() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPartPositionData::GetIfMasterSlaveInMCx");
  if (standInCall.Fails())
    return 0;
  return _masterSlave;
}
