#pragma once
// Branch services of the fluidic data structures: how a branch route or a branch object sits
// on its main route.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathVector.h"

class KOV_PLATFORM_API KOVFluBranchServices {
 public:
  // Appends the branch route's point-on-curve points (KOVIRPFPointOnCurve) whose reference
  // point is a copy imported from the main route, in the branch's point order. E_INVALIDARG
  // for an empty branch or main route; E_FAIL when either is no route occurrence or the branch
  // has no geometric route. S_OK also when the branch has no such point.
  static long GetThePtOnCurveOnBranchRoute(KOVBaseUnknown_var branch, KOVBaseUnknown_var mainRoute,
                                           KOVListValKOVBaseUnknown_var& pointsOnCurve);
  // The main route's point on curve at the branch port where the object is attached (a rigid
  // branch or a grid part), and the branch route's point that stands on it (one reference; null
  // when the object has none there). The third object and the last argument are not read.
  // E_INVALIDARG for an empty object or main route; E_FAIL when the main route's reference has
  // no branch port for the object.
  static long GetThePtOnCurveOnMainRoute(KOVBaseUnknown_var branch, KOVBaseUnknown_var mainRoute,
                                         KOVBaseUnknown_var third, KOVBaseUnknown_var& pointOnCurve,
                                         KOVISpecObject*& branchPoint, int* unused);
  // Moves the position of the branch port where the object is attached on the route by the
  // vector (millimetres). E_INVALIDARG for an empty object or route; E_FAIL when the route's
  // reference has no branch port for the object.
  static long MoveBranchPort(KOVBaseUnknown_var& branch, KOVBaseUnknown_var route,
                             const KOVMathVector& move);
};
