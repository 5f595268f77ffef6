// The mapping between a route's extremity nodes and its extremity ports, both ways, as the
// connection code and the route adapter use it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVITevAppObject.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVL3dRouteServices.h"
#include "KOVTevPLMObjServices.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace {

using KOVTest::Held;

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::ScopedFault;

// What one node lookup returned. The node starts at -1, a value the tests do not expect from the
// call, so a check for 0 after a failure proves that the call itself wrote the 0.
struct NodeAnswer {
  long rc = 0;
  int node = -1;
  KOVISpecObject_var point;
  KOVILinkableObject_var geometry;
};

// Asks for the node of a port. Both raw out pointers start null and are wrapped whatever the
// result code is, so a test of a refused call can also check that no point or geometry came back.
NodeAnswer NodeOf(const KOVBaseUnknown_var& route, const KOVBaseUnknown_var& port,
                  KOVBaseUnknown* context = nullptr) {
  NodeAnswer answer;
  KOVISpecObject* point = nullptr;
  KOVILinkableObject* geometry = nullptr;
  answer.rc = KOVL3dRouteServices::GetExtremityNodeFromRouteExtremityPort(route, port, answer.node,
                                                                          point, geometry, context);
  answer.point = Held(point);
  answer.geometry = Held(geometry);
  return answer;
}

struct PortAnswer {
  long rc = 0;
  KOVBaseUnknown_var port;
  KOVILinkableObject_var geometry;
};

// The opposite question to NodeOf: from a route point to the port at it. The result code is kept
// beside the wrapped pointers, because a miss is reported differently in the two directions.
PortAnswer PortAt(const KOVBaseUnknown_var& route, const KOVISpecObject_var& point,
                  KOVBaseUnknown* context = nullptr) {
  PortAnswer answer;
  KOVBaseUnknown* port = nullptr;
  KOVILinkableObject* geometry = nullptr;
  answer.rc = KOVL3dRouteServices::GetExtremityPortFromRouteExtremityNode(route, point, port,
                                                                          geometry, context);
  answer.port = Held(port);
  answer.geometry = Held(geometry);
  return answer;
}

// The linkable object the platform gives for the port's geometry.
KOVILinkableObject_var LinkableOf(KOVBaseUnknown* route, KOVBaseUnknown* port) {
  KOVBaseUnknown* geometry = nullptr;
  KOVILinkableObject* linkable = nullptr;
  // The call hands out two pointers and only the linkable one is wanted. The other still has to be
  // wrapped, as its reference would otherwise stay open after the scene ends.
  KOVTevPLMObjServices::GetPortGeometry(route, port, geometry, linkable);
  KOVBaseUnknown_var heldGeometry = Held(geometry);
  return Held(linkable);
}

// Gives a name and a place and leaves the other fields at their defaults. The spec alone does not
// make an extremity port: the last argument of AddPort does, 2 for an extremity port and 0 for a
// part port in these tests.
PortSpec ExtremityAt(const std::string& name, const KOVMathPoint& origin) {
  PortSpec spec;
  spec.name = name;
  spec.origin = origin;
  return spec;
}

class RouteServices : public KOVTest::RouteScene {
 protected:
  // A bent pipe placed away from the origin, so that positions are compared in global
  // coordinates.
  KOVIPLMNavOccurrence_var PlacedPipe() {
    // The position is a pure shift, so the last point (1000, 800, 0) lies globally at (1250, 760,
    // 30). An answer that mixed local and global coordinates would find no match.
    KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 800, 0}});
    spec.position = KOVMathTransformation(KOVMathVector(250, -40, 30));
    return Rigid(spec);
  }
};

TEST_F(RouteServices, EachExtremityPortMapsToItsNodeAndBack) {
  KOVIPLMNavOccurrence_var pipe = PlacedPipe();
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  ASSERT_EQ(2, ports.Size());
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());
  // Without a context the route's own occurrence places both; with one, the same answers.
  for (KOVBaseUnknown* context :
       {static_cast<KOVBaseUnknown*>(nullptr), static_cast<KOVBaseUnknown*>(pipe.get())}) {
    for (int end = 1; end <= 2; ++end) {
      SCOPED_TRACE(end);
      // The pipe has three points, so its two ports belong to nodes 1 and 3. Port lists and route
      // points both count from 1.
      const int node = end == 1 ? 1 : 3;
      const NodeAnswer found = NodeOf(asRoute, ports[end], context);
      EXPECT_EQ(S_OK, found.rc);
      EXPECT_EQ(node, found.node);
      // KOVComCmp gives 1 for the same object, which asks more than an equal position: the point
      // returned must be the one the route itself gives for that index.
      EXPECT_EQ(1, KOVComCmp(found.point, PointAt(route, node)));
      EXPECT_EQ(1, KOVComCmp(found.geometry, LinkableOf(pipe, ports[end])));

      const PortAnswer back = PortAt(asRoute, PointAt(route, node), context);
      EXPECT_EQ(S_OK, back.rc);
      EXPECT_EQ(1, KOVComCmp(back.port, ports[end]));
      EXPECT_EQ(1, KOVComCmp(back.geometry, LinkableOf(pipe, ports[end])));
    }
  }
}

// Point 2 is a real point of the route, but both ports lie elsewhere. The lookup reports a bad
// argument and leaves the port and the geometry null.
TEST_F(RouteServices, AnInteriorPointHasNoPort) {
  KOVIPLMNavOccurrence_var pipe = PlacedPipe();
  Builder::AddExtremityPorts(pipe);
  KOVIL3dRoute_var route = pipe;
  const PortAnswer answer = PortAt(KOVBaseUnknown_var(pipe.get()), PointAt(route, 2));
  EXPECT_EQ(E_INVALIDARG, answer.rc);
  EXPECT_TRUE(answer.port == NULL_var);
  EXPECT_TRUE(answer.geometry == NULL_var);
}

// Positions coincide strictly closer than 0.001 mm.
struct ToleranceCase {
  std::string name;
  double offset;
  bool matches;
};

class RouteServicesTolerance : public RouteServices,
                               public ::testing::WithParamInterface<ToleranceCase> {};

// Two extremity ports are made because the mapping accepts no other count. The far one lies 4000
// mm beyond the last point, so only the near one, off node 1 by the offset along y, can match.
TEST_P(RouteServicesTolerance, PortsMatchWithinAThousandthOfAMillimetre) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({{0, 0, 0}, {1000, 0, 0}}));
  KOVBaseUnknown_var near =
      Builder::AddPort(pipe, ExtremityAt("Near", {0, GetParam().offset, 0}), 2);
  Builder::AddPort(pipe, ExtremityAt("Far", {5000, 0, 0}), 2);
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());

  const NodeAnswer node = NodeOf(asRoute, near);
  EXPECT_EQ(S_OK, node.rc);
  // A port that matches no node is not an error in this direction: the call returns S_OK with node
  // 0 and null objects. Callers must test the node as well as the result code.
  EXPECT_EQ(GetParam().matches ? 1 : 0, node.node);
  EXPECT_EQ(GetParam().matches, node.point != NULL_var);
  EXPECT_EQ(GetParam().matches, node.geometry != NULL_var);

  const PortAnswer port = PortAt(asRoute, PointAt(route, 1));
  // In the other direction the same miss is an error, E_INVALIDARG, so the two calls cannot share
  // one check for "not found".
  EXPECT_EQ(GetParam().matches ? S_OK : E_INVALIDARG, port.rc);
  EXPECT_EQ(GetParam().matches, port.port != NULL_var);
}

// The two offsets stand on either side of the strict comparison: 0.0009 is below 0.001 and
// matches, while 0.001 itself does not. A change to "less than or equal" would break the second
// case.
INSTANTIATE_TEST_SUITE_P(Offsets, RouteServicesTolerance,
                         ::testing::Values(ToleranceCase{"Within", 0.0009, true},
                                           ToleranceCase{"AtTolerance", 0.001, false}),
                         KOVTest::CaseName());

// With a single point, the first and the last node are the same one. The second port therefore
// answers with node 1, although the route still has two extremity ports.
TEST_F(RouteServices, AOnePointRouteTriesItsNodeTwice) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({{10, 20, 30}}));
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  ASSERT_EQ(2, ports.Size());
  const NodeAnswer answer = NodeOf(KOVBaseUnknown_var(pipe.get()), ports[2]);
  EXPECT_EQ(S_OK, answer.rc);
  EXPECT_EQ(1, answer.node);
}

// Points 1 and 4 coincide, and so do both ports. The first match is taken each way: port 2 gives
// node 1 instead of 4, and point 4 gives port 1 instead of 2. On a closed loop, going there and
// back need not return to the start.
TEST_F(RouteServices, OnAClosedLoopNodeOneAndTheFirstPortWin) {
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 0, 0}}));
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  ASSERT_EQ(2, ports.Size());
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());
  EXPECT_EQ(1, NodeOf(asRoute, ports[2]).node);
  const PortAnswer atLast = PortAt(asRoute, PointAt(route, 4));
  EXPECT_EQ(S_OK, atLast.rc);
  EXPECT_EQ(1, KOVComCmp(atLast.port, ports[1]));
}

// How many extremity ports the route's application reports decides before any position.
struct CountCase {
  std::string name;
  int ports;
  long rc;
};

class RouteServicesPortCount : public RouteServices,
                               public ::testing::WithParamInterface<CountCase> {};

TEST_P(RouteServicesPortCount, OnlyTwoExtremityPortsAreUsable) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({{0, 0, 0}, {1000, 0, 0}}));
  // A part port of the route is no extremity port.
  KOVBaseUnknown_var partPort = Builder::AddPort(pipe, ExtremityAt("Side", {500, 0, 0}), 0);
  KOVListValKOVBaseUnknown_var ports;
  // Each end port is put exactly on node 1, so a search by position would succeed. The refusal can
  // then come only from the number of ports.
  for (int k = 0; k < GetParam().ports; ++k)
    ports.Append(Builder::AddPort(pipe, ExtremityAt("End" + std::to_string(k), {0, 0, 0}), 2));
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());

  // With no extremity port there is no first entry to ask about, so the part port stands in as a
  // valid, non-null argument.
  const NodeAnswer node = NodeOf(asRoute, ports.Size() > 0 ? ports[1] : partPort);
  EXPECT_EQ(GetParam().rc, node.rc);
  EXPECT_EQ(0, node.node);
  EXPECT_TRUE(node.point == NULL_var);
  const PortAnswer port = PortAt(asRoute, PointAt(route, 1));
  EXPECT_EQ(GetParam().rc, port.rc);
  EXPECT_TRUE(port.port == NULL_var);
}

// No ports at all gives S_FALSE, which SUCCEEDED accepts as success, while one or three ports give
// an error. A caller that checks only SUCCEEDED must also look at the node or the port.
INSTANTIATE_TEST_SUITE_P(Counts, RouteServicesPortCount,
                         ::testing::Values(CountCase{"None", 0, S_FALSE},
                                           CountCase{"One", 1, E_INVALIDARG},
                                           CountCase{"Three", 3, E_INVALIDARG}),
                         KOVTest::CaseName());

TEST_F(RouteServices, InputsThatAreNoRouteOrNoExtremityAreRefused) {
  KOVIPLMNavOccurrence_var pipe = PlacedPipe();
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  KOVBaseUnknown_var partPort = Builder::AddPort(pipe, ExtremityAt("Side", {500, 0, 0}), 0);
  KOVIPLMNavOccurrence_var valve =
      builder.PartWithPorts(root, "Valve", "V1", {ExtremityAt("In", {0, 0, 0})});
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());
  const KOVISpecObject_var first = PointAt(route, 1);

  EXPECT_EQ(E_INVALIDARG, NodeOf(KOVBaseUnknown_var(), ports[1]).rc);
  EXPECT_EQ(E_INVALIDARG, NodeOf(asRoute, KOVBaseUnknown_var()).rc);
  EXPECT_EQ(E_INVALIDARG, NodeOf(KOVBaseUnknown_var(valve.get()), ports[1]).rc);
  // A part port is refused outright, unlike an extremity port that lies on no node, which gives
  // S_OK and node 0.
  EXPECT_EQ(E_INVALIDARG, NodeOf(asRoute, partPort).rc);
  EXPECT_EQ(E_INVALIDARG, PortAt(KOVBaseUnknown_var(), first).rc);
  EXPECT_EQ(E_INVALIDARG, PortAt(asRoute, KOVISpecObject_var()).rc);
  EXPECT_EQ(E_INVALIDARG, PortAt(KOVBaseUnknown_var(valve.get()), first).rc);

  // A route whose points cannot be read has no node to give.
  {
    // The inner block ends the fault before the next route is built and asked. The result is
    // E_INVALIDARG here, not the E_FAIL that the failing steps of FailureCase give.
    ScopedFault unread("KOVIL3gGeomRoute::GetPoint", FaultKind::Fail);
    EXPECT_EQ(E_INVALIDARG, NodeOf(asRoute, ports[1]).rc);
  }
  // The route without points still gets two extremity ports, so it passes the count check and is
  // refused for its missing points.
  KOVIPLMNavOccurrence_var empty = Rigid(Spec({}));
  Builder::AddPort(empty, ExtremityAt("A", {0, 0, 0}), 2);
  Builder::AddPort(empty, ExtremityAt("B", {0, 0, 0}), 2);
  EXPECT_EQ(E_INVALIDARG, NodeOf(KOVBaseUnknown_var(empty.get()), Builder::PortsOf(empty)[1]).rc);
}

// Every platform step that fails makes the mapping fail, both ways.
struct FailureCase {
  std::string name;
  std::string call;
};

class RouteServicesFailure : public RouteServices,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RouteServicesFailure, AFailedPlatformStepIsAFailure) {
  KOVIPLMNavOccurrence_var pipe = PlacedPipe();
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());
  // The point is read before the fault is armed, so the fault can act only on the two lookups. It
  // stays armed for both of them, until the test ends.
  const KOVISpecObject_var first = PointAt(route, 1);
  ScopedFault fault(GetParam().call, FaultKind::Fail);
  const NodeAnswer node = NodeOf(asRoute, ports[1]);
  EXPECT_EQ(E_FAIL, node.rc);
  EXPECT_EQ(0, node.node);
  EXPECT_TRUE(node.point == NULL_var);
  const PortAnswer port = PortAt(asRoute, first);
  EXPECT_EQ(E_FAIL, port.rc);
  EXPECT_TRUE(port.port == NULL_var);
}

INSTANTIATE_TEST_SUITE_P(Calls, RouteServicesFailure,
                         ::testing::Values(FailureCase{"PortList", "KOVITevPorts::ListPorts"},
                                           FailureCase{"PortGeometry",
                                                       "KOVTevPLMObjServices::GetPortGeometry"},
                                           FailureCase{"Axis", "KOVIMf3DAxisSystem::GetAxis"}),
                         KOVTest::CaseName());

TEST_F(RouteServices, WithoutApplicationOrPositionTheMappingFails) {
  KOVIPLMNavOccurrence_var pipe = PlacedPipe();
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());
  const KOVISpecObject_var first = PointAt(route, 1);

  // A context that cannot place anything.
  const KOVBaseUnknown_var line = Builder::LogicalLine("L1");
  // Without a context this pipe answers both questions, as its own occurrence places it. The
  // failure shows that a context which is given is used, and that the route's occurrence does not
  // step in for it.
  EXPECT_EQ(E_FAIL, NodeOf(asRoute, ports[1], line).rc);
  EXPECT_EQ(E_FAIL, PortAt(asRoute, first, line).rc);

  // No technological view: the application object gives no port list.
  KOVStandIn::Refuse(pipe, IID_KOVITevObject);
  EXPECT_EQ(E_FAIL, NodeOf(asRoute, ports[1]).rc);
  EXPECT_EQ(E_FAIL, PortAt(asRoute, first).rc);
  KOVStandIn::Refuse(pipe, IID_KOVITevAppObject);
  EXPECT_EQ(E_FAIL, PortAt(asRoute, first).rc);

  // The refusals above stay on the first pipe, so a new route is built with all its interfaces
  // available. What sets it apart is the application named in its spec.
  KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}});
  spec.application = "";
  KOVIPLMNavOccurrence_var bare = Rigid(spec);
  KOVListValKOVBaseUnknown_var barePorts = Builder::AddExtremityPorts(bare);
  KOVIL3dRoute_var bareRoute = bare;
  EXPECT_EQ(E_FAIL, NodeOf(KOVBaseUnknown_var(bare.get()), barePorts[1]).rc);
  EXPECT_EQ(E_FAIL, PortAt(KOVBaseUnknown_var(bare.get()), PointAt(bareRoute, 1)).rc);
}

TEST_F(RouteServices, ScenesRelease) {
  // The fixture checks that all of it is released once the test is over.
  KOVIPLMNavOccurrence_var pipe = builder.RigidRoute(root, Spec({{0, 0, 0}, {1000, 0, 0}}));
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());
  // A straight route of two points ends at node 2, so the second port answers 2 here, where the
  // three-point pipe gives 3.
  EXPECT_EQ(2, NodeOf(asRoute, ports[2]).node);
  EXPECT_EQ(S_OK, PortAt(asRoute, PointAt(route, 2)).rc);
}

// A route that gives no technological view is read through its application object, whose
// typed object lists the ports.
TEST_F(RouteServices, ThroughTheApplicationObjectTheTypedObjectGivesThePorts) {
  KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 800, 0}});
  spec.position = KOVMathTransformation(KOVMathVector(250, -40, 30));
  // The alias is the only difference from the route of PlacedPipe. On that route, refusing
  // KOVITevObject makes both lookups fail with E_FAIL; here the same refusal leaves them working.
  spec.alias = "P-101";
  KOVIPLMNavOccurrence_var pipe = Rigid(spec);
  KOVListValKOVBaseUnknown_var ports = Builder::AddExtremityPorts(pipe);
  ASSERT_EQ(2, ports.Size());
  KOVStandIn::Refuse(pipe, IID_KOVITevObject);
  KOVIL3dRoute_var route = pipe;
  const KOVBaseUnknown_var asRoute(pipe.get());
  for (int end = 1; end <= 2; ++end) {
    SCOPED_TRACE(end);
    const int node = end == 1 ? 1 : 3;
    const NodeAnswer found = NodeOf(asRoute, ports[end]);
    EXPECT_EQ(S_OK, found.rc);
    EXPECT_EQ(node, found.node);
    EXPECT_EQ(1, KOVComCmp(found.point, PointAt(route, node)));
    EXPECT_EQ(1, KOVComCmp(found.geometry, LinkableOf(pipe, ports[end])));

    const PortAnswer back = PortAt(asRoute, PointAt(route, node));
    EXPECT_EQ(S_OK, back.rc);
    EXPECT_EQ(1, KOVComCmp(back.port, ports[end]));
    EXPECT_EQ(1, KOVComCmp(back.geometry, LinkableOf(pipe, ports[end])));
  }
  // The detour changes only where the port list comes from. An interior point is still a bad
  // argument, not a failure to read the ports.
  EXPECT_EQ(E_INVALIDARG, PortAt(asRoute, PointAt(route, 2)).rc);

  // The typed object's list is the route's own: when the route gives none, neither does it.
  KOVStandIn::Refuse(pipe, IID_KOVITevPorts);
  EXPECT_EQ(E_FAIL, NodeOf(asRoute, ports[1]).rc);
  EXPECT_EQ(E_FAIL, PortAt(asRoute, PointAt(route, 1)).rc);
}

}  // namespace
