#pragma once
// A list of math point pointers; it owns nothing.
#include "KOVCollection.h"
#include "KOVMathPoint.h"

using KOVListPtrKOVMathPoint = KOVCollection<KOVMathPoint*>;
