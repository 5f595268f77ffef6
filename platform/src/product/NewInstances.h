#pragma once
// Instances added to a product reference before any occurrence shows them: the occurrence
// services place one under an occurrence of that reference when a path names it.
#include "KOVBaseUnknown.h"
#include "KOVIPrdObject.h"

namespace KOVStandIn {

class Occurrence;
class Product;

// A new instance of the child reference in the father reference (one reference for the
// caller).
KOVIPrdObject* MakeNewInstance(Product* father, Product* child);
// Whether the object is such an instance.
bool IsNewInstance(KOVBaseUnknown* object);
// The occurrence the instance stands for under the father occurrence: the one made for it
// there before, else, when asked to make it, a new one. Null when the father is no occurrence
// of the instance's father reference or nothing may be made.
Occurrence* PlaceNewInstance(KOVBaseUnknown* instance, Occurrence* father, bool make);

}  // namespace KOVStandIn
