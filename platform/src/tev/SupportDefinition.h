#pragma once
// Support definitions of the stand-in. A support's reference holds its definition: the
// elements routes can rest on, in order, and its items, each offering a few elements. The
// definition holds its elements (features of the support's part).
#include <vector>

#include "KOVMathPlane.h"
#include "KOVMathPoint.h"
#include "specs/Feature.h"

namespace KOVStandIn {

class Product;

// References and occurrences of the type answer KOVISptSupportDefinition; an occurrence's
// definition is its reference's.
void BindSupportDefinition(const char* type);
// Appends the element to the reference's element list: S_OK, E_FAIL when the reference
// gives no definition.
long AddSupportElement(Product* reference, Feature* element);
// A new item offering the elements: its number from 1, or 0.
int AddSupportItem(Product* reference, const std::vector<Feature*>& elements);

// References of the type answer KOVIFluSupportReference, with frames of their own.
void BindSupportFrames(const char* type);
// A new frame of the reference: its number from 1, or 0 when the reference gives none.
int AddSupportFrame(Product* reference, const KOVMathPoint& origin, const KOVMathPlane& first,
                    const KOVMathPlane& second, const KOVMathPlane& third);

}  // namespace KOVStandIn
