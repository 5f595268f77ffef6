#pragma once
// Body utilities of the geometric modeler.
#include "KOVBody.h"
#include "KOVGeoFactory.h"
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"

class KOV_PLATFORM_API KOVGmoUtilitiesBody {
 public:
  // The tangent of the wire body at the point of the point body (its first vertex); the
  // scratch point receives the wire's point the tangent is taken at. A body that is no wire,
  // or a point body without a vertex, raises a platform error.
  static KOVMathDirection GetTangent(KOVBody* wire, KOVBody* point, KOVGeoFactory* factory,
                                     KOVMathPoint& scratch);
};
