// Branches of a main route in the stand-in: the routes listed beside its branch points and the
// main route a branch end's imported reference point comes from.
#include <gtest/gtest.h>

#include "KOVIL3gGeomRoute.h"
#include "KOVITevRoute.h"
#include "KOVTevPhysAppServices.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/Scene.h"

namespace {

using KOVStandIn::Builder;

class Branches : public KOVTest::Scene {};

TEST_F(Branches, MainRouteListsEachBranchOnceAndTheirEndsLeadBackToIt) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVStandIn::RouteSpec spec;
  spec.points = {{0, 0, 0}, {1000, 0, 0}};
  KOVIPLMNavOccurrence_var main = builder.RigidRoute(root, spec);
  spec.points = {{500, 0, 0}, {500, 800, 0}};
  KOVIPLMNavOccurrence_var branch = builder.RigidRoute(root, spec);

  KOVISpecObject* raw = nullptr;
  KOVIL3gGeomRoute_var(Builder::GeomRouteOf(main))->GetPoint(1, raw);
  const KOVISpecObject_var mainPoint = KOVTest::Held(raw);
  Builder::AddBranchPoint(main, mainPoint, branch);
  Builder::AddBranchPoint(main, mainPoint, branch);
  Builder::AddBranchPoint(main, mainPoint, nullptr);

  KOVListValKOVBaseUnknown_var branches;
  ASSERT_EQ(S_OK, KOVITevRoute_var(main)->ListBranches(branches));
  ASSERT_EQ(1, branches.Size());
  EXPECT_EQ(1, KOVComCmp(branches[1], branch));

  const KOVISpecObject_var copy = Builder::Import(mainPoint, main, branch);
  KOVBaseUnknown* found = nullptr;
  ASSERT_EQ(S_OK, KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(copy, branch, found));
  EXPECT_EQ(1, KOVComCmp(found, main));
  found->Release();
  EXPECT_EQ(E_FAIL,
            KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(mainPoint, branch, found));
  EXPECT_EQ(nullptr, found);
  EXPECT_EQ(E_FAIL, KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(copy, nullptr, found));
  {
    KOVStandIn::ScopedFault fault("KOVITevRoute::ListBranches", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, KOVITevRoute_var(main)->ListBranches(branches));
  }
}

}  // namespace
