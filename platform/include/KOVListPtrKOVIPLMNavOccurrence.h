#pragma once
// A list of navigation occurrence pointers; the list itself holds no reference.
#include "KOVCollection.h"
#include "KOVIPLMNavOccurrence.h"

using KOVListPtrKOVIPLMNavOccurrence = KOVCollection<KOVIPLMNavOccurrence*>;
