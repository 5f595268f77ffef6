#pragma once
#include "KOVCollection.h"
#include "KOVISpecObject.h"

using KOVListValKOVISpecObject_var = KOVCollection<KOVISpecObject_var>;
