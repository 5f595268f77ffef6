// Lays out a short pipe run as a rigid route in the stand-in's plant and reads it through the
// route interface the way a host command does: the bend at each corner, whether a long-radius
// elbow fits between the straight runs and where its tangent points fall, the straight
// lengths left, and the node nearest to a pick.
#include <cstdio>

#include "KOVIL3dRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVMathConstants.h"
#include "KOVMathLine.h"
#include "KOVRawColldouble.h"
#include "KOVRawCollint.h"
#include "SampleRoutes.h"
#include "model/Builder.h"
#include "model/Model.h"

namespace {

// Global coordinates of the route's points, read through the route and its occurrence.
KOVListValKOVMathPoint RoutePoints(KOVIL3dRoute* route, KOVBaseUnknown* occurrence) {
  KOVListValKOVMathPoint points;
  int count = 0;
  route->GetNumberOfPoints(count);
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject* point = nullptr;
    if (FAILED(route->GetPoint(i, point)) || !point)
      continue;
    KOVISpecObject_var held;
    held.Attach(point);
    KOVMathPoint global;
    if (SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(held, global, occurrence)))
      points.Append(global);
  }
  return points;
}

}  // namespace

int main() {
  KOVStandIn::Model model;
  KOVStandIn::Builder builder(model);
  KOVSamples::RegisterSampleRoutes();  // the host's pipe classes, derived from the route adapter

  // A 4-inch line in a unit 2 m above grade: up from a nozzle, across the rack, a 45-degree
  // offset, a short drop.
  const double radius = 152.4;  // long-radius elbow, 1.5 x 4 in
  KOVStandIn::RouteSpec spec;
  spec.name = "P-1001";
  spec.points = {{0, 0, 0}, {0, 0, 1500}, {3000, 0, 1500}, {3600, 600, 1500}, {3600, 600, 1300}};
  spec.bendRadius = radius;
  spec.section.diameter = 114.3;
  spec.position = KOVMathTransformation(KOVMathVector(0, 0, 2000));
  KOVIPLMNavOccurrence_var plant = builder.Root("Plant");
  KOVIPLMNavOccurrence_var line = builder.RigidRoute(plant, spec);
  KOVIL3dRoute_var route = line;
  if (route == NULL_var) {
    std::puts("the pipe does not answer the route interface");
    return 1;
  }

  const KOVListValKOVMathPoint run = RoutePoints(route, line);
  std::printf("pipe %s: %d points, bend radius %.1f mm\n", spec.name.c_str(), run.Size(), radius);

  KOVRawColldouble angles, lengths;
  KOVRawCollint unmakeable;
  route->GetNodeBendAngles(angles);
  route->GetSegmentStraightLengths(lengths);
  route->GetNonManufacturableBendPointIndex(unmakeable);

  int fitting = 0;
  for (int corner = 2; corner < run.Size(); ++corner) {
    const KOVMathLine before(run[corner - 1], run[corner]);
    const KOVMathLine after(run[corner], run[corner + 1]);
    KOVMathPoint tangent1, tangent2;
    double arc = 0.0, angle = 0.0;
    const unsigned char strict = 0;
    const bool fits =
        KOVL3dMathServices::CheckTurnRadius(before, after, radius, tangent1, tangent2, strict, &arc,
                                            &angle) == KOVL3dMathServices::KOVL3dTurnFits;
    fitting += fits ? 1 : 0;
    const double routeAngle = corner <= angles.Size() ? angles[corner] : 0.0;
    std::printf(
        "corner %d at (%.1f, %.1f, %.1f): bend %.1f deg (route: %.1f deg), %s%s; tangent points "
        "(%.1f, %.1f, %.1f) and (%.1f, %.1f, %.1f), arc %.1f mm\n",
        corner, run[corner].GetX(), run[corner].GetY(), run[corner].GetZ(),
        angle * KOVRadianToDegree, routeAngle * KOVRadianToDegree, fits ? "fits" : "does not fit",
        unmakeable.Locate(corner) ? ", cannot be made" : "", tangent1.GetX(), tangent1.GetY(),
        tangent1.GetZ(), tangent2.GetX(), tangent2.GetY(), tangent2.GetZ(), arc);
  }
  std::printf("%d of %d bends fit\n", fitting, run.Size() - 2);
  for (int segment = 1; segment <= lengths.Size(); ++segment)
    std::printf("segment %d: %.1f mm of straight pipe\n", segment, lengths[segment]);

  // A pick near the top of the riser, as a user clicks on the pipe.
  const KOVMathPoint pick(40, 30, 3480);
  void* data = nullptr;
  if (SUCCEEDED(route->GetClosestNode(line, pick, data)) && data) {
    auto* node = static_cast<KOVL3dPortData*>(data);
    if (auto* routePoint = dynamic_cast<KOVL3dPortDataRoutePoint*>(node))
      std::printf("pick (%.0f, %.0f, %.0f) is nearest to node %d\n", pick.GetX(), pick.GetY(),
                  pick.GetZ(), routePoint->NodeIndex());
    node->Release();
  }
  return 0;
}
