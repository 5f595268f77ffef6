#pragma once
// The object modeler's smart references: KOVOmxSR holds an object through one interface with a
// reference of its own; KOVOmxQIPtr does the same and queries an object of another interface
// when it is given one. Both are the platform's smart pointer.
#include "KOVBaseUnknown.h"

template <class T>
using KOVOmxSR = KOVSmartPtr<T>;
template <class T>
using KOVOmxQIPtr = KOVSmartPtr<T>;
