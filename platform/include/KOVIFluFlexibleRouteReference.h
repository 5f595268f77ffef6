#pragma once
// The reference of a flexible route of the control-point model: its extremity control points
// and features, the routing elements of its control points, its rebuild, its outside
// diameter and its flexible curve.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVIVrqParm.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVIFluFlexibleRouteReference);

class KOV_PLATFORM_API KOVIFluFlexibleRouteReference : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIFluFlexibleRouteReference, KOVBaseUnknown)

 public:
  // The first and the last control point (one reference each); E_FAIL with null when the
  // route has none.
  virtual long GetStartControlPoint(KOVIYokControlPoint*& controlPoint) = 0;
  virtual long GetEndControlPoint(KOVIYokControlPoint*& controlPoint) = 0;
  // The point features at the route's start and end (one reference each); E_FAIL with null
  // when the route has none.
  virtual long GetStartExtremity(KOVISpecObject*& feature) = 0;
  virtual long GetEndExtremity(KOVISpecObject*& feature) = 0;
  // The control point's routing element becomes one made from the proxy, which is handed back
  // (one reference). E_INVALIDARG for a null control point or proxy, or a proxy that was not
  // initialised; E_FAIL for a control point of another route. Nothing changes on failure.
  virtual long ReplaceRoutingElement(KOVIYokControlPoint* controlPoint, KOVBaseUnknown* proxy,
                                     KOVIYokRoutingElement*& element) = 0;
  // The control point that holds the routing element becomes a passing point again (the
  // element is let go). E_INVALIDARG for null; E_FAIL when no control point of the route holds
  // it.
  virtual long ReplaceRoutingElementByPassingPoint(KOVIYokRoutingElement* element) = 0;
  // The first control point standing at the position (the route's frame, within 0.01 mm), one
  // reference; E_FAIL with null when none does.
  virtual long GetControlPointAt(const KOVMathPoint& position,
                                 KOVIYokControlPoint*& controlPoint) = 0;
  // A new last control point whose routing element is made from the proxy, handed back (one
  // reference); the same refusals.
  virtual long AddRoutingElement(KOVBaseUnknown* proxy, KOVIYokRoutingElement*& element) = 0;
  // Rebuilds the route after its routing elements changed.
  virtual long Rebuild() = 0;
  // The outside diameter as a "LENGTH" parameter in metres (one reference).
  virtual long GetOutsideDiameter(KOVIVrqParm*& diameter) = 0;
  // The flexible curve of the route (one reference); E_FAIL with null when it has none.
  virtual long GetCurve(KOVISpecObject*& curve) = 0;
};
KOV_DECLARE_VAR(KOVIFluFlexibleRouteReference);
