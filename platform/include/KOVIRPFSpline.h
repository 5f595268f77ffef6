#pragma once
// The curve of a flexible route: a spline through control point features, indexed from 1,
// with an optional tangent direction feature imposed at each control point.
//
// Positions: AddControlPoint(point, q) puts the new point after control point q, so that it
// becomes point q + 1 (q = 0 puts it first); InsertControlPoint(point, q) puts it before
// control point q, so that it becomes point q (q = count + 1 puts it last).
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIRPFSpline);

class KOV_PLATFORM_API KOVIRPFSpline : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIRPFSpline, KOVBaseUnknown)

 public:
  virtual long GetNumberOfControlPoints(int& count) = 0;
  // The control point at the index (one reference); E_INVALIDARG outside 1 to count.
  virtual long GetControlPoint(int index, KOVISpecObject*& point) = 0;
  virtual long AppendControlPoint(KOVISpecObject* point) = 0;
  // q from 0 to count; E_INVALIDARG otherwise or for a feature that is no point.
  virtual long AddControlPoint(KOVISpecObject* point, int position) = 0;
  // q from 1 to count + 1; E_INVALIDARG otherwise or for a feature that is no point.
  virtual long InsertControlPoint(KOVISpecObject* point, int position) = 0;
  virtual long RemoveControlPoint(int position) = 0;
  virtual long ReplaceControlPoint(KOVISpecObject* point, int position) = 0;

  // The tangent direction feature imposed at the control point (one reference); S_FALSE with
  // null when none is.
  virtual long GetTangent(int index, KOVISpecObject*& direction) = 0;
  // Imposes the direction feature (its "X", "Y", "Z") as the tangent at the control point.
  virtual long SetTangent(int index, KOVISpecObject* direction) = 0;
  // Takes the imposed tangent away: the curve's own tangent holds there again. S_FALSE when
  // none is imposed.
  virtual long RemoveTangent(int index) = 0;
  // Turns the imposed tangent the other way; E_FAIL when none is imposed.
  virtual long InvertTangent(int index) = 0;
  // -1 when the control point's tangent is not to be oriented, else 1 when a tangent is
  // imposed (whichever way it turns) and 0 when none is.
  virtual long GetTangentState(int index, int& state) = 0;
};
KOV_DECLARE_VAR(KOVIRPFSpline);
