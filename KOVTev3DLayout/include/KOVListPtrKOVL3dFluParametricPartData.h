#pragma once
// A list of parametric-part records that holds no reference, indexed from 1.
#include "KOVCollection.h"
#include "KOVL3dFluParametricPartData.h"

using KOVListPtrKOVL3dFluParametricPartData = KOVCollection<KOVL3dFluParametricPartData*>;
