#pragma once
// Engineering connections between two products at two ports: creation, search, deletion and
// re-creation with another type, their gap and clocking angle, what is connected at a port,
// and placing a part with a hole port on a route node. Connections are the platform's; these
// services keep no record of them.
//
// An end is a product (answering KOVIPrdObject) with one of its ports (a PLM port, or a route
// point of a route). Gaps are in metres. With the environment variable "NoMCX" defined,
// CreateConnection makes nothing and fails.
#include "KOVBaseUnknown.h"
#include "KOVIPrdObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVResult.h"

class KOVL3dPartPositionData;
class KOVL3dPortData;

class ExportedByKOVL3dModeler KOVL3dConnectionServices {
 public:
  KOVL3dConnectionServices() = delete;

  // Connects the first end to the second. With keep 0 the other connections at the first end
  // are removed once the new one exists, so a failed creation leaves them in place. With
  // clocking 1 the clocking angle of the two ports is stored. E_UNEXPECTED for a platform
  // error.
  static long CreateConnection(const KOVBaseUnknown_var& firstProduct,
                               const KOVBaseUnknown_var& firstPort,
                               const KOVBaseUnknown_var& secondProduct,
                               const KOVBaseUnknown_var& secondPort, KOVBaseUnknown_var& connection,
                               unsigned char keep, unsigned char clocking, const double& gap,
                               unsigned char masterSlave);
  // Connects the place-on port of the request's last assignment to its first assigned part
  // port, when both are part ports; S_OK with nothing made otherwise.
  static long CreateConnectionBetweenParts(KOVL3dPartPositionData* request,
                                           KOVBaseUnknown_var& connection, unsigned char keep);
  // Removes the connections at the second end when the two ends are connected.
  static long DeleteConnection(const KOVBaseUnknown_var& firstProduct,
                               const KOVBaseUnknown_var& firstPort,
                               const KOVBaseUnknown_var& secondProduct,
                               const KOVBaseUnknown_var& secondPort);
  // Re-creates the connection with the type, as seen from the context product. The new one is
  // made before the old one is deleted, so a failed creation keeps the old one; the argument
  // receives the new one as soon as it exists.
  static long ConvertMCXType(KOVBaseUnknown_var& connection, KOVIPrdObject_var& context,
                             const unsigned char& type);
  static long UpdateConnectionForGap(KOVBaseUnknown* connection, const double& gap);
  static long GetGapValueFromCnx(KOVBaseUnknown* connection, double& gap);
  // The angle (radians) from the first port's reference direction to the second's about the
  // second port's axis, stored on the second product for its port and the connection (null:
  // its connections at that port).
  static long UpdateClockingAngle(const KOVBaseUnknown_var& firstProduct,
                                  const KOVBaseUnknown_var& firstPort,
                                  const KOVBaseUnknown_var& secondProduct,
                                  const KOVBaseUnknown_var& secondPort, double& angle,
                                  KOVBaseUnknown* connection = nullptr);
  // The object and port connected at the object's port (one reference each; both must be null
  // on entry and stay null when nothing is connected). The kinds, both or neither asked:
  // 0 no route and no PLM port, 1 a route point, 2 a route's PLM port of another type,
  // 3 a PLM port of no route, 4 a route's pipe, duct or tray port, 5 a point on a curve.
  static long GetConnectedObject(KOVBaseUnknown* object, KOVBaseUnknown* port,
                                 KOVBaseUnknown*& connectedPort, KOVBaseUnknown*& connectedObject,
                                 int* portKind = nullptr, int* connectedKind = nullptr);
  // Orients the part's ports (the second is optional) against the route at the route point's
  // node, has the route import them nearer port first, and updates the route.
  static long ConnectHolePortPartToRouteSegment(KOVL3dPortData* routePoint,
                                                KOVL3dPortData* firstPartPort,
                                                KOVL3dPortData* secondPartPort = nullptr);
};
