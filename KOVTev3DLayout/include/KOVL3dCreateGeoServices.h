#pragma once
// Directional points (a point at a length along a direction from a start point) and the POF
// points of the fluidic geometry services, which are passed through unchanged. No state.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVIVrqParm.h"
#include "KOVL3dModelerExport.h"
#include "KOVMathPoint.h"
#include "KOVResult.h"

class ExportedByKOVL3dModeler KOVL3dCreateGeoServices {
 public:
  KOVL3dCreateGeoServices() = delete;

  // A directional point under the owner, from the start point along the direction element's
  // direction (inverted when asked), at the length, its direction element hidden, updated and
  // given the visibility. A point already in the out argument is released first. E_INVALIDARG
  // when the owner, start or direction is empty; otherwise the point is in the out argument
  // (callers judge by it): S_OK when every step went, E_FAIL otherwise.
  static long CreateDirectionalPoint(const KOVISpecObject_var& owner,
                                     const KOVISpecObject_var& start,
                                     const KOVISpecObject_var& direction, double length,
                                     KOVISpecObject*& point, unsigned char invert, int visibility);

  static long CreatePOFPoint(const KOVISpecObject_var& curve, const KOVIVrqParm_var& offset,
                             const KOVMathPoint& first, const KOVMathPoint& second,
                             KOVBaseUnknown_var& point);
  static long IsPOFPoint(const KOVISpecObject_var& point, unsigned char& flag);
  static long UpdateAsPOFPoint(const KOVISpecObject_var& point, const KOVISpecObject_var& curve,
                               const KOVISpecObject_var& reference, const KOVIVrqParm_var& offset);
};
