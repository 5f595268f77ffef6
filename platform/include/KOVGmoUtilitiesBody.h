#pragma once
// Body utilities of the geometric modeler.
#include "KOVBody.h"
#include "KOVGeoFactory.h"
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"

class KOV_PLATFORM_API KOVGmoUtilitiesBody {
 public:
  // The tangent of the wire body at the point of the point body (its first vertex), at the
  // wire's nearest place to it; the scratch point receives that place. A body that is no
  // wire, or a point body without a vertex, raises a platform error.
  static KOVMathDirection GetTangent(KOVBody* wire, KOVBody* point, KOVGeoFactory* factory,
                                     KOVMathPoint& scratch);
  // The geometry factory of the feature's part, or null.
  static KOVGeoFactory_var GetGeoFactory(KOVBaseUnknown* feature);
  // The first body of the feature's geometry, or null.
  static KOVBody_var GetFirstBody(KOVBaseUnknown* feature);
  // The kind of geometry of the feature: the stand-in's numbering is 2 for a direction, 0 for
  // anything else or nothing, unless the builder gave the feature a kind of its own. The mode
  // is not read; the flag, when given, gets 1 when a kind was found.
  static int GetGeometryType(KOVBaseUnknown* feature, int mode, unsigned char* found);
};
