#pragma once
// The geometry type of a port: how many route points it makes and whether it carries an
// offset point.
enum KOVL3gGeomPortTypeEnum {
  KOVL3gGeomPortNone = -1,
  KOVL3gGeomPortPlain = 0,           // a plain part port
  KOVL3gGeomPortUnused = 1,          // never made
  KOVL3gGeomPortTwoPoint = 2,        // a two-point port
  KOVL3gGeomPortTwoPointOffset = 3,  // a two-point port with an offset point
  KOVL3gGeomPortPlainOffset = 4      // a plain part port with an offset point
};
