/*
 * Describes a port of a part through the geometry port that belongs to it. GetGeometryPort finds
 * that geometry from the context and the stored port, and position, direction, orientation and
 * attributes all go through it, so they fail or come back empty when it cannot be found. Each
 * successful call hands over a reference that the calling method has to release. The alignment
 * flag is only stored here; the base class applies it in GetPortAlignment.
 */
#include "KOVL3dPortDataTevPort.h"

#include "KOVTevPortServices.h"
#include "control/Faults.h"

KOVL3dPortDataTevPort::KOVL3dPortDataTevPort(KOVIPLMNavOccurrence* part, KOVBaseUnknown* port)
    : KOVL3dPortData(part), _port(port) {}

KOVL3dPortDataTevPort::~KOVL3dPortDataTevPort() = default;

KOVL3dPortData* KOVL3dPortDataTevPort::Clone() const {
  return new KOVL3dPortDataTevPort(*this);
}

long KOVL3dPortDataTevPort::GetPort(KOVBaseUnknown*& port) {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::GetPort");
  if (standInCall.Fails())
    return E_FAIL;
  // The output is set even when no port is held, so S_FALSE comes with a null pointer.
  port = _port;
  if (!port)
    return S_FALSE;
  port->AddRef();
  return S_OK;
}

long KOVL3dPortDataTevPort::GetGeometryPort(KOVIL3dPort*& geometry) {
  geometry = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataTevPort::GetGeometryPort");
  if (standInCall.Fails())
    return E_FAIL;
  KOVBaseUnknown* found = nullptr;
  if (FAILED(KOVTevPortServices::GetPortGeometry(Context(), _port, found)) || !found)
    return E_FAIL;
  // The handle takes its own reference before the one received from the lookup is released. In the
  // other order the object could be gone before it is asked for the interface.
  KOVIL3dPort_var port(found);
  found->Release();
  if (!port)
    return E_FAIL;
  geometry = port;
  geometry->AddRef();
  return S_OK;
}

long KOVL3dPortDataTevPort::GetGeometryPortType(KOVL3gGeomPortTypeEnum& type) {
  // Set first, so that a port without geometry reads as having no type.
  type = KOVL3gGeomPortNone;
  KOVIL3dPort* geometry = nullptr;
  const long rc = GetGeometryPort(geometry);
  if (FAILED(rc))
    return rc;
  // Held, so that an error raised by the port does not leave it referenced.
  KOVIL3dPort_var held(geometry);
  geometry->Release();
  return held->GetGeometryPortType(type);
}

int KOVL3dPortDataTevPort::IsNegativeOffsetPort() {
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataTevPort::IsNegativeOffsetPort");
  if (standInCall.Fails())
    return 0;
  KOVIL3dPort* geometry = nullptr;
  if (FAILED(GetGeometryPort(geometry)))
    return 0;
  KOVIL3dPort_var held(geometry);
  geometry->Release();
  // Only S_OK means yes; S_FALSE and errors both give 0.
  return held->TestOffsetPoint() == S_OK ? 1 : 0;
}

long KOVL3dPortDataTevPort::LocalOrientation(KOVMathVector& orientation) {
  KOVIL3dPort* geometry = nullptr;
  if (FAILED(GetGeometryPort(geometry)))
    return E_FAIL;
  KOVMathAxis axis;
  const long rc = geometry->GetAxis(axis);
  // Released before the result is tested, so that the failure path does not leak the reference.
  geometry->Release();
  if (FAILED(rc))
    return rc;
  orientation = axis.GetThirdDirection();
  return S_OK;
}

bool KOVL3dPortDataTevPort::SamePlace(KOVL3dPortData& other) {
  auto* port = dynamic_cast<KOVL3dPortDataTevPort*>(&other);
  // Two descriptors without a port match each other, but one with and one without do not. The cast
  // also accepts derived descriptors, which AreEqual tells apart by type.
  return port && ((!_port && !port->_port) ||
                  (_port && port->_port && _port->GetImpl() == port->_port->GetImpl()));
}

long KOVL3dPortDataTevPort::ReverseAlignment() {
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataTevPort::ReverseAlignment");
  if (standInCall.Fails())
    return E_FAIL;
  // Toggles the flag, so a second call restores the original alignment.
  SetAlignmentReversed(!IsAlignmentReversed());
  return standInCall.Done(S_OK);
}

long KOVL3dPortDataTevPort::InvertAlignment() {
  KOVStandIn::StandInCall standInCall("KOVL3dPortDataTevPort::InvertAlignment");
  if (standInCall.Fails())
    return E_FAIL;
  // Sets the flag whatever it was, so repeated calls leave the alignment reversed, unlike
  // ReverseAlignment.
  SetAlignmentReversed(1);
  return standInCall.Done(S_OK);
}

long KOVL3dPortDataTevPort::LocalPosition(KOVMathPoint& position) {
  KOVIL3dPort* geometry = nullptr;
  if (FAILED(GetGeometryPort(geometry)))
    return E_FAIL;
  KOVMathAxis axis;
  const long rc = geometry->GetAxis(axis);
  geometry->Release();
  if (FAILED(rc))
    return rc;
  position = axis.GetOrigin();
  return S_OK;
}

// Gives the geometry's direction as it is; the reversal must not be applied here, or
// GetPortAlignment would undo it.
long KOVL3dPortDataTevPort::LocalDirection(KOVMathVector& direction) {
  KOVIL3dPort* geometry = nullptr;
  if (FAILED(GetGeometryPort(geometry)))
    return E_FAIL;
  const long rc = geometry->GetDirection(direction);
  geometry->Release();
  return rc;
}

KOVISpecObject_var KOVL3dPortDataTevPort::AttributeFeature() {
  KOVIL3dPort* geometry = nullptr;
  if (FAILED(GetGeometryPort(geometry)))
    return KOVISpecObject_var();
  // The handle must hold the feature before the geometry reference is released. It is empty if the
  // geometry offers no such interface.
  KOVISpecObject_var feature(geometry);
  geometry->Release();
  return feature;
}

int KOVL3dPortDataTevPort::PortType() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::PortType");
  if (standInCall.Fails())
    return 0;
  return KOVL3dPortTypePartPort;
}
