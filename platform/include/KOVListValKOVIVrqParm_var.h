#pragma once
// A list of knowledge parameters that holds one reference on each.
#include "KOVCollection.h"
#include "KOVIVrqParm.h"

using KOVListValKOVIVrqParm_var = KOVCollection<KOVIVrqParm_var>;
