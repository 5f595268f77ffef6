#pragma once
// The connection service component, registered by its class name as the implementation of
// KOVIL3dConnection: other modules connect and disconnect layout objects through it without
// calling the update manager themselves. It builds the port descriptors (and, for a
// connection, the placement request) of each call and hands the work to an update manager made
// for that call, or, for a part with a hole port on a rigid route, to the connection services.
// No state.
#include "KOVIL3dConnection.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVEL3dConnection : public KOVImplements<KOVIL3dConnection> {
  KOV_DECLARE_CLASS(KOVEL3dConnection, KOVBaseUnknown)

 public:
  KOVEL3dConnection() = default;
  KOVEL3dConnection(const KOVEL3dConnection&) = delete;
  KOVEL3dConnection& operator=(const KOVEL3dConnection&) = delete;

  // Null: instances come only from the creation function registered under the class name.
  static KOVEL3dConnection* CreateItself();

  // The kinds: 0 no route and no PLM port, 1 a route point, 2 a route's PLM port of another
  // type, 3 a PLM port of no route, 4 a route's pipe, duct or tray port, 5 a point on a curve.
  // A route point is first moved to the point that carries the route's connection there; a
  // connection to an insulation is passed over.
  long GetConnectedObject(KOVBaseUnknown* object, KOVBaseUnknown* port,
                          KOVBaseUnknown*& connectedObject, KOVBaseUnknown*& connectedPort,
                          int* objectKind, int* connectedKind) override;
  // Both objects of one application (or either an equipment) and both ports free: ok 1. An
  // occupied port: S_OK with ok 0. Two applications of which neither is the equipment's:
  // E_INVALIDARG.
  long IsOKToConnect(KOVBaseUnknown* object1, KOVBaseUnknown* port1, KOVBaseUnknown* object2,
                     KOVBaseUnknown* port2, unsigned char& ok) override;
  // E_INVALIDARG when the objects may not be connected (IsOKToConnect).
  long Connect(KOVBaseUnknown* object1, KOVBaseUnknown* port1, KOVBaseUnknown* object2,
               KOVBaseUnknown* port2) override;
  long ConnectHolePortPartToRouteSegment(KOVBaseUnknown* object1, KOVBaseUnknown* port1,
                                         KOVBaseUnknown* object2, KOVBaseUnknown* port2) override;
  // Removes the first connection between the two objects (at the object's port);
  // E_INVALIDARG when they are not connected.
  long Disconnect(KOVBaseUnknown* object, KOVBaseUnknown* connectedObject) override;

 private:
  long ConnectProcess(KOVBaseUnknown* object1, KOVBaseUnknown* port1, KOVBaseUnknown* object2,
                      KOVBaseUnknown* port2);
  long IsOKToConnectValidationForApplication(KOVBaseUnknown* object1, KOVBaseUnknown* object2,
                                             unsigned char& ok);
};
