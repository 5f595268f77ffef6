// Placing a part into a route through the update manager: mid-segment (split and marking),
// onto a node, at a route extremity and at a flexible route's end, and the failures that leave
// the route as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevConnectable.h"
#include "KOVITevRoute.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

// The tests' view of the imports' steps.
struct KOVL3dUpdateManagerImportProbe {
  // The probe's callers hold plain KOVL3dPortData pointers, so the casts here pick the concrete
  // type the manager's step takes. A dynamic_cast of null, or of a port of the wrong kind, yields
  // null, so such a port reaches the step as a null argument. The numbers low and high are written
  // by the step and handed back unchanged.
  static long SplitIndices(KOVL3dUpdateManager& manager, KOVL3dPortData* a, KOVL3dPortData* b,
                           KOVL3dPortData* point, KOVRawCollint& indices, int& low, int& high,
                           double gap) {
    return manager.CalculateSplitIndices(
        dynamic_cast<KOVL3dPortDataTevPort*>(a), dynamic_cast<KOVL3dPortDataTevPort*>(b),
        dynamic_cast<KOVL3dPortDataRoutePoint*>(point), indices, low, high, gap);
  }
  static long Reversal(KOVL3dUpdateManager& manager, KOVL3dPartPositionData* request,
                       KOVIL3dRoute* route, int& reversal) {
    return manager.CheckIfToReverseAlignment(request, route, reversal);
  }
  // The step answers with a port data object; the probe boils it down to its node number so that
  // tests can compare integers. 0 means that no point came back, which cannot be mistaken for a
  // node because nodes count from 1.
  static long Inward(KOVL3dUpdateManager& manager, KOVL3dPortData* point, KOVIL3dRoute* route,
                     int& index) {
    KOVL3dPortDataRoutePoint* inward = nullptr;
    const long rc = manager.ChangeImportIndexForNegativeOffsetCase(
        dynamic_cast<KOVL3dPortDataRoutePoint*>(point), route, inward);
    index = inward ? inward->NodeIndex() : 0;
    // The object is given back here, so its node index has to be read before this release and not
    // after it.
    if (inward)
      inward->Release();
    return rc;
  }
  // The length is passed by reference and not reset first: a pointer that is already filled
  // reaches the manager as it is, which a test uses to provoke a refusal.
  static long DefaultLength(KOVL3dUpdateManager& manager, KOVL3dPortData* point,
                            KOVSmartPtr<KOVIVrqParm>& length) {
    return manager.m_GetDefaultDirectionalLenth(dynamic_cast<KOVL3dPortDataRoutePoint*>(point),
                                                length);
  }
  // The raw route is wrapped in a temporary smart pointer for the length of the call. A null route
  // becomes an empty one, so the null case can be tested through the same entry.
  static long Manage(KOVL3dUpdateManager& manager, KOVBaseUnknown* route, KOVL3dPortData* other,
                     KOVL3dPortData* end) {
    return manager.ManageEccentricPartPlacement(KOVBaseUnknown_var(route), other, end);
  }
  static long Adjust(KOVL3dUpdateManager& manager, KOVBaseUnknown* route, KOVL3dPortData* other,
                     KOVL3dPortData* end, int index, unsigned char& moved) {
    return manager.AdjustNextBendPtIfInSamePlane(KOVBaseUnknown_var(route), other, end, index,
                                                 moved);
  }
  // The point list is read from the route at the moment of the call, so the indices a test passes
  // must fit the route as it stands then. They count from 1: on a route of four points, 4 is the
  // last. The argument found is handed on by reference, so a test needs a variable of its own for
  // each call.
  static long Skew(KOVL3dUpdateManager& manager, KOVBaseUnknown* route, KOVL3dPortData* other,
                   KOVL3dPortData* end, int index, int start, int& found) {
    KOVListValKOVISpecObject_var points;
    KOVIL3dRoute_var(route)->GetAllPoints(points);
    return manager.UpdateRouteforSkewPlanarCase(KOVBaseUnknown_var(route), other, end, points,
                                                index, start, found);
  }
  static long Refer(KOVL3dUpdateManager& manager, KOVIL3dRoute* route, int index,
                    const KOVListValKOVBaseUnknown_var& points,
                    const KOVListValKOVBaseUnknown_var& routes) {
    return manager.ReferPtOnCurveToNewRoutePoint(route, index, points, routes);
  }
};

namespace {

using KOVStandIn::Builder;
using Probe = KOVL3dUpdateManagerImportProbe;
using KOVTest::Held;
using Port = KOVSmartPtr<KOVL3dPortData>;

// The fixture behind the import tests. A test builds a route and a part under the root, wraps the
// route point and the part's ports in port data, joins them in a request and runs it with Place.
// The outcome is then read back from the model: Points and Xs give the geometry, LastRoute shows
// whether a split happened, Mark gives the extremity marks. Nodes and ports count from 1, while
// the vectors returned by the helpers count from 0.
class PartImport : public KOVTest::RouteScene {
 protected:
  // The base set-up runs first because it prepares the scene; clearing the journal after it keeps
  // anything recorded by then out of a test's journal checks.
  void SetUp() override {
    RouteScene::SetUp();
    KOVStandIn::ClearJournal();
  }

  // A two-port part along X: its first port at `first` pointing back, its second at `second`.
  KOVIPLMNavOccurrence_var Valve(double first, double second, int firstType = 0, int secondType = 0,
                                 const std::string& name = "Valve") {
    // The second port gets no offset point whatever its type is, and for the first port types
    // other than 3 and 4 leave withOffset off. A test that needs a hole port with its offset point
    // has to build the port specification itself.
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.geometryType = firstType;
    a.origin = KOVMathPoint(first, 0, 0);
    // The types with an offset point get one 10 mm behind the port.
    a.withOffset = firstType == 3 || firstType == 4;
    // Behind means against the port's direction of -X. Valve(400, 600, 4) has its first port at
    // 400 and the offset point at 410, towards the second port. With Valve(-100, -300, 4) the
    // offset point lies at -90, on the far side from the second port.
    a.offset = KOVMathPoint(first + 10.0, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.geometryType = secondType;
    b.origin = KOVMathPoint(second, 0, 0);
    b.direction = KOVMathVector(1, 0, 0);
    return builder.PartWithPorts(root, "KOVValve", name, {a, b});
  }
  // An elbow at the bend of (0,0,0)-(1000,0,0)-(1000,1000,0): ports at 900 on X and 100 on Y.
  KOVIPLMNavOccurrence_var Elbow() {
    // The ports sit 100 mm from the corner at (1000, 0, 0), one on each leg, and point away from
    // it: the first back along the incoming leg, the second onwards along the outgoing one. A pipe
    // that takes these ports loses 100 mm on either side of the bend.
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.origin = KOVMathPoint(900, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.origin = KOVMathPoint(1000, 100, 0);
    b.direction = KOVMathVector(0, 1, 0);
    return builder.PartWithPorts(root, "KOVElbow", "Elbow", {a, b});
  }
  // The index counts from 1 in the order in which the ports were given to the builder, so 1 is P1
  // of a valve. The result is a smart pointer, so tests do not release the port data by hand.
  static Port PartPort(KOVIPLMNavOccurrence* part, int index) {
    return Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(part, Builder::PortsOf(part)[index]));
  }
  // With kind left at 0 the port data works out its own type: the last point of a two-point pipe
  // then reports itself as an extremity node. Passing a kind explicitly overrides this, which
  // tests use to present a route end as a plain node or an inner point as an extremity.
  static Port RoutePoint(KOVIPLMNavOccurrence* route, int node, double parameter = 0.0,
                         int kind = 0) {
    return Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, parameter, kind));
  }
  // Builds the simple form of a request: one place-on port with one assignment. The second part
  // port may be null when the part is joined by a single port. Requests with two place-on ports
  // are put together in the tests, with one assignment for each place-on port.
  static KOVSmartPtr<KOVL3dPartPositionData> Request(KOVL3dPortData* placeOn, KOVL3dPortData* a,
                                                     KOVL3dPortData* b) {
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(placeOn));
    request->AssignPartPort(a, b, 0);
    return request;
  }
  // The route's points, global coordinates.
  static std::vector<KOVMathPoint> Points(KOVIPLMNavOccurrence* route) {
    std::vector<KOVMathPoint> points;
    KOVIL3dRoute_var rigid(route);
    int n = 0;
    rigid->GetNumberOfPoints(n);
    // Route points count from 1 but land in a vector that counts from 0, so node 2 is found at
    // element 1 of the result. The route is passed along as the context in which the point's
    // position is turned into global coordinates.
    for (int i = 1; i <= n; ++i) {
      KOVMathPoint p;
      KOVL3dGeometryServices::GetMathPoint(PointAt(rigid, i), p, route);
      points.push_back(p);
    }
    return points;
  }
  // The last route made under the root (the route split off), or null.
  KOVIPLMNavOccurrence_var LastRoute() {
    // The search goes from the newest child backwards and skips children that are not routes, such
    // as valves and flanges. If nothing was split off, it ends at the pipe made last, so comparing
    // the result with the pipe tells whether a split happened. This holds as long as the tested
    // pipe is the last route the test made.
    KOVListValKOVBaseUnknown_var children;
    root->ListChildren(children);
    for (int i = children.Size(); i >= 1; --i)
      if (KOVIL3dRoute_var(children[i]) != NULL_var)
        return KOVIPLMNavOccurrence_var(children[i]);
    return KOVIPLMNavOccurrence_var();
  }
  static int Mark(KOVIPLMNavOccurrence* route, int index) {
    int mark = 0;
    const KOVISpecObject_var point = PointAt(KOVIL3dRoute_var(route), index);
    // The missing point is tested first, so the attribute is not asked of an empty pointer. Both a
    // missing point and a point without the attribute give -1, which keeps them apart from a mark
    // stored with the value 0.
    if (point == NULL_var || FAILED(point->GetInteger("RouteExtremityPoint", mark)))
      return -1;
    return mark;
  }
  // Runs one request through a manager of its own, so nothing kept in a manager can pass from one
  // placement to the next. A test that does not care about the status leaves it null, and the
  // local variable takes it.
  long Place(KOVL3dPartPositionData* request, unsigned char mark = 0, int* status = nullptr,
             unsigned char skip = 0) {
    KOVL3dUpdateManager manager;
    int held = -1;
    KOVL3dRouteEnoughSpaceForPart record;
    // The order differs from that of the helper's own parameters: skip comes before the record and
    // mark comes last. Both are unsigned char, so swapping them would compile without a word. The
    // constant 1 stands where the control point test passes its adjust value; tests that need 0
    // there call UpdateParts themselves.
    const long rc = manager.UpdateParts(request, status ? status : &held, 1, skip, &record, mark);
    return rc;
  }
  // The tests compare this list with exact equality, so it suits coordinates that come out as
  // whole numbers. Where the result is calculated through projections, use Points with a
  // tolerance.
  static std::vector<double> Xs(KOVIPLMNavOccurrence* route) {
    std::vector<double> xs;
    for (const KOVMathPoint& p : Points(route))
      xs.push_back(p.GetX());
    return xs;
  }
};

using Coordinates = std::vector<double>;

TEST_F(PartImport, AValveMidSegmentSplitsTheRouteBetweenItsPorts) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  // The texts have to be on the route before the placement, since the test checks that the route
  // split off from it comes out with the same pair.
  KOVITevRoute_var(pipe)->SetRouteTexts(KOVUnicodeString("Pump"), KOVUnicodeString("Tank"));
  KOVIPLMNavOccurrence_var valve = Valve(400, 600);
  const Port at = RoutePoint(pipe, 1, 500.0, KOVL3dPortTypeSegmentPoint);
  KOVSmartPtr<KOVL3dPartPositionData> request = Request(at, PartPort(valve, 1), PartPort(valve, 2));
  int status = -1;
  EXPECT_EQ(S_OK, Place(request, 0, &status));
  EXPECT_EQ(0, status);
  // The route is cut at the two ports and the stretch between them disappears: of 0 to 1000 the
  // original keeps 0 to 400, and 600 to 1000 goes to the new route.
  EXPECT_EQ(Coordinates({0, 400}), Xs(pipe));
  KOVIPLMNavOccurrence_var split = LastRoute();
  ASSERT_NE(NULL_var, split);
  // Without a split LastRoute would return the pipe itself, and the checks below would then read
  // the wrong route. The assertion stops the test in that case.
  ASSERT_NE(pipe->GetImpl(), split->GetImpl());
  EXPECT_EQ(Coordinates({600, 1000}), Xs(split));
  KOVUnicodeString from, to;
  KOVITevRoute_var(split)->GetRouteTexts(from, to);
  EXPECT_EQ("Pump", from.ToUtf8());
  EXPECT_EQ("Tank", to.ToUtf8());
}

// With pipe ends that follow their ports, each pipe of the split stands on one of the valve's
// ports: the split route's first point follows the second port, as the first route's last point
// follows the first.
TEST_F(PartImport, TheSplitRoutesEndsFollowTheValvesPorts) {
  // The setting has to be on before the placement, because it is during the placement that the new
  // route ends are tied to the ports.
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(400, 600);
  const Port at = RoutePoint(pipe, 1, 500.0, KOVL3dPortTypeSegmentPoint);
  ASSERT_EQ(S_OK, Place(Request(at, PartPort(valve, 1), PartPort(valve, 2))));
  KOVIPLMNavOccurrence_var split = LastRoute();
  ASSERT_NE(pipe->GetImpl(), split->GetImpl());
  KOVListPtrKOVBaseUnknown own, attached;
  // The two lists run in step: entry i of own is the valve's port and entry i of attached is the
  // route standing on it. The checks below also fix the order, first port with the original route,
  // second port with the split one.
  ASSERT_EQ(S_OK, KOVITevConnectable_var(valve)->ListAttachments(own, attached, 2));
  ASSERT_EQ(2, attached.Size());
  EXPECT_EQ(pipe->GetImpl(), attached[1]->GetImpl());
  EXPECT_EQ(Builder::PortsOf(valve)[1]->GetImpl(), own[1]->GetImpl());
  EXPECT_EQ(split->GetImpl(), attached[2]->GetImpl());
  EXPECT_EQ(Builder::PortsOf(valve)[2]->GetImpl(), own[2]->GetImpl());
  // The split route's point moves with the port.
  KOVIFluMovable_var(valve)->Move(KOVMathTransformation(KOVMathVector(50, 0, 0)), nullptr);
  // The valve moved by 50, so the point that followed its second port goes from 600 to 650. The
  // far end at 1000 has no tie to the valve and stays.
  EXPECT_EQ(Coordinates({650, 1000}), Xs(split));
}

TEST_F(PartImport, MarkingModeMarksTheNewPointsAndSplitsNothing) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(400, 600);
  const Port at = RoutePoint(pipe, 1, 500.0, KOVL3dPortTypeSegmentPoint);
  EXPECT_EQ(S_OK, Place(Request(at, PartPort(valve, 1), PartPort(valve, 2)), 1));
  // The same placement as in the split test, but the stretch from 400 to 600 stays in the route,
  // which now has four points instead of two.
  EXPECT_EQ(Coordinates({0, 400, 600, 1000}), Xs(pipe));
  EXPECT_EQ(pipe->GetImpl(), LastRoute()->GetImpl());
  // Points 1 and 4 are the pipe's old ends and carry no mark, hence -1. Points 2 and 3 are the
  // ones added at the ports, 400 and 600.
  EXPECT_EQ(-1, Mark(pipe, 1));
  EXPECT_EQ(1, Mark(pipe, 2));
  EXPECT_EQ(1, Mark(pipe, 3));
  EXPECT_EQ(-1, Mark(pipe, 4));
}

TEST_F(PartImport, APartWithAHolePortOrASinglePortIsImportedWithoutSplit) {
  struct Case {
    const char* name;
    int secondType;
    bool secondPort;
  };
  for (const Case& c : {Case{"hole port", 2, true}, Case{"single port", 0, false}}) {
    SCOPED_TRACE(c.name);
    KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
    KOVIPLMNavOccurrence_var valve = Valve(400, 600, 0, c.secondType);
    const Port at = RoutePoint(pipe, 1, 500.0, KOVL3dPortTypeSegmentPoint);
    // The empty smart pointer turns into a null second port in the request, which is how a part
    // with a single port is described; the valve itself still has two ports.
    const Port second = c.secondPort ? PartPort(valve, 2) : Port();
    // Even with the mark flag set: the single port is neither split nor marked.
    EXPECT_EQ(S_OK,
              Place(Request(at, PartPort(valve, 1), second), c.secondPort ? 0 : 1, nullptr, 1));
    EXPECT_EQ(pipe->GetImpl(), LastRoute()->GetImpl());
    // More than the two starting points proves that the import did take place. Without this check
    // a placement that did nothing would pass as one without a split.
    EXPECT_LT(2u, Xs(pipe).size());
    EXPECT_EQ(-1, Mark(pipe, 2));
  }
}

TEST_F(PartImport, AFailedPortImportLeavesTheRouteAndIsTheAnswer) {
  // The segment point and the node are both tried because the same failure has to leave the route
  // alone in either case. The three-point pipe serves both: its first segment takes a point at
  // 500, its bend is node 2.
  for (int kind : {KOVL3dPortTypeSegmentPoint, KOVL3dPortTypeNode}) {
    SCOPED_TRACE(kind);
    KOVIPLMNavOccurrence_var pipe =
        Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(1000, 1000, 0)}));
    KOVIPLMNavOccurrence_var valve = Valve(400, 600);
    const Port at = kind == KOVL3dPortTypeNode ? RoutePoint(pipe, 2, 0.0, kind)
                                               : RoutePoint(pipe, 1, 500.0, kind);
    // Comparing the list of names before and after catches an added, removed or reordered point,
    // even one that would leave the coordinates looking the same.
    const std::vector<std::string> before = NamesOf(KOVIL3dRoute_var(pipe));
    KOVStandIn::ArmFault("KOVTevProdServices::Import", KOVStandIn::FaultKind::Fail);
    const long rc = Place(Request(at, PartPort(valve, 1), PartPort(valve, 2)), 0, nullptr, 1);
    // Proves that the request got as far as the import. If it had been refused earlier, the route
    // would be unchanged too and the test would pass for the wrong reason.
    EXPECT_LT(0, KOVStandIn::FaultHits("KOVTevProdServices::Import"));
    // The faults are taken off before the route is read again, so the checks below look at the
    // model under normal conditions.
    KOVStandIn::DisarmAllFaults();
    EXPECT_TRUE(FAILED(rc));
    EXPECT_EQ(before, NamesOf(KOVIL3dRoute_var(pipe)));
    EXPECT_EQ(pipe->GetImpl(), LastRoute()->GetImpl());
  }
}

TEST_F(PartImport, APartOnABendTakesTheNodesPlaceAndSplitsTheRoute) {
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(1000, 1000, 0)}));
  KOVIPLMNavOccurrence_var elbow = Elbow();
  const Port at = RoutePoint(pipe, 2, 0.0, KOVL3dPortTypeNode);
  EXPECT_EQ(S_OK, Place(Request(at, PartPort(elbow, 1), PartPort(elbow, 2)), 0, nullptr, 1));
  // The bend at (1000, 0, 0) is gone from both routes. The original now ends at the elbow's first
  // port, (900, 0, 0), and the new route runs from the second port, (1000, 100, 0), to the old end
  // at (1000, 1000, 0).
  const std::vector<KOVMathPoint> kept = Points(pipe);
  ASSERT_EQ(2u, kept.size());
  EXPECT_NEAR(900.0, kept[1].GetX(), 1e-9);
  const std::vector<KOVMathPoint> split = Points(LastRoute());
  ASSERT_EQ(2u, split.size());
  EXPECT_NEAR(100.0, split[0].GetY(), 1e-9);
  EXPECT_NEAR(1000.0, split[1].GetY(), 1e-9);
}

TEST_F(PartImport, ANodeImportAtARouteEndDoesNothingBeyondTheSpaceCheck) {
  for (int node : {1, 3}) {
    SCOPED_TRACE(node);
    KOVIPLMNavOccurrence_var pipe =
        Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(1000, 1000, 0)}));
    KOVIPLMNavOccurrence_var elbow = Elbow();
    const std::vector<std::string> before = NamesOf(KOVIL3dRoute_var(pipe));
    // The kind is given explicitly. Left to itself the port data would report a route's end as an
    // extremity, and the request would be one for the extremity import instead of the node import
    // tested here.
    const Port at = RoutePoint(pipe, node, 0.0, KOVL3dPortTypeNode);
    EXPECT_EQ(S_OK, Place(Request(at, PartPort(elbow, 1), PartPort(elbow, 2)), 0, nullptr, 1));
    EXPECT_EQ(before, NamesOf(KOVIL3dRoute_var(pipe)));
  }
}

TEST_F(PartImport, APartAtARouteEndTakesTheEndPointAlong) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  // The valve's first port lies 100 mm beyond the pipe's end, so a moved end point can be told
  // from one left in place: 1100 against 1000.
  KOVIPLMNavOccurrence_var valve = Valve(1100, 1300);
  const Port end = RoutePoint(pipe, 2);
  // The rest of the test depends on the default kind resolving to an extremity, so this is settled
  // before the placement is run.
  ASSERT_EQ(KOVL3dPortTypeExtremityNode, end->PortType());
  EXPECT_EQ(S_OK, Place(Request(end, PartPort(valve, 1), nullptr), 0, nullptr, 1));
  EXPECT_EQ(Coordinates({0, 1100}), Xs(pipe));

  // A failed import leaves the end where it was and is the answer.
  KOVIPLMNavOccurrence_var other = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVStandIn::ArmFault("KOVTevProdServices::Import", KOVStandIn::FaultKind::Fail);
  // A second, untouched pipe is used, since the end of the first was already moved to 1100 by the
  // successful placement.
  const long rc = Place(Request(RoutePoint(other, 2), PartPort(valve, 1), nullptr), 0, nullptr, 1);
  KOVStandIn::DisarmAllFaults();
  EXPECT_TRUE(FAILED(rc));
  EXPECT_EQ(Coordinates({0, 1000}), Xs(other));
}

TEST_F(PartImport, APartBetweenARouteEndAndAPartPortIsImportedAndConnectedInBothOrders) {
  for (bool routeFirst : {true, false}) {
    SCOPED_TRACE(routeFirst ? "(6, 5)" : "(5, 6)");
    KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
    KOVIPLMNavOccurrence_var valve = Valve(1100, 1300);
    KOVStandIn::PortSpec flangePort;
    flangePort.name = "F";
    flangePort.origin = KOVMathPoint(1300, 0, 0);
    flangePort.direction = KOVMathVector(-1, 0, 0);
    KOVIPLMNavOccurrence_var flange =
        builder.PartWithPorts(root, "KOVFlange", "Flange", {flangePort});
    const Port end = RoutePoint(pipe, 2);
    const Port onFlange = PartPort(flange, 1);
    // The first place-on port goes in through the constructor and the second through
    // AddPlaceOnPort; their order is what the loop varies.
    KOVSmartPtr<KOVL3dPartPositionData> request =
        Held(new KOVL3dPartPositionData(routeFirst ? end.get() : onFlange.get()));
    request->AddPlaceOnPort(routeFirst ? onFlange : end);
    // Assignments belong to place-on ports by position, so they are swapped together with them. In
    // both passes the valve's port 1 at 1100 meets the pipe's end and its port 2 at 1300 meets the
    // flange. Swapping one pair without the other would ask for the valve the wrong way round.
    request->AssignPartPort(PartPort(valve, routeFirst ? 1 : 2), nullptr, 0);
    request->AssignPartPort(PartPort(valve, routeFirst ? 2 : 1), nullptr, 0);
    EXPECT_EQ(S_OK, Place(request, 0, nullptr, 1));
    EXPECT_EQ(Coordinates({0, 1100}), Xs(pipe));
    EXPECT_NE(NULL_var, Builder::ConnectionBetween(valve, Builder::PortsOf(valve)[2], flange,
                                                   Builder::PortsOf(flange)[1]));
  }
}

TEST_F(PartImport, AnExtremityRequestOfOtherShapeIsRefusedWithoutChange) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(1100, 1300);
  KOVIPLMNavOccurrence_var other = Valve(1300, 1500, 0, 0, "Other");
  const Port end = RoutePoint(pipe, 2);
  // One assignment for two place-on ports.
  KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
  request->AddPlaceOnPort(PartPort(other, 1));
  request->AssignPartPort(PartPort(valve, 1), nullptr, 0);
  EXPECT_EQ(E_FAIL, Place(request, 0, nullptr, 1));
  EXPECT_EQ(Coordinates({0, 1000}), Xs(pipe));
  EXPECT_EQ(NULL_var, Builder::ConnectionBetween(valve, Builder::PortsOf(valve)[2], other,
                                                 Builder::PortsOf(other)[1]));
}

// The routing element types of a control-point route's start and end.
std::vector<std::string> EndTypes(KOVIPLMNavOccurrence* hose) {
  // The type name sits four steps away: from the occurrence to its reference, to the control
  // point, to its routing element, to the element's type. Each getter fills a raw pointer that is
  // handed to Held at once, so that it is kept in a smart pointer from then on.
  KOVIFluFlexibleRouteReference* raw = nullptr;
  KOVIFluFlexibleRouteOcc_var(hose)->GetFlexibleRouteReference(raw);
  KOVIFluFlexibleRouteReference_var reference = Held(raw);
  std::vector<std::string> types;
  // The start is read first, so element 0 of the result belongs to the start and element 1 to the
  // end. The expected lists in the tests rely on this order.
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

TEST_F(PartImport, APartAtAControlPointRoutesEndGetsItsRoutingElement) {
  Builder::SetControlPointModel(true);
  KOVStandIn::RouteSpec spec =
      Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 300, 0)});
  spec.controlPoints = true;
  spec.section.diameter = 50.0;
  // In types the first entry is the route's start and the second its end; the end that received
  // the part changes from PassingPoint to a port type. The member proxy holds the full list of
  // calls expected in the journal under proxyCall, which has a default because only the two-point
  // port goes through another call.
  struct Case {
    const char* name;
    int node;
    int portType;
    unsigned char adjust;
    std::vector<std::string> types;
    std::vector<std::vector<std::string>> proxy;
    const char* proxyCall = "KOVYokProxyCNXPort::Init";
  };
  // The adjust value shows in the journal: with 0 the call is recorded with none, with 1 it gets
  // 0.055. The same figure comes back as the DirectionalLength of a route with diameter 50 in the
  // test of the default length, so changing the diameter here would change the expected text.
  const std::vector<Case> cases = {
      {"start, plain port", 1, 0, 0, {"Port", "PassingPoint"}, {{"none"}}},
      {"end, plain port, default length", 3, 0, 1, {"PassingPoint", "Port"}, {{"0.055"}}},
      {"start, two-point port",
       1,
       4,
       0,
       {"TwoPointsPort", "PassingPoint"},
       {{"none"}},
       "KOVYokProxyCNXTwoPointsPort::Init"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal check compares the whole list of calls, so entries left from the previous case
    // would make this one fail.
    KOVStandIn::ClearJournal();
    KOVIPLMNavOccurrence_var hose = Flexible(spec);
    KOVIPLMNavOccurrence_var valve = Valve(-100, -300, c.portType);
    KOVL3dUpdateManager manager;
    int status = -1;
    KOVL3dRouteEnoughSpaceForPart record;
    const Port end = RoutePoint(hose, c.node, 0.0, KOVL3dPortTypeExtremityNode);
    // Place is not used because it passes a fixed 1 where these cases need to vary the adjust
    // value.
    EXPECT_EQ(S_OK, manager.UpdateParts(Request(end, PartPort(valve, 1), nullptr), &status,
                                        c.adjust, 1, &record, 0));
    EXPECT_EQ(c.types, EndTypes(hose));
    EXPECT_EQ(c.proxy, JournalOf(c.proxyCall));
  }
}

TEST_F(PartImport, AnInnerControlPointTakesNoPartAndSaysSo) {
  Builder::SetControlPointModel(true);
  KOVStandIn::RouteSpec spec =
      Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 300, 0)});
  spec.controlPoints = true;
  KOVIPLMNavOccurrence_var hose = Flexible(spec);
  KOVIPLMNavOccurrence_var valve = Valve(-100, -300);
  // Node 2 is passed off as an extremity so that the request gets into the handling of route ends;
  // there the point turns out to be neither start nor end. Both ends must keep the type
  // PassingPoint.
  const Port inner = RoutePoint(hose, 2, 0.0, KOVL3dPortTypeExtremityNode);
  EXPECT_EQ(E_FAIL, Place(Request(inner, PartPort(valve, 1), nullptr), 0, nullptr, 1));
  EXPECT_EQ((std::vector<std::string>{"PassingPoint", "PassingPoint"}), EndTypes(hose));
}

TEST_F(PartImport, APartAtARoutePointFlexibleRoutesEndIsImportedThroughItsPoints) {
  // The specification leaves controlPoints unset, unlike the tests above, so this hose is
  // described by route points and its end is expected to move like a rigid one, from 1000 to 1100.
  KOVIPLMNavOccurrence_var hose =
      Flexible(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(1100, 1300);
  EXPECT_EQ(S_OK, Place(Request(RoutePoint(hose, 3), PartPort(valve, 1), nullptr), 0, nullptr, 1));
  const std::vector<KOVMathPoint> points = Points(hose);
  ASSERT_FALSE(points.empty());
  EXPECT_NEAR(1100.0, points.back().GetX(), 1e-6);
}

TEST_F(PartImport, TheSplitPointsLieTheGapAwayFromThePorts) {
  // Points at 0, 370, 400, 600, 630, 1000: the ports at 400 and 600, the gap 30 mm.
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(370, 0, 0), KOVMathPoint(400, 0, 0),
                  KOVMathPoint(600, 0, 0), KOVMathPoint(630, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(400, 600);
  const Port a = PartPort(valve, 1), b = PartPort(valve, 2);
  const Port point = RoutePoint(pipe, 1, 0.0, KOVL3dPortTypeNode);
  KOVL3dUpdateManager manager;
  // The gap is in metres while the coordinates are in millimetres: 0.03 is 30 mm. With the indices
  // 3, 4, 2, 5 this picks node 2 at 370 and node 5 at 630, each 30 mm outside its port, and passes
  // over nodes 3 and 4 lying at the ports. With gap 0 the list 2, 3, 4 yields 3 and 4, although
  // node 2 comes first. Nodes 1 and 6 are too far from the ports and give 0 for both.
  struct Case {
    const char* name;
    std::vector<int> indices;
    double gap;
    long rc;
    int low, high;
  };
  const std::vector<Case> cases = {
      {"at the ports", {3, 4}, 0.0, S_OK, 3, 4},
      // A point nearer to the port than the gap is not taken.
      {"the gap away", {3, 4, 2, 5}, 0.03, S_OK, 2, 5},
      {"the later match wins", {2, 3, 4}, 0.0, S_OK, 3, 4},
      {"no point at a port", {1, 6}, 0.0, S_OK, 0, 0},
      {"one index", {3}, 0.0, E_INVALIDARG, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVRawCollint indices;
    for (int index : c.indices)
      indices.Append(index);
    // Starting from -1 shows that the step writes its results itself: 0 is expected even where the
    // request is refused.
    int low = -1, high = -1;
    EXPECT_EQ(c.rc, Probe::SplitIndices(manager, a, b, point, indices, low, high, c.gap));
    EXPECT_EQ(c.low, low);
    EXPECT_EQ(c.high, high);
  }
  // A route of three points is never split.
  KOVIPLMNavOccurrence_var shortPipe =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0), KOVMathPoint(600, 0, 0)}));
  // Points 2 and 3 lie exactly at the ports, at 400 and 600, so the refusal comes from the number
  // of points and not from a missing match.
  KOVRawCollint indices;
  indices.Append(2);
  indices.Append(3);
  int low = -1, high = -1;
  EXPECT_EQ(E_INVALIDARG,
            Probe::SplitIndices(manager, a, b, RoutePoint(shortPipe, 1), indices, low, high, 0.0));
}

TEST_F(PartImport, ATwoPointPortAgainstTheSegmentIsReversed) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  // The first port points back along -X (against the segment), the second along +X.
  KOVIPLMNavOccurrence_var valve = Valve(400, 600, 2, 2);
  const Port at = RoutePoint(pipe, 1, 500.0, KOVL3dPortTypeSegmentPoint);
  KOVL3dUpdateManager manager;
  for (int port : {1, 2}) {
    SCOPED_TRACE(port);
    int reversal = 0;
    EXPECT_EQ(S_OK, Probe::Reversal(manager, Request(at, PartPort(valve, port), nullptr),
                                    KOVIL3dRoute_var(pipe), reversal));
    // The answer is 1 for reverse and -1 for leave as it is. The segment runs along +X: port 1
    // points along -X and is reversed, port 2 points along +X and is not.
    EXPECT_EQ(port == 1 ? 1 : -1, reversal);
  }
  // A plain port is not looked at; a place-on point that is no segment point is refused.
  int reversal = 0;
  KOVIPLMNavOccurrence_var plain = Valve(400, 600, 0, 0, "Plain");
  EXPECT_EQ(S_OK, Probe::Reversal(manager, Request(at, PartPort(plain, 1), nullptr),
                                  KOVIL3dRoute_var(pipe), reversal));
  // The variable started at 0, so -1 was written by the step: a plain port gets the same answer as
  // one that needs no reversal.
  EXPECT_EQ(-1, reversal);
  EXPECT_EQ(E_FAIL,
            Probe::Reversal(manager, Request(RoutePoint(pipe, 2), PartPort(valve, 1), nullptr),
                            KOVIL3dRoute_var(pipe), reversal));
  EXPECT_EQ(E_INVALIDARG, Probe::Reversal(manager, nullptr, KOVIL3dRoute_var(pipe), reversal));
}

TEST_F(PartImport, TheInwardPointOfANegativeOffsetImport) {
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var single = Rigid(Spec({KOVMathPoint(0, 0, 0)}));
  KOVL3dUpdateManager manager;
  struct Case {
    // The pointer is borrowed from the smart pointers pipe and single, which must outlive the
    // loop.
    KOVIPLMNavOccurrence* route;
    int node;
    long rc;
    int inward;
  };
  // Either end gives its neighbour, so nodes 1 and 3 both lead to 2, and the inner node 2 gives
  // itself. Node 4 does not exist on a route of three points, and a route with one point has no
  // neighbour to offer; both fail with no point returned.
  for (const Case& c : {Case{pipe, 1, S_OK, 2}, Case{pipe, 3, S_OK, 2}, Case{pipe, 2, S_OK, 2},
                        Case{pipe, 4, E_FAIL, 0}, Case{single, 1, E_FAIL, 0}}) {
    SCOPED_TRACE(c.node);
    int inward = -1;
    EXPECT_EQ(c.rc, Probe::Inward(manager, RoutePoint(c.route, c.node), KOVIL3dRoute_var(c.route),
                                  inward));
    EXPECT_EQ(c.inward, inward);
  }
  int inward = -1;
  EXPECT_EQ(E_INVALIDARG, Probe::Inward(manager, nullptr, KOVIL3dRoute_var(pipe), inward));
}

TEST_F(PartImport, TheDefaultDirectionalLengthNeedsAFlexibleRoute) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVL3dUpdateManager manager;
  // This one pointer is used by three calls in a fixed order. The rigid route leaves it empty, the
  // hose fills it, and the third call is refused because it is full. Resetting it in between would
  // take away what the third call tests.
  KOVSmartPtr<KOVIVrqParm> length;
  // A rigid route has none: traced, and no parameter.
  EXPECT_EQ(S_OK, Probe::DefaultLength(manager, RoutePoint(pipe, 1), length));
  EXPECT_FALSE(length);
  KOVStandIn::RouteSpec spec = Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)});
  spec.controlPoints = true;
  spec.section.diameter = 50.0;
  KOVIPLMNavOccurrence_var hose = Flexible(spec);
  EXPECT_EQ(S_OK, Probe::DefaultLength(manager, RoutePoint(hose, 1), length));
  ASSERT_TRUE(length);
  EXPECT_EQ("DirectionalLength", length->GetName().ToUtf8());
  EXPECT_NEAR(0.055, length->Value(), 1e-12);
  // A parameter held already, or no route point: refused.
  EXPECT_EQ(E_INVALIDARG, Probe::DefaultLength(manager, RoutePoint(hose, 1), length));
  // A fresh, empty pointer, so that the refusal below can come from the missing route point alone.
  KOVSmartPtr<KOVIVrqParm> none;
  EXPECT_EQ(E_INVALIDARG, Probe::DefaultLength(manager, nullptr, none));
}

TEST_F(PartImport, ReferencesGoOntoANewPointOnlyFromListsInStep) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVL3dUpdateManager manager;
  KOVListValKOVBaseUnknown_var points, routes;
  points.Append(KOVBaseUnknown_var(PointAt(KOVIL3dRoute_var(pipe), 1)));
  // Entry i of points belongs to entry i of routes. Here there is one point and no route yet, so
  // the call fails; once an empty owner is appended, the lists match and the call succeeds.
  EXPECT_EQ(E_FAIL, Probe::Refer(manager, KOVIL3dRoute_var(pipe), 1, points, routes));
  routes.Append(KOVBaseUnknown_var());
  // An empty owner is passed over.
  EXPECT_EQ(S_OK, Probe::Refer(manager, KOVIL3dRoute_var(pipe), 1, points, routes));
  // The lists are in step again, so the failure comes from the index: the pipe has two points and
  // 3 lies beyond them.
  EXPECT_EQ(E_FAIL, Probe::Refer(manager, KOVIL3dRoute_var(pipe), 3, points, routes));
  EXPECT_EQ(E_FAIL, Probe::Refer(manager, nullptr, 1, points, routes));
  // Lists out of step are refused, whichever is the longer.
  KOVListValKOVBaseUnknown_var two = points;
  two.Append(KOVBaseUnknown_var(PointAt(KOVIL3dRoute_var(pipe), 2)));
  EXPECT_EQ(E_FAIL, Probe::Refer(manager, KOVIL3dRoute_var(pipe), 1, two, routes));
  KOVListValKOVBaseUnknown_var owners = routes;
  owners.Append(KOVBaseUnknown_var());
  EXPECT_EQ(E_FAIL, Probe::Refer(manager, KOVIL3dRoute_var(pipe), 1, points, owners));
}

// An eccentric reducer before a route along X that bends to Y at x 1000: the port at the route
// lies 20 mm off the route's axis.
struct Eccentric {
  // The member other is the reducer's far port at x -200, the one that carries the offset value,
  // and end is the port at the route's start. The route and the reducer are kept here together
  // with the port data made from them.
  KOVIPLMNavOccurrence_var route, reducer;
  Port other, end;
};

TEST_F(PartImport, AnEccentricPartBringsTheRouteOntoItsPortAxisUpToTheBend) {
  auto make = [&](double offset) {
    Eccentric made;
    made.route = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0),
                             KOVMathPoint(1000, 0, 0), KOVMathPoint(1000, 1000, 0)}));
    KOVStandIn::PortSpec a, b;
    a.name = "Big";
    a.origin = KOVMathPoint(-200, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "Small";
    b.origin = KOVMathPoint(0, offset, 0);
    b.direction = KOVMathVector(1, 0, 0);
    made.reducer = builder.PartWithPorts(root, "KOVReducer", "Reducer", {a, b});
    made.other = PartPort(made.reducer, 1);
    // The offset is entered twice: as the y of the small port, which shapes the part, and as a
    // value on the far port's data. Both have to agree; with 0 in both places the reducer is
    // concentric.
    made.other->SetOffset(offset);
    made.end = PartPort(made.reducer, 2);
    return made;
  };
  KOVL3dUpdateManager manager;
  {
    SCOPED_TRACE("eccentric");
    Eccentric e = make(20.0);
    unsigned char moved = 0;
    EXPECT_EQ(S_OK, Probe::Adjust(manager, e.route, e.other, e.end, 1, moved));
    EXPECT_EQ(1, moved);
    const std::vector<KOVMathPoint> points = Points(e.route);
    ASSERT_EQ(4u, points.size());
    // The points at x 0, 500 and 1000 are lifted from y 0 to 20. The bend keeps its x, so the leg
    // along Y stays in line and merely becomes shorter, from 1000 mm to 980 mm, while its far end
    // stays put.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(20.0, points[static_cast<std::size_t>(i)].GetY(), 1e-6) << i;
    EXPECT_NEAR(1000.0, points[2].GetX(), 1e-6);
    EXPECT_NEAR(1000.0, points[3].GetY(), 1e-6);
    // An index that is no route end changes nothing.
    EXPECT_EQ(S_OK, Probe::Adjust(manager, e.route, e.other, e.end, 2, moved));
    EXPECT_EQ(0, moved);
    EXPECT_EQ(Coordinates({0, 500, 1000, 1000}), Xs(e.route));
  }
  {
    SCOPED_TRACE("concentric");
    Eccentric c = make(0.0);
    EXPECT_EQ(S_OK, Probe::Manage(manager, c.route, c.other, c.end));
    const std::vector<KOVMathPoint> points = Points(c.route);
    // The factor switches the check off for points at x 1000, because the last one rightly has y
    // 1000. What remains is that the straight part of the route stays at y 0.
    for (const KOVMathPoint& p : points)
      EXPECT_NEAR(0.0, p.GetY() * (p.GetX() < 999.0 ? 1.0 : 0.0), 1e-9);
  }
  unsigned char moved = 0;
  EXPECT_EQ(E_INVALIDARG, Probe::Adjust(manager, nullptr, nullptr, nullptr, 1, moved));
  EXPECT_EQ(E_INVALIDARG, Probe::Manage(manager, nullptr, nullptr, nullptr));
}

TEST_F(PartImport, WithTheFeatureFlagAnEccentricPartAtARouteEndStraightensTheRoute) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag ? "flag on" : "flag off");
    // Set before the placement in both passes, so the result does not depend on what an earlier
    // test left behind.
    Builder::SetVariable("Calderic", "LA_QMR_PlaceEccentric", flag);
    KOVIPLMNavOccurrence_var pipe =
        Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 0, 0),
                    KOVMathPoint(1000, 1000, 0)}));
    KOVStandIn::PortSpec big, small, out;
    big.name = "Big";
    big.origin = KOVMathPoint(-200, 0, 0);
    big.direction = KOVMathVector(-1, 0, 0);
    small.name = "Small";
    small.origin = KOVMathPoint(0, 20, 0);
    small.direction = KOVMathVector(1, 0, 0);
    KOVIPLMNavOccurrence_var reducer =
        builder.PartWithPorts(root, "KOVReducer", "Reducer", {big, small});
    out.name = "Out";
    out.origin = KOVMathPoint(-200, 0, 0);
    out.direction = KOVMathVector(1, 0, 0);
    KOVIPLMNavOccurrence_var pump = builder.PartWithPorts(root, "KOVPump", "Pump", {out});
    const Port end = RoutePoint(pipe, 1);
    const Port onPump = PartPort(pump, 1);
    const Port bigPort = PartPort(reducer, 1);
    // The value is set on the port data object and not on the part, so this same object has to go
    // into the request below. A second PartPort for the same port would not have it.
    bigPort->SetOffset(20.0);
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AddPlaceOnPort(onPump);
    // The first assignment goes with the route's end and the second with the pump: the small port
    // meets the pipe, the big one the pump.
    request->AssignPartPort(PartPort(reducer, 2), nullptr, 0);
    request->AssignPartPort(bigPort, nullptr, 0);
    EXPECT_EQ(S_OK, Place(request, 0, nullptr, 1));
    const std::vector<KOVMathPoint> points = Points(pipe);
    ASSERT_EQ(4u, points.size());
    // The end point goes to the reducer's port at y 20 with or without the flag. Points 2 and 3
    // follow to y 20 with the flag on, while with it off they stay at 0 and the first segment runs
    // at a slant.
    EXPECT_NEAR(20.0, points[0].GetY(), 1e-6);
    EXPECT_NEAR(flag ? 20.0 : 0.0, points[1].GetY(), 1e-6);
    EXPECT_NEAR(flag ? 20.0 : 0.0, points[2].GetY(), 1e-6);
    EXPECT_NE(NULL_var, Builder::ConnectionBetween(reducer, Builder::PortsOf(reducer)[1], pump,
                                                   Builder::PortsOf(pump)[1]));
  }
  // The loop ends with the flag on, so it is switched off here for tests that expect the placement
  // without straightening.
  Builder::SetVariable("Calderic", "LA_QMR_PlaceEccentric", false);
}

TEST_F(PartImport, ARigidRouteEndIsConnectedToAFlexibleRoutesEnd) {
  Builder::SetControlPointModel(true);
  KOVStandIn::RouteSpec spec =
      Spec({KOVMathPoint(1000, 0, 0), KOVMathPoint(1500, 0, 0), KOVMathPoint(2000, 300, 0)});
  spec.controlPoints = true;
  KOVIPLMNavOccurrence_var hose = Flexible(spec);
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVL3dUpdateManager manager;
  const Port rigidEnd = RoutePoint(pipe, 2);
  // The stand-in's routes publish no ports: the end is given the port it stands for.
  KOVIPLMNavOccurrence_var holder = Valve(1000, 1200, 0, 0, "EndPort");
  dynamic_cast<KOVL3dPortDataRoutePoint*>(rigidEnd.get())->SetPLMPort(Builder::PortsOf(holder)[1]);
  // The rigid route's end takes the role that a part's port has in the other requests; the place
  // it goes to is the hose's start.
  KOVSmartPtr<KOVL3dPartPositionData> request = Request(RoutePoint(hose, 1), rigidEnd, nullptr);
  const long rc = manager.ImportRigidRoutePortIntoFlexRoute(request, nullptr);
  // Success adds one control point to the hose's three; a failure has to leave three. The return
  // code is checked last, so a failed run still shows whether the hose was left as it was.
  KOVListValKOVIYokControlPoint_var controlPoints;
  KOVIFluFlexibleRouteOccHelper_var(hose)->GetControlPoints(controlPoints);
  if (SUCCEEDED(rc))
    EXPECT_EQ(4, controlPoints.Size());
  else
    EXPECT_EQ(3, controlPoints.Size());
  EXPECT_EQ(S_OK, rc);

  // The assigned end on a flexible route, or a request of two place-on ports: refused.
  KOVIPLMNavOccurrence_var other = Flexible(spec);
  EXPECT_EQ(E_FAIL, manager.ImportRigidRoutePortIntoFlexRoute(
                        Request(RoutePoint(hose, 1), RoutePoint(other, 3), nullptr), nullptr));
  // This spoils the request for further use, since it now has two place-on ports for one
  // assignment; it therefore comes after the checks that need it in order.
  request->AddPlaceOnPort(RoutePoint(pipe, 1));
  EXPECT_EQ(E_FAIL, manager.ImportRigidRoutePortIntoFlexRoute(request, nullptr));
  EXPECT_EQ(E_INVALIDARG, manager.ImportRigidRoutePortIntoFlexRoute(nullptr, nullptr));
}

TEST_F(PartImport, TheSkewCorrectionRefusesWhatItCannotProject) {
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({KOVMathPoint(0, 20, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 0, 0),
                  KOVMathPoint(1000, 0, 1000)}));
  KOVStandIn::PortSpec big, small;
  big.name = "Big";
  big.origin = KOVMathPoint(-200, 0, 0);
  big.direction = KOVMathVector(-1, 0, 0);
  small.name = "Small";
  small.origin = KOVMathPoint(0, 20, 0);
  small.direction = KOVMathVector(1, 0, 0);
  KOVIPLMNavOccurrence_var reducer = builder.PartWithPorts(root, "KOVReducer", "R", {big, small});
  const Port other = PartPort(reducer, 1), end = PartPort(reducer, 2);
  KOVL3dUpdateManager manager;
  const Coordinates before = Xs(pipe);
  struct Case {
    const char* name;
    // The numbers count from 1 in a route of four points, so a start of 9 and a found of 0 lie
    // outside. A start of 2 selects the segment from x 500 to 1000, which is parallel to the
    // port's X direction and spans no plane with it. A start of 3 selects the leg along Z, which
    // does, so that case gets further before it fails.
    int index, start, found;
    long rc;
  };
  for (const Case& c : {Case{"start outside the points", 1, 9, 4, E_INVALIDARG},
                        Case{"found outside the points", 1, 3, 0, E_INVALIDARG},
                        Case{"segment along the port", 1, 2, 4, E_FAIL},
                        // Only coordinate points: no point to start writing from.
                        Case{"nothing to start from", 1, 3, 4, E_FAIL}}) {
    SCOPED_TRACE(c.name);
    // The step takes this argument by reference, so it works on a copy and the case's own value
    // stays as written.
    int found = c.found;
    EXPECT_EQ(c.rc, Probe::Skew(manager, pipe, other, end, c.index, c.start, found));
    EXPECT_EQ(before, Xs(pipe));
  }
  int found = 4;
  // The indices are the valid ones from the last case, which leaves the missing port as the reason
  // for the refusal.
  EXPECT_EQ(E_INVALIDARG, Probe::Skew(manager, pipe, nullptr, end, 1, 3, found));
}

TEST_F(PartImport, TheSkewCorrectionProjectsRoundSectionsTwice) {
  // The route starts on a port point: only the second projection has a point to start from.
  struct Case {
    const char* name;
    const char* application;
    double diameter;
    int sketchType;
    long rc;
  };
  // The application decides first, then the section. With the same diameter of 100, piping runs
  // both projections and fails in the first, while raceway goes straight to the second and
  // succeeds. For HVAC the sketch type decides: 1 runs both, 2 only the second. HVAC with a
  // diameter instead of a sketch is refused as an invalid argument.
  const std::vector<Case> cases = {
      {"piping: round, both phases", "KOVPiping", 100.0, 2, E_FAIL},
      {"raceway: the second phase only", "KOVRaceway", 100.0, 2, S_OK},
      {"HVAC, round sketch: both phases", "KOVHVAC", 0.0, 1, E_FAIL},
      {"HVAC, rectangular sketch: the second phase only", "KOVHVAC", 0.0, 2, S_OK},
      {"HVAC without a sketch section", "KOVHVAC", 100.0, 2, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVStandIn::RouteSpec spec = Spec({KOVMathPoint(0, 20, 0), KOVMathPoint(500, 10, 0),
                                       KOVMathPoint(1000, 10, 0), KOVMathPoint(1000, 10, 1000)});
    spec.section.diameter = c.diameter;
    spec.section.sketchType = c.sketchType;
    // A diameter of 0 stands for a section described by its sketch, so it gets two side lengths
    // instead.
    if (c.diameter <= 0.0) {
      spec.section.firstSize = 100.0;
      spec.section.secondSize = 50.0;
    }
    KOVIPLMNavOccurrence_var pipe = Rigid(spec);
    const KOVISpecObject_var on = Builder::Point(pipe, KOVMathPoint(0, 20, 0));
    // The first point is replaced by a port point at the same place, so the shape does not change
    // but its kind does. This is what sets the successful cases apart from the test above, where
    // the route consists of coordinate points.
    ASSERT_EQ(S_OK,
              KOVIL3dRoute_var(pipe)->ReplacePoint(Builder::PortPoint(pipe, on), 1, nullptr, 1, 0));
    KOVStandIn::PortSpec big, small;
    big.name = "Big";
    big.origin = KOVMathPoint(-200, 0, 0);
    big.direction = KOVMathVector(-1, 0, 0);
    small.name = "Small";
    small.origin = KOVMathPoint(0, 20, 0);
    small.direction = KOVMathVector(1, 0, 0);
    KOVIPLMNavOccurrence_var reducer = builder.PartWithPorts(root, "KOVReducer", "R", {big, small});
    // The application is set before the call because the step chooses its projections by it.
    Builder::SetApplication(reducer, c.application);
    KOVL3dUpdateManager manager;
    int limit = 4;
    EXPECT_EQ(c.rc,
              Probe::Skew(manager, pipe, PartPort(reducer, 1), PartPort(reducer, 2), 1, 3, limit));
    // The second phase brings the points onto the plane of the port's axis and the segment.
    if (c.rc == S_OK) {
      // The port's axis runs along X at y 20 and the segment from point 3 along Z, so their plane
      // is y 20. Points 2 and 3 started at y 10 and have to end up in it.
      const std::vector<KOVMathPoint> points = Points(pipe);
      ASSERT_EQ(4u, points.size());
      EXPECT_NEAR(20.0, points[1].GetY(), 1e-6);
      EXPECT_NEAR(20.0, points[2].GetY(), 1e-6);
    }
  }
}

// The main route point a branch's extremity is anchored on (the source of its reference point).
KOVISpecObject_var AnchorOf(KOVIPLMNavOccurrence* branch, KOVIPLMNavOccurrence* main) {
  // Goes from the branch's point on the curve to its reference point and from there to the object
  // it was imported from. A branch without a point on the main route's curve gives an empty
  // result, so callers have to test for that.
  const KOVIRPFPointOnCurve_var onCurve = Builder::BranchPointOnCurve(branch, main);
  if (onCurve == NULL_var)
    return KOVISpecObject_var();
  KOVISpecObject* reference = nullptr;
  onCurve->GetReferencePoint(reference);
  const KOVISpecObject_var held = Held(reference);
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  KOVTevProdServices::GetImportFeatureSourceShallow(held, product, source, sourceProduct, 0, 0,
                                                    nullptr);
  // These two are not used any further; they are put into smart pointers so that the references
  // handed out by the call are given back.
  const KOVBaseUnknown_var heldProduct = Held(product), heldSourceProduct = Held(sourceProduct);
  const KOVBaseUnknown_var heldSource = Held(source);
  return KOVISpecObject_var(heldSource);
}

TEST_F(PartImport, ABranchOnTheNodeIsAnchoredOnThePartsPointAndStaysInPlace) {
  KOVStandIn::RouteSpec spec =
      Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(1000, 1000, 0)});
  spec.name = "Main";
  KOVIPLMNavOccurrence_var pipe = Rigid(spec);
  const KOVIL3dRoute_var route(pipe);
  const KOVISpecObject_var node = PointAt(route, 2);
  // One branch on each side of the node, joined to it as the platform joins a branch.
  std::vector<KOVIPLMNavOccurrence_var> branches;
  std::vector<KOVMathPoint> ends;
  std::vector<KOVISpecObject_var> oldAnchors;  // the branches' copies of the node
  // The order matters later: branch 0 lies at +0.3 and branch 1 at -0.3 from the node, and the
  // final check expects a different port of the elbow for each.
  for (double offset : {0.3, -0.3}) {
    KOVStandIn::BranchSpec branchSpec;
    branchSpec.node = 2;
    branchSpec.offset = offset;
    branchSpec.points = {KOVMathPoint(2000, 300, 0)};
    branchSpec.onGuideCurve = true;
    branchSpec.insulated = false;
    KOVIPLMNavOccurrence_var branch = builder.Branch(root, pipe, branchSpec);
    ASSERT_NE(NULL_var, Builder::Connect(pipe, node, branch, PointAt(KOVIL3dRoute_var(branch), 1)));
    // The starting state has to be an anchor on the node itself, otherwise a different anchor
    // after the placement would prove nothing.
    ASSERT_TRUE(KOVComCmp(node, AnchorOf(branch, pipe)));
    KOVMathPoint end;
    ASSERT_EQ(S_OK, KOVL3dGeometryServices::GetMathPoint(Builder::BranchPointOnCurve(branch, pipe),
                                                         end, branch));
    branches.push_back(branch);
    ends.push_back(end);
    KOVISpecObject* reference = nullptr;
    KOVIRPFPointOnCurve_var(Builder::BranchPointOnCurve(branch, pipe))
        ->GetReferencePoint(reference);
    // Holding the old reference keeps the object reachable after the placement, so that it can
    // still be asked for its father. The father must exist now, since its absence later is the
    // sign that the copy was taken out of its set.
    oldAnchors.push_back(Held(reference));
    ASSERT_NE(NULL_var, Held(oldAnchors.back()->GetFather()));
  }
  KOVIPLMNavOccurrence_var elbow = Elbow();
  const Port at = RoutePoint(pipe, 2, 0.0, KOVL3dPortTypeNode);
  EXPECT_EQ(S_OK, Place(Request(at, PartPort(elbow, 1), PartPort(elbow, 2)), 0, nullptr, 1));
  for (std::size_t k = 0; k < branches.size(); ++k) {
    SCOPED_TRACE(k);
    const KOVISpecObject_var anchor = AnchorOf(branches[k], pipe);
    ASSERT_NE(NULL_var, anchor);
    EXPECT_FALSE(KOVComCmp(node, anchor));
    KOVMathPoint end, anchorAt;
    ASSERT_EQ(S_OK, KOVL3dGeometryServices::GetMathPoint(
                        Builder::BranchPointOnCurve(branches[k], pipe), end, branches[k]));
    // The anchor changes from the node to a port point 100 mm away, yet the branch must not move:
    // its distance along the curve has to be adapted to the new anchor.
    EXPECT_NEAR(0.0, end.DistanceTo(ends[k]), 0.001);
    // Each side's anchor is the port point on that side of the elbow.
    ASSERT_EQ(S_OK, KOVL3dGeometryServices::GetMathPoint(anchor, anchorAt, pipe));
    // The branch at +0.3 lies on the leg after the bend and goes to the elbow's second port at
    // (1000, 100, 0). The one at -0.3 lies on the leg before it and goes to the first port at
    // (900, 0, 0).
    EXPECT_NEAR(0.0,
                anchorAt.DistanceTo(k == 0 ? KOVMathPoint(1000, 100, 0) : KOVMathPoint(900, 0, 0)),
                0.001);
    // The copy the reference rested on, used by nothing else, is gone from its set.
    const KOVISpecObject_var father = Held(oldAnchors[k]->GetFather());
    EXPECT_EQ(NULL_var, father);
  }
}

// The reducer of the eccentric tests placed at a route end (feature flag off), and the route
// then brought onto the reducer's port axis (y 20 in the plane z 0) from that end.
TEST_F(PartImport, TheEccentricWalkReachesASkewRouteAndTheRoutesLastPoint) {
  using Points3 = std::vector<KOVMathPoint>;
  // The member end names the point the reducer is placed on, counted from 1: it is the first point
  // in one case and the last in the other. The list expected has one entry for each route point,
  // in route order.
  struct Case {
    const char* name;
    Points3 route;
    int end;
    bool directionalSecond;  // point 2 made a directional point from the placed end
    Points3 expected;
  };
  // In both cases a leg along Y takes up the shift. In the skew route points 1 to 5 go to y 20 and
  // the leg from point 5 to point 6 shrinks from 1000 mm to 980 mm; points 6 and 7 stay. In the
  // planar route, walked from the far end, the leg between points 1 and 2 does the same.
  const std::vector<Case> cases = {
      // The leg after the bend runs along Z, out of the port axis' plane: the legs up to the
      // segment along Y are brought into the plane y 20.
      {"skew, from the first point",
       {{0, 0, 0},
        {100, 0, 0},
        {500, 0, 0},
        {1000, 0, 0},
        {1000, 0, 1000},
        {1000, 1000, 1000},
        {2000, 1000, 1000}},
       1,
       true,
       {{0, 20, 0},
        {100, 20, 0},
        {500, 20, 0},
        {1000, 20, 0},
        {1000, 20, 1000},
        {1000, 1000, 1000},
        {2000, 1000, 1000}}},
      // Walking back from the last point: the straight point and the bend move onto the axis.
      {"planar, from the last point",
       {{1000, 1000, 0}, {1000, 0, 0}, {500, 0, 0}, {0, 0, 0}},
       4,
       false,
       {{1000, 1000, 0}, {1000, 20, 0}, {500, 20, 0}, {0, 20, 0}}},
  };
  KOVL3dUpdateManager manager;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVIPLMNavOccurrence_var pipe = Rigid(Spec(c.route));
    KOVStandIn::PortSpec big, small, out;
    big.name = "Big";
    big.origin = KOVMathPoint(-200, 0, 0);
    big.direction = KOVMathVector(-1, 0, 0);
    small.name = "Small";
    small.origin = KOVMathPoint(0, 20, 0);
    small.direction = KOVMathVector(1, 0, 0);
    KOVIPLMNavOccurrence_var reducer =
        builder.PartWithPorts(root, "KOVReducer", "Reducer", {big, small});
    out.name = "Out";
    out.origin = KOVMathPoint(-200, 0, 0);
    out.direction = KOVMathVector(1, 0, 0);
    KOVIPLMNavOccurrence_var pump = builder.PartWithPorts(root, "KOVPump", "Pump", {out});
    // A piping part: the skew correction reads its application.
    Builder::SetApplication(reducer, "KOVPiping");
    const Port bigPort = PartPort(reducer, 1), smallPort = PartPort(reducer, 2);
    bigPort->SetOffset(20.0);
    KOVSmartPtr<KOVL3dPartPositionData> request =
        Held(new KOVL3dPartPositionData(RoutePoint(pipe, c.end)));
    request->AddPlaceOnPort(PartPort(pump, 1));
    request->AssignPartPort(smallPort, nullptr, 0);
    request->AssignPartPort(bigPort, nullptr, 0);
    // With the feature flag off the placement brings just the end point to y 20. The remaining
    // points are still at y 0, which is the state the correction below has to start from.
    ASSERT_EQ(S_OK, Place(request, 0, nullptr, 1));
    const KOVIL3dRoute_var route(pipe);
    if (c.directionalSecond) {
      // This has to wait until after the placement, since the directional point is measured from
      // the placed end: 100 mm along X from (0, 20, 0) gives (100, 20, 0).
      const KOVISpecObject_var directional =
          Builder::DirectionalPoint(pipe, PointAt(route, 1), KOVMathVector(1, 0, 0), 100.0);
      ASSERT_EQ(S_OK, Geometry(pipe)->ReplacePoint(directional, 2, 0));
    }
    EXPECT_EQ(S_OK, Probe::Manage(manager, pipe, bigPort, smallPort));
    const Points3 points = Points(pipe);
    // Stops the test if the number of points differs, because the loop below uses the same index
    // for both lists.
    ASSERT_EQ(c.expected.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
      EXPECT_NEAR(0.0, points[i].DistanceTo(c.expected[i]), 1e-6) << i + 1;
  }
}

// A part with a hole port (two points: the port and its offset point 50 mm along the port's
// direction) between a route end and a flange: the reversal of the port's points is decided at
// the route end in both orders of the request.
TEST_F(PartImport, AHolePortBetweenARouteEndAndAPartIsReversedAtTheRouteEndInBothOrders) {
  struct Case {
    double direction;
    Coordinates xs;
  };
  // The new points have to follow the route's sense of travel. With direction 1 the port at 1000
  // comes before its offset point at 1050. With direction -1 the offset point lies at 950, so the
  // pair is turned round and 950 comes before 1000. The old end point at 1000 stays ahead of them
  // in both cases.
  for (const Case& c : {Case{1.0, {0, 1000, 1000, 1050}}, Case{-1.0, {0, 1000, 950, 1000}}})
    for (bool routeFirst : {true, false}) {
      SCOPED_TRACE(std::string(routeFirst ? "(6, 5)" : "(5, 6)") +
                   (c.direction > 0.0 ? ", along the route" : ", against the route"));
      KOVIPLMNavOccurrence_var pipe =
          Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
      KOVStandIn::PortSpec hole, plain, flangePort;
      hole.name = "H1";
      hole.geometryType = KOVL3gGeomPortTwoPointOffset;
      hole.origin = KOVMathPoint(1000, 0, 0);
      hole.withOffset = true;
      hole.offset = KOVMathPoint(1000 + 50 * c.direction, 0, 0);
      hole.direction = KOVMathVector(c.direction, 0, 0);
      plain.name = "H2";
      plain.origin = KOVMathPoint(1300, 0, 0);
      KOVIPLMNavOccurrence_var part =
          builder.PartWithPorts(root, "KOVValve", "Hole", {hole, plain});
      flangePort.name = "F";
      flangePort.origin = KOVMathPoint(1300, 0, 0);
      flangePort.direction = KOVMathVector(-1, 0, 0);
      KOVIPLMNavOccurrence_var flange =
          builder.PartWithPorts(root, "KOVFlange", "Flange", {flangePort});
      const Port end = RoutePoint(pipe, 2);
      const Port onFlange = PartPort(flange, 1);
      KOVSmartPtr<KOVL3dPartPositionData> request =
          Held(new KOVL3dPartPositionData(routeFirst ? end.get() : onFlange.get()));
      request->AddPlaceOnPort(routeFirst ? onFlange : end);
      // As the place-on ports change places, so do the assignments: the hole port stays with the
      // route's end and the plain port with the flange. The coordinates expected are therefore the
      // same in both orders.
      request->AssignPartPort(PartPort(part, routeFirst ? 1 : 2), nullptr, 0);
      request->AssignPartPort(PartPort(part, routeFirst ? 2 : 1), nullptr, 0);
      EXPECT_EQ(S_OK, Place(request, 0, nullptr, 1));
      EXPECT_EQ(c.xs, Xs(pipe));
      EXPECT_NE(NULL_var, Builder::ConnectionBetween(part, Builder::PortsOf(part)[2], flange,
                                                     Builder::PortsOf(flange)[1]));
    }
}

}  // namespace
