#pragma once
#include "KOVCollection.h"
#include "KOVMathLine.h"

using KOVListValKOVMathLine = KOVCollection<KOVMathLine>;
