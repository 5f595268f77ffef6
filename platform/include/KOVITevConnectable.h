#pragma once
// A product that takes part in engineering connections: its connections, and the clocking
// angle kept for each of its ports in a connection.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"

KOV_DECLARE_IID(KOVITevConnectable);

class KOV_PLATFORM_API KOVITevConnectable : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevConnectable, KOVBaseUnknown)

 public:
  // The connections as three parallel lists of equal length, filled anew: the object's own
  // port, the object connected there and that object's port (a route's route point). The
  // lists hold no references. The option is the form: 1 the three-list form of the engineering
  // connections, 0 the form a logical network walk reads; any other gives E_INVALIDARG.
  virtual long ListConnections(KOVListPtrKOVBaseUnknown& ownPorts,
                               KOVListPtrKOVBaseUnknown& connectedObjects,
                               KOVListPtrKOVBaseUnknown& connectedPorts, int option) = 0;
  // The objects attached to the object's ports as two parallel lists, filled anew: the own
  // port and the attached object. Kind 2: the routes whose points follow the ports. Any other
  // kind gives E_INVALIDARG. The lists hold no references.
  virtual long ListAttachments(KOVListPtrKOVBaseUnknown& ownPorts,
                               KOVListPtrKOVBaseUnknown& attached, int kind) = 0;
  // The clocking angle (radians) of the object's port in the connection; a null connection
  // stands for every connection at the port. E_FAIL when there is none.
  virtual long SetClockingAngle(KOVBaseUnknown* port, KOVBaseUnknown* connection,
                                const double& angle) = 0;
  // S_FALSE with 0.0 when no angle was kept; a null connection reads the port's first one.
  virtual long GetClockingAngle(KOVBaseUnknown* port, KOVBaseUnknown* connection,
                                double& angle) = 0;
};
KOV_DECLARE_VAR(KOVITevConnectable);
