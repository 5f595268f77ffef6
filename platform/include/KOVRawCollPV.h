#pragma once
// A list of untyped pointers; it owns nothing.
#include "KOVCollection.h"

using KOVRawCollPV = KOVCollection<void*>;
