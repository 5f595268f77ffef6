#pragma once
#include "KOVCollection.h"
#include "KOVIPrdObject.h"

using KOVListValKOVIPrdObject_var = KOVCollection<KOVIPrdObject_var>;
