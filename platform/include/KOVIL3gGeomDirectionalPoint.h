#pragma once
// A route point on an axis at a set length from its start point: it keeps the adjoining
// straight run aligned with the axis of the port or support it belongs to.
#include "KOVISpecObject.h"
#include "KOVListValKOVISpecObject_var.h"

KOV_DECLARE_IID(KOVIL3gGeomDirectionalPoint);

class KOV_PLATFORM_API KOVIL3gGeomDirectionalPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gGeomDirectionalPoint, KOVBaseUnknown)

 public:
  virtual long SetStartPoint(KOVISpecObject* start) = 0;
  // The start (reference) point (one reference).
  virtual long GetStartPoint(KOVISpecObject*& start) = 0;
  virtual long SetLength(double length) = 0;
  // The length parameter feature (one reference).
  virtual long GetLengthParameter(KOVISpecObject*& parameter) = 0;
  virtual long GetLength(double& length) = 0;
  // The element that gives the direction (a port's axis, a line) (one reference).
  virtual long GetDirectionElement(KOVISpecObject*& element) = 0;
  virtual long SetDirectionElement(KOVISpecObject* element) = 0;
  // The features the directional point refers to: start point, direction element, length.
  virtual long GetReferredFeatures(KOVListValKOVISpecObject_var& features) = 0;
};
KOV_DECLARE_VAR(KOVIL3gGeomDirectionalPoint);
