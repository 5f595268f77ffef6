#pragma once
// A list of output relations; it holds no reference (relations belong to their feature).
#include "KOVCollection.h"
#include "KOVOmbOutputRelation.h"

using KOVListPtrKOVOmbOutputRelation = KOVCollection<KOVOmbOutputRelation*>;
