// Orientation and section queries of routes with a sketched section: the sizes and the
// section orientation the duct orientation component gives, the offset of a branch port, the
// orientation from the moving frame of the route curve (rigid and flexible) and the setting
// of a raceway's orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteServices.h"
#include "KOVMathDirection.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::RouteSpec;
using KOVStandIn::ScopedFault;
using KOVTest::Near;
using Services = KOVL3dRouteServices;

// Each test builds its own routes through Duct or the scene. The expected orientations below rest
// on the section being swept along x first and then up z, so changing the default points or sizes
// changes the numbers in nearly all of the tests.
class RouteOrientation : public KOVTest::RouteScene {
 protected:
  // A duct 200 high, 100 wide, wall 2, along x and then up: its section is upright (0, 0, 1)
  // along x and turns to (-1, 0, 0) up the bend.
  KOVIL3dRoute_var Duct(std::vector<KOVMathPoint> points = {{0, 0, 0},
                                                            {1000, 0, 0},
                                                            {1000, 0, 1000}},
                        double bendRadius = 150.0, bool sweep = true, int sketchType = 2) {
    RouteSpec spec = Spec(std::move(points), bendRadius);
    // The diameter is cleared because the section is given by two sizes instead. A spec left as
    // Spec returns it serves as the round pipe in these tests.
    spec.section.diameter = 0.0;
    // The first size comes back as the width and the second as the height, so swapping them would
    // also swap the expected branch offsets.
    spec.section.firstSize = 100.0;
    spec.section.secondSize = 200.0;
    spec.section.thickness = 2.0;
    spec.section.sketchType = sketchType;
    occurrence = Rigid(spec);
    // Without the sweep the sizes can still be read but the orientation query fails. One test asks
    // for that state and adds the sweep later.
    if (sweep)
      Builder::SweepSet(occurrence);
    return KOVIL3dRoute_var(occurrence);
  }
  // Holds the occurrence of the last duct built. Every Duct call replaces it, so a test with two
  // ducts reaches only the later one through this field.
  KOVIPLMNavOccurrence_var occurrence;
};

TEST_F(RouteOrientation, SizesAndOrientationAtEachPoint) {
  KOVIL3dRoute_var duct = Duct();
  // The corner, point 2, already answers with the direction of the upward run. The quarter turn
  // that takes x to z takes z to -x, hence (0, 0, 1) becomes (-1, 0, 0).
  const std::vector<KOVMathVector> expected = {{0, 0, 1}, {-1, 0, 0}, {-1, 0, 0}};
  // Route points are counted from 1, the expected vector from 0.
  for (int index = 1; index <= 3; ++index) {
    double height = 0, width = 0, thickness = 0;
    KOVMathVector orientation;
    ASSERT_EQ(S_OK, Services::GetRouteHeightWidthThicknessAndOrientation(
                        duct, index, 0, height, width, thickness, orientation));
    EXPECT_DOUBLE_EQ(200.0, height);
    EXPECT_DOUBLE_EQ(100.0, width);
    EXPECT_DOUBLE_EQ(2.0, thickness);
    EXPECT_TRUE(Near(expected[static_cast<std::size_t>(index - 1)], orientation, 1e-9)) << index;
  }
  double height = 0, width = 0, thickness = 0;
  KOVMathVector orientation;
  // With three points the valid indices are 1 to 3. These are the values just outside that range
  // and a negative one.
  for (int index : {0, -1, 4})
    EXPECT_EQ(E_FAIL, Services::GetRouteHeightWidthThicknessAndOrientation(
                          duct, index, 1, height, width, thickness, orientation))
        << index;
  // A null route gives E_FAIL here, while the moving frame query answers E_INVALIDARG for the same
  // mistake.
  EXPECT_EQ(E_FAIL, Services::GetRouteHeightWidthThicknessAndOrientation(
                        KOVIL3dRoute_var(), 1, 0, height, width, thickness, orientation));
}

// The sizes are written before the orientation is looked for.
TEST_F(RouteOrientation, SizesAreWrittenWhenTheOrientationFails) {
  KOVIL3dRoute_var duct = Duct({{0, 0, 0}, {1000, 0, 0}}, 150.0, false);
  double height = 0, width = 0, thickness = 0;
  KOVMathVector orientation;
  EXPECT_EQ(E_FAIL, Services::GetRouteHeightWidthThicknessAndOrientation(duct, 1, 0, height, width,
                                                                         thickness, orientation));
  EXPECT_DOUBLE_EQ(200.0, height);
  EXPECT_DOUBLE_EQ(2.0, thickness);
  // The sweep is added now so that its absence is no longer the cause of failure. Each pass of the
  // loop then breaks one step of the query.
  Builder::SweepSet(occurrence);
  for (const char* call :
       {"KOVITevDuctOrientAlgo::Compute", "KOVITevDuctOrientAlgo::GetOrientationAtPoint",
        "KOVL3gMdlServices::GetOreintationforSweep", "KOVIL3gSketchSection::GetThickness"}) {
    // The fault lives for one pass of the loop, so only one of the calls fails at a time.
    ScopedFault fault(call, FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Services::GetRouteHeightWidthThicknessAndOrientation(
                          duct, 1, 0, height, width, thickness, orientation))
        << call;
  }
}

TEST_F(RouteOrientation, SectionsWithoutSizesAreRefused) {
  double height = 0, width = 0, thickness = 0, offset = 0;
  KOVMathVector orientation;
  for (int type : {1, 7}) {
    // The duct is swept and differs from an accepted one by its sketch type, so the refusal comes
    // from the type and not from a missing sweep.
    KOVIL3dRoute_var duct = Duct({{0, 0, 0}, {1000, 0, 0}}, 150.0, true, type);
    EXPECT_EQ(E_FAIL, Services::GetRouteHeightWidthThicknessAndOrientation(
                          duct, 1, 0, height, width, thickness, orientation))
        << type;
    EXPECT_EQ(E_FAIL, Services::GetOrientationAtPointUsingMFA(duct, 1, orientation)) << type;
  }
  // One point: no run to orient.
  KOVIL3dRoute_var single = Duct({{0, 0, 0}});
  EXPECT_EQ(E_FAIL, Services::GetRouteHeightWidthThicknessAndOrientation(
                        single, 1, 0, height, width, thickness, orientation));
  EXPECT_EQ(E_FAIL, Services::GetOffsetForBranchPort(single, KOVMathPoint(0, 0, 0), offset));
  // A round section has no orientation.
  KOVIL3dRoute_var pipe = KOVIL3dRoute_var(Rigid(Spec({{0, 0, 0}, {1000, 0, 0}})));
  EXPECT_EQ(E_FAIL, Services::GetRouteHeightWidthThicknessAndOrientation(pipe, 1, 0, height, width,
                                                                         thickness, orientation));
  // No unit direction has these components, so any write to the output would show.
  const KOVMathVector untouched(7, 7, 7);
  orientation = untouched;
  // S_FALSE counts as success under the SUCCEEDED macro. A caller that tests only that must know
  // that the orientation has not been written for a round section.
  EXPECT_EQ(S_FALSE, Services::GetOrientationAtPointUsingMFA(pipe, 1, orientation));
  EXPECT_TRUE(Near(untouched, orientation));
}

TEST_F(RouteOrientation, BranchPortOffsetByTheSectionAtTheNearestNode) {
  KOVIL3dRoute_var duct = Duct();
  double offset = -1.0;
  // Along x the section stands as the sweep's reference: half the width and the wall.
  EXPECT_EQ(S_OK, Services::GetOffsetForBranchPort(duct, KOVMathPoint(100, 0, 0), offset));
  // The point is 100 from the first node and 900 from the corner, so the first node's orientation
  // counts: 100 / 2 + 2 = 52.
  EXPECT_DOUBLE_EQ(52.0, offset);
  // Up the bend it has turned a quarter: half the height and the wall.
  EXPECT_EQ(S_OK, Services::GetOffsetForBranchPort(duct, KOVMathPoint(1000, 0, 900), offset));
  // This point is 100 from the last node and 900 from the corner, so the turned section counts:
  // 200 / 2 + 2 = 102.
  EXPECT_DOUBLE_EQ(102.0, offset);
  EXPECT_EQ(E_INVALIDARG, Services::GetOffsetForBranchPort(nullptr, KOVMathPoint(), offset));
  // The fault holds until the test ends, so calls that must succeed belong above it.
  ScopedFault fault("KOVL3gMdlServices::GetSweepFromRoute", FaultKind::Fail);
  offset = -1.0;
  EXPECT_EQ(E_FAIL, Services::GetOffsetForBranchPort(duct, KOVMathPoint(100, 0, 0), offset));
  // A failed call overwrites the offset with 0.0 and does not leave the caller's value in place.
  EXPECT_DOUBLE_EQ(0.0, offset);
}

TEST_F(RouteOrientation, MovingFrameOrientationFollowsTheCurve) {
  KOVIL3dRoute_var duct = Duct();
  KOVMathVector orientation;
  ASSERT_EQ(S_OK, Services::GetOrientationAtPointUsingMFA(duct, 1, orientation));
  EXPECT_TRUE(Near(KOVMathVector(0, 0, 1), orientation, 1e-9));
  ASSERT_EQ(S_OK, Services::GetOrientationAtPointUsingMFA(duct, 3, orientation));
  // The frame has turned a quarter about y by the end of the curve, which gives the same direction
  // as the duct orientation component does at point 3.
  EXPECT_TRUE(Near(KOVMathVector(-1, 0, 0), orientation, 1e-9));
  // A side orientation stays to the side through a bend in the x-z plane.
  KOVMathVector side(0, 1, 0);
  // The bend turns about y, so an orientation along y lies on the axis of the turn and comes out
  // unchanged at both ends.
  ASSERT_EQ(S_OK, Services::SetOrientationDetailsForRaceway(duct, side));
  for (int index : {1, 3}) {
    ASSERT_EQ(S_OK, Services::GetOrientationAtPointUsingMFA(duct, index, orientation));
    EXPECT_TRUE(Near(KOVMathVector(0, 1, 0), orientation, 1e-9)) << index;
  }
}

TEST_F(RouteOrientation, MovingFrameFailuresAreReportedToTheAssertionHook) {
  KOVIL3dRoute_var duct = Duct();
  KOVMathVector orientation;
  // Cleared after the duct is built, so that the counts below cover only the failing queries.
  KOVStandIn::ClearJournal();
  EXPECT_EQ(E_INVALIDARG, Services::GetOrientationAtPointUsingMFA(duct, 0, orientation));
  EXPECT_EQ(1u, KOVStandIn::JournalOf("__OmyAssertionFailed").size());
  EXPECT_EQ(E_INVALIDARG,
            Services::GetOrientationAtPointUsingMFA(KOVIL3dRoute_var(), 1, orientation));
  // An index past the last point is E_FAIL, while index 0 is already refused as an invalid
  // argument.
  EXPECT_EQ(E_FAIL, Services::GetOrientationAtPointUsingMFA(duct, 9, orientation));
  for (const char* call : {"KOVXQDCreateFrFTopologicalCircleSweep", "KOVFrFMovingFrame::GetAxis",
                           "KOVTevGeometryServices::GetRatioFromMathPoint"}) {
    ScopedFault fault(call, FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Services::GetOrientationAtPointUsingMFA(duct, 1, orientation)) << call;
  }
  // A raised fault must also come back as E_FAIL and must not escape from the query.
  ScopedFault raised("KOVFrFMovingFrame::GetAxis", FaultKind::Raise);
  EXPECT_EQ(E_FAIL, Services::GetOrientationAtPointUsingMFA(duct, 1, orientation));
  // Seven queries have failed by now: index 0, the null route, index 9, three failing calls and
  // the raised one. The check is a lower bound of six reports, not an exact count.
  EXPECT_LE(6u, KOVStandIn::JournalOf("__OmyAssertionFailed").size());
}

TEST_F(RouteOrientation, FlexibleReferenceAtItsStartGivesTheReferenceDirection) {
  KOVIPLMNavOccurrence_var hose = builder.Part(root, "Hose", "Hose.1");
  KOVISpecObject_var curve = Builder::FlexCurve(hose, {{0, 0, 0}, {1000, 0, 0}});
  KOVIFluFlexibleRouteReference_var reference = Builder::FlexibleRouteReference(curve);
  struct Case {
    KOVMathVector direction, expected;
  };
  // (0, 3, 4) has length 5 and gives (0, 0.6, 0.8). The other two cases lie on either side of the
  // 0.001 limit: 0.0009 is dropped and 0.0011 is kept.
  for (const Case& c : {Case{{0, 3, 4}, {0, 0.6, 0.8}}, Case{{0, 0.0009, 1}, {0, 0, 1}},
                        Case{{0, 0.0011, 1}, {0, 0.0011, 1}}}) {
    KOVMathDirection direction(c.direction);
    KOVMathVector orientation;
    ASSERT_EQ(S_OK, Services::GetOrientationAtPointUsingMFAForFlex(0.0, reference, direction,
                                                                   orientation));
    // The tolerance has to cover the normalising: (0, 0.0011, 1) is about 1.0000006 long, so its z
    // comes out about 6e-7 below 1.
    EXPECT_TRUE(Near(c.expected, orientation, 1e-6));
    // A component under 0.001 is cleaned to 0.0 exactly.
    EXPECT_EQ(c.expected.GetY() < 0.001, std::fabs(orientation.GetY()) < 1e-300);
  }
  KOVMathDirection direction(0, 0, 1);
  KOVMathVector orientation;
  KOVIFluFlexibleRouteReference_var none;
  EXPECT_EQ(E_INVALIDARG,
            Services::GetOrientationAtPointUsingMFAForFlex(0.5, none, direction, orientation));
  // A reference that exists but has no curve is E_FAIL, unlike the null reference above, which is
  // an invalid argument.
  KOVIFluFlexibleRouteReference_var empty = Builder::FlexibleRouteReference(KOVISpecObject_var());
  EXPECT_EQ(E_FAIL,
            Services::GetOrientationAtPointUsingMFAForFlex(0.5, empty, direction, orientation));
  // The curve is the good one here, and the position 1.5 is what gets refused.
  EXPECT_EQ(E_FAIL,
            Services::GetOrientationAtPointUsingMFAForFlex(1.5, reference, direction, orientation));
}

TEST_F(RouteOrientation, RacewayOrientationIsSetAndTheRouteRebuilt) {
  KOVIL3dRoute_var duct = Duct();
  KOVIL3gGeomRoute_var geometry = Geometry(occurrence);
  KOVMathVector side(0, 1, 0);
  ASSERT_EQ(S_OK, Services::SetOrientationDetailsForRaceway(duct, side));
  int mode = 0;
  KOVMathVector set;
  geometry->GetOrientation(mode, set);
  EXPECT_TRUE(Near(side, set));
  double radius = 0;
  geometry->GetDefaultBendRadius(radius);
  // Setting the orientation also goes through SetDefaultBendRadius, as the fault at the end of
  // this test shows, so the radius must come out with the value it had.
  EXPECT_DOUBLE_EQ(150.0, radius);
  EXPECT_EQ(E_FAIL, Services::SetOrientationDetailsForRaceway(KOVIL3dRoute_var(), side));

  // Without a default radius the orientation is set all the same, and the answer is E_FAIL.
  KOVIL3dRoute_var flat = Duct({{0, 0, 0}, {1000, 0, 0}}, 0.0);
  KOVMathVector up(0, 0, -1);
  // E_FAIL does not mean that nothing changed: the new orientation stays on the route.
  EXPECT_EQ(E_FAIL, Services::SetOrientationDetailsForRaceway(flat, up));
  // The geometry is fetched again because the occurrence now belongs to the flat duct, while the
  // earlier handle still refers to the first one.
  Geometry(occurrence)->GetOrientation(mode, set);
  EXPECT_TRUE(Near(up, set));
  // This duct has a default radius and was accepted above, so the failure comes from writing the
  // radius back.
  ScopedFault fault("KOVIL3gGeomRoute::SetDefaultBendRadius", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Services::SetOrientationDetailsForRaceway(duct, side));
}

}  // namespace

// The tests' view of the private helpers.
struct KOVL3dRouteServicesProbe {
  static long Reverse(KOVIPLMNavOccurrence_var& occurrence, KOVSmartPtr<KOVL3dPortData>& port,
                      KOVIL3dRoute_var& route, int index, int& reverse) {
    // The helper takes two routes, and the same one is passed for both.
    return KOVL3dRouteServices::m_CheckIfToReverseAlignment(occurrence, port, route, route, index,
                                                            reverse);
  }
};

namespace {

// A part at the origin with a port along x, and a pipe along x beside it: the port's
// alignment is reversed when it points back at the route point (two-point port), or by where
// its offset point lies against the route point (two-point port with an offset point).
TEST_F(RouteOrientation, PortAlignmentIsReversedByWhereThePortStands) {
  struct Case {
    int type;
    // All three are x values: the port's direction, its offset point and the first route point.
    // The port itself stands at 0.
    double direction, offset, routeStart;
    int reverse;
  };
  // For type 2 the route point at 100 lies ahead of a port pointing along +x, which gives 1, and
  // behind one pointing along -x, which gives 0. For type 3 with the route point at -100, the
  // offset points 50 and -50 lie 150 and 50 beyond it along x, giving 1; with it at 100 they fall
  // short by 50 and 150, giving 0. Type 0 has the same values as the first case but is not
  // reversed.
  for (const Case& c : {Case{2, 1, 0, 100, 1}, Case{2, -1, 0, 100, 0}, Case{3, 1, 50, -100, 1},
                        Case{3, 1, -50, -100, 1}, Case{3, 1, 50, 100, 0}, Case{3, 1, -50, 100, 0},
                        Case{0, 1, 0, 100, 0}}) {
    KOVStandIn::PortSpec port;
    port.name = "End";
    port.direction = KOVMathVector(c.direction, 0, 0);
    port.geometryType = c.type;
    port.withOffset = c.type == 3;
    port.offset = KOVMathPoint(c.offset, 0, 0);
    KOVIPLMNavOccurrence_var part = builder.PartWithPorts(root, "Valve", "Valve.1", {port});
    KOVSmartPtr<KOVL3dPortData> descriptor;
    // The part is given a single port, and it is read at index 1.
    descriptor.Attach(new KOVL3dPortDataTevPort(part, Builder::PortsOf(part)[1]));
    KOVIL3dRoute_var pipe =
        KOVIL3dRoute_var(Rigid(Spec({{c.routeStart, 0, 0}, {c.routeStart + 1000.0, 0, 0}})));
    int reverse = 0;
    EXPECT_EQ(S_OK, KOVL3dRouteServicesProbe::Reverse(part, descriptor, pipe, 1, reverse));
    EXPECT_EQ(c.reverse, reverse) << c.type << " " << c.direction << " " << c.offset << " "
                                  << c.routeStart;
    // The pipe has two points, so index 9 has no route point to compare with. That is E_FAIL,
    // while a missing port is an invalid argument.
    EXPECT_EQ(E_FAIL, KOVL3dRouteServicesProbe::Reverse(part, descriptor, pipe, 9, reverse));
    KOVSmartPtr<KOVL3dPortData> none;
    EXPECT_EQ(E_INVALIDARG, KOVL3dRouteServicesProbe::Reverse(part, none, pipe, 1, reverse));
  }
}

}  // namespace
