#pragma once
// Geometry services of the domain: frames of context objects and curves of features. A
// context object is any component with KOVIFluMovable; its position read with 1 maps its
// local frame to global coordinates.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"

class KOV_PLATFORM_API KOVTevGeometryServices {
 public:
  // Global coordinates to the context's frame and back; E_FAIL (result untouched) when the
  // context has no movable or its position cannot be read or inverted.
  static long ConvertGlobalToLocal(const KOVMathPoint& point, KOVBaseUnknown* context,
                                   KOVMathPoint& result);
  static long ConvertLocalToGlobal(const KOVMathPoint& point, KOVBaseUnknown* context,
                                   KOVMathPoint& result);
  static long ConvertLocalToGlobal(const KOVMathVector& vector, KOVBaseUnknown* context,
                                   KOVMathVector& result);
  // The first and last point of a curve feature, in its part's frame; E_FAIL for a feature
  // that is no curve or has fewer than two points.
  static long GetCurveExtremities(const KOVISpecObject_var& curve, KOVMathPoint& start,
                                  KOVMathPoint& end);
  // The point of the curve nearest to the point (both in the curve's part frame).
  static long GetPointProjectionOnCurve(const KOVMathPoint& point, const KOVISpecObject_var& curve,
                                        KOVMathPoint& projection);
};
