/*
 * Writes a segment type and length on a control point as an application extension, and works out
 * the curve's direction at a control point, placed by the context's position. The two methods
 * share no state and can be called in any order.
 */
#include "KOVL3dFlexCurveServices.h"

#include "KOVIFluMovable.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVTevSpecServices.h"

using KOVL3d::Into;

const char* const KOVL3dFlexPointExtension = "`KOVGdxFlexPointExt`@`KOVVemlornModeler.feat`";

long KOVL3dFlexCurveServices::SetFlexPointAttr(const KOVISpecObject* point,
                                               const KOVUnicodeString& segmentType,
                                               double segmentLength) {
  if (!point || segmentType.IsNull())
    return E_FAIL;
  auto* feature = const_cast<KOVISpecObject*>(point);
  // This stays the answer when the point already has the attribute or when no extension could be
  // added.
  long rc = E_FAIL;
  // A record the point carries itself belongs to whoever made it: it is not overwritten.
  if (!feature->HasAttribute("GdxCrvSegmentType")) {
    KOVBaseUnknown_var extension;
    KOVTevSpecServices::AddApplExtension(feature, KOVUnicodeString(KOVL3dFlexPointExtension),
                                         Into(extension));
    if (extension != NULL_var) {
      // A record without its type is no record: that write's failure is the answer.
      const long typed =
          KOVTevSpecServices::SetExtStringValue(extension, "GdxCrvSegmentType", segmentType);
      // The length is written even if the type was not; the type's failure then replaces this
      // code.
      rc = KOVTevSpecServices::SetExtDoubleValue(extension, "GdxCrvSegmentLength", segmentLength);
      if (FAILED(typed))
        rc = typed;
    }
  }
  // Reached on each path past the argument test, so the point is marked for update even when
  // nothing was recorded.
  feature->SetUpToDate(0);
  return rc;
}

long KOVL3dFlexCurveServices::GetAlignmentDirection(KOVBaseUnknown* context,
                                                    const KOVISpecObject_var& curve,
                                                    const int& index, KOVMathDirection& direction) {
  KOVIRPFSpline_var spline = curve;
  if (spline == NULL_var)
    return E_FAIL;
  int count = 0;
  // Control points count from 1, and a curve needs at least two of them.
  if (FAILED(spline->GetNumberOfControlPoints(count)) || count < 2 || index < 1 || index > count)
    return E_FAIL;
  return KOVL3d::Guarded([&]() -> long {
    KOVISpecObject_var point;
    long rc = spline->GetControlPoint(index, Into(point));
    if (FAILED(rc) || point == NULL_var)
      return rc;
    KOVMathDirection tangent;
    rc = KOVL3dGeometryServices::GetTangentAtPoint(curve, point, tangent);
    if (FAILED(rc))
      return rc;
    KOVMathVector value = tangent;
    KOVIFluMovable_var movable = context;
    KOVMathTransformation position;
    // Without a movable context, or when its position cannot be read, the tangent keeps the
    // curve's own axes.
    if (movable != NULL_var && SUCCEEDED(movable->GetPosition(position, 1)))
      value = position * value;
    // Normalised after the transformation, which may have changed the length.
    value = KOVL3d::Unit(value);
    // The curve runs from its first control point: reversed there, it points out of the route.
    if (index == 1)
      value = -value;
    direction = value;
    return rc;
  });
}
