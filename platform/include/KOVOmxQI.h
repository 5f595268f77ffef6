#pragma once
// The object modeler's query helper: the interface of an object, held, or null when the
// object does not answer it.
#include "KOVBaseUnknown.h"

template <class T>
KOVSmartPtr<T> KOVOmxQI(KOVBaseUnknown* object) {
  return KOVSmartPtr<T>(object);
}
