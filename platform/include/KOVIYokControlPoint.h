#pragma once
// A control point of the branch modeler: a point that drives a flexible route's curve, tied to
// what its routing element names.
#include "KOVBaseUnknown.h"
#include "KOVCollection.h"
#include "KOVIYokRoutingElement.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVIYokControlPoint);

class KOV_PLATFORM_API KOVIYokControlPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIYokControlPoint, KOVBaseUnknown)

 public:
  // The current routing element (one reference); E_FAIL with null when it has none.
  virtual long GetRoutingElement(KOVIYokRoutingElement*& element) = 0;
  // Where the control point stands, in the frame of its route; E_FAIL when it stands on no
  // point of the route.
  virtual long GetPosition(KOVMathPoint& position) = 0;
  // 1 when the other is this very control point, whichever interface holds it.
  virtual int IsEqual(KOVBaseUnknown* other) = 0;
};
KOV_DECLARE_VAR(KOVIYokControlPoint);

using KOVListValKOVIYokControlPoint_var = KOVCollection<KOVIYokControlPoint_var>;
