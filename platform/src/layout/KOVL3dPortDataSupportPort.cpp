/*
 * Describes one numbered port of a support. For the base class the place is simply the support's
 * local origin facing along x. The item's input point, output point and tangent come from a
 * separate path: Item looks up the two elements of the port in the support definition on each
 * call, and the getters each pick what they need from it.
 */
#include "KOVL3dPortDataSupportPort.h"

#include "KOVISptSupportDefinition.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "control/Faults.h"
#include "layout/PointFeature.h"

KOVL3dPortDataSupportPort::KOVL3dPortDataSupportPort(KOVIPLMNavOccurrence* support, int portIndex)
    : KOVL3dPortData(support), _portIndex(portIndex) {}

KOVL3dPortDataSupportPort::~KOVL3dPortDataSupportPort() = default;

KOVL3dPortData* KOVL3dPortDataSupportPort::Clone() const {
  return new KOVL3dPortDataSupportPort(*this);
}

long KOVL3dPortDataSupportPort::LocalPosition(KOVMathPoint& position) {
  position = KOVMathPoint();
  return S_OK;
}

long KOVL3dPortDataSupportPort::LocalDirection(KOVMathVector& direction) {
  direction = KOVMathVector(1, 0, 0);
  return S_OK;
}

long KOVL3dPortDataSupportPort::Item(KOVISpecObject_var& input, KOVMathPoint& from,
                                     KOVMathPoint& to) {
  // The handle stays empty when the context does not offer a support definition, which the next
  // check turns into a failure.
  KOVISptSupportDefinition_var definition(Context());
  KOVListValKOVBaseUnknown_var elements;
  if (!definition || FAILED(definition->GetItemElements(_portIndex, elements, 0)) ||
      elements.Size() < 2)
    return E_FAIL;
  // The list counts from 1: the first element is the input point and the second the output point.
  // Both must be point features with readable coordinates, or the whole lookup fails.
  auto* first =
      dynamic_cast<KOVStandIn::PointBase*>(KOVStandIn::Feature::FromInterface(elements[1]));
  auto* second =
      dynamic_cast<KOVStandIn::PointBase*>(KOVStandIn::Feature::FromInterface(elements[2]));
  if (!first || !second || FAILED(first->Coordinates(from)) || FAILED(second->Coordinates(to)))
    return E_FAIL;
  // Set last, so the input feature is handed over only once both points have been read.
  input = KOVISpecObject_var(elements[1]);
  return input ? S_OK : E_FAIL;
}

long KOVL3dPortDataSupportPort::GetInputPoint(KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataSupportPort::GetInputPoint");
  if (standInCall.Fails())
    return E_FAIL;
  KOVISpecObject_var input;
  KOVMathPoint from, to;
  if (FAILED(Item(input, from, to)))
    return E_FAIL;
  point = input;
  // This reference is for the caller, since the local handle releases its own on return.
  point->AddRef();
  return S_OK;
}

long KOVL3dPortDataSupportPort::GetInputPointPLMPort(KOVBaseUnknown*& port) {
  port = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataSupportPort::GetInputPointPLMPort");
  if (standInCall.Fails())
    return E_FAIL;
  // No port has been set, or it was set to null; that is S_FALSE and not an error.
  if (!_inputPLMPort)
    return S_FALSE;
  port = _inputPLMPort;
  port->AddRef();
  return S_OK;
}

long KOVL3dPortDataSupportPort::SetInputPointPLMPort(KOVBaseUnknown* port) {
  _inputPLMPort = port;
  return S_OK;
}

long KOVL3dPortDataSupportPort::GetOutputPoint(KOVMathPoint& point) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataSupportPort::GetOutputPoint");
  if (standInCall.Fails())
    return E_FAIL;
  KOVISpecObject_var input;
  KOVMathPoint from, to;
  if (FAILED(Item(input, from, to)))
    return E_FAIL;
  // These are the coordinates as the point feature gives them, without the change of frame that
  // GetPortPosition makes.
  point = to;
  return S_OK;
}

long KOVL3dPortDataSupportPort::GetTangentDirection(KOVMathVector& direction) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataSupportPort::GetTangentDirection");
  if (standInCall.Fails())
    return E_FAIL;
  KOVISpecObject_var input;
  KOVMathPoint from, to;
  if (FAILED(Item(input, from, to)))
    return E_FAIL;
  // Runs from input to output at unit length: from (0,0,0) to (0,30,40) gives (0,0.6,0.8).
  // Coincident points fail, and the caller's vector is then left unchanged.
  KOVMathVector along = to - from;
  if (!along.Normalize())
    return E_FAIL;
  direction = along;
  return S_OK;
}

bool KOVL3dPortDataSupportPort::SamePlace(KOVL3dPortData& other) {
  auto* port = dynamic_cast<KOVL3dPortDataSupportPort*>(&other);
  // The cast gives null for another kind of descriptor, so only support ports with the same index
  // match. The support itself is compared by AreEqual.
  return port && port->_portIndex == _portIndex;
}

int KOVL3dPortDataSupportPort::PortType() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::PortType");
  if (standInCall.Fails())
    return 0;
  return KOVL3dPortTypeSupportPort;
}
