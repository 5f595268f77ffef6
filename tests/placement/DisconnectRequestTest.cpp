// The update manager's disconnection request, by the kind of port it is given: a whole part or
// route, a part port with the kinds of connection it removes, a route extremity, and the kinds
// it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dUpdateManager.h"
#include "model/Builder.h"
#include "support/DisconnectScene.h"

namespace {

using KOVStandIn::Builder;
using Kind = KOVL3dUpdateManager::KOVL3dPortDisconnectTypeEnum;

// Builds the same small network for each request and then reads two results that can change
// separately: the routes linked to the valve and the engineering connection to the flange. Port 1
// of the valve carries both pipe A and the flange, so a request on it shows which kind of
// connection was removed. Port 2 carries only pipe B, which shows whether the request reached
// further than it should.
class DisconnectRequest : public KOVTest::DisconnectScene {
 protected:
  // A valve between two pipes, each pipe's point following one of its ports, and a flange
  // joined to the valve's first port by an engineering connection.
  void Line() {
    // A's point 2 at x = 400 follows port 1 and B's point 1 at x = 600 follows port 2. A second
    // call replaces the members with a new network.
    valve = Valve();
    a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
    b = Pipe("B", {KOVMathPoint(600, 0, 0), KOVMathPoint(1000, 0, 0)});
    Link(valve, 1, a, 2);
    Link(valve, 2, b, 1);
    flange = Valve("Flange");
    ASSERT_NE(NULL_var, Builder::Connect(valve, PortOf(valve, 1), flange, PortOf(flange, 2)));
  }
  static Port RouteEnd(KOVIPLMNavOccurrence* route, int node, int kind) {
    // The same class describes every place on a route; the kind passed here decides whether the
    // request is accepted.
    return KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, 0.0, kind));
  }
  bool FlangeJoined() {
    return Builder::ConnectionBetween(valve, PortOf(valve, 1), flange, PortOf(flange, 2)) !=
           NULL_var;
  }
  KOVL3dUpdateManager manager;
  KOVIPLMNavOccurrence_var valve, a, b, flange;
};

TEST_F(DisconnectRequest, AWholePartLetsGoOfEverything) {
  Line();
  EXPECT_EQ(S_OK, manager.UpdateForDisconnect(Whole(valve),
                                              KOVL3dUpdateManager::KOVL3dPortDisconnectAll));
  EXPECT_TRUE(LinkedRoutes(valve).empty());
  EXPECT_FALSE(FlangeJoined());
}

TEST_F(DisconnectRequest, AWholeRouteLetsGoOfItsExtremities) {
  Line();
  EXPECT_EQ(S_OK,
            manager.UpdateForDisconnect(Whole(a), KOVL3dUpdateManager::KOVL3dPortDisconnectAll));
  // B and the flange belong to the valve and not to A, so both stay.
  EXPECT_EQ(Ids({b}), LinkedRoutes(valve));
  EXPECT_TRUE(FlangeJoined());
}

TEST_F(DisconnectRequest, APartPortLetsGoOfTheKindsTheTypeNames) {
  struct Case {
    Kind kind;
    bool routeKept, flangeKept;
  };
  // The last two kinds are expected to give the same result in this network.
  const std::vector<Case> cases = {
      {KOVL3dUpdateManager::KOVL3dPortDisconnectAll, false, false},
      {KOVL3dUpdateManager::KOVL3dPortDisconnectRouteLinks, false, true},
      {KOVL3dUpdateManager::KOVL3dPortDisconnectEngConnections, true, false},
      {KOVL3dUpdateManager::KOVL3dPortDisconnectEngConnectionsKeepInsulation, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Each case needs its own network, since the one before has already lost a connection.
    Line();
    EXPECT_EQ(S_OK, manager.UpdateForDisconnect(PartPort(valve, 1), c.kind));
    // B is expected in each case because it hangs on port 2, which the request does not name.
    EXPECT_EQ(c.routeKept ? Ids({a, b}) : Ids({b}), LinkedRoutes(valve));
    EXPECT_EQ(c.flangeKept, FlangeJoined());
  }
}

TEST_F(DisconnectRequest, ARouteExtremityLetsGoOfThePartAtItsEnd) {
  Line();
  EXPECT_EQ(S_OK, manager.UpdateForDisconnect(RouteEnd(a, 2, KOVL3dPortTypeExtremityNode),
                                              KOVL3dUpdateManager::KOVL3dPortDisconnectAll));
  EXPECT_EQ(Ids({b}), LinkedRoutes(valve));
  // Only the link goes: A's points stay where the valve's port had held them.
  EXPECT_EQ((std::vector<std::vector<long>>{{0, 0, 0}, {400, 0, 0}}), PointsOf(a));
}

TEST_F(DisconnectRequest, OtherKindsOfPortAreRefusedWithoutChange) {
  Line();
  const Kind all = KOVL3dUpdateManager::KOVL3dPortDisconnectAll;
  EXPECT_EQ(E_INVALIDARG, manager.UpdateForDisconnect(nullptr, all));
  // Point 2 is A's extremity, but it is given here as a plain node and refused: the kind counts,
  // not the position. Unsuitable kinds give E_FAIL, a null port E_INVALIDARG.
  EXPECT_EQ(E_FAIL, manager.UpdateForDisconnect(RouteEnd(a, 2, KOVL3dPortTypeNode), all));
  EXPECT_EQ(E_FAIL, manager.UpdateForDisconnect(RouteEnd(a, 1, KOVL3dPortTypeSegmentPoint), all));
  // A whole object without context.
  EXPECT_EQ(E_FAIL, manager.UpdateForDisconnect(Whole(nullptr), all));
  EXPECT_EQ(Ids({a, b}), LinkedRoutes(valve));
  EXPECT_TRUE(FlangeJoined());
}

}  // namespace
