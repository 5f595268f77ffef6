#pragma once
// A list of flip records that holds no reference, indexed from 1.
#include "KOVCollection.h"
#include "KOVL3dDataBeforeFlip.h"

using KOVListPtrKOVL3dDataBeforeFlip = KOVCollection<KOVL3dDataBeforeFlip*>;
