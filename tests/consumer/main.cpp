// A module of the host that links the installed library through its CMake package.
#include <cstdio>

#include "KOVL3dMathServices.h"
#include "KOVL3dModeler.h"

int main() {
  if (HALVERNE_QUINTARO_PRX2_INTERNAL_KOVL3dModeler() != 1)
    return 1;
  if (!KOVL3dMathServices::IsEqual(1.0, 1.0005, 0.001))
    return 2;
  std::puts("consumer: KOV::KOVL3dModeler found and linked");
  return 0;
}
