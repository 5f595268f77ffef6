#pragma once
// Steps that the imports of a part into a route share: the ports of an assignment, the route
// of a route point and the "LENGTH" parameters of a reduced straight length.
#include <cmath>

#include "KOVIL3dRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIVrqParm.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteEnoughSpaceForPart.h"
#include "KOVParmDictionary.h"

namespace KOVL3dImport {

using Port = KOVSmartPtr<KOVL3dPortData>;

struct Assigned {
  Port first;
  Port second;
};

inline Assigned AssignedPorts(KOVL3dPartPositionData* request, int index) {
  Assigned ports;
  if (request)
    request->GetAssignedPartPorts(index, KOVL3d::Into(ports.first), KOVL3d::Into(ports.second));
  return ports;
}

inline Port PlaceOnPort(KOVL3dPartPositionData* request, int index) {
  Port port;
  if (request)
    request->GetPlaceOnPort(index, KOVL3d::Into(port));
  return port;
}

inline KOVIPLMNavOccurrence_var ContextOf(KOVL3dPortData* port) {
  KOVIPLMNavOccurrence_var occurrence;
  if (port)
    port->GetPortContext(KOVL3d::Into(occurrence));
  return occurrence;
}

inline KOVL3dPortDataTevPort* AsTevPort(KOVL3dPortData* port) {
  return dynamic_cast<KOVL3dPortDataTevPort*>(port);
}

inline KOVL3dPortDataRoutePoint* AsRoutePoint(KOVL3dPortData* port) {
  return dynamic_cast<KOVL3dPortDataRoutePoint*>(port);
}

// The port's geometry port type; KOVL3gGeomPortNone when it is no part port or cannot tell.
inline KOVL3gGeomPortTypeEnum GeometryTypeOf(KOVL3dPortData* port) {
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortNone;
  if (KOVL3dPortDataTevPort* partPort = AsTevPort(port))
    partPort->GetGeometryPortType(type);
  return type;
}

inline bool IsPlainPartPort(KOVL3dPortData* port) {
  const KOVL3gGeomPortTypeEnum type = GeometryTypeOf(port);
  return type == KOVL3gGeomPortPlain || type == KOVL3gGeomPortPlainOffset;
}

// A "LENGTH" parameter of the length (millimetres) in metres; null for a length of 0.
inline KOVIVrqParm_var LengthParameter(double millimetres) {
  if (!(std::fabs(millimetres) > 0.0))
    return KOVIVrqParm_var();
  return KOVL3d::Adopt(
      KOVParmDictionary::CreateLength(KOVUnicodeString("LENGTH"), millimetres / 1000.0));
}

// The reduced straight lengths of a space record that did not fit without reduction.
struct Lengths {
  KOVIVrqParm_var side1;
  KOVIVrqParm_var side2;
};

inline Lengths ReducedLengths(const KOVL3dRouteEnoughSpaceForPart& record) {
  Lengths lengths;
  if (record._FitsWithoutReduction)
    return lengths;
  lengths.side1 = LengthParameter(record._ReducedLengthSide1);
  lengths.side2 = LengthParameter(record._ReducedLengthSide2);
  return lengths;
}

}  // namespace KOVL3dImport
