#pragma once
// A list of objects that holds one reference on each.
#include "KOVBaseUnknown.h"
#include "KOVCollection.h"

using KOVListValKOVBaseUnknown_var = KOVCollection<KOVBaseUnknown_var>;
