#pragma once
#include "KOVCollection.h"
#include "KOVString.h"

using KOVListValKOVString = KOVCollection<KOVString>;
