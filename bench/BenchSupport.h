#pragma once
// The reference helper of the benchmarks: an object handed out through an out-parameter comes
// with a reference the caller owns; Held takes it over into a _var in one step.
#include "KOVSmartPtr.h"

namespace KOVBench {

template <class T>
KOVSmartPtr<T> Held(T* object) {
  KOVSmartPtr<T> held;
  held.Attach(object);
  return held;
}

}  // namespace KOVBench
