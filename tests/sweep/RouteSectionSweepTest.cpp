// The fault sweep of the route services on sections and branches: the section sizes and
// orientation of a duct, the offset of a branch port, the moving-frame orientation, the
// setting of a raceway's orientation and the branches after a bend-radius change.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIVrqParm.h"
#include "KOVL3dRouteServices.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

std::string Shown(double value) {
  std::ostringstream text;
  text.precision(12);
  text << value;
  return text.str();
}

std::string Shown(const KOVMathVector& v) {
  return Shown(v.GetX()) + " " + Shown(v.GetY()) + " " + Shown(v.GetZ());
}

// A duct 200 high, 100 wide, wall 2, along x and then up, with its sweep.
class DuctRequest : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    KOVStandIn::RouteSpec spec = Spec("Duct", {At(0, 0, 0), At(1000, 0, 0), At(1000, 0, 1000)});
    spec.section.diameter = 0.0;
    spec.section.firstSize = 100.0;
    spec.section.secondSize = 200.0;
    spec.section.thickness = 2.0;
    occurrence = builder.RigidRoute(root, spec);
    Builder::SweepSet(occurrence);
    route = occurrence;
  }
  Lines Snapshot() override {
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(occurrence).get());
    int mode = 0;
    KOVMathVector orientation;
    double radius = 0.0;
    geometry->GetOrientation(mode, orientation);
    geometry->GetDefaultBendRadius(radius);
    Lines lines;
    RoutePoints(occurrence, lines);
    lines.push_back("orientation " + Shown(orientation));
    lines.push_back("default radius " + Shown(radius));
    return lines;
  }
  Lines Answer() override { return answer; }

 protected:
  KOVIPLMNavOccurrence_var occurrence;
  KOVIL3dRoute_var route;
  Lines answer;
};

class QueryOnDuct : public DuctRequest {
 public:
  bool Query() const override { return true; }
};

class SizesAndOrientation : public QueryOnDuct {
 public:
  long Call() override {
    double height = 0, width = 0, thickness = 0;
    KOVMathVector orientation;
    const long rc = KOVL3dRouteServices::GetRouteHeightWidthThicknessAndOrientation(
        route, 3, 0, height, width, thickness, orientation);
    answer = {Shown(height), Shown(width), Shown(thickness), Shown(orientation)};
    return rc;
  }
};

class BranchPortOffset : public QueryOnDuct {
 public:
  long Call() override {
    double offset = 0.0;
    const long rc =
        KOVL3dRouteServices::GetOffsetForBranchPort(route, KOVMathPoint(1000, 0, 900), offset);
    answer = {Shown(offset)};
    return rc;
  }
};

class OrientationUsingMFA : public QueryOnDuct {
 public:
  long Call() override {
    KOVMathVector orientation;
    const long rc = KOVL3dRouteServices::GetOrientationAtPointUsingMFA(route, 3, orientation);
    answer = {Shown(orientation)};
    return rc;
  }
};

class RacewayOrientation : public DuctRequest {
 public:
  long Call() override {
    KOVMathVector side(0, 1, 0);
    return KOVL3dRouteServices::SetOrientationDetailsForRaceway(route, side);
  }
  // What is set before a failing step stays: the orientation, then the radius set away.
  int Partials() const override { return 2; }
  long Partial(int k) override {
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(occurrence).get());
    geometry->SetOrientation(KOVMathVector(0, 1, 0));
    if (k == 1)
      geometry->SetDefaultBendRadius(151.0);
    return S_OK;
  }
};

// A main route with two quarter bends, and rigid branches at branch ports on its start and
// on both bend nodes.
class BranchesAfterRadius : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    std::vector<KOVStandIn::BranchSpec> specs;
    for (const auto& [name, node, offset] : std::vector<std::tuple<const char*, int, double>>{
             {"AtStart", 1, 0.25}, {"AtFirstBend", 2, 0.2}, {"AtSecondBend", 3, 0.3}}) {
      KOVStandIn::BranchSpec spec;
      spec.name = name;
      spec.node = node;
      spec.offset = offset;
      spec.rigid = true;
      spec.points = {At(500, 500, 800)};
      specs.push_back(spec);
    }
    KOVStandIn::BranchedRoute built = builder.MainRouteWithBranches(
        root, Spec("Main", {At(0, 0, 0), At(1000, 0, 0), At(1000, 1000, 0), At(2000, 1000, 0)}),
        specs);
    mainRoute = built.main;
    branches = built.branches;
  }
  long Call() override {
    KOVBaseUnknown_var route(mainRoute);
    return KOVL3dRouteServices::ManageBranchInCaseOfRadiusChange(route, 100.0, 150.0);
  }
  Lines Snapshot() override {
    Lines lines;
    for (const KOVIPLMNavOccurrence_var& branch : branches) {
      KOVIRPFPointOnCurve_var point = Builder::BranchPointOnCurve(branch, mainRoute);
      KOVIVrqParm* raw = nullptr;
      if (point != NULL_var)
        point->GetOffsetParameter(raw);
      KOVIVrqParm_var offset = Held(raw);
      lines.push_back(Name(branch) + " " + (offset != NULL_var ? Shown(offset->Value()) : "-"));
    }
    return lines;
  }
  // The branches before a failing one stay corrected.
  bool StepsStand() const override { return true; }
  // A parameter's value comes with no failure of its own to read.
  bool GoesOnPast(const std::string& point) const override { return point == "KOVIVrqParm::Value"; }

 private:
  KOVIPLMNavOccurrence_var mainRoute;
  std::vector<KOVIPLMNavOccurrence_var> branches;
};

}  // namespace

TEST_F(FaultSweep, GetRouteHeightWidthThicknessAndOrientation) {
  Sweep(Make<SizesAndOrientation>());
}
TEST_F(FaultSweep, GetOffsetForBranchPort) {
  Sweep(Make<BranchPortOffset>());
}
TEST_F(FaultSweep, GetOrientationAtPointUsingMFA) {
  Sweep(Make<OrientationUsingMFA>());
}
TEST_F(FaultSweep, SetOrientationDetailsForRaceway) {
  Sweep(Make<RacewayOrientation>());
}
TEST_F(FaultSweep, ManageBranchInCaseOfRadiusChange) {
  Sweep(Make<BranchesAfterRadius>());
}

}  // namespace KOVSweep
