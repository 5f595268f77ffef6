#pragma once
// What a route holds of one port of a part about to be replaced: the route, the route points
// of that connection and where on the route the new port goes.
#include "KOVIL3dRoute.h"
#include "KOVL3dModelerExport.h"
#include "KOVRawCollint.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dReplaceConnectionData {
 public:
  KOVL3dReplaceConnectionData() = default;
  // The route reference would be released twice.
  KOVL3dReplaceConnectionData(const KOVL3dReplaceConnectionData&) = delete;
  KOVL3dReplaceConnectionData& operator=(const KOVL3dReplaceConnectionData&) = delete;
  virtual ~KOVL3dReplaceConnectionData();

  KOVIL3dRoute* _Route = nullptr;           // one reference
  unsigned char _HasDirectionalPoints = 0;  // the port's node has related directional points
  unsigned char _Negative = 0;              // the port's offset point lies behind it
  unsigned char _AxisReversed = 0;          // a two-point port's axis points against the route
  int _PortPointIndex = -1;                 // the route point carrying the port; -1 not found
  int _Side = -1;                           // -1 at the route's start, 0 elsewhere
  int _NodeIndex = 1;                       // where the new port is imported
  double _DirectionalLength = 0.002;        // of the first related directional point (mm)
  unsigned char _AtStart = 1;               // a plain port at the route's start (1) or end (0)
  int _GeometryPortType = -1;               // the old port's geometry port type
  KOVUnicodeString _Alias;                  // the old port's alias, the key of the match
  KOVRawCollint _PointIndices;              // sorted route points of this connection
};
