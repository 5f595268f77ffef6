#pragma once
// A list of object pointers that holds no reference.
#include "KOVBaseUnknown.h"
#include "KOVCollection.h"

using KOVListPtrKOVBaseUnknown = KOVCollection<KOVBaseUnknown*>;
