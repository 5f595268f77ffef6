#pragma once
#include "KOVCollection.h"
#include "KOVMathPoint.h"

using KOVListValKOVMathPoint = KOVCollection<KOVMathPoint>;
