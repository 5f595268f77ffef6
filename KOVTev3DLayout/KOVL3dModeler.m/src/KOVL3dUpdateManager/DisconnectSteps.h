#pragma once
// Steps that the disconnection and delete workers share: which model a route is handled under,
// an object's connection lists and a flexible route's reference.
#include "KOVBaseUnknown.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVListPtrKOVBaseUnknown.h"

namespace KOVL3dDisconnect {

// A flexible route while the control-point model is on.
bool UnderControlPointModel(KOVBaseUnknown* routeOccurrence);

// The three parallel connection lists of an object (own port, connected object, connected
// object's port), as its connectable interface gives them; they hold no references.
struct ConnectionLists {
  KOVListPtrKOVBaseUnknown ownPorts;
  KOVListPtrKOVBaseUnknown connectedObjects;
  KOVListPtrKOVBaseUnknown connectedPorts;
  // The query's code; E_FAIL for an object that is not connectable.
  long Read(KOVBaseUnknown* object);
  // The number of connections; 0 when there is none or the lists differ in length.
  int Count() const;
};

// The flexible-route reference of a route occurrence of the control-point model, or null.
KOVIFluFlexibleRouteReference_var ReferenceOf(KOVBaseUnknown* routeOccurrence);

}  // namespace KOVL3dDisconnect
