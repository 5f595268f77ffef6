// The update manager's requests run end to end on a plant: placements through UpdateParts, the
// new gap at a part port, a part port connected to a flexible route's end, and the branch port
// taken off a route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevPortServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

// The tests' view of the requests' private steps.
struct KOVL3dUpdateManagerRequestProbe {
  // The struct stands outside the unnamed namespace so that the manager's class can name it as a
  // friend. Renaming it, or moving it inside, would cut off its access to the private steps.
  static long RemoveBranchPort(KOVL3dUpdateManager& manager, KOVIL3dRoute* route,
                               KOVBaseUnknown* geometry) {
    return manager.m_CheckAndRemoveBranchPort(route, geometry);
  }
  static long FreeEnd(KOVL3dUpdateManager& manager, KOVL3dPortData* routeEnd) {
    // The cast gives null for a null argument and for port data of another class, so both reach
    // the manager as a null route point.
    return manager.DisconnectRouteExtremity(dynamic_cast<KOVL3dPortDataRoutePoint*>(routeEnd));
  }
};

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using KOVTest::Held;
using Port = KOVSmartPtr<KOVL3dPortData>;
using Probe = KOVL3dUpdateManagerRequestProbe;

// The helpers build valves, routes and requests on the scene's plant, and read the result back
// from the plant itself: point coordinates, the products behind points, routing element types and
// the journal.
class UpdateRequests : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    // Cleared after the scene is built, so a test reads no entries left from the set-up.
    KOVStandIn::ClearJournal();
  }

  // A two-port part along X: its first port at `first` pointing back, its second at `second`.
  KOVIPLMNavOccurrence_var Valve(double first, double second, const std::string& name = "Valve",
                                 const std::string& application = "") {
    // The directions are fixed and do not follow the coordinates: with Valve(-100, -300) the first
    // port still points along -X although the second lies further that way.
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.origin = KOVMathPoint(first, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.origin = KOVMathPoint(second, 0, 0);
    b.direction = KOVMathVector(1, 0, 0);
    // The application goes on both ports here and on the part below. An empty one leaves the
    // defaults of the builder in place.
    if (!application.empty())
      a.application = b.application = application;
    KOVIPLMNavOccurrence_var part = builder.PartWithPorts(root, "KOVValve", name, {a, b});
    if (!application.empty())
      Builder::SetApplication(part, application);
    return part;
  }
  static Port PartPort(KOVIPLMNavOccurrence* part, int index) {
    // The index counts from 1: 1 is P1 at `first`, 2 is P2 at `second`.
    return Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(part, Builder::PortsOf(part)[index]));
  }
  // Nodes count from 1. For a segment point, `node` is the segment and `parameter` the distance
  // along it: node 1 with 500.0 is the middle of a pipe from 0 to 1000.
  static Port RoutePoint(KOVIPLMNavOccurrence* route, int node, double parameter = 0.0,
                         int kind = 0) {
    return Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, parameter, kind));
  }
  static KOVSmartPtr<KOVL3dPartPositionData> Request(KOVL3dPortData* placeOn, KOVL3dPortData* a,
                                                     KOVL3dPortData* b = nullptr) {
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(placeOn));
    // Without a first port nothing is assigned and `b` is ignored, which gives the "nothing
    // assigned" requests.
    if (a)
      request->AssignPartPort(a, b, 0);
    return request;
  }
  // Reads the points from the route anew on every call, so it shows the state after a request.
  // Only X is kept, which is enough for routes along X; a move in Y or Z would go unseen.
  static std::vector<double> Xs(KOVIPLMNavOccurrence* route) {
    std::vector<double> xs;
    KOVIL3dRoute_var rigid(route);
    int n = 0;
    rigid->GetNumberOfPoints(n);
    // Route points are counted from 1 up to and including n.
    for (int i = 1; i <= n; ++i) {
      KOVMathPoint p;
      KOVL3dGeometryServices::GetMathPoint(PointAt(rigid, i), p, route);
      xs.push_back(p.GetX());
    }
    return xs;
  }
  // The last route made under the root.
  KOVIPLMNavOccurrence_var LastRoute() {
    KOVListValKOVBaseUnknown_var children;
    root->ListChildren(children);
    // The walk goes from the end of the list, so the newest child is met first. Valves added after
    // a route are passed over, because they do not convert to a route interface.
    for (int i = children.Size(); i >= 1; --i)
      if (KOVIL3dRoute_var(children[i]) != NULL_var)
        return KOVIPLMNavOccurrence_var(children[i]);
    return KOVIPLMNavOccurrence_var();
  }
  // The product whose port the route's point stands on, or null.
  static KOVBaseUnknown* PortProductAt(KOVIPLMNavOccurrence* route, int node) {
    // Starts at 0 so that a lookup that fails without writing reads as "no port".
    unsigned char isPort = 0;
    KOVIPrdObject* product = nullptr;
    KOVL3dPortServices::IsPortPoint(PointAt(KOVIL3dRoute_var(route), node), isPort, &product,
                                    nullptr, KOVBaseUnknown_var(route));
    const KOVIPrdObject_var held = Held(product);
    // The pointer handed back carries no reference of its own, since `held` ends here. Use it for
    // comparing identities, as the tests do, not for calls.
    return isPort == 1 && held != NULL_var ? held->GetImpl() : nullptr;
  }
  // The conditions reported as unexpected, in order.
  static std::vector<std::string> Reported() {
    std::vector<std::string> conditions;
    // The second argument of a journal entry is taken as the condition. An entry with fewer
    // arguments still adds an empty string, so the number of reports stays right.
    for (const KOVStandIn::JournalEntry& entry :
         KOVStandIn::JournalOf("KOVUBRTraceServices::DumpUnexpectedError"))
      conditions.push_back(entry.arguments.size() > 1 ? entry.arguments[1] : "");
    return conditions;
  }
  // The routing element types of a control-point route's start and end.
  static std::vector<std::string> EndTypes(KOVIPLMNavOccurrence* hose) {
    // Goes from the occurrence to its reference, then for each end to the control point, its
    // routing element and that element's type. Nothing is checked for null on the way, so the
    // route must be made of control points, as Hose() makes it.
    KOVIFluFlexibleRouteReference* raw = nullptr;
    KOVIFluFlexibleRouteOcc_var(hose)->GetFlexibleRouteReference(raw);
    KOVIFluFlexibleRouteReference_var reference = Held(raw);
    std::vector<std::string> types;
    // The start comes first, so {"Port", "PassingPoint"} means a port at the start and a free end.
    for (bool start : {true, false}) {
      KOVIYokControlPoint* point = nullptr;
      start ? reference->GetStartControlPoint(point) : reference->GetEndControlPoint(point);
      KOVIYokControlPoint_var held = Held(point);
      KOVIYokRoutingElement* element = nullptr;
      held->GetRoutingElement(element);
      KOVIYokRoutingElement_var heldElement = Held(element);
      KOVUnicodeString name;
      heldElement->GetRoutingElementType(name);
      types.push_back(name.ToUtf8());
    }
    return types;
  }
  KOVIPLMNavOccurrence_var Hose() {
    // The points do not lie on one line, and the middle one gives the tests an inner control
    // point, node 2.
    KOVStandIn::RouteSpec spec =
        Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 300, 0)});
    spec.controlPoints = true;
    // This diameter of 50 is what the import test expects to find again as 0.05.
    spec.section.diameter = 50.0;
    return Flexible(spec);
  }
};

using Coordinates = std::vector<double>;

// ------------------------------------------------------------------------------------ placement

TEST_F(UpdateRequests, AValveOnARigidPipeEndsBetweenTwoPipesOrOnMarkedPoints) {
  // The route ends stand on the valve's ports.
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
  // Each turn makes its own pipe and valve, since the first placement changes the pipe.
  for (unsigned char mark : {0, 1}) {
    SCOPED_TRACE(mark ? "marking" : "splitting");
    KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
    KOVIPLMNavOccurrence_var valve = Valve(400, 600);
    // The place is halfway between the valve's ports: 500 on the pipe, with ports at 400 and 600,
    // so the valve already stands where it is to go.
    const Port at = RoutePoint(pipe, 1, 500.0, KOVL3dPortTypeSegmentPoint);
    KOVL3dUpdateManager manager;
    // Starts at -1, a value that neither a fit (0) nor a refusal (1) gives, so the 0 checked below
    // must have been written by the call.
    int status = -1;
    KOVL3dRouteEnoughSpaceForPart record;
    ASSERT_EQ(S_OK, manager.UpdateParts(Request(at, PartPort(valve, 1), PartPort(valve, 2)),
                                        &status, 1, 0, &record, mark));
    EXPECT_EQ(0, status);
    if (mark) {
      // Marking adds the two port places as points and keeps one route: the last route under the
      // root is still the pipe.
      EXPECT_EQ(Coordinates({0, 400, 600, 1000}), Xs(pipe));
      EXPECT_EQ(pipe->GetImpl(), LastRoute()->GetImpl());
      continue;
    }
    const KOVIPLMNavOccurrence_var split = LastRoute();
    // Splitting leaves a second route. This has to hold before the coordinates are read, or both
    // checks below would look at the same route.
    ASSERT_NE(pipe->GetImpl(), split->GetImpl());
    // The stretch from 400 to 600, now taken by the valve, belongs to neither route.
    EXPECT_EQ(Coordinates({0, 400}), Xs(pipe));
    EXPECT_EQ(Coordinates({600, 1000}), Xs(split));
    // The pipe ends on the valve's port; the stand-in's split makes the new route of the
    // coordinates of the points it takes, so its start stands at the other port's place.
    EXPECT_EQ(valve->GetImpl(), PortProductAt(pipe, 2));
  }
}

TEST_F(UpdateRequests, ARefusedPlacementGoesOnWithTheSkipFlagOnTheSameManager) {
  // 50 mm beside each port of a valve on a 200 mm pipe: too short, offered halved.
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(200, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(50, 150);
  const Port at = RoutePoint(pipe, 1, 100.0, KOVL3dPortTypeSegmentPoint);
  // One request serves both calls, so the skip flag is what differs between them.
  KOVSmartPtr<KOVL3dPartPositionData> request = Request(at, PartPort(valve, 1), PartPort(valve, 2));
  KOVL3dUpdateManager manager;
  int status = -1;
  KOVL3dRouteEnoughSpaceForPart record;
  // A refusal for lack of room is no error: the call returns S_OK and the answer is in the status.
  // A caller that looks at the return value alone would take this placement as done.
  ASSERT_EQ(S_OK, manager.UpdateParts(request, &status, 1, 0, &record, 0));
  EXPECT_EQ(1, status);
  EXPECT_EQ(0, record._FitsWithoutReduction);
  // The valve's ports at 50 and 150 leave 50 on each side of the 200 pipe; half of that is 25.
  EXPECT_DOUBLE_EQ(25.0, record._ReducedLengthSide1);
  // The refused call must leave the pipe whole, with no second route, or the next call would start
  // from a changed plant.
  EXPECT_EQ(Coordinates({0, 200}), Xs(pipe));
  EXPECT_EQ(pipe->GetImpl(), LastRoute()->GetImpl());

  // The second call skips the check, reports room and keeps the first call's record.
  KOVL3dRouteEnoughSpaceForPart second;
  // `second` is a new record, so the values found in it below can only come from the manager. This
  // is why both calls must go to the same one.
  ASSERT_EQ(S_OK, manager.UpdateParts(request, &status, 1, 1, &second, 0));
  EXPECT_EQ(0, status);
  // Status and record disagree on purpose: the status now says there is room, while the record
  // still tells of the first call's refusal.
  EXPECT_EQ(0, second._FitsWithoutReduction);
  EXPECT_DOUBLE_EQ(25.0, second._ReducedLengthSide1);
  EXPECT_DOUBLE_EQ(25.0, second._ReducedLengthSide2);
  EXPECT_NE(pipe->GetImpl(), LastRoute()->GetImpl());
  // The pipe now ends at the valve's first port, 50, and the rest lies in the new route.
  EXPECT_EQ(Coordinates({0, 50}), Xs(pipe));
}

TEST_F(UpdateRequests, ARacewayPartPlacedOnAPartIsConnectedWithTheGap) {
  builder.GapTable({"NominalSize", "Gap"}, {{"50", "0.01"}, {"100", "0.02"}});
  KOVIPLMNavOccurrence_var tray = Valve(0, 100, "Tray", "KOVRaceway");
  KOVIPLMNavOccurrence_var fitting = Valve(100, 200, "Fitting", "KOVRaceway");
  Builder::SetAttribute(tray, "V_NominalSize", "100");
  // The size is set on the tray and on the port placed on, not on the fitting, so the gap of 0.02
  // is found from the tray's side.
  Builder::SetAttribute(Builder::PortsOf(tray)[2], "V_NominalSize", "100");
  const Port placeOn = PartPort(tray, 2);
  KOVSmartPtr<KOVL3dPartPositionData> request = Request(placeOn, PartPort(fitting, 1));
  KOVL3dUpdateManager manager;
  // Status and record are optional: null is passed for both, and the placement still goes through.
  ASSERT_EQ(S_OK, manager.UpdateParts(request, nullptr, 1, 0, nullptr, 0));
  const KOVBaseUnknown_var connection = Builder::ConnectionBetween(
      tray, Builder::PortsOf(tray)[2], fitting, Builder::PortsOf(fitting)[1]);
  ASSERT_NE(NULL_var, connection);
  double gap = -1.0;
  // Asserted, because a connection without a gap would make the comparison after it meaningless.
  ASSERT_TRUE(Builder::GapOf(connection, gap));
  EXPECT_DOUBLE_EQ(0.02, gap);
  // The caller's request is left as it was: the gap went into the manager's copy.
  EXPECT_DOUBLE_EQ(0.0, request->GetGapValue());

  // Joined through the connection request, a gap that cannot be looked up still connects.
  KOVIPLMNavOccurrence_var cover = Valve(200, 300, "Cover", "KOVRaceway");
  {
    ScopedFault fault("KOVITevSpecResource::FindTable", FaultKind::Fail);
    // The tray's port 2 already carries the fitting's connection. The cover gets one of its own on
    // the same port, so it is looked up by its own pair of ports.
    EXPECT_EQ(S_OK, manager.UpdateForConnect(Request(PartPort(tray, 2), PartPort(cover, 1)), 0, 0));
  }
  const KOVBaseUnknown_var noGap = Builder::ConnectionBetween(tray, Builder::PortsOf(tray)[2],
                                                              cover, Builder::PortsOf(cover)[1]);
  ASSERT_NE(NULL_var, noGap);
  ASSERT_TRUE(Builder::GapOf(noGap, gap));
  // The failed lookup costs the gap and not the connection: `gap` goes from the fitting's 0.02 to
  // 0.
  EXPECT_DOUBLE_EQ(0.0, gap);
}

// ----------------------------------------------------------------------------------- connection

TEST_F(UpdateRequests, ARouteEndIsConnectedToAPartPortPlacedOnEitherSide) {
  // New objects in each turn, because connecting stretches the pipe.
  for (bool routeFirst : {true, false}) {
    SCOPED_TRACE(routeFirst ? "route end placed on" : "part port placed on");
    KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
    KOVIPLMNavOccurrence_var valve = Valve(1100, 1300);
    const Port end = RoutePoint(pipe, 2);
    const Port port = PartPort(valve, 1);
    KOVL3dUpdateManager manager;
    EXPECT_EQ(S_OK,
              manager.UpdateForConnect(routeFirst ? Request(end, port) : Request(port, end), 0, 0));
    // The pipe's end goes from 1000 to the valve's port at 1100 in both orders: the route gives
    // way, whichever side was placed on.
    EXPECT_EQ(Coordinates({0, 1100}), Xs(pipe));
  }
}

TEST_F(UpdateRequests, TwoRouteEndsAreJoinedTheAssignedOneFollowingThePlaceOnOne) {
  KOVIPLMNavOccurrence_var fixed = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var moved =
      Rigid(Spec({KOVMathPoint(1010, 0, 0), KOVMathPoint(2000, 0, 0)}));
  KOVL3dUpdateManager manager;
  EXPECT_EQ(S_OK,
            manager.UpdateForConnect(Request(RoutePoint(fixed, 2), RoutePoint(moved, 1)), 0, 0));
  EXPECT_EQ(Coordinates({0, 1000}), Xs(fixed));
  // Only the joined end follows, from 1010 to 1000. The far end stays at 2000, so the moved route
  // grows by 10 instead of shifting.
  EXPECT_EQ(Coordinates({1000, 2000}), Xs(moved));
}

TEST_F(UpdateRequests, TwoPartPortsAreJoinedByAnEngineeringConnection) {
  // The valve stands 200 mm off the pump: it is brought onto the pump's port first.
  KOVIPLMNavOccurrence_var pump = Valve(0, 100, "Pump");
  KOVIPLMNavOccurrence_var valve = Valve(300, 500, "Valve");
  KOVL3dUpdateManager manager;
  EXPECT_EQ(S_OK, manager.UpdateForConnect(Request(PartPort(pump, 2), PartPort(valve, 1)), 0, 0));
  KOVMathPoint at;
  // The port data is built anew to read where the port stands after the move: it began at 300 and
  // must now be at the pump's port at 100.
  ASSERT_EQ(S_OK, PartPort(valve, 1)->GetPortPosition(at));
  EXPECT_NEAR(0.0, at.DistanceTo(KOVMathPoint(100, 0, 0)), 1e-6);
  EXPECT_NE(NULL_var, Builder::ConnectionBetween(pump, Builder::PortsOf(pump)[2], valve,
                                                 Builder::PortsOf(valve)[1]));
}

TEST_F(UpdateRequests, AConnectionRequestOfAnotherShapeIsRefused) {
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(1100, 1300);
  const Port port = PartPort(valve, 1);
  // The middle of three points, so a node with pipe on both sides and no route end.
  const Port node = RoutePoint(pipe, 2, 0.0, KOVL3dPortTypeNode);
  KOVSmartPtr<KOVL3dPartPositionData> twoPlaces = Request(RoutePoint(pipe, 3), port);
  // The second place-on port is added afterwards, as Request() takes just one.
  twoPlaces->AddPlaceOnPort(PartPort(valve, 2));
  struct Case {
    const char* name;
    KOVSmartPtr<KOVL3dPartPositionData> request;
    long rc;
  };
  // A request with the wrong number of ports gives E_FAIL; a missing request or a port of the
  // wrong kind gives E_INVALIDARG. The `{}` stands for a null request.
  const std::vector<Case> cases = {
      {"no request", {}, E_INVALIDARG},
      {"two place-on ports", twoPlaces, E_FAIL},
      {"nothing assigned", Request(RoutePoint(pipe, 3), nullptr), E_FAIL},
      {"a route node placed on", Request(node, port), E_INVALIDARG},
      {"a route node assigned", Request(port, node), E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVL3dUpdateManager manager;
    EXPECT_EQ(c.rc, manager.UpdateForConnect(c.request, 0, 0));
  }
  // Checked once after all the cases: none of the refusals may have moved a point of the pipe they
  // share.
  EXPECT_EQ(Coordinates({0, 500, 1000}), Xs(pipe));
}

// ------------------------------------------------------------------------------------------ gap

TEST_F(UpdateRequests, ANewGapGoesOnTheConnectionToAPart) {
  KOVIPLMNavOccurrence_var first = Valve(0, 100, "First");
  KOVIPLMNavOccurrence_var second = Valve(100, 200, "Second");
  // Joined by the builder with a gap of 0, not by the manager, so the test depends on the gap
  // request alone.
  const KOVBaseUnknown_var connection =
      Builder::Connect(first, Builder::PortsOf(first)[2], second, Builder::PortsOf(second)[1], 0.0);
  ASSERT_NE(NULL_var, connection);
  KOVL3dUpdateManager manager;
  // Only one port is named; the manager has to find the connection and its other side from it.
  EXPECT_EQ(S_OK, manager.UpdateForGap(PartPort(first, 2), 0.015));
  double gap = -1.0;
  ASSERT_TRUE(Builder::GapOf(connection, gap));
  EXPECT_DOUBLE_EQ(0.015, gap);
  // From the other end as well.
  EXPECT_EQ(S_OK, manager.UpdateForGap(PartPort(second, 1), 0.005));
  ASSERT_TRUE(Builder::GapOf(connection, gap));
  EXPECT_DOUBLE_EQ(0.005, gap);

  // The failures: nothing joined, no port, a failed lookup or gap update.
  struct Case {
    const char* name;
    // Null arms no fault: that case must fail because of the plant itself.
    const char* fault;
    // `valve` 1 is the first valve and any other value the second; `port` counts from 1. Port 1 of
    // the first valve is its free side, port 2 the joined one.
    int valve, port;
    long rc;
  };
  const std::vector<Case> cases = {
      {"nothing joined at the port", nullptr, 1, 1, E_FAIL},
      {"the lookup fails", "KOVTevProdLinkServices::GetPortConnectable", 1, 2, E_FAIL},
      {"the gap update fails", "KOVITevConnectionFactory::SetGap", 1, 2, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fault)
      KOVStandIn::ArmFault(c.fault, FaultKind::Fail);
    EXPECT_EQ(c.rc, manager.UpdateForGap(PartPort(c.valve == 1 ? first : second, c.port), 0.03));
    // Disarmed in every turn, or the next case would fail from the fault before it. The check
    // above is an EXPECT and not an ASSERT, so a mismatch cannot leave the loop with the fault
    // still armed.
    KOVStandIn::DisarmAllFaults();
  }
  ASSERT_TRUE(Builder::GapOf(connection, gap));
  // The failing calls asked for 0.03, so 0.005 shows that none of them reached the connection.
  EXPECT_DOUBLE_EQ(0.005, gap);
  EXPECT_EQ(E_INVALIDARG, manager.UpdateForGap(nullptr, 0.01));
  // A route point has no port of a product.
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  EXPECT_EQ(E_FAIL, manager.UpdateForGap(RoutePoint(pipe, 1), 0.01));
}

TEST_F(UpdateRequests, ANewGapAtARouteGoesOnThePortPointThatImportsThePort) {
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(1000, 1200);
  KOVL3dUpdateManager placing;
  // Placing the valve on the pipe's end, with the skip flag set, is what puts that end on the
  // valve's port. The variable set above has to be in force before this call.
  ASSERT_EQ(S_OK, placing.UpdateParts(Request(RoutePoint(pipe, 2), PartPort(valve, 1)), nullptr, 1,
                                      1, nullptr, 0));
  const KOVISpecObject_var end = PointAt(KOVIL3dRoute_var(pipe), 2);
  // The conversion is null when the pipe's end is not a port point, so the assert after it
  // confirms the starting state for the rest of the test.
  const KOVIL3gGeomPortPoint_var portPoint(end);
  ASSERT_NE(NULL_var, portPoint);
  // The gap request finds the route through a connection at the valve's port, so one is made here
  // by hand.
  ASSERT_NE(NULL_var, Builder::Connect(valve, Builder::PortsOf(valve)[1], pipe, end, 0.0));

  KOVL3dUpdateManager manager;
  EXPECT_EQ(S_OK, manager.UpdateForGap(PartPort(valve, 1), 0.012));
  double offset = -1, second = -1, third = -1;
  portPoint->GetOffset(offset, second, third);
  // The gap is given in a unit 1000 times that of the offset: 0.012 becomes 12.0. Only the first
  // of the three offsets takes it.
  EXPECT_DOUBLE_EQ(12.0, offset);
  EXPECT_DOUBLE_EQ(0.0, second);
  EXPECT_DOUBLE_EQ(0.0, third);

  {
    // The two faults strike at different stages: this one when the offset is written, the next
    // when the connections at the port are listed.
    ScopedFault fault("KOVIL3gGeomPortPoint::SetOffset", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, manager.UpdateForGap(PartPort(valve, 1), 0.02));
  }
  {
    ScopedFault fault("KOVITevConnectable::ListConnections", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, manager.UpdateForGap(PartPort(valve, 1), 0.02));
  }
  portPoint->GetOffset(offset, second, third);
  // Both failed calls asked for 0.02, which would have read as 20.0.
  EXPECT_DOUBLE_EQ(12.0, offset);

  // Joined at a route point that stands on no port: nothing to set.
  KOVIPLMNavOccurrence_var other = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(0, 500, 0)}));
  // Uses the valve's second port, since the first is already joined to the pipe and would lead to
  // its port point.
  ASSERT_NE(NULL_var, Builder::Connect(valve, Builder::PortsOf(valve)[2], other,
                                       PointAt(KOVIL3dRoute_var(other), 1), 0.0));
  EXPECT_EQ(E_FAIL, manager.UpdateForGap(PartPort(valve, 2), 0.02));
}

// ---------------------------------------------------------------------- flexible route and port

TEST_F(UpdateRequests, APartPortIsImportedAtAFlexibleRoutesEndFromEitherSide) {
  Builder::SetControlPointModel(true);
  for (bool routeFirst : {true, false}) {
    SCOPED_TRACE(routeFirst ? "route end placed on" : "part port placed on");
    // The journal keeps growing, so without this the second turn would find two Init entries where
    // one is expected.
    KOVStandIn::ClearJournal();
    KOVIPLMNavOccurrence_var hose = Hose();
    KOVIPLMNavOccurrence_var valve = Valve(-100, -300);
    const Port end = RoutePoint(hose, 1, 0.0, KOVL3dPortTypeExtremityNode);
    const Port port = PartPort(valve, 1);
    KOVL3dUpdateManager manager;
    EXPECT_EQ(S_OK, manager.UpdateForConnectBetweenFlxRouteAndPort(
                        routeFirst ? Request(end, port) : Request(port, end)));
    // Only the end named in the request changes; the far end must stay a passing point.
    EXPECT_EQ((std::vector<std::string>{"Port", "PassingPoint"}), EndTypes(hose));
    // The outside diameter stands as the tangent length.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"0.05"}}),
              JournalOf("KOVYokProxyCNXPort::Init"));
    EXPECT_TRUE(Reported().empty());
  }
}

TEST_F(UpdateRequests, AFlexibleConnectionRefusesWhatItCannotImport) {
  Builder::SetControlPointModel(true);
  KOVIPLMNavOccurrence_var hose = Hose();
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(-100, -300);
  const Port port = PartPort(valve, 1);
  KOVSmartPtr<KOVL3dPartPositionData> twoPlaces =
      Request(RoutePoint(hose, 1, 0.0, KOVL3dPortTypeExtremityNode), port);
  twoPlaces->AddPlaceOnPort(PartPort(valve, 2));
  struct Case {
    const char* name;
    KOVSmartPtr<KOVL3dPartPositionData> request;
    long rc;
    // The expected reports are the text of the failed conditions, compared letter by letter, so
    // rewording such a condition in the manager breaks these cases. An empty list means a refusal
    // that reports nothing as unexpected.
    std::vector<std::string> reported;
  };
  const std::vector<Case> cases = {
      {"no request", {}, E_INVALIDARG, {"0 == ipPositionData"}},
      {"two place-on ports", twoPlaces, E_FAIL, {"numberOfPlaceOnPorts != 1"}},
      {"nothing assigned",
       Request(RoutePoint(hose, 1, 0.0, KOVL3dPortTypeExtremityNode), nullptr),
       E_FAIL,
       {"(((HRESULT)(hr)) < 0) || !srPartPort1"}},
      {"a route node", Request(RoutePoint(hose, 2, 0.0, KOVL3dPortTypeNode), port), E_FAIL, {}},
      {"two part ports", Request(PartPort(valve, 2), port), E_FAIL, {}},
      {"a rigid route",
       Request(RoutePoint(pipe, 1, 0.0, KOVL3dPortTypeExtremityNode), port),
       E_FAIL,
       {"!qiFlexRouteOcc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case compares the whole list of reports, so those of the case before must be gone.
    KOVStandIn::ClearJournal();
    KOVL3dUpdateManager manager;
    EXPECT_EQ(c.rc, manager.UpdateForConnectBetweenFlxRouteAndPort(c.request));
    EXPECT_EQ(c.reported, Reported());
  }
  // The cases share one hose, and none of them may have left a port on either of its ends.
  EXPECT_EQ((std::vector<std::string>{"PassingPoint", "PassingPoint"}), EndTypes(hose));
}

// -------------------------------------------------------------------------------- disconnection

TEST_F(UpdateRequests, ARigidRouteEndLetsGoOfThePartItWasConnectedTo) {
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(1000, 1200);
  KOVL3dUpdateManager manager;
  ASSERT_EQ(S_OK, manager.UpdateForConnect(Request(RoutePoint(pipe, 2), PartPort(valve, 1)), 0, 0));
  // Confirms that the end really stands on the valve before it is freed; otherwise the null
  // product expected afterwards would prove nothing.
  ASSERT_EQ(valve->GetImpl(), PortProductAt(pipe, 2));
  EXPECT_EQ(S_OK, Probe::FreeEnd(manager, RoutePoint(pipe, 2)));
  EXPECT_EQ(nullptr, PortProductAt(pipe, 2));
  // Letting go cuts the tie to the port but keeps the place: the end stays at 1000.
  EXPECT_EQ(Coordinates({0, 1000}), Xs(pipe));
  // A node that is no extremity, or no route point at all, is refused.
  EXPECT_EQ(E_INVALIDARG,
            Probe::FreeEnd(manager, RoutePoint(pipe, 1, 0.0, KOVL3dPortTypeSegmentPoint)));
  EXPECT_EQ(E_INVALIDARG, Probe::FreeEnd(manager, nullptr));
}

TEST_F(UpdateRequests, AControlPointRoutesEndGivesUpThePortItHolds) {
  Builder::SetControlPointModel(true);
  KOVIPLMNavOccurrence_var hose = Hose();
  KOVIPLMNavOccurrence_var valve = Valve(-100, -300);
  KOVL3dUpdateManager manager;
  // The same port data serves for connecting and for both releases. It names the end by node
  // number, so it still fits after the control point's content has changed.
  const Port start = RoutePoint(hose, 1, 0.0, KOVL3dPortTypeExtremityNode);
  ASSERT_EQ(S_OK,
            manager.UpdateForConnectBetweenFlxRouteAndPort(Request(start, PartPort(valve, 1))));
  ASSERT_EQ((std::vector<std::string>{"Port", "PassingPoint"}), EndTypes(hose));
  // An inner control point holds nothing: success, no change.
  EXPECT_EQ(S_OK, Probe::FreeEnd(manager, RoutePoint(hose, 2, 0.0, KOVL3dPortTypeExtremityNode)));
  EXPECT_EQ((std::vector<std::string>{"Port", "PassingPoint"}), EndTypes(hose));
  // The start goes back to a passing point, the type it had before the connection, so the route
  // keeps a control point there.
  EXPECT_EQ(S_OK, Probe::FreeEnd(manager, start));
  EXPECT_EQ((std::vector<std::string>{"PassingPoint", "PassingPoint"}), EndTypes(hose));
  // A plain passing point is left as it is, and says so.
  EXPECT_EQ(E_FAIL, Probe::FreeEnd(manager, start));
  EXPECT_EQ((std::vector<std::string>{"PassingPoint", "PassingPoint"}), EndTypes(hose));
}

// ---------------------------------------------------------------------------------- branch port

TEST_F(UpdateRequests, TheBranchPortAtAGeometryIsTakenOffTheRoute) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVStandIn::BranchPlaneSpec spec;
  spec.origin = KOVMathPoint(500, 0, 0);
  spec.reference = KOVMathPoint(500, 0, 0);
  const KOVStandIn::BranchPlaneFeatures plane = Builder::BranchPlane(pipe, spec);
  ASSERT_NE(NULL_var, plane.port);
  // Counts the branch ports on the route's reference, not on the occurrence, and asks anew on each
  // call, so it can be used before and after a removal.
  auto branchPorts = [&]() {
    KOVBaseUnknown* raw = nullptr;
    KOVIPLMNavOccurrence_var(pipe)->GetRelatedReference(raw);
    const KOVBaseUnknown_var reference = Held(raw);
    KOVListValKOVBaseUnknown_var ports, objects;
    KOVListValKOVMathPoint positions;
    KOVITevBranchPortsMgr_var(reference)->ListBranchPorts(ports, objects, positions);
    return ports.Size();
  };
  // Exactly one port to begin with, so that the later counts of 1 and 0 show plainly whether
  // something was removed.
  ASSERT_EQ(1, branchPorts());
  KOVBaseUnknown* rawGeometry = nullptr;
  // The removal step is given a geometry and not a port, so the port's own geometry is fetched
  // here as the key to it.
  ASSERT_EQ(S_OK, KOVTevPortServices::GetPortGeometry(pipe, plane.port, rawGeometry));
  const KOVBaseUnknown_var geometry = Held(rawGeometry);

  KOVL3dUpdateManager manager;
  KOVIL3dRoute_var route(pipe);
  // A geometry of no port: the lookup's answer, nothing removed.
  EXPECT_EQ(E_FAIL, Probe::RemoveBranchPort(manager, route, PointAt(route, 1)));
  EXPECT_EQ(1, branchPorts());
  EXPECT_EQ(E_INVALIDARG, Probe::RemoveBranchPort(manager, nullptr, geometry));
  EXPECT_EQ(E_INVALIDARG, Probe::RemoveBranchPort(manager, route, nullptr));
  // Comes after the refusals, so that they all ran while the port was still there to be lost.
  EXPECT_EQ(S_OK, Probe::RemoveBranchPort(manager, route, geometry));
  EXPECT_EQ(0, branchPorts());
  // Gone already: the manager refuses it.
  EXPECT_EQ(E_FAIL, Probe::RemoveBranchPort(manager, route, geometry));
}

}  // namespace
