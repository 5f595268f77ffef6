// Removing a connection at a route node: the node's port, offset and directional points leave
// the route where it keeps its shape without them and give way to plain points elsewhere; an
// end joined to another route's end becomes a plain point; branches anchored on a removed point
// are re-anchored where they stand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVITevRoute.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

// The private steps of the removal.
struct KOVAL3dRouteRemoveConnectionProbe {
  static long ChangesShape(KOVBaseUnknown* route, int index, unsigned char& changes) {
    return dynamic_cast<KOVAL3dRoute*>(KOVIL3dRoute_var(route).get())
        ->CheckifPointRemovalChangesShape(index, changes);
  }
  static long Relink(KOVBaseUnknown* master, KOVISpecObject* oldPoint, KOVISpecObject* newPoint) {
    return dynamic_cast<KOVAL3dRoute*>(KOVIL3dRoute_var(master).get())
        ->ReplaceorDeleteExtRefLinksPointedbyMasterPoint(master, oldPoint, newPoint);
  }
};

namespace {

using KOVStandIn::Builder;
using KOVStandIn::PortSpec;
using KOVTest::Held;
using KOVTest::Near;

// What a route point is, as the table checks it.
enum class Kind { Plain, Port, Offset, Directional, Support, Other };

struct Left {
  Kind kind;
  KOVMathPoint at;
};

class RemoveConnection : public KOVTest::RouteScene {
 public:
  // The table's cases build their scenes with these.
  void Route(std::vector<KOVMathPoint> points, bool flexible = false) {
    // An ordinary sample route: its context answers the insulated route, as a removal needs.
    const KOVStandIn::RouteSpec spec = Spec(std::move(points));
    occurrence = flexible ? Flexible(spec) : Rigid(spec);
    route = occurrence;
  }
  // A route of seven points along X, 100 apart.
  void Straight(bool flexible = false) {
    std::vector<KOVMathPoint> points;
    for (int i = 0; i < 7; ++i)
      points.emplace_back(100.0 * i, 0, 0);
    Route(points, flexible);
  }
  // Along X to (300, 0), then up Y.
  void Bent() {
    Route({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {300, 100, 0}, {300, 200, 0}});
  }
  // A part with one port of the geometry type; types 3 and 4 carry an offset point behind it.
  KOVIPLMNavOccurrence_var Part(int type, const KOVMathPoint& origin) {
    PortSpec port;
    port.name = "P";
    port.origin = origin;
    port.geometryType = type;
    if (type == 3 || type == 4) {
      port.withOffset = true;
      port.offset = origin + KOVMathVector(-50, 0, 0);
    }
    return builder.ApplicationPart(root, "Valve", "Valve", "KOVPiping", {port});
  }
  KOVISpecObject_var PortGeometry(KOVBaseUnknown* part) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, Builder::PortsOf(part)[1], geometry);
    return KOVISpecObject_var(Held(geometry).get());
  }
  void Put(int index, const KOVISpecObject_var& point) {
    ASSERT_EQ(S_OK, route->ReplacePoint(point, index, occurrence, 1, 0));
  }
  // The part's port as a port point at the node (its copy imported into the route).
  KOVISpecObject_var PutPort(KOVBaseUnknown* part, int index) {
    const KOVISpecObject_var copy = Builder::Import(PortGeometry(part), part, occurrence);
    Put(index, Builder::PortPoint(occurrence, copy));
    return copy;
  }
  void PutOffset(KOVBaseUnknown* part, int index) {
    KOVISpecObject* offset = nullptr;
    KOVIL3dPort_var(PortGeometry(part))->GetOffsetPoint(offset);
    Put(index, Builder::Import(Held(offset), part, occurrence));
  }
  // A directional point at the node, 100 along the port from its copy.
  void PutDirectional(int index, const KOVISpecObject_var& copy) {
    KOVISpecObject* made = nullptr;
    KOVL3dCreateGeoServices::CreateDirectionalPoint(Builder::GeomRouteOf(occurrence), copy, copy,
                                                    100.0, made, 0, 1);
    Put(index, Held(made));
  }
  // A support whose two elements stand on the route's points at the two nodes.
  KOVIPLMNavOccurrence_var Support(int first, int second) {
    KOVIPLMNavOccurrence_var shoe = builder.Part(root, "Shoe", "Shoe");
    KOVMathPoint atFirst, atSecond;
    KOVL3dGeometryServices::GetMathPoint(PointAt(route, first), atFirst);
    KOVL3dGeometryServices::GetMathPoint(PointAt(route, second), atSecond);
    const KOVISpecObject_var a = Builder::SupportElement(shoe, atFirst, "A");
    const KOVISpecObject_var b = Builder::SupportElement(shoe, atSecond, "B");
    Put(first, Builder::Import(a, shoe, occurrence));
    Put(second, Builder::Import(b, shoe, occurrence));
    return shoe;
  }

  static Kind KindOf(const KOVISpecObject_var& point) {
    if (KOVIL3gGeomPortPoint_var(point) != NULL_var)
      return Kind::Port;
    if (KOVIL3gGeomDirectionalPoint_var(point) != NULL_var)
      return Kind::Directional;
    const std::string name = point->GetName().ToUtf8();
    if (point->IsSubTypeOf(KOVUnicodeString("PointImport")))
      return name == "A" || name == "B" ? Kind::Support : Kind::Offset;
    if (point->IsSubTypeOf(KOVUnicodeString("PointCoord")))
      return Kind::Plain;
    return Kind::Other;
  }
  ::testing::AssertionResult Leaves(const std::vector<Left>& expected) {
    KOVListValKOVISpecObject_var points;
    route->GetAllPoints(points);
    if (points.Size() != static_cast<int>(expected.size()))
      return ::testing::AssertionFailure() << points.Size() << " points left";
    for (int i = 1; i <= points.Size(); ++i) {
      KOVMathPoint at;
      KOVL3dGeometryServices::GetMathPoint(points[i], at);
      const Left& want = expected[static_cast<std::size_t>(i - 1)];
      if (KindOf(points[i]) != want.kind)
        return ::testing::AssertionFailure() << "point " << i << " is of another kind";
      if (!Near(want.at, at, 1e-9))
        return ::testing::AssertionFailure() << "point " << i << ": " << Near(want.at, at);
    }
    return ::testing::AssertionSuccess();
  }
  static std::vector<Left> Plain(std::initializer_list<KOVMathPoint> points) {
    std::vector<Left> left;
    for (const KOVMathPoint& point : points)
      left.push_back({Kind::Plain, point});
    return left;
  }

  KOVIPLMNavOccurrence_var occurrence;
  KOVIL3dRoute_var route;
};

// ---------------------------------------------------------------- node kinds

struct NodeCase {
  std::string name;
  std::function<void(RemoveConnection&)> build;
  int node;
  long result;
  std::vector<Left> left;
};

TEST_F(RemoveConnection, NodePointsLeaveWhereTheShapeAllowsAndAreReplacedElsewhere) {
  const std::vector<Left> straightMinus3 =
      Plain({{0, 0, 0}, {100, 0, 0}, {300, 0, 0}, {400, 0, 0}, {500, 0, 0}, {600, 0, 0}});
  std::vector<Left> straightWhole = Plain(
      {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}, {500, 0, 0}, {600, 0, 0}});
  const std::vector<NodeCase> cases = {
      // A plain part port inside the route goes without a shape test, even at a bend.
      {"plain port mid-route",
       [](RemoveConnection& t) {
         t.Straight();
         t.PutPort(t.Part(0, {200, 0, 0}), 3);
       },
       3, S_OK, straightMinus3},
      {"plain port at a bend",
       [](RemoveConnection& t) {
         t.Bent();
         t.PutPort(t.Part(0, {300, 0, 0}), 4);
       },
       4, S_OK, Plain({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 100, 0}, {300, 200, 0}})},
      // Its port point and its offset point beside it both go.
      {"plain port with its offset point",
       [](RemoveConnection& t) {
         t.Straight();
         KOVIPLMNavOccurrence_var valve = t.Part(4, {300, 0, 0});
         t.PutOffset(valve, 3);
         t.PutPort(valve, 4);
       },
       4, S_OK, Plain({{0, 0, 0}, {100, 0, 0}, {400, 0, 0}, {500, 0, 0}, {600, 0, 0}})},
      // At an end the port point gives way to a plain point at its place.
      {"plain port at the route end",
       [](RemoveConnection& t) {
         t.Straight();
         t.PutPort(t.Part(0, {0, 0, 0}), 1);
       },
       1, S_OK, straightWhole},
      // A directional point first: the passes after it use the lowered indices.
      {"directional, port and offset points",
       [](RemoveConnection& t) {
         t.Straight();
         KOVIPLMNavOccurrence_var valve = t.Part(4, {400, 0, 0});
         const KOVISpecObject_var copy = t.PutPort(valve, 5);
         t.PutOffset(valve, 4);
         t.PutDirectional(2, copy);
       },
       5, S_OK, Plain({{0, 0, 0}, {200, 0, 0}, {500, 0, 0}, {600, 0, 0}})},
      {"two-point port on a straight run",
       [](RemoveConnection& t) {
         t.Straight();
         t.PutPort(t.Part(2, {200, 0, 0}), 3);
       },
       3, S_OK, straightMinus3},
      {"two-point port at a bend",
       [](RemoveConnection& t) {
         t.Bent();
         t.PutPort(t.Part(2, {300, 0, 0}), 4);
       },
       4, S_OK,
       Plain({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {300, 100, 0}, {300, 200, 0}})},
      {"support on a straight run",
       [](RemoveConnection& t) {
         t.Straight();
         t.Support(3, 4);
       },
       3, S_OK, Plain({{0, 0, 0}, {100, 0, 0}, {400, 0, 0}, {500, 0, 0}, {600, 0, 0}})},
      // At the bend the support's point is replaced; the one after it is on a straight run.
      {"support at a bend",
       [](RemoveConnection& t) {
         t.Bent();
         t.Support(4, 5);
       },
       4, S_OK, Plain({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {300, 200, 0}})},
      {"insulated node",
       [](RemoveConnection& t) {
         t.Straight();
         t.PutPort(t.Part(0, {200, 0, 0}), 3);
         Builder::InsulatePoint(t.occurrence, 3);
       },
       3, S_OK, straightWhole},
      // A directional point of a part port on a flexible route always goes.
      {"flexible route, directional point",
       [](RemoveConnection& t) {
         t.Route({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 100, 0}, {400, 100, 0}}, true);
         KOVIPLMNavOccurrence_var valve = t.Part(0, {0, 0, 0});
         const KOVISpecObject_var copy = t.PutPort(valve, 1);
         t.PutDirectional(3, copy);
       },
       1, S_OK, Plain({{0, 0, 0}, {100, 0, 0}, {300, 100, 0}, {400, 100, 0}})},
      {"interior node with nothing there", [](RemoveConnection& t) { t.Straight(); }, 3, E_FAIL,
       straightWhole},
      {"end with nothing connected", [](RemoveConnection& t) { t.Straight(); }, 7, E_FAIL,
       straightWhole},
  };
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.build(*this);
    EXPECT_EQ(c.result, route->RemoveConnection(c.node, occurrence));
    EXPECT_TRUE(Leaves(c.left));
  }
}

TEST_F(RemoveConnection, RefusesBadInputAndContextsThatAreNoInsulatedRoutes) {
  Straight();
  PutPort(Part(0, {200, 0, 0}), 3);
  EXPECT_EQ(E_INVALIDARG, route->RemoveConnection(0, occurrence));
  EXPECT_EQ(E_INVALIDARG, route->RemoveConnection(3, nullptr));
  // A route of a class that keeps no insulation is no context for the removal.
  KOVStandIn::RouteSpec bare = Spec({{0, 0, 500}, {100, 0, 500}});
  bare.name = "Bare";
  bare.insulated = false;
  EXPECT_EQ(E_FAIL, route->RemoveConnection(3, Rigid(bare)));
  EXPECT_EQ(7, NamesOf(route).size());
  // The sample route itself is one.
  EXPECT_EQ(S_OK, route->RemoveConnection(3, occurrence));
  EXPECT_EQ(6, NamesOf(route).size());
}

TEST_F(RemoveConnection, AnEndBuiltOnAnotherRoutesEndBecomesAPlainPointAndTheOldOneIsDeleted) {
  Straight();
  KOVStandIn::RouteSpec spec = Spec({{-300, 0, 0}, {0, 0, 0}});
  spec.name = "Other";
  const KOVIPLMNavOccurrence_var other = Rigid(spec);
  const KOVISpecObject_var end = Builder::PortPoint(
      occurrence, Builder::Import(PointAt(KOVIL3dRoute_var(other), 2), other, occurrence));
  Put(1, end);
  EXPECT_EQ(S_OK, route->RemoveConnection(1, occurrence));
  EXPECT_TRUE(Leaves(Plain(
      {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}, {500, 0, 0}, {600, 0, 0}})));
  EXPECT_EQ(nullptr, Held(end->GetFather()).get());
}

// Two route ends joined by a connection alone: neither point has a link to cut, so each side
// has the other remove its end. The other route removes its own end without asking back, and
// both ends become plain points in place, no longer connected.
TEST_F(RemoveConnection, RouteEndsJoinedByAConnectionAloneAreBothDetachedOnce) {
  Straight();
  KOVStandIn::RouteSpec spec = Spec({{600, 0, 0}, {900, 0, 0}});
  spec.name = "Other";
  const KOVIPLMNavOccurrence_var other = Rigid(spec);
  const KOVIL3dRoute_var otherRoute = other;
  const KOVISpecObject_var end = PointAt(route, 7);
  const KOVISpecObject_var otherEnd = PointAt(otherRoute, 1);
  ASSERT_TRUE(Builder::Connect(occurrence, end, other, otherEnd) != NULL_var);

  EXPECT_EQ(S_OK, route->RemoveConnection(7, occurrence));
  for (const auto& [joined, index, old] :
       {std::tuple{route, 7, end}, std::tuple{otherRoute, 1, otherEnd}}) {
    const KOVISpecObject_var now = PointAt(joined, index);
    EXPECT_EQ(0, KOVComCmp(now, old));
    EXPECT_EQ(Kind::Plain, KindOf(now));
    KOVBaseUnknown_var connected;
    int connectedIndex = 0;
    EXPECT_FALSE(SUCCEEDED(joined->IsConnected(
                     index, connected, connectedIndex, 0,
                     KOVComCmp(joined, route) ? occurrence.get() : other.get(), nullptr)) &&
                 connected != NULL_var);
  }
  KOVMathPoint at;
  KOVL3dGeometryServices::GetMathPoint(PointAt(route, 7), at);
  EXPECT_TRUE(Near({600, 0, 0}, at));
  KOVL3dGeometryServices::GetMathPoint(PointAt(otherRoute, 1), at);
  EXPECT_TRUE(Near({600, 0, 0}, at));
}

// At a branch point built on another route's end, the other route's point is the one detached:
// it is replaced in that route, and nothing of it comes into this one.
TEST_F(RemoveConnection, AtABranchPointTheConnectedRoutesPointIsReplacedInItsOwnRoute) {
  Straight();
  KOVStandIn::RouteSpec spec = Spec({{-300, 0, 0}, {0, 0, 0}});
  spec.name = "Other";
  const KOVIPLMNavOccurrence_var other = Rigid(spec);
  const KOVIL3dRoute_var otherRoute = other;
  const KOVISpecObject_var otherEnd = PointAt(otherRoute, 2);
  const KOVISpecObject_var end =
      Builder::PortPoint(occurrence, Builder::Import(otherEnd, other, occurrence));
  Put(1, end);
  ASSERT_TRUE(Builder::AddBranchPoint(occurrence, end, other));
  const std::vector<std::string> before = NamesOf(route);

  EXPECT_EQ(S_OK, route->RemoveConnection(1, occurrence));
  EXPECT_EQ(before, NamesOf(route));
  const KOVISpecObject_var replaced = PointAt(otherRoute, 2);
  EXPECT_EQ(0, KOVComCmp(replaced, otherEnd));
  EXPECT_EQ(Kind::Plain, KindOf(replaced));
  KOVMathPoint at;
  KOVL3dGeometryServices::GetMathPoint(replaced, at);
  EXPECT_TRUE(Near({0, 0, 0}, at));
  // Made in the other route's part.
  EXPECT_EQ(1, KOVComCmp(Builder::PartOf(other), Held(replaced->GetFather())));
}

// A node point that could be neither removed nor replaced still refers to the part: the
// removal says so.
TEST_F(RemoveConnection, ANodePointLeftInPlaceMakesTheRemovalFail) {
  Straight();
  PutPort(Part(0, {200, 0, 0}), 3);
  {
    KOVStandIn::ScopedFault fault("KOVIL3gGeomRoute::RemovePoint", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, route->RemoveConnection(3, occurrence));
  }
  EXPECT_EQ(Kind::Port, KindOf(PointAt(route, 3)));
  EXPECT_EQ(7u, NamesOf(route).size());
}

TEST_F(RemoveConnection, AComputedNeighbourIsMadeRealBeforeTheDirectionalPointIsJudged) {
  Straight();
  KOVIPLMNavOccurrence_var valve = Part(0, {0, 0, 0});
  const KOVISpecObject_var copy = PutPort(valve, 1);
  PutDirectional(3, copy);
  Put(4, Builder::ComputedPoint(occurrence, {300, 0, 0}));
  Geometry(occurrence)->SetBendRadius(3, 75.0);
  EXPECT_EQ(S_OK, route->RemoveConnection(1, occurrence));
  // The computed point stays behind the real point made before it, which has the radius.
  double radius = 0.0;
  Geometry(occurrence)->GetBendRadius(3, radius);
  EXPECT_DOUBLE_EQ(75.0, radius);
  KOVListValKOVISpecObject_var points;
  route->GetAllPoints(points);
  ASSERT_EQ(7, points.Size());
  EXPECT_EQ(Kind::Plain, KindOf(points[1]));
  EXPECT_EQ(Kind::Plain, KindOf(points[3]));
}

// The flexible variant cannot make a computed point real; a rigid route that fails to has the
// same answer: nothing of the node is touched.
TEST_F(RemoveConnection, AComputedNeighbourThatCannotBeMadeRealStopsTheRemoval) {
  Straight();
  KOVIPLMNavOccurrence_var valve = Part(0, {0, 0, 0});
  const KOVISpecObject_var copy = PutPort(valve, 1);
  PutDirectional(3, copy);
  Put(4, Builder::ComputedPoint(occurrence, {300, 0, 0}));
  const std::vector<std::string> before = NamesOf(route);
  KOVStandIn::ScopedFault fault("KOVIL3dGeometryFactory::CreatePoint", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, route->RemoveConnection(1, occurrence));
  EXPECT_EQ(before, NamesOf(route));
}

TEST_F(RemoveConnection, ShapeTestKeepsPointsOnTheLineOfTheirNeighbours) {
  struct Case {
    const char* name;
    std::vector<KOVMathPoint> points;
    int index;
    unsigned char changes;
  };
  for (const Case& c : {Case{"straight", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, 2, 0},
                        Case{"folds back", {{0, 0, 0}, {100, 0, 0}, {50, 0, 0}}, 2, 0},
                        Case{"neighbour on it", {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}}, 2, 0},
                        Case{"corner", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 2, 1},
                        Case{"extremity", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, 3, 1}}) {
    SCOPED_TRACE(c.name);
    Route(c.points);
    unsigned char changes = 9;
    EXPECT_EQ(S_OK, KOVAL3dRouteRemoveConnectionProbe::ChangesShape(occurrence, c.index, changes));
    EXPECT_EQ(c.changes, changes);
  }
  unsigned char changes = 0;
  EXPECT_EQ(E_INVALIDARG, KOVAL3dRouteRemoveConnectionProbe::ChangesShape(occurrence, 4, changes));
  EXPECT_EQ(1, changes);
}

TEST_F(RemoveConnection, Create3DPointForComputedPointAnswersSOkWhateverItMade) {
  Straight();
  KOVRawCollint indices;
  indices.Append(3);
  EXPECT_EQ(S_OK, route->Create3DPointForComputedPoint(indices, occurrence));
  EXPECT_EQ(S_OK, route->Create3DPointForComputedPoint(indices, nullptr));
  EXPECT_EQ(7u, NamesOf(route).size());
}

// ---------------------------------------------------------------- branches

TEST_F(RemoveConnection, BranchesOnARemovedPointAreReanchoredWhereTheyStand) {
  Straight();
  PutPort(Part(0, {200, 0, 0}), 3);
  KOVStandIn::BranchSpec first;
  first.name = "First";
  first.node = 3;
  first.offset = 0.05;
  first.points = {{250, 500, 0}};
  KOVStandIn::BranchSpec second = first;
  second.name = "Second";
  second.offset = 0.08;
  second.position = KOVTest::Translated(0, 0, 40);
  second.points = {{280, -400, -40}};
  const KOVIPLMNavOccurrence_var branches[] = {builder.Branch(root, occurrence, first),
                                               builder.Branch(root, occurrence, second)};
  std::vector<KOVMathPoint> before;
  for (const KOVIPLMNavOccurrence_var& branch : branches) {
    KOVMathPoint at;
    KOVL3dGeometryServices::GetMathPoint(Builder::BranchPointOnCurve(branch, occurrence), at,
                                         branch);
    before.push_back(at);
  }
  ASSERT_TRUE(Near({250, 0, 0}, before[0], 1e-9));
  ASSERT_TRUE(Near({280, 0, 0}, before[1], 1e-9));

  ASSERT_EQ(S_OK, route->RemoveConnection(3, occurrence));
  ASSERT_EQ(6u, NamesOf(route).size());
  for (std::size_t i = 0; i < 2; ++i) {
    const KOVISpecObject_var onCurve = Builder::BranchPointOnCurve(branches[i], occurrence);
    ASSERT_NE(nullptr, onCurve.get());
    KOVMathPoint after;
    KOVL3dGeometryServices::GetMathPoint(onCurve, after, branches[i]);
    EXPECT_TRUE(Near(before[i], after, 0.001));
  }
  // Both rest on the point before the removed one now.
  KOVListValKOVBaseUnknown_var points, routes;
  KOVITevRoute_var(occurrence)->ListBranchPoints(points, routes);
  ASSERT_EQ(2, points.Size());
  EXPECT_EQ(1, KOVComCmp(points[1], PointAt(route, 2)));
  EXPECT_EQ(1, KOVComCmp(points[2], PointAt(route, 2)));
}

TEST_F(RemoveConnection, ABranchOnAReplacedEndPointIsReanchoredOnItsPlainPoint) {
  Straight();
  PutPort(Part(0, {0, 0, 0}), 1);
  KOVStandIn::BranchSpec spec;
  spec.node = 1;
  spec.offset = 0.06;
  spec.points = {{60, 300, 0}};
  const KOVIPLMNavOccurrence_var branch = builder.Branch(root, occurrence, spec);
  ASSERT_EQ(S_OK, route->RemoveConnection(1, occurrence));
  KOVMathPoint after;
  KOVL3dGeometryServices::GetMathPoint(Builder::BranchPointOnCurve(branch, occurrence), after,
                                       branch);
  EXPECT_TRUE(Near({60, 0, 0}, after, 0.001));
  KOVListValKOVBaseUnknown_var points, routes;
  KOVITevRoute_var(occurrence)->ListBranchPoints(points, routes);
  ASSERT_EQ(1, points.Size());
  EXPECT_EQ(1, KOVComCmp(points[1], PointAt(route, 1)));
  EXPECT_EQ(Kind::Plain, KindOf(PointAt(route, 1)));
}

// ---------------------------------------------------------------- slave routes

// The source of an imported copy, or null when it is none.
KOVBaseUnknown_var SourceOf(KOVBaseUnknown* copy) {
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  KOVTevProdServices::GetImportFeatureSourceShallow(copy, product, source, sourceProduct, 1, 0,
                                                    nullptr);
  Held(product);
  Held(sourceProduct);
  return Held(source);
}

KOVBaseUnknown_var CurrentMasterSource(const KOVISpecObject_var& slavePoint) {
  KOVISpecObject* reference = nullptr;
  KOVIL3gParallelPoint_var(slavePoint)->GetCurrentMasterExtRef(reference);
  return SourceOf(Held(reference));
}

TEST_F(RemoveConnection, EachSlaveRoutesFollowingPointIsRemadeOnTheNewMasterPointOrReleased) {
  Route({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  const KOVIPLMNavOccurrence_var master = occurrence;
  const KOVIL3dRoute_var masterRoute = route;
  std::vector<KOVIPLMNavOccurrence_var> slaves;
  for (const double z : {500.0, 800.0}) {
    KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    spec.name = "Slave";
    spec.position = KOVMathTransformation(KOVMathVector(0, 0, z));
    const KOVIPLMNavOccurrence_var slave = Rigid(spec);
    const KOVIL3dRoute_var slaveRoute = slave;
    KOVL3gParallelPointData data;
    data.SetAlgoDetailsForParallelPoint(100.0, 1, 2);
    KOVListValKOVBaseUnknown_var masterPoints, nextMasters, created;
    std::vector<KOVMathPoint> at = {{0, 100, 0}, {900, 100, 0}, {900, 1000, 0}};
    KOVListPtrKOVMathPoint coordinates;
    for (int i = 1; i <= 3; ++i) {
      masterPoints.Append(PointAt(masterRoute, i));
      if (i > 1)
        nextMasters.Append(PointAt(masterRoute, i));
      coordinates.Append(&at[static_cast<std::size_t>(i - 1)]);
    }
    ASSERT_EQ(S_OK,
              slaveRoute->CreateParallelRoutePtsWithLink(masterRoute, &data, nullptr, coordinates,
                                                         masterPoints, nextMasters, created));
    for (int i = 1; i <= 3; ++i)
      ASSERT_EQ(S_OK,
                slaveRoute->ReplacePoint(KOVISpecObject_var(created[i].get()), i, nullptr, 1, 0));
    ASSERT_NE(
        nullptr,
        Builder::Connect(master, PointAt(masterRoute, 1), slave, PointAt(slaveRoute, 1)).get());
    slaves.push_back(slave);
  }
  const KOVISpecObject_var oldPoint = PointAt(masterRoute, 2);
  const KOVISpecObject_var newPoint = Builder::Point(master, {1000, 0, 0}, "New");
  ASSERT_EQ(S_OK, KOVAL3dRouteRemoveConnectionProbe::Relink(master, oldPoint, newPoint));
  for (const KOVIPLMNavOccurrence_var& slave : slaves) {
    const KOVIL3dRoute_var slaveRoute = slave;
    EXPECT_EQ(1, KOVComCmp(CurrentMasterSource(PointAt(slaveRoute, 2)), newPoint));
    // The point before now leads to the new one.
    KOVISpecObject* next = nullptr;
    KOVIL3gParallelPoint_var(PointAt(slaveRoute, 1))->GetNextMasterExtRef(next);
    EXPECT_EQ(1, KOVComCmp(SourceOf(Held(next)), newPoint));
  }
  // Released: the slave points that followed the new point rest on nothing any more.
  ASSERT_EQ(S_OK, KOVAL3dRouteRemoveConnectionProbe::Relink(master, newPoint, nullptr));
  for (const KOVIPLMNavOccurrence_var& slave : slaves)
    EXPECT_EQ(nullptr, CurrentMasterSource(PointAt(KOVIL3dRoute_var(slave), 2)).get());
  EXPECT_EQ(E_FAIL, KOVAL3dRouteRemoveConnectionProbe::Relink(master, nullptr, nullptr));
}

}  // namespace
