#pragma once
// Topology services of the engineering features: their bodies and measures of them.
#include "KOVBody.h"
#include "KOVGeoFactory.h"
#include "KOVISpecObject.h"
#include "KOVMathPoint.h"
#include "KOVTopData.h"

class KOV_PLATFORM_API KOVEngTopoServices {
 public:
  // The body of the feature. E_FAIL with an empty body when the feature has no geometry.
  static long GetSpecBody(const KOVISpecObject_var& feature, KOVBody_var& body);
  // The body of a feature or of a B-rep reference. E_INVALIDARG for none; E_FAIL with an
  // empty body when the object has no geometry.
  static long GetBody(const KOVBaseUnknown_var& object, KOVBody_var& body);
  // The volume of the body (mm3): 0 for points, wires and open shells. E_INVALIDARG for a
  // null body.
  static long GetVolume(KOVBody* body, KOVTopData* topData, double& volume);
  // The length along the wire body between the nearest places of the two point bodies' first
  // vertices (mm, not negative). E_INVALIDARG for a missing body, E_FAIL when the curve is
  // no wire or a point body has no vertex; the length is written on S_OK only.
  static long GetCurvilinearDistance(KOVBody* curve, KOVBody* first, KOVBody* second,
                                     double& length);
  // A point body at the coordinates, made in the factory, where it stays until it is removed.
  static long CreatePointFromCoord(KOVGeoFactory* factory, const KOVMathPoint& coordinates,
                                   KOVBody_var& body);
  // Removes a body made in the factory. E_FAIL when the factory does not hold it.
  static long RemoveBody(KOVGeoFactory* factory, KOVBody* body);
};
