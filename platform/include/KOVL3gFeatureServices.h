#pragma once
// Feature services of the layout geometry modeler.
#include "KOVBaseUnknown.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"

class KOV_PLATFORM_API KOVL3gFeatureServices {
 public:
  // The geometric set of the route's part that holds the branch-port element (its nearest
  // "GeometricalSet" ancestor; one reference), and the features of that set, in order (the
  // list is emptied first). E_INVALIDARG for a null input; E_FAIL when the element is in no
  // geometric set of the route's part.
  static long GetBranchPortGeomSetOfABranchPortGeomElem(KOVIL3gGeomRoute* route,
                                                        KOVISpecObject* element,
                                                        KOVISpecObject*& geometricSet,
                                                        KOVListValKOVISpecObject_var& elements);
  // Coordinates of a point feature in its own part's frame; written on success only.
  static long GetMathPointService(KOVBaseUnknown* point, KOVMathPoint& coordinates);
  // The geometric plane of a plane feature, as the mathematical plane it stands on (origin,
  // first and second directions) in its part's frame; written on success only. E_INVALIDARG
  // for null; E_FAIL for a feature that is no plane.
  static long GetKOVPlane(KOVBaseUnknown* feature, KOVMathPlane& plane);
};
