#pragma once
#include "KOVCollection.h"

using KOVRawColldouble = KOVCollection<double>;
