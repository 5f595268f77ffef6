#pragma once
#include "KOVCollection.h"

using KOVRawCollint = KOVCollection<int>;
