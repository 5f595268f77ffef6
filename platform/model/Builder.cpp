#include "model/Builder.h"

namespace KOVStandIn {

KOVListValKOVMathPoint Builder::RunPoints(std::initializer_list<KOVMathPoint> points) {
  KOVListValKOVMathPoint run;
  for (const KOVMathPoint& point : points)
    run.Append(point);
  return run;
}

}  // namespace KOVStandIn
