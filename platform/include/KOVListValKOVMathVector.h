#pragma once
#include "KOVCollection.h"
#include "KOVMathVector.h"

using KOVListValKOVMathVector = KOVCollection<KOVMathVector>;
