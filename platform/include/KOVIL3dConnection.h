#pragma once
// Connection of layout objects (parts, routes, equipment) through their ports, offered by a
// registered component.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIL3dConnection);

class KOV_PLATFORM_API KOVIL3dConnection : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dConnection, KOVBaseUnknown)

 public:
  // The object and port connected at a port of an object (one reference each; both null on
  // entry), with the kinds of the two ports when both kind pointers are given.
  virtual long GetConnectedObject(KOVBaseUnknown* object, KOVBaseUnknown* port,
                                  KOVBaseUnknown*& connectedObject, KOVBaseUnknown*& connectedPort,
                                  int* objectKind, int* connectedKind) = 0;
  // Whether the two objects may be connected through the two ports.
  virtual long IsOKToConnect(KOVBaseUnknown* object1, KOVBaseUnknown* port1,
                             KOVBaseUnknown* object2, KOVBaseUnknown* port2, unsigned char& ok) = 0;
  // Connects the first object's port to the second object's port.
  virtual long Connect(KOVBaseUnknown* object1, KOVBaseUnknown* port1, KOVBaseUnknown* object2,
                       KOVBaseUnknown* port2) = 0;
  // The same without the free-port test: a part with a hole port onto a route segment.
  virtual long ConnectHolePortPartToRouteSegment(KOVBaseUnknown* object1, KOVBaseUnknown* port1,
                                                 KOVBaseUnknown* object2,
                                                 KOVBaseUnknown* port2) = 0;
  // Disconnects the object from an object it is connected to.
  virtual long Disconnect(KOVBaseUnknown* object, KOVBaseUnknown* connectedObject) = 0;
};
KOV_DECLARE_VAR(KOVIL3dConnection);
