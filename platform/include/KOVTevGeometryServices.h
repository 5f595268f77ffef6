#pragma once
// Geometry services of the domain: frames of context objects and curves of features. A
// context object is any component with KOVIFluMovable; its position read with 1 maps its
// local frame to global coordinates.
#include "KOVBaseUnknown.h"
#include "KOVBody.h"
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
  // The coordinates of a point feature in its part's frame, in global coordinates with a
  // context; E_FAIL for no point or a context without movable.
  static long GetMathPoint(const KOVISpecObject_var& point, KOVMathPoint& coordinates,
                           KOVBaseUnknown* context = nullptr);
  // Where the point's nearest place on the curve feature lies, as a fraction (0 to 1) of the
  // curve's length from its start; E_FAIL for a feature that is no curve or of no length.
  static long GetRatioFromMathPoint(const KOVISpecObject_var& curve, const KOVMathPoint& point,
                                    double& ratio);
  // The point of a wire body at the fraction (0 to 1) of its length; E_FAIL for a body that is
  // no wire or a fraction outside 0 to 1.
  static long GetMathPointFromRatio(KOVBody* curve, double ratio, KOVMathPoint& point);
  // The first and last point of a curve feature, in its part's frame; E_FAIL for a feature
  // that is no curve or has fewer than two points.
  static long GetCurveExtremities(const KOVISpecObject_var& curve, KOVMathPoint& start,
                                  KOVMathPoint& end);
  // The point of the curve nearest to the point (both in the curve's part frame).
  static long GetPointProjectionOnCurve(const KOVMathPoint& point, const KOVISpecObject_var& curve,
                                        KOVMathPoint& projection);
};
