#pragma once
// The geometric route feature behind a route: its points (from 1), their bend radii and
// orientations, the route curve through them, the guide curve, and for a flexible route its
// flexible curve. Lengths are millimetres; point coordinates are in the route part's frame.
// The feature's container answers KOVIPrtContainer and KOVIL3dGeometryFactory.
#include "KOVISpecObject.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVRawCollint.h"

KOV_DECLARE_IID(KOVIL3gGeomRoute);

class KOV_PLATFORM_API KOVIL3gGeomRoute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gGeomRoute, KOVBaseUnknown)

 public:
  // Inserts the point so that it becomes point index (1 to count + 1); -1 appends. The flag
  // asks for the route curve to be rebuilt at once (1) or on the next refresh (0).
  virtual long AddPoint(const KOVISpecObject* point, int index, int flag) = 0;
  // Inserts the points so that the first becomes point position; -1 appends.
  virtual long AddPoints(const KOVListValKOVISpecObject_var& points, int position, int flag) = 0;
  // Every index at which the point stands (none: S_FALSE with an empty list).
  virtual long GetIndicesOfPoint(const KOVISpecObject* point, KOVRawCollint& indices) = 0;
  // The point at the index (one reference); E_INVALIDARG outside 1 to count.
  virtual long GetPoint(int index, KOVISpecObject*& point) = 0;
  virtual long RemovePoint(int index, int flag) = 0;
  // Removes the points at the indices (each index once, whatever order they come in).
  virtual long RemovePoints(const KOVRawCollint& indices, int flag) = 0;
  virtual long ReplacePoint(const KOVISpecObject* point, int index, int flag) = 0;
  virtual long GetNumberOfPoints(int& count) = 0;
  virtual long GetDefaultBendRadius(double& radius) = 0;
  // The radius of bends without a radius of their own (not negative); the route curve is
  // rebuilt.
  virtual long SetDefaultBendRadius(double radius) = 0;
  // The slope the route keeps along its segments (mm per mm), 0.0 for none.
  virtual long GetSlope(double& slope) = 0;
  virtual long SetSlope(double slope) = 0;
  virtual long SetBendRadius(int index, double radius) = 0;
  // The radius set at the index, 0.0 when none was set.
  virtual long GetBendRadius(int index, double& radius) = 0;
  // Coordinates of the point at the index, in the route part's frame.
  virtual long GetPointData(int index, KOVMathPoint& coordinates) = 0;
  // Rebuilds the route curve from the points.
  virtual long Refresh() = 0;
  // The route curve: the straight segments between the points, each inner point with a bend
  // radius set rounded by an arc of that radius, one without a sharp corner (one reference).
  virtual long GetRouteCurve(KOVISpecObject*& curve) = 0;
  // The radius a bend at the index is made with: the radius set there, else the default one.
  virtual long GetStraightLengthRadius(int index, double& radius) = 0;
  // The section orientation of the route: an orientation mode and the orientation vector.
  virtual long GetOrientation(int& mode, KOVMathVector& orientation) = 0;
  virtual long SetOrientation(const KOVMathVector& orientation) = 0;
  // The guide curve (one reference); mode 1 builds it when the route has none yet.
  virtual long GetGuideCurve(KOVISpecObject*& curve, int mode) = 0;
  // The flexible curve (one reference); S_FALSE with null for a rigid route.
  virtual long GetFlexibleCurve(KOVISpecObject*& curve) = 0;
  // Makes the curve the route's flexible curve (the route holds it); E_INVALIDARG for a
  // curve that is no spline.
  virtual long SetFlexibleCurve(KOVISpecObject* curve) = 0;
  // The section feature of the route (one reference), which the section values belong to.
  virtual long GetSection(KOVISpecObject*& section) = 0;
};
KOV_DECLARE_VAR(KOVIL3gGeomRoute);
