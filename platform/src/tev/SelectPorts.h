#pragma once
// The port selection of a part and its discipline markers: an occurrence of the type answers
// KOVICluSelectPort and the three markers, with records of its own.
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVMathLine.h"
#include "KOVMathPoint.h"

namespace KOVStandIn {

void BindSelectPorts(const char* type);
// The occurrence's ports as the selection gives them and its marker answers (piping, raceway,
// hvac); false when the occurrence does not answer KOVICluSelectPort.
bool SetSelectPorts(KOVBaseUnknown* occurrence, const std::vector<KOVMathPoint>& points,
                    const std::vector<KOVMathLine>& first, const std::vector<KOVMathLine>& second,
                    const unsigned char markers[3]);

}  // namespace KOVStandIn
