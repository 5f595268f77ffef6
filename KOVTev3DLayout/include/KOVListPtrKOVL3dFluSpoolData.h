#pragma once
// A list of forecast spool records that never deletes the records it points to.
#include "KOVCollection.h"
#include "KOVL3dFluSpoolData.h"

using KOVListPtrKOVL3dFluSpoolData = KOVCollection<KOVL3dFluSpoolData*>;
