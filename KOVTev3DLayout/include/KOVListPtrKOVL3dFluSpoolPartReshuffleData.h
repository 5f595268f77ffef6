#pragma once
// A list of reshuffle records that never deletes the records it points to.
#include "KOVCollection.h"
#include "KOVL3dFluSpoolPartReshuffleData.h"

using KOVListPtrKOVL3dFluSpoolPartReshuffleData = KOVCollection<KOVL3dFluSpoolPartReshuffleData*>;
