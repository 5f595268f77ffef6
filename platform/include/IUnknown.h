#pragma once
// The component root of the host's object model. On this platform every component derives
// from KOVBaseUnknown, which stands for it.
#include "KOVBaseUnknown.h"

using IUnknown = KOVBaseUnknown;
