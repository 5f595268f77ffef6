#pragma once
#include "KOVCollection.h"
#include "KOVUnicodeString.h"

using KOVListValKOVUnicodeString = KOVCollection<KOVUnicodeString>;
