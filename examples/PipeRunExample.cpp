// Lays out a short pipe run in the stand-in's model and checks, at each corner, whether a
// long-radius bend fits between the adjoining straight segments.
#include <cstdio>

#include "KOVL3dMathServices.h"
#include "KOVMathLine.h"
#include "model/Builder.h"
#include "model/Model.h"

int main() {
  KOVStandIn::Model model;
  KOVStandIn::Builder builder(model);

  // A 4-inch line: up from a nozzle, across the rack, a 45-degree offset, a short drop.
  const KOVListValKOVMathPoint run = KOVStandIn::Builder::RunPoints(
      {{0, 0, 0}, {0, 0, 1500}, {3000, 0, 1500}, {3600, 600, 1500}, {3600, 600, 1300}});
  const double radius = 152.4;  // long-radius elbow, 1.5 x 4 in
  std::printf("pipe run of %d points, bend radius %.1f mm\n", run.Size(), radius);

  int fitting = 0;
  for (int corner = 2; corner < run.Size(); ++corner) {
    const KOVMathLine before(run[corner - 1], run[corner]);
    const KOVMathLine after(run[corner], run[corner + 1]);
    KOVMathPoint tangent1, tangent2;
    double arc = 0.0, angle = 0.0;
    const unsigned char strict = 0;
    const auto status = KOVL3dMathServices::CheckTurnRadius(before, after, radius, tangent1,
                                                            tangent2, strict, &arc, &angle);
    const bool fits = status == KOVL3dMathServices::KOVL3dTurnFits;
    fitting += fits ? 1 : 0;
    std::printf(
        "corner %d at (%.1f, %.1f, %.1f): bend %.1f deg, %s; tangent points (%.1f, %.1f, %.1f) "
        "and (%.1f, %.1f, %.1f), arc %.1f mm\n",
        corner, run[corner].GetX(), run[corner].GetY(), run[corner].GetZ(),
        angle * 180.0 / 3.14159265358979323846, fits ? "fits" : "does not fit", tangent1.GetX(),
        tangent1.GetY(), tangent1.GetZ(), tangent2.GetX(), tangent2.GetY(), tangent2.GetZ(), arc);
  }
  std::printf("%d of %d bends fit\n", fitting, run.Size() - 2);
  return 0;
}
