#pragma once
// A list of match records that never deletes the records it points to.
#include "KOVCollection.h"
#include "KOVL3dGroupofElem.h"

using KOVListPtrKOVL3dGroupofElem = KOVCollection<KOVL3dGroupofElem*>;
