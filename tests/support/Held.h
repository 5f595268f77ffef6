#pragma once
// The reference helpers of the suites: an object handed out through an out-parameter (or by a
// call that returns a new reference) comes with a reference the caller owns; Held takes it over
// into a _var in one step, so that the object is released with the _var.
#include "KOVIL3dRoute.h"
#include "KOVISpecObject.h"
#include "KOVSmartPtr.h"

namespace KOVTest {

template <class T>
KOVSmartPtr<T> Held(T* object) {
  KOVSmartPtr<T> held;
  held.Attach(object);
  return held;
}

// The route's point at the index (from 1), held; null when the route has none there.
inline KOVISpecObject_var PointAt(KOVIL3dRoute* route, int index) {
  KOVISpecObject* point = nullptr;
  route->GetPoint(index, point);
  return Held(point);
}

}  // namespace KOVTest
