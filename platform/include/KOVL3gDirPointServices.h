#pragma once
// Works on one directional point at a time: makes one, or takes an existing one, and sets
// its start point, direction and length. A value object; it holds a reference on its point.
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVISpecObject.h"
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVL3gDirPointServices {
 public:
  KOVL3gDirPointServices() = default;

  // Takes the point when it is a directional point: S_OK. Otherwise E_FAIL, and the services
  // hold no point.
  long SetEngPointSpec(KOVISpecObject* point);
  // The point the services work on (one reference); S_FALSE with null when none.
  long GetEngPointSpec(KOVISpecObject*& point) const;

  // A new directional point aggregated under the owner. The reference stands as its start
  // point until SetStartPoint; the direction is the global X axis and the length 0 until
  // set. The point becomes the services' point and is handed out with one reference.
  long CreatePointInDirection(KOVISpecObject* reference, KOVISpecObject* owner,
                              KOVISpecObject*& point);

  // Every operation below gives E_FAIL when the services hold no point.
  long SetStartPoint(KOVISpecObject* start);
  long GetStartPoint(KOVISpecObject*& start);
  // The direction of the element, read in the element's own part's frame: a port's
  // direction, an axis system's first direction, a curve's run from its first to its last
  // point. With an orientation, the sense that does not run against it. E_FAIL for an element
  // that gives no direction.
  long SetDirection(KOVISpecObject* element, const KOVMathVector* orientation = nullptr);
  // Lengths are millimetres.
  long SetLength(double length);
  long GetLength(double& length);
  // The length parameter feature (one reference).
  long GetLength(KOVISpecObject*& parameter);
  long InvertDirection();
  // The point's direction element (one reference); S_FALSE with null when it has none.
  long GetRPFDirection(KOVISpecObject*& direction);

 private:
  KOVIL3gGeomDirectionalPoint_var _point;
};
