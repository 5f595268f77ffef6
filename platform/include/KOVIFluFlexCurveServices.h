#pragma once
// Services of flexible curves, made by the class name "KOVEFluFlexCurveServices": the local
// slack record of a flex point, and the alignment direction of a flexible curve.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVMathDirection.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIFluFlexCurveServices);

class KOV_PLATFORM_API KOVIFluFlexCurveServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluFlexCurveServices, KOVBaseUnknown)

 public:
  // The point's local slack record: its segment type and length. E_FAIL for a null point or
  // one without a record.
  virtual long GetFlexPointAttr(KOVISpecObject* point, KOVUnicodeString& segmentType,
                                double& segmentLength) = 0;
  // Gives the point the record (its flex-point extension, made when missing). E_FAIL for a
  // null point or an empty type.
  virtual long SetFlexPointAttr(KOVISpecObject* point, const KOVUnicodeString& segmentType,
                                double segmentLength) = 0;
  // The curve's direction at the control point (from 1), carried by the context's position
  // when it has one and made unit; at the first control point it is reversed, so that at
  // both ends it points out of the curve. E_FAIL for a curve that is no spline or an index
  // outside its control points.
  virtual long GetAlignmentDirection(KOVBaseUnknown* context, KOVISpecObject* curve, int index,
                                     KOVMathDirection& direction) = 0;
};
KOV_DECLARE_VAR(KOVIFluFlexCurveServices);
