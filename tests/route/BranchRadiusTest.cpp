// Branches after a bend-radius change: a branch at a branch port of its main route keeps its
// place along the route when the radius of the route's bends changes, its offset corrected by
// what the bend's curve gained or lost; branches at straight nodes and ends keep theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "KOVIRPFPointOnCurve.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dRouteServices.h"
#include "KOVMathConstants.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

// A main route along X and then up Y, bent a quarter turn at (1000, 0, 0), with rigid branches
// at branch ports anchored on its start (250 mm along), on the bend node and on its end.
class BranchRadius : public KOVTest::RouteScene {
 protected:
  void Build(bool withBranches = true) {
    KOVStandIn::RouteSpec main = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 150.0);
    main.name = "Main";
    std::vector<KOVStandIn::BranchSpec> specs;
    if (withBranches) {
      for (const auto& [name, node, offset] : std::vector<std::tuple<const char*, int, double>>{
               {"AtStart", 1, 0.25}, {"AtBend", 2, 0.2}, {"AtEnd", 3, -0.3}}) {
        KOVStandIn::BranchSpec spec;
        spec.name = name;
        spec.node = node;
        spec.offset = offset;
        spec.rigid = true;
        spec.points = {{500, 500, 800}};
        specs.push_back(spec);
      }
    }
    KOVStandIn::BranchedRoute built = builder.MainRouteWithBranches(root, main, specs);
    mainRoute = built.main;
    branches = built.branches;
  }
  double Offset(std::size_t branch) {
    KOVIRPFPointOnCurve_var point = Builder::BranchPointOnCurve(branches[branch], mainRoute);
    KOVIVrqParm* raw = nullptr;
    if (point == NULL_var || FAILED(point->GetOffsetParameter(raw)))
      return -999.0;
    return KOVTest::Held(raw)->Value();
  }
  std::vector<double> Offsets() { return {Offset(0), Offset(1), Offset(2)}; }
  long Manage(double after, double before) {
    KOVBaseUnknown_var route(mainRoute);
    return KOVL3dRouteServices::ManageBranchInCaseOfRadiusChange(route, after, before);
  }

  KOVIPLMNavOccurrence_var mainRoute;
  std::vector<KOVIPLMNavOccurrence_var> branches;
};

TEST_F(BranchRadius, OnlyTheBranchAtTheBendMoves) {
  Build();
  ASSERT_EQ(3u, branches.size());
  // 50 (pi/4 - 1) mm: a smaller radius shortens the curve up to the branch less than it
  // shortens the straight setback, so the branch moves on by 10.7301 mm.
  const double change = 50.0 * (1.0 - KOVPI / 4.0) / 1000.0;
  ASSERT_EQ(S_OK, Manage(100.0, 150.0));
  std::vector<double> offsets = Offsets();
  EXPECT_DOUBLE_EQ(0.25, offsets[0]);
  EXPECT_NEAR(0.2 + 0.0107301, offsets[1], 1e-7);
  EXPECT_NEAR(0.2 + change, offsets[1], 1e-12);
  EXPECT_DOUBLE_EQ(-0.3, offsets[2]);
  // And back.
  ASSERT_EQ(S_OK, Manage(150.0, 100.0));
  EXPECT_NEAR(0.2, Offset(1), 1e-12);
  // The same radius changes nothing.
  ASSERT_EQ(S_OK, Manage(150.0, 150.0));
  EXPECT_EQ((std::vector<double>{0.25, 0.2, -0.3}), Offsets());
}

TEST_F(BranchRadius, GrowingRadiusMovesTheBranchBack) {
  Build();
  ASSERT_EQ(S_OK, Manage(150.0, 100.0));
  EXPECT_NEAR(0.2 - 0.0107301, Offset(1), 1e-7);
}

TEST_F(BranchRadius, RouteWithoutBranchesIsLeftAlone) {
  Build(false);
  EXPECT_EQ(S_OK, Manage(100.0, 150.0));
}

TEST_F(BranchRadius, WhatIsNoRigidRouteWithPointsFails) {
  KOVBaseUnknown_var none;
  EXPECT_EQ(E_FAIL, KOVL3dRouteServices::ManageBranchInCaseOfRadiusChange(none, 100.0, 150.0));
  // A flexible route has no bend angles.
  KOVBaseUnknown_var hose(Flexible(Spec({{0, 0, 0}, {500, 200, 0}, {1000, 0, 0}})));
  EXPECT_EQ(E_FAIL, KOVL3dRouteServices::ManageBranchInCaseOfRadiusChange(hose, 100.0, 150.0));
  Build();
  for (const char* call : {"KOVITevRoute::ListObjectsAtBranchPorts",
                           "KOVFluBranchServices::GetThePtOnCurveOnMainRoute",
                           "KOVIRPFPointOnCurve::GetReferencePoint"}) {
    ScopedFault fault(call, FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Manage(100.0, 150.0)) << call;
  }
  EXPECT_EQ((std::vector<double>{0.25, 0.2, -0.3}), Offsets());
  // A bend point that cannot be read leaves the angles short of the points: they no longer say
  // which node bends.
  KOVStandIn::ArmFaultAfter("KOVIL3gGeomRoute::GetPoint", 4, FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Manage(100.0, 150.0));
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ((std::vector<double>{0.25, 0.2, -0.3}), Offsets());
  KOVStandIn::Refuse(mainRoute, IID_KOVITevRoute);
  EXPECT_EQ(E_FAIL, Manage(100.0, 150.0));
}

}  // namespace
