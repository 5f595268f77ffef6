// Locating a pick on a route: the picked segment and its nearer node, the nearer end along
// the route, the nearest node, and the straight part of a segment once its bends have taken
// their share. Picks and results are in the route occurrence's frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVMathConstants.h"
#include "KOVMathTransformation.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/RouteScene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::FaultKind;
using KOVStandIn::RouteSpec;
using KOVStandIn::ScopedFault;
using KOVStandIn::SectionSpec;
using KOVTest::Near;

class Pick : public KOVTest::RouteScene {
 protected:
  KOVIL3dRoute_var Route(std::vector<KOVMathPoint> points, double bendRadius = 150.0,
                         const KOVMathTransformation& position = KOVMathTransformation()) {
    RouteSpec spec = Spec(std::move(points), bendRadius);
    spec.position = position;
    occurrence = Rigid(spec);
    return KOVIL3dRoute_var(occurrence);
  }
  // An L: 1000 along X, then 1000 along Y.
  KOVIL3dRoute_var Corner(double bendRadius = 150.0) {
    return Route({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, bendRadius);
  }
  // The route-point descriptor handed out, taken over by the test.
  static KOVL3dPortDataRoutePoint* Descriptor(void* portData) {
    return dynamic_cast<KOVL3dPortDataRoutePoint*>(static_cast<KOVL3dPortData*>(portData));
  }
  KOVIPLMNavOccurrence_var occurrence;
};

// ---------------------------------------------------------------------------- the segment

struct SegmentCase {
  std::string name;
  KOVMathPoint pick;
  int segment;
  int node;
};

class SelectedSegment : public Pick, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SelectedSegment, IsTheFlattestTriangleWithThePick) {
  const SegmentCase& c = GetParam();
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}});
  int segment = -1, node = -1;
  EXPECT_EQ(S_OK, route->GetSelectedSegment(occurrence, c.pick, segment, &node));
  EXPECT_EQ(c.segment, segment);
  EXPECT_EQ(c.node, node);
}

INSTANTIATE_TEST_SUITE_P(
    Picks, SelectedSegment,
    ::testing::Values(SegmentCase{"OnAnInnerPointTheEarlierSegment", {1000, 0, 0}, 1, 2},
                      SegmentCase{"OnTheFirstPoint", {0, 0, 0}, 1, 1},
                      SegmentCase{"MidwayTheFarEnd", {500, 0, 0}, 1, 2},
                      SegmentCase{"NearTheStartOfASegment", {1010, 300, 0}, 2, 2},
                      SegmentCase{"OffTheRoute", {1400, 1300, 0}, 3, 3}),
    KOVTest::CaseName());

// A route curve left behind by an edit no longer runs between the route's ends: the pick is
// taken as it is, and one farther than 10 km from every segment still finds the flattest.
TEST_F(Pick, UnprojectedFarPickFindsItsSegment) {
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}});
  ASSERT_EQ(S_OK, Geometry(occurrence)
                      ->AddPoint(KOVStandIn::Builder::Point(occurrence, {3000, 1000, 0}), -1, 0));
  int segment = 0, node = 0;
  ASSERT_EQ(S_OK, route->GetSelectedSegment(occurrence, {5.0e7, 1000, 0}, segment, &node));
  EXPECT_EQ(4, segment);
  EXPECT_EQ(5, node);
}

TEST_F(Pick, SelectedSegmentNeedsAContextAndTwoPoints) {
  KOVIL3dRoute_var route = Corner();
  int segment = 5;
  EXPECT_EQ(E_FAIL, route->GetSelectedSegment(nullptr, {0, 0, 0}, segment, nullptr));
  EXPECT_EQ(0, segment);
  KOVIL3dRoute_var single = Route({{0, 0, 0}});
  segment = 5;
  EXPECT_EQ(E_FAIL, single->GetSelectedSegment(occurrence, {0, 0, 0}, segment, nullptr));
  EXPECT_EQ(0, segment);
  ScopedFault fault("KOVTevGeometryServices::ConvertGlobalToLocal", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, route->GetSelectedSegment(occurrence, {0, 0, 0}, segment, nullptr));
}

TEST_F(Pick, PicksAreInTheContextsFrame) {
  // The route moved by (0, 0, 500): a pick at its global place finds it.
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, 150.0,
                                 KOVMathTransformation::Translation(KOVMathVector(0, 0, 500)));
  int segment = 0, node = 0;
  ASSERT_EQ(S_OK, route->GetSelectedSegment(occurrence, {1000, 800, 500}, segment, &node));
  EXPECT_EQ(2, segment);
  EXPECT_EQ(3, node);
  KOVMathPoint start, end;
  ASSERT_EQ(S_OK, route->GetSegmentExtremity(occurrence, segment, start, end));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 150, 500), start));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 1000, 500), end));
}

// ------------------------------------------------------------------------- ends and nodes

TEST_F(Pick, ClosestExtremityIsMeasuredAlongTheRoute) {
  KOVIL3dRoute_var route = Corner();
  KOVBaseUnknown* point = nullptr;
  int end = -1;
  // In the middle of the route's length: a tie goes to the start.
  ASSERT_EQ(S_OK, route->GetClosestExtremity(occurrence, {1000, 0, 0}, point, end));
  EXPECT_EQ(1, end);
  EXPECT_EQ(1, KOVComCmp(point, PointAt(route, 1)));
  point->Release();
  // Before the middle of the route's length the start, after it the end.
  ASSERT_EQ(S_OK, route->GetClosestExtremity(occurrence, {900, 10, 0}, point, end));
  EXPECT_EQ(1, end);
  point->Release();
  ASSERT_EQ(S_OK, route->GetClosestExtremity(occurrence, {1000, 100, 0}, point, end));
  EXPECT_EQ(3, end);
  EXPECT_EQ(1, KOVComCmp(point, PointAt(route, 3)));
  point->Release();

  EXPECT_EQ(E_INVALIDARG, route->GetClosestExtremity(nullptr, {0, 0, 0}, point, end));
  EXPECT_EQ(nullptr, point);
  EXPECT_EQ(0, end);

  KOVIL3dRoute_var single = Route({{5, 5, 5}});
  ASSERT_EQ(S_OK, single->GetClosestExtremity(occurrence, {100, 0, 0}, point, end));
  EXPECT_EQ(1, end);
  point->Release();

  // Legs of 1000 and 200: at 550 along the first leg the start is nearer along the route (550
  // against 450 + 200) though the end is nearer in a straight line; at 650 the end is nearer.
  KOVIL3dRoute_var uneven = Route({{0, 0, 0}, {1000, 0, 0}, {1000, 200, 0}});
  for (const auto& [x, expected] : {std::pair{550.0, 1}, std::pair{650.0, 3}}) {
    SCOPED_TRACE(x);
    ASSERT_EQ(S_OK, uneven->GetClosestExtremity(occurrence, {x, 0, 0}, point, end));
    EXPECT_EQ(expected, end);
    EXPECT_EQ(1, KOVComCmp(point, PointAt(uneven, expected)));
    point->Release();
  }
}

TEST_F(Pick, ClosestExtremityDescriptorIsAnExtremityNode) {
  KOVIL3dRoute_var route = Corner();
  void* portData = &portData;
  ASSERT_EQ(S_OK, route->GetClosestExtremity(occurrence, {1000, 900, 0}, portData));
  KOVL3dPortDataRoutePoint* descriptor = Descriptor(portData);
  ASSERT_NE(nullptr, descriptor);
  EXPECT_EQ(3, descriptor->NodeIndex());
  EXPECT_EQ(0.0, descriptor->Parameter());
  EXPECT_EQ(KOVL3dPortTypeExtremityNode, descriptor->PortType());
  descriptor->Release();
  portData = &portData;
  EXPECT_EQ(E_INVALIDARG, route->GetClosestExtremity(nullptr, {0, 0, 0}, portData));
  EXPECT_EQ(nullptr, portData);
}

TEST_F(Pick, ClosestNodeIsTheNearestPoint) {
  KOVIL3dRoute_var route = Corner();
  void* portData = nullptr;
  ASSERT_EQ(S_OK, route->GetClosestNode(occurrence, {900, 100, 0}, portData));
  KOVL3dPortDataRoutePoint* descriptor = Descriptor(portData);
  ASSERT_NE(nullptr, descriptor);
  EXPECT_EQ(2, descriptor->NodeIndex());
  EXPECT_EQ(KOVL3dPortTypeNode, descriptor->PortType());
  descriptor->Release();

  // Equally far from points 1 and 2: the lower index.
  ASSERT_EQ(S_OK, route->GetClosestNode(occurrence, {500, -300, 0}, portData));
  EXPECT_EQ(1, Descriptor(portData)->NodeIndex());
  Descriptor(portData)->Release();
  // However far the pick, a node is found.
  ASSERT_EQ(S_OK, route->GetClosestNode(occurrence, {2.0e7, 2.0e7, 0}, portData));
  EXPECT_EQ(3, Descriptor(portData)->NodeIndex());
  Descriptor(portData)->Release();

  EXPECT_EQ(E_INVALIDARG, route->GetClosestNode(nullptr, {0, 0, 0}, portData));
  EXPECT_EQ(nullptr, portData);
  KOVIL3dRoute_var empty = Route({});
  EXPECT_EQ(E_FAIL, empty->GetClosestNode(occurrence, {0, 0, 0}, portData));
  EXPECT_EQ(nullptr, portData);
}

// --------------------------------------------------------------------- the straight part

TEST_F(Pick, BendsShortenTheSegmentsAtTheirNodes) {
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {200, 0, 0}, {200, 200, 0}, {400, 200, 0}}, 50.0);
  KOVMathPoint start, end;
  int segment = 1;
  ASSERT_EQ(S_OK, route->GetSegmentExtremity(occurrence, segment, start, end));
  EXPECT_EQ(KOVMathPoint(0, 0, 0), start);  // nothing at the route's end
  EXPECT_NEAR(150.0, end.GetX(), 1e-9);
  segment = 2;
  ASSERT_EQ(S_OK, route->GetSegmentExtremity(occurrence, segment, start, end));
  EXPECT_NEAR(50.0, start.GetY(), 1e-9);
  EXPECT_NEAR(150.0, end.GetY(), 1e-9);
  for (int outside : {0, 4, 5}) {
    segment = outside;
    EXPECT_EQ(E_INVALIDARG, route->GetSegmentExtremity(occurrence, segment, start, end));
  }
  segment = 1;
  EXPECT_EQ(E_INVALIDARG, route->GetSegmentExtremity(nullptr, segment, start, end));
}

struct CornerCase {
  std::string name;
  double bendRadius;
  unsigned char force;
  SectionSpec section;
  double taken;  // from each segment at the corner
};

class SharpCorner : public Pick, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(SharpCorner, TakesHalfTheSectionOnlyWhenForced) {
  const CornerCase& c = GetParam();
  RouteSpec spec = Spec({{0, 0, 0}, {200, 0, 0}, {200, 200, 0}}, c.bendRadius);
  spec.section = c.section;
  occurrence = Rigid(spec);
  KOVIL3dRoute_var route = occurrence;
  int segment = 0;
  KOVMathPoint start, end;
  ASSERT_EQ(S_OK,
            route->GetSegmentExtremity(occurrence, {100, 0, 0}, segment, start, end, c.force));
  EXPECT_EQ(1, segment);
  EXPECT_NEAR(200.0 - c.taken, end.GetX(), 1e-9);
}

KOVStandIn::SectionSpec Round(double diameter) {
  KOVStandIn::SectionSpec section;
  section.diameter = diameter;
  return section;
}

KOVStandIn::SectionSpec Sketch(const std::string& type) {
  KOVStandIn::SectionSpec section;
  section.diameter = 0.0;
  section.firstSize = 300.0;
  section.secondSize = 100.0;
  section.type = type;
  return section;
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SharpCorner,
    ::testing::Values(CornerCase{"NotForced", 0.0, 0, Round(100.0), 0.0},
                      CornerCase{"ForcedRound", 0.0, 1, Round(100.0), 50.0},
                      CornerCase{"ForcedSketchTypeOne", 0.0, 1, Sketch("1"), 150.0},
                      // The bend is made about Z, the section's orientation: its second size.
                      CornerCase{"ForcedSketchAcross", 0.0, 1, Sketch("2"), 50.0},
                      CornerCase{"RadiusWinsOverForce", 40.0, 1, Round(100.0), 40.0}),
    KOVTest::CaseName());

TEST_F(Pick, CoincidentPointsAtANodeTakeNothing) {
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {200, 0, 0}, {200, 0.01, 0}, {200, 200, 0}}, 50.0);
  int segment = 1;
  KOVMathPoint start, end;
  ASSERT_EQ(S_OK, route->GetSegmentExtremity(occurrence, segment, start, end));
  EXPECT_EQ(KOVMathPoint(200, 0, 0), end);
}

TEST_F(Pick, SegmentPointDescriptorCarriesTheDistanceAlongTheSegment) {
  KOVIL3dRoute_var route = Corner(100.0);
  void* portData = nullptr;
  KOVMathPoint start, end;
  ASSERT_EQ(S_OK, route->GetSegmentExtremity(occurrence, {1003, 400, 0}, portData, start, end));
  KOVL3dPortDataRoutePoint* descriptor = Descriptor(portData);
  ASSERT_NE(nullptr, descriptor);
  EXPECT_EQ(2, descriptor->NodeIndex());
  EXPECT_NEAR(400.0, descriptor->Parameter(), 1e-9);
  EXPECT_EQ(KOVL3dPortTypeSegmentPoint, descriptor->PortType());
  EXPECT_TRUE(Near(KOVMathPoint(1000, 100, 0), start));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 1000, 0), end));
  descriptor->Release();

  EXPECT_EQ(E_INVALIDARG, route->GetSegmentExtremity(nullptr, {0, 0, 0}, portData, start, end));
  EXPECT_EQ(nullptr, portData);
}

struct LeftCase {
  std::string name;
  double left;  // of segment 1 once the bend at point 2 has taken its 50
  long rc;
};

class StraightPartLeft : public Pick, public ::testing::WithParamInterface<LeftCase> {};

// A segment whose straight part is no longer than a hundredth of a millimetre gives no
// descriptor.
TEST_P(StraightPartLeft, GivesADescriptorOnlyBeyondAHundredth) {
  const LeftCase& c = GetParam();
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {50 + c.left, 0, 0}, {50 + c.left, 200, 0}}, 50.0);
  void* portData = &portData;
  KOVMathPoint start(1, 1, 1), end(1, 1, 1);
  EXPECT_EQ(c.rc, route->GetSegmentExtremity(occurrence, {20, 0, 0}, portData, start, end));
  if (FAILED(c.rc)) {
    EXPECT_EQ(nullptr, portData);
    EXPECT_EQ(KOVMathPoint(0, 0, 0), start);
    return;
  }
  KOVL3dPortDataRoutePoint* descriptor = Descriptor(portData);
  ASSERT_NE(nullptr, descriptor);
  EXPECT_EQ(1, descriptor->NodeIndex());
  EXPECT_NEAR(20.0, descriptor->Parameter(), 1e-9);
  EXPECT_TRUE(Near(KOVMathPoint(c.left, 0, 0), end));
  descriptor->Release();
}

INSTANTIATE_TEST_SUITE_P(Lengths, StraightPartLeft,
                         ::testing::Values(LeftCase{"UsedUp", 0.0, E_FAIL},
                                           LeftCase{"WithinAHundredth", 0.009, E_FAIL},
                                           LeftCase{"BeyondAHundredth", 0.011, S_OK}),
                         KOVTest::CaseName());

TEST_F(Pick, ScenesRelease) {
  // The fixture checks that all of it is released once the test is over.
  KOVIPLMNavOccurrence_var pipe =
      builder.RigidRoute(root, Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}));
  KOVIL3dRoute_var route = pipe;
  void* portData = nullptr;
  KOVMathPoint start, end;
  route->GetClosestNode(pipe, {10, 0, 0}, portData);
  static_cast<KOVL3dPortData*>(portData)->Release();
  route->GetClosestExtremity(pipe, {10, 0, 0}, portData);
  static_cast<KOVL3dPortData*>(portData)->Release();
  route->GetSegmentExtremity(pipe, {500, 0, 0}, portData, start, end);
  static_cast<KOVL3dPortData*>(portData)->Release();
}

}  // namespace
