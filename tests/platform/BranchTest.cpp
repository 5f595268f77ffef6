// Branches of a main route in the stand-in: the routes listed beside its branch points, the
// main route a branch end's imported reference point comes from, branch routes anchored on the
// main route's curve at an offset along it, and rigid branches at branch ports.
#include <gtest/gtest.h>

#include "KOVFluBranchServices.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevPointServices.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVMathConstants.h"
#include "KOVTevPhysAppServices.h"
#include "KOVTevProdServices.h"
#include "KOVTevServicesFactory.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/Scene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::Builder;

class Branches : public KOVTest::Scene {};

TEST_F(Branches, MainRouteListsEachBranchOnceAndTheirEndsLeadBackToIt) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVStandIn::RouteSpec spec;
  spec.points = {{0, 0, 0}, {1000, 0, 0}};
  KOVIPLMNavOccurrence_var main = builder.RigidRoute(root, spec);
  // The branch starts at the middle of the main route, but its position does not link the two. The
  // link is made below, at the main route's point 1.
  spec.points = {{500, 0, 0}, {500, 800, 0}};
  KOVIPLMNavOccurrence_var branch = builder.RigidRoute(root, spec);

  // GetPoint hands out a reference, which Held takes over.
  KOVISpecObject* raw = nullptr;
  KOVIL3gGeomRoute_var(Builder::GeomRouteOf(main))->GetPoint(1, raw);
  const KOVISpecObject_var mainPoint = KOVTest::Held(raw);
  Builder::AddBranchPoint(main, mainPoint, branch);
  // The same branch is added twice and then a point without a route, yet the list below must hold
  // one entry.
  Builder::AddBranchPoint(main, mainPoint, branch);
  Builder::AddBranchPoint(main, mainPoint, nullptr);

  KOVListValKOVBaseUnknown_var branches;
  ASSERT_EQ(S_OK, KOVITevRoute_var(main)->ListBranches(branches));
  ASSERT_EQ(1, branches.Size());
  // KOVComCmp answers 1 when both pointers lead to the same object, whichever interface each one
  // is.
  EXPECT_EQ(1, KOVComCmp(branches[1], branch));

  // The copy in the branch remembers the point and the route it was imported from, and that link
  // is what leads back to the main route.
  const KOVISpecObject_var copy = Builder::Import(mainPoint, main, branch);
  KOVBaseUnknown* found = nullptr;
  ASSERT_EQ(S_OK, KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(copy, branch, found));
  EXPECT_EQ(1, KOVComCmp(found, main));
  found->Release();
  // The original point is not an import, so it has no source to follow. At this moment found still
  // holds the pointer released above, so the null checked next shows that a failure resets the
  // output.
  EXPECT_EQ(E_FAIL,
            KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(mainPoint, branch, found));
  EXPECT_EQ(nullptr, found);
  EXPECT_EQ(E_FAIL, KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint(copy, nullptr, found));
  {
    // The fault lasts only for this block.
    KOVStandIn::ScopedFault fault("KOVITevRoute::ListBranches", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, KOVITevRoute_var(main)->ListBranches(branches));
  }
}

// A main route along X then up Y, bent at (1000, 0) with radius 100, placed 5000 along Z; a
// branch route anchored at its start 250 mm along, one anchored at the corner 300 mm past it
// on the outgoing leg (half the arc, 25 pi, and 200 mm of straight), and a rigid branch at the
// start.
class BranchedRoutes : public KOVTest::Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    root = builder.Root("Plant");
    KOVStandIn::RouteSpec main;
    main.name = "Main";
    main.points = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
    // The shift along Z separates the main route's own coordinates from the world's: its start is
    // (0, 0, 0) in the one and (0, 0, 5000) in the other.
    main.position = KOVTest::Translated(0, 0, 5000);
    // The offset counts in thousands of millimetres, so 0.25 is 250 mm from node 1. The points are
    // in world coordinates and hold only what follows the start, since the start itself is the
    // anchored point.
    KOVStandIn::BranchSpec straight;
    straight.name = "Straight";
    straight.node = 1;
    straight.offset = 0.25;
    straight.points = {{250, 500, 5000}};
    KOVStandIn::BranchSpec bent = straight;
    bent.name = "Bent";
    bent.node = 2;
    // The right-angle bend of radius 100 has an arc of 50 pi, and the offset from the corner
    // starts at the middle of that arc. Half of it, 25 pi or about 78.54, ends at (1000, 100); 200
    // more of straight gives (1000, 300). The value is therefore about 0.27854.
    bent.offset = (200.0 + 25.0 * KOVPI) / 1000.0;
    bent.points = {{1500, 300, 5000}};
    mainRoute = builder.RigidRoute(root, main);
    // The radius is set before the branches are anchored. Along a sharp corner the same offset
    // would end at y = 278.54, not 300.
    KOVIL3gGeomRoute_var(Builder::GeomRouteOf(mainRoute))->SetBendRadius(2, 100.0);
    first = builder.Branch(root, mainRoute, straight);
    second = builder.Branch(root, mainRoute, bent);
    // Keeps node 1 from the straight branch and changes the offset to 0.1, which puts this branch
    // at (100, 0, 5000).
    KOVStandIn::BranchSpec rigid = straight;
    rigid.name = "Rigid";
    rigid.rigid = true;
    rigid.offset = 0.1;
    rigidBranch = builder.Branch(root, mainRoute, rigid);
  }
  // Attach takes over the reference handed out by the factory without adding another. A failure is
  // reported with EXPECT because the fatal ASSERT macros cannot be used in a function that returns
  // a value; the caller then goes on with the default point.
  KOVMathPoint Coordinates(const KOVISpecObject_var& point) {
    KOVITevPointServices* raw = nullptr;
    KOVTevServicesFactory::CreateKOVITevPointServices(raw);
    KOVSmartPtr<KOVITevPointServices> services;
    services.Attach(raw);
    KOVMathPoint coordinates;
    EXPECT_EQ(S_OK, services->GetCoordinates(point, coordinates));
    return coordinates;
  }
  // Gives the route's point at an index counted from 1. For a branch, point 1 is the anchored end.
  // Callers compare the result with KOVComCmp.
  static KOVISpecObject_var RoutePoint(KOVBaseUnknown* route, int index) {
    KOVISpecObject* raw = nullptr;
    KOVIL3gGeomRoute_var(Builder::GeomRouteOf(route))->GetPoint(index, raw);
    return KOVTest::Held(raw);
  }

  KOVIPLMNavOccurrence_var root, mainRoute, first, second, rigidBranch;
};

TEST_F(BranchedRoutes, BranchEndsStandAtTheirOffsetAlongTheMainCurve) {
  // The branches are not moved: their frames are the world's, the main route's copies carried
  // into them.
  EXPECT_TRUE(KOVTest::Near({250, 0, 5000}, Coordinates(RoutePoint(first, 1)), 1e-9));
  EXPECT_TRUE(KOVTest::Near({1000, 300, 5000}, Coordinates(RoutePoint(second, 1)), 1e-9));
  EXPECT_TRUE(KOVTest::Near({100, 0, 5000}, Coordinates(RoutePoint(rigidBranch, 1)), 1e-9));

  KOVListValKOVBaseUnknown_var points;
  // Finds the points of the branch that are anchored on the main route's curve. Here that is just
  // the start, since the other point is free.
  ASSERT_EQ(S_OK, KOVFluBranchServices::GetThePtOnCurveOnBranchRoute(KOVBaseUnknown_var(second),
                                                                     mainRoute, points));
  ASSERT_EQ(1, points.Size());
  EXPECT_EQ(1, KOVComCmp(points[1], RoutePoint(second, 1)));
  // Its reference copies the corner; a new offset moves the end along the curve.
  KOVIRPFPointOnCurve_var onCurve(points[1]);
  KOVISpecObject* rawReference = nullptr;
  ASSERT_EQ(S_OK, onCurve->GetReferencePoint(rawReference));
  const KOVISpecObject_var reference = KOVTest::Held(rawReference);
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  // Follows the copy back to its source: the main route's point 2, which is the corner, and the
  // main route as the product that owns it. Three references are handed out, and the loop below
  // releases them.
  ASSERT_EQ(S_OK, KOVTevProdServices::GetImportFeatureSourceShallow(reference, product, source,
                                                                    sourceProduct, 0, 0, nullptr));
  EXPECT_EQ(1, KOVComCmp(source, RoutePoint(mainRoute, 2)));
  EXPECT_EQ(1, KOVComCmp(sourceProduct, mainRoute));
  for (KOVBaseUnknown* held : {product, source, sourceProduct})
    held->Release();
  KOVIVrqParm* rawOffset = nullptr;
  ASSERT_EQ(S_OK, onCurve->GetOffsetParameter(rawOffset));
  KOVIVrqParm_var offset = KOVTest::Held(rawOffset);
  // Half the arc, 25 pi, reaches (1000, 100), and 100 of straight then ends at (1000, 200). The
  // branch's own point is read again below to show that it follows its offset.
  offset->Valuate((100.0 + 25.0 * KOVPI) / 1000.0);
  ASSERT_EQ(S_OK, onCurve->SetOffsetParameter(offset));
  EXPECT_TRUE(KOVTest::Near({1000, 200, 5000}, Coordinates(RoutePoint(second, 1)), 1e-9));
  EXPECT_EQ(E_FAIL, onCurve->SetOffsetParameter(nullptr));

  // The rigid branch owns no point on curve; the main route does, at its branch port.
  points.RemoveAll();
  ASSERT_EQ(S_OK, KOVFluBranchServices::GetThePtOnCurveOnBranchRoute(
                      KOVBaseUnknown_var(rigidBranch), mainRoute, points));
  EXPECT_EQ(0, points.Size());
  KOVBaseUnknown_var onMain;
  KOVISpecObject* branchPoint = nullptr;
  // For a rigid branch the roles are turned round: the main route owns the point on curve, given
  // in onMain, and branchPoint is the branch's own first point that meets it.
  ASSERT_EQ(S_OK, KOVFluBranchServices::GetThePtOnCurveOnMainRoute(KOVBaseUnknown_var(rigidBranch),
                                                                   mainRoute, KOVBaseUnknown_var(),
                                                                   onMain, branchPoint, nullptr));
  const KOVISpecObject_var heldBranchPoint = KOVTest::Held(branchPoint);
  EXPECT_EQ(1, KOVComCmp(heldBranchPoint, RoutePoint(rigidBranch, 1)));
  // rawReference can be used again because reference took over what it held before.
  ASSERT_EQ(S_OK, KOVIRPFPointOnCurve_var(onMain)->GetReferencePoint(rawReference));
  EXPECT_EQ(1, KOVComCmp(KOVTest::Held(rawReference), RoutePoint(mainRoute, 1)));
  // The first branch is anchored by a point on curve of its own, so the main route has none to
  // give for it.
  EXPECT_EQ(E_FAIL, KOVFluBranchServices::GetThePtOnCurveOnMainRoute(
                        KOVBaseUnknown_var(first), mainRoute, KOVBaseUnknown_var(), onMain,
                        branchPoint, nullptr));
}

TEST_F(BranchedRoutes, MainRouteListsItsBranchesBranchPointsAndBranchPorts) {
  KOVITevRoute_var tev(mainRoute);
  KOVListValKOVBaseUnknown_var branches, points, routes;
  ASSERT_EQ(S_OK, tev->ListBranches(branches));
  // The rigid branch is not among these. It is reached through the branch ports instead, as
  // checked further down.
  ASSERT_EQ(2, branches.Size());
  EXPECT_EQ(1, KOVComCmp(branches[1], first));
  EXPECT_EQ(1, KOVComCmp(branches[2], second));
  ASSERT_EQ(S_OK, tev->ListBranchPoints(points, routes));
  ASSERT_EQ(2, points.Size());
  // The branch points are the nodes the offsets are measured from, points 1 and 2 of the main
  // route, not the places where the branches start.
  EXPECT_EQ(1, KOVComCmp(points[1], RoutePoint(mainRoute, 1)));
  EXPECT_EQ(1, KOVComCmp(points[2], RoutePoint(mainRoute, 2)));

  KOVBaseUnknown* reference = nullptr;
  // The branch ports belong to the reference of the main route, not to its occurrence, so their
  // positions are in the route's own coordinates.
  KOVIPLMNavOccurrence_var(mainRoute)->GetRelatedReference(reference);
  KOVITevBranchPortsMgr_var ports(KOVTest::Held(reference));
  ASSERT_NE(nullptr, ports.get());
  KOVListValKOVBaseUnknown_var branchPorts, objects, atPorts;
  KOVListValKOVMathPoint positions;
  ASSERT_EQ(S_OK, ports->ListBranchPorts(branchPorts, objects, positions));
  ASSERT_EQ(1, branchPorts.Size());
  EXPECT_EQ(1, KOVComCmp(objects[1], rigidBranch));
  // The same place is (100, 0, 5000) in the world; the 5000 comes from the occurrence's placement
  // and is absent here.
  EXPECT_TRUE(KOVTest::Near({100, 0, 0}, positions[1]));
  int kind = 0;
  EXPECT_EQ(S_OK, KOVITevPort_var(branchPorts[1])->GetPortKind(kind));
  EXPECT_EQ(3, kind);
  ASSERT_EQ(S_OK, tev->ListObjectsAtBranchPorts(atPorts, 1));
  ASSERT_EQ(1, atPorts.Size());
  EXPECT_EQ(1, KOVComCmp(atPorts[1], rigidBranch));

  KOVBaseUnknown_var moved(rigidBranch);
  // The vector is a displacement, not a new position: (100, 0, 0) moved by (0, 0, 10) becomes
  // (100, 0, 10).
  EXPECT_EQ(S_OK, KOVFluBranchServices::MoveBranchPort(moved, mainRoute, {0, 0, 10}));
  // All three lists are emptied so that entry 1 is the port as it stands after the move, not what
  // was read before it.
  positions.RemoveAll();
  branchPorts.RemoveAll();
  objects.RemoveAll();
  ports->ListBranchPorts(branchPorts, objects, positions);
  EXPECT_TRUE(KOVTest::Near({100, 0, 10}, positions[1]));
  EXPECT_EQ(S_OK, ports->RemoveBranchPort(KOVITevPort_var(branchPorts[1])));
  // branchPorts still holds the removed port, but the manager no longer lists it, so removing it a
  // second time fails.
  EXPECT_EQ(E_FAIL, ports->RemoveBranchPort(KOVITevPort_var(branchPorts[1])));
  atPorts.RemoveAll();
  tev->ListObjectsAtBranchPorts(atPorts, 0);
  // With its port gone, the rigid branch is no longer reached from the main route this way.
  EXPECT_EQ(0, atPorts.Size());
}

TEST_F(BranchedRoutes, BranchServicesRefuseMissingRoutesAndAnswerTheirFaults) {
  KOVListValKOVBaseUnknown_var points;
  EXPECT_EQ(E_INVALIDARG, KOVFluBranchServices::GetThePtOnCurveOnBranchRoute(KOVBaseUnknown_var(),
                                                                             mainRoute, points));
  // A route point is an object but not a route, so the answer is E_FAIL, whereas a missing route
  // gives E_INVALIDARG.
  EXPECT_EQ(E_FAIL,
            KOVFluBranchServices::GetThePtOnCurveOnBranchRoute(
                KOVBaseUnknown_var(first), KOVBaseUnknown_var(RoutePoint(first, 1)), points));
  {
    // The arguments are the same kind that succeed elsewhere, so the failure comes from the fault
    // alone.
    KOVStandIn::ScopedFault fault("KOVFluBranchServices::GetThePtOnCurveOnBranchRoute",
                                  KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, KOVFluBranchServices::GetThePtOnCurveOnBranchRoute(KOVBaseUnknown_var(first),
                                                                         mainRoute, points));
  }
  // None of the three failed calls left anything in the list.
  EXPECT_EQ(0, points.Size());
  KOVBaseUnknown_var nothing;
  EXPECT_EQ(E_INVALIDARG, KOVFluBranchServices::MoveBranchPort(nothing, mainRoute, {1, 0, 0}));

  // A point marked insulated answers found; the others do not.
  Builder::InsulatePoint(mainRoute, 2);
  KOVIL3dInsulatedRoute_var insulated(mainRoute);
  ASSERT_NE(nullptr, insulated.get());
  KOVListPtrKOVBaseUnknown insulations, references;
  KOVRawCollint sides;
  unsigned char found = 0;
  EXPECT_EQ(S_OK,
            insulated->ListInsulationsAtPoint(2, mainRoute, found, insulations, references, sides));
  EXPECT_EQ(1, found);
  EXPECT_EQ(S_OK,
            insulated->ListInsulationsAtPoint(1, mainRoute, found, insulations, references, sides));
  // found was 1 from the call before, so this also shows that it is written when nothing is found.
  EXPECT_EQ(0, found);
}

}  // namespace
