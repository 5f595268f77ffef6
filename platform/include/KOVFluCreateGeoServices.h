#pragma once
// Geometry creation services of the fluidic applications: POF points, points on a curve at an
// offset given by a parameter.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVIVrqParm.h"
#include "KOVMathPoint.h"

class KOV_PLATFORM_API KOVFluCreateGeoServices {
 public:
  // A POF point on the curve, beside it: its reference point is made at the first point and
  // its offset is the parameter's length; the second point is not read.
  static long CreatePOFPoint(const KOVISpecObject_var& curve, const KOVIVrqParm_var& offset,
                             const KOVMathPoint& first, const KOVMathPoint& second,
                             KOVBaseUnknown_var& point);
  // Flag 1 for a point made or updated as a POF point.
  static long IsPOFPoint(const KOVISpecObject_var& point, unsigned char& flag);
  // Makes the point on a curve a POF point on the curve from the reference point, at the
  // parameter's length.
  static long UpdateAsPOFPoint(const KOVISpecObject_var& point, const KOVISpecObject_var& curve,
                               const KOVISpecObject_var& reference, const KOVIVrqParm_var& offset);
};
