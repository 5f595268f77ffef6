// The flexible-curve services, their core: the segment record of a control point, the tangents
// imposed at control points, the route's direction at one, and the bodies and points of
// features as the bend-radius measure reads them.
#include "KOVL3dFlexCurveServices.h"

#include "KOVIFluMovable.h"
#include "KOVIGeometricalElement.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIMfBRep.h"
#include "KOVIRPFDirection.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVTevSpecServices.h"
#include "KOVVertex.h"

using KOVL3d::Into;
using KOVL3d::Query;

namespace {
constexpr const char* kLocalSlack = "LocalSlack";

// The spline's point count and whether the index is one of its points; count holds the
// count's code.
bool ControlPointAt(KOVIRPFSpline* spline, int index, long& count) {
  // False has two causes that count tells apart: a failure code when the points could not be
  // counted, a success code when the index is outside 1 to points or the curve has fewer than two
  // points.
  int points = 0;
  count = spline->GetNumberOfControlPoints(points);
  return SUCCEEDED(count) && points >= 2 && index >= 1 && index <= points;
}
}  // namespace

const char* const KOVL3dFlexPointExtension = "`KOVGdxFlexPointExt`@`KOVVemlornModeler.feat`";

// Adds the extension and fills in both values only if the point has no segment type of its own. A
// point that has one gives E_FAIL, yet is still marked for update.
long KOVL3dFlexCurveServices::SetFlexPointAttr(const KOVISpecObject* point,
                                               const KOVUnicodeString& segmentType,
                                               double segmentLength) {
  if (!point || segmentType.IsNull())
    return E_FAIL;
  auto* feature = const_cast<KOVISpecObject*>(point);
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
      // Written whether or not the type was, and the type's failure takes precedence in the
      // answer.
      rc = KOVTevSpecServices::SetExtDoubleValue(extension, "GdxCrvSegmentLength", segmentLength);
      if (FAILED(typed))
        rc = typed;
    }
  }
  feature->SetUpToDate(0);
  return rc;
}

// Separates "no record" from "broken record": S_FALSE when the point has no extension, E_FAIL when
// the type or the length cannot be read. S_FALSE passes SUCCEEDED, so callers must compare with
// S_OK before using the outputs.
long KOVL3dFlexCurveServices::GetFlexPointAttr(KOVISpecObject* point, KOVUnicodeString& segmentType,
                                               double& segmentLength) {
  if (!point)
    return E_INVALIDARG;
  KOVBaseUnknown_var base = KOVL3d::QueryBase(point);
  if (base == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var record;
  KOVTevSpecServices::GetApplExtension(point, KOVUnicodeString(KOVL3dFlexPointExtension),
                                       Into(record));
  if (record == NULL_var)
    return S_FALSE;
  KOVUnicodeString type;
  if (FAILED(KOVTevSpecServices::GetExtStringValue(record, "GdxCrvSegmentType", type)) ||
      type.IsNull())
    return E_FAIL;
  // Assigned before the length is read, so a failure on the length leaves the new type with the
  // caller's old length.
  segmentType = type;
  double length = 0.0;
  if (FAILED(KOVTevSpecServices::GetExtDoubleValue(record, "GdxCrvSegmentLength", length)))
    return E_FAIL;
  segmentLength = length;
  return S_OK;
}

long KOVL3dFlexCurveServices::SetLocalSlackAttrValue(KOVISpecObject* point, double segmentLength) {
  if (!point)
    return E_FAIL;
  // A port point carries no record of its own: the point it stands on does.
  if (KOVIL3gGeomPortPoint_var portPoint = Query<KOVIL3gGeomPortPoint>(point)) {
    // The redirection goes one step only: the underlying point is written to directly, without
    // asking whether it is a port point too.
    KOVISpecObject_var underlying;
    const long rc = portPoint->GetUnderlyingPoint(Into(underlying));
    if (FAILED(rc) || underlying == NULL_var)
      return rc;
    return SetFlexPointAttr(underlying, KOVUnicodeString(kLocalSlack), segmentLength);
  }
  return SetFlexPointAttr(point, KOVUnicodeString(kLocalSlack), segmentLength);
}

// The direction is written only on the last step. An index out of range, or a point with no
// tangent imposed, returns the spline's own code, which can be a success; the caller should preset
// the direction to recognise these cases.
long KOVL3dFlexCurveServices::GetTangentDirection(const KOVISpecObject_var& curve, const int& index,
                                                  KOVMathDirection& direction) {
  KOVIRPFSpline_var spline = curve;
  if (spline == NULL_var)
    return E_FAIL;
  long rc = S_OK;
  if (!ControlPointAt(spline, index, rc))
    return rc;
  KOVISpecObject_var tangent;
  rc = spline->GetTangent(index, Into(tangent));
  if (FAILED(rc) || tangent == NULL_var)
    return rc;
  KOVIRPFDirection_var components = tangent;
  if (components == NULL_var)
    return E_FAIL;
  double x = 0.0, y = 0.0, z = 0.0;
  rc = components->GetComponents(x, y, z);
  if (FAILED(rc))
    return rc;
  // The stored components need not have length 1: (0, 3, 4) becomes (0, 0.6, 0.8).
  direction = KOVL3d::Unit(KOVMathVector(x, y, z));
  return rc;
}

// An index that is not a control point removes nothing and returns the code of the count.
long KOVL3dFlexCurveServices::RemoveTangentDirection(const KOVISpecObject_var& curve,
                                                     const int& index) {
  KOVIRPFSpline_var spline = curve;
  if (spline == NULL_var)
    return E_FAIL;
  long rc = S_OK;
  if (!ControlPointAt(spline, index, rc))
    return rc;
  return spline->RemoveTangent(index);
}

// The feature's computed result comes first, and the body of a boundary representation is asked
// for only when that gives none. The result is null when neither interface supplies a body.
KOVBody_var KOVL3dFlexCurveServices::GetRIRBody(KOVISpecObject_var& feature) {
  KOVBody_var body;
  if (KOVIGeometricalElement_var element = feature)
    element->GetBodyResult(Into(body));
  if (body == NULL_var)
    if (KOVIMfBRep_var reference = feature)
      reference->GetBody(Into(body));
  return body;
}

// Follows the first cell of the body's first domain, which for a point feature is its vertex. When
// that cell is not a vertex, or a level is empty, the variables after it stay null and so does the
// point returned.
KOVPoint_var KOVL3dFlexCurveServices::GetRIRPoint(KOVISpecObject_var& feature) {
  KOVBody_var body = GetRIRBody(feature);
  if (body == NULL_var)
    return KOVPoint_var();
  KOVTopObject_var domain, cell;
  body->GetSubElement(1, Into(domain));
  if (domain != NULL_var)
    domain->GetSubElement(1, Into(cell));
  KOVVertex_var vertex = cell;
  KOVBaseUnknown_var geometry;
  if (vertex != NULL_var)
    vertex->GetPoint(Into(geometry));
  return KOVPoint_var(geometry);
}

// Gives the outward direction at the curve's two ends. With a tangent of (1, 0, 0) and no movable
// context, index 1 gives (-1, 0, 0) and the last index (1, 0, 0); points between keep the running
// direction of the curve.
long KOVL3dFlexCurveServices::GetAlignmentDirection(KOVBaseUnknown* context,
                                                    const KOVISpecObject_var& curve,
                                                    const int& index, KOVMathDirection& direction) {
  KOVIRPFSpline_var spline = curve;
  long counted = S_OK;
  // Unlike the tangent methods above, a bad index is E_FAIL here, whatever code the count
  // returned.
  if (spline == NULL_var || !ControlPointAt(spline, index, counted))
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
    // The position is applied only when it could be read; otherwise the direction stays in the
    // curve's own axes.
    if (movable != NULL_var && SUCCEEDED(movable->GetPosition(position, 1)))
      value = position * value;
    // The transformation may change the vector's length, so it is brought back to 1 afterwards.
    value = KOVL3d::Unit(value);
    // The curve runs from its first control point: reversed there, it points out of the route.
    if (index == 1)
      value = -value;
    direction = value;
    return rc;
  });
}
