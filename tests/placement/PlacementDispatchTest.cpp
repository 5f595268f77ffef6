// The placement entry of the update manager: its dispatch on the kinds of the place-on ports,
// the control-point index of a place-on point, and the space check on a rigid route.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

// The tests' view of the manager's dispatch and space check.
struct KOVL3dUpdateManagerProbe {
  static void Own(KOVL3dUpdateManager& manager, KOVL3dPartPositionData* request,
                  unsigned char adjustOption) {
    if (manager._PositionData)
      manager._PositionData->Release();
    manager._PositionData = new KOVL3dPartPositionData(*request);
    manager._AdjustOption = adjustOption;
  }
  static long Space(KOVL3dUpdateManager& manager, KOVL3dPortDataRoutePoint* point,
                    KOVIL3dRoute* route, KOVL3dPortData* first, KOVL3dPortData* second, int& status,
                    unsigned char negativeOffset = 0) {
    return manager.IsThereEnoughSpaceToPlaceThePart(point, route, first, second, status,
                                                    negativeOffset);
  }
  static const KOVL3dRouteEnoughSpaceForPart& Record(const KOVL3dUpdateManager& manager) {
    return manager._SpaceData;
  }
  static int Status(const KOVL3dUpdateManager& manager) { return manager._SpaceStatus; }
  // The request the manager hands on to its workers.
  static KOVL3dPartPositionData* Handed(const KOVL3dUpdateManager& manager) {
    return manager._PositionData;
  }
  // The worker of a part placed at a route end, called as the dispatch would call it.
  static long ImportAtRouteEnd(KOVL3dUpdateManager& manager, KOVL3dPartPositionData* request,
                               int routeIndex, int partIndex) {
    return manager.ImportIntoRouteExtremity(request, routeIndex, partIndex);
  }
};

namespace {

using KOVStandIn::Builder;
using KOVTest::Held;
using Port = KOVSmartPtr<KOVL3dPortData>;
using Probe = KOVL3dUpdateManagerProbe;

class Placement : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    KOVStandIn::ClearJournal();
  }

  // A valve whose two ports point out of it along X, at the given x (global), the part's frame
  // the global one.
  KOVIPLMNavOccurrence_var Valve(double first, double second, const std::string& name = "Valve",
                                 int firstType = 0) {
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.geometryType = firstType;
    a.origin = KOVMathPoint(first, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.origin = KOVMathPoint(second, 0, 0);
    b.direction = KOVMathVector(1, 0, 0);
    return builder.PartWithPorts(root, "KOVValve", name, {a, b});
  }
  static Port PartPort(KOVIPLMNavOccurrence* part, int index) {
    return Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(part, Builder::PortsOf(part)[index]));
  }
  static KOVSmartPtr<KOVL3dPortDataRoutePoint> RoutePoint(KOVIPLMNavOccurrence* route, int node,
                                                          double parameter = 0.0, int kind = 0) {
    return Held(new KOVL3dPortDataRoutePoint(route, node, parameter, kind));
  }
  static KOVSmartPtr<KOVL3dPartPositionData> Request(const std::vector<KOVL3dPortData*>& ports) {
    KOVSmartPtr<KOVL3dPartPositionData> request =
        Held(new KOVL3dPartPositionData(ports.empty() ? nullptr : ports[0]));
    for (std::size_t i = 1; i < ports.size(); ++i)
      request->AddPlaceOnPort(ports[i]);
    return request;
  }
  // The conditions the manager reported as unexpected, in order.
  static std::vector<std::string> Reported() {
    std::vector<std::string> conditions;
    for (const KOVStandIn::JournalEntry& entry :
         KOVStandIn::JournalOf("KOVUBRTraceServices::DumpUnexpectedError"))
      conditions.push_back(entry.arguments.size() > 1 ? entry.arguments[1] : "");
    return conditions;
  }
};

TEST_F(Placement, TheKindsOfThePlaceOnPortsChooseTheWorker) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve(400, 600);
  const Port part = PartPort(valve, 1);
  const Port end = RoutePoint(pipe, 1);
  const Port node = RoutePoint(pipe, 1, 0.0, KOVL3dPortTypeNode);
  const Port segment = RoutePoint(pipe, 1, 100.0);
  const Port whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(valve));
  const Port support = Held<KOVL3dPortData>(new KOVL3dPortDataSupportPort(valve, 1));
  struct Case {
    const char* name;
    std::vector<KOVL3dPortData*> ports;
    long rc;
    std::vector<std::string> reported;
  };
  const std::vector<Case> cases = {
      // The imports refuse a request without a part port: the extremity and segment imports
      // at once, the node import in its space check.
      {"extremity", {end}, E_FAIL, {}},
      {"node", {node}, E_INVALIDARG, {}},
      {"segment", {segment}, E_FAIL, {}},
      {"whole object", {whole}, S_OK, {}},
      {"support port", {support}, S_OK, {}},
      {"part, extremity", {part, end}, E_FAIL, {}},
      {"extremity, part", {end, part}, E_FAIL, {}},
      // The insertions refuse a request without its assignments.
      {"extremity, extremity", {end, end}, E_INVALIDARG, {}},
      {"extremity, segment", {end, segment}, E_FAIL, {}},
      {"segment, segment", {segment, segment}, E_FAIL, {}},
      {"segment, extremity", {segment, end}, E_FAIL, {}},
      {"node, node", {node, node}, E_FAIL, {}},
      {"part, segment", {part, segment}, E_FAIL, {}},
      {"extremity, segment, extremity", {end, segment, end}, E_FAIL, {}},
      {"segment, extremity, extremity", {segment, end, end}, E_FAIL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVStandIn::ClearJournal();
    KOVSmartPtr<KOVL3dPartPositionData> request = Request(c.ports);
    KOVL3dUpdateManager manager;
    EXPECT_EQ(c.rc, manager.UpdateParts(request, nullptr, 1, 0, nullptr, 0));
    EXPECT_EQ(c.reported, Reported());
  }
}

TEST_F(Placement, TwoPartPortsTakeTheGapFirst) {
  KOVIPLMNavOccurrence_var first = Valve(0, 100, "First");
  KOVIPLMNavOccurrence_var second = Valve(100, 200, "Second");
  const Port a = PartPort(first, 2);
  const Port b = PartPort(second, 1);
  // No part port assigned: the gap request fails and its code is the answer.
  KOVSmartPtr<KOVL3dPartPositionData> request = Request({a, b});
  KOVL3dUpdateManager manager;
  EXPECT_EQ(E_FAIL, manager.UpdateParts(request, nullptr, 1, 0, nullptr, 0));
  EXPECT_TRUE(Reported().empty());
  request->AssignPartPort(b, nullptr, 0);
  // With one assignment the insertion between the parts refuses the request.
  EXPECT_EQ(E_FAIL, manager.UpdateParts(request, nullptr, 1, 0, nullptr, 0));
  EXPECT_TRUE(Reported().empty());
}

TEST_F(Placement, TheLocationCountDecidesWhatIsHandedBack) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVL3dUpdateManager manager;
  int status = 7;
  KOVL3dRouteEnoughSpaceForPart record;
  record._EnoughSpace = 0;
  record._FreeLength = 5.0;
  EXPECT_EQ(E_INVALIDARG, manager.UpdateParts(nullptr, &status, 1, 0, &record, 0));

  // No location port: refused with nothing written.
  KOVSmartPtr<KOVL3dPartPositionData> empty = Request({});
  EXPECT_EQ(E_FAIL, manager.UpdateParts(empty, &status, 1, 0, &record, 0));
  EXPECT_EQ(7, status);
  EXPECT_EQ(0, record._EnoughSpace);
  EXPECT_DOUBLE_EQ(5.0, record._FreeLength);

  // Four location ports: refused, and the status and record are handed back.
  const Port end = RoutePoint(pipe, 1);
  KOVSmartPtr<KOVL3dPartPositionData> four = Request({end, end, end});
  four->AddLocationPort(end);
  EXPECT_EQ(E_FAIL, manager.UpdateParts(four, &status, 1, 0, &record, 0));
  EXPECT_EQ(0, status);
  EXPECT_EQ(1, record._EnoughSpace);
  EXPECT_DOUBLE_EQ(0.0, record._FreeLength);
}

TEST_F(Placement, ThePlaceOnPointIsFoundAmongTheControlPointsUnderTheirModel) {
  KOVStandIn::RouteSpec spec =
      Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 300, 0)});
  spec.controlPoints = true;
  KOVIPLMNavOccurrence_var hose = Flexible(spec);
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "control-point model" : "route-point model");
    Builder::SetControlPointModel(on);
    // A node past the route's control points has no control point to be found by.
    for (int node : {2, 5}) {
      KOVStandIn::ClearJournal();
      const Port point = RoutePoint(hose, node, 0.0, KOVL3dPortTypeNode);
      KOVSmartPtr<KOVL3dPartPositionData> request = Request({point});
      KOVL3dUpdateManager manager;
      // The node import is reached and refuses the request without a part port.
      EXPECT_EQ(E_INVALIDARG, manager.UpdateParts(request, nullptr, 1, 0, nullptr, 0));
      std::vector<std::string> reported;
      if (on && node == 5)
        reported.push_back("srCurrentCP");
      EXPECT_EQ(reported, Reported());
    }
  }
}

// ---------------------------------------------------------------------------------- space check

class SpaceCheck : public Placement {
 protected:
  // The check of a valve with ports at the two x values on the route's segment from node.
  long Check(KOVL3dUpdateManager& manager, KOVIPLMNavOccurrence* route, int node, double first,
             double second, unsigned char adjust, int& status, int firstType = 0) {
    valve = Valve(first, second, "Valve", firstType);
    const KOVSmartPtr<KOVL3dPortDataRoutePoint> point = RoutePoint(route, node, 1.0);
    KOVSmartPtr<KOVL3dPartPositionData> request = Request({point});
    Probe::Own(manager, request, adjust);
    const KOVIL3dRoute_var routeItf(route);  // the route interface of the occurrence
    return Probe::Space(manager, point, routeItf, PartPort(valve, 1), PartPort(valve, 2), status);
  }
  KOVIPLMNavOccurrence_var valve;
};

TEST_F(SpaceCheck, ARecordStartsWithRoomAndNothingOffered) {
  const KOVL3dRouteEnoughSpaceForPart record;
  EXPECT_EQ(1, record._FitsWithoutReduction);
  EXPECT_EQ(1, record._EnoughSpace);
  for (double length : {record._ReducedLengthSide1, record._ReducedLengthSide2, record._PartLength,
                        record._FreeLength})
    EXPECT_DOUBLE_EQ(0.0, length);
  KOVL3dUpdateManager manager;
  EXPECT_EQ(0, Probe::Status(manager));
  EXPECT_EQ(1, Probe::Record(manager)._EnoughSpace);
}

TEST_F(SpaceCheck, AValveFitsOnALongStraight) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVL3dUpdateManager manager;
  int status = 9;
  ASSERT_EQ(S_OK, Check(manager, pipe, 1, 350, 650, 1, status));
  EXPECT_EQ(0, status);
  const KOVL3dRouteEnoughSpaceForPart& record = Probe::Record(manager);
  EXPECT_EQ(1, record._EnoughSpace);
  EXPECT_EQ(1, record._FitsWithoutReduction);
  EXPECT_DOUBLE_EQ(0.0, record._ReducedLengthSide1);
  EXPECT_DOUBLE_EQ(0.0, record._ReducedLengthSide2);
}

TEST_F(SpaceCheck, ShortStraightsBesideThePortsAreOfferedHalvedWhenAdjusting) {
  // Diameter 100: straights under 110 are short; 50 mm are left beside each port.
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(200, 0, 0)}));
  for (unsigned char adjust : {1, 0}) {
    SCOPED_TRACE(adjust ? "adjusting" : "not adjusting");
    KOVL3dUpdateManager manager;
    int status = 9;
    ASSERT_EQ(S_OK, Check(manager, pipe, 1, 50, 150, adjust, status));
    const KOVL3dRouteEnoughSpaceForPart& record = Probe::Record(manager);
    EXPECT_EQ(adjust, status);
    EXPECT_EQ(1, record._EnoughSpace);
    EXPECT_EQ(adjust ? 0 : 1, record._FitsWithoutReduction);
    EXPECT_DOUBLE_EQ(adjust ? 25.0 : 0.0, record._ReducedLengthSide1);
    EXPECT_DOUBLE_EQ(adjust ? 25.0 : 0.0, record._ReducedLengthSide2);
  }
}

TEST_F(SpaceCheck, AValveBetweenTwoBendsOverrunsTheStraightBetweenTheirTangentPoints) {
  // Two quarter bends of radius 152.4 set back 152.4 each: 250 mm of straight between them.
  const double length = 250.0 + 2 * 152.4;
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({KOVMathPoint(0, -1000, 0), KOVMathPoint(0, 0, 0), KOVMathPoint(length, 0, 0),
                  KOVMathPoint(length, 1000, 0)},
                 152.4));
  const double middle = length / 2;
  KOVL3dUpdateManager manager;
  int status = 9;
  // The section size is not needed once the part overruns.
  KOVStandIn::ScopedFault section("KOVIL3gRoundSection::GetDiameter", KOVStandIn::FaultKind::Fail);
  ASSERT_EQ(S_OK, Check(manager, pipe, 2, middle - 150, middle + 150, 1, status));
  EXPECT_EQ(1, status);
  const KOVL3dRouteEnoughSpaceForPart& record = Probe::Record(manager);
  EXPECT_EQ(0, record._EnoughSpace);
  EXPECT_NEAR(300.0, record._PartLength, 1e-6);
  EXPECT_NEAR(125.0, record._FreeLength, 1e-6);
  EXPECT_DOUBLE_EQ(0.0, record._ReducedLengthSide1);
  EXPECT_DOUBLE_EQ(0.0, record._ReducedLengthSide2);

  // The finding stays with the manager: a later part that fits is reported short too.
  KOVStandIn::DisarmFault("KOVIL3gRoundSection::GetDiameter");
  status = 9;
  ASSERT_EQ(S_OK, Check(manager, pipe, 2, middle - 50, middle + 50, 1, status));
  EXPECT_EQ(1, status);
}

TEST_F(SpaceCheck, BadInputIsRefusedWithTheStatusClear) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  valve = Valve(350, 650);
  const KOVSmartPtr<KOVL3dPortDataRoutePoint> point = RoutePoint(pipe, 1, 1.0);
  const KOVIL3dRoute_var route(pipe);
  const Port a = PartPort(valve, 1);
  const Port b = PartPort(valve, 2);
  KOVL3dUpdateManager manager;
  int status = 9;
  EXPECT_EQ(E_INVALIDARG, Probe::Space(manager, nullptr, route, a, b, status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(E_INVALIDARG, Probe::Space(manager, point, route, a, point, status));
  // No request owned yet.
  EXPECT_EQ(E_FAIL, Probe::Space(manager, point, route, a, b, status));
  KOVSmartPtr<KOVL3dPartPositionData> request = Request({point});
  Probe::Own(manager, request, 1);
  const KOVSmartPtr<KOVL3dPortDataRoutePoint> outside = RoutePoint(pipe, 7, 1.0);
  status = 9;
  EXPECT_EQ(E_INVALIDARG, Probe::Space(manager, outside, route, a, b, status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(1, Probe::Record(manager)._EnoughSpace);
}

}  // namespace

namespace {

TEST_F(SpaceCheck, APortCloseToTheRangeEndFallsShortOnlyWithTheWiderMargin) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  for (unsigned char adjust : {1, 0}) {
    SCOPED_TRACE(adjust ? "margin 0.02" : "margin 0.01");
    KOVL3dUpdateManager manager;
    int status = 9;
    ASSERT_EQ(S_OK, Check(manager, pipe, 1, 0.015, 300.015, adjust, status));
    const KOVL3dRouteEnoughSpaceForPart& record = Probe::Record(manager);
    EXPECT_EQ(adjust, status);
    EXPECT_EQ(adjust ? 0 : 1, record._EnoughSpace);
    EXPECT_EQ(1, record._FitsWithoutReduction);
    EXPECT_DOUBLE_EQ(0.0, record._ReducedLengthSide1);
  }
}

TEST_F(SpaceCheck, ASupportIsMeasuredFromItsInputPointToItsOutputPlane) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var support = builder.Part(root, "KOVSupport", "Support");
  Builder::MakeSupport(support);
  KOVISpecObject_var in = Builder::SupportElement(support, {20, 0, 0}, "In");
  KOVISpecObject_var out = Builder::SupportElement(support, {70, 0, 0}, "Out");
  ASSERT_EQ(1, Builder::SupportItem(support, {in, out}));
  const Port port = Held<KOVL3dPortData>(new KOVL3dPortDataSupportPort(support, 1));
  const KOVSmartPtr<KOVL3dPortDataRoutePoint> point = RoutePoint(pipe, 1, 1.0);
  KOVSmartPtr<KOVL3dPartPositionData> request = Request({point});
  KOVL3dUpdateManager manager;
  Probe::Own(manager, request, 1);
  const KOVIL3dRoute_var route(pipe);
  int status = 9;
  ASSERT_EQ(S_OK, Probe::Space(manager, point, route, port, nullptr, status));
  // 70 mm from the output plane back to the route's start: offered halved on the second side.
  EXPECT_EQ(1, status);
  const KOVL3dRouteEnoughSpaceForPart& record = Probe::Record(manager);
  EXPECT_EQ(1, record._EnoughSpace);
  EXPECT_EQ(0, record._FitsWithoutReduction);
  EXPECT_DOUBLE_EQ(0.0, record._ReducedLengthSide1);
  EXPECT_DOUBLE_EQ(35.0, record._ReducedLengthSide2);
  // A support port with a second port is refused.
  EXPECT_EQ(E_INVALIDARG, Probe::Space(manager, point, route, port, port, status));
}

TEST_F(SpaceCheck, AtAnInnerExtremityNothingIsMeasured) {
  KOVIPLMNavOccurrence_var pipe =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(1000, 1000, 0)}));
  valve = Valve(990, 1010);
  const KOVSmartPtr<KOVL3dPortDataRoutePoint> point =
      RoutePoint(pipe, 2, 0.0, KOVL3dPortTypeExtremityNode);
  KOVSmartPtr<KOVL3dPartPositionData> request = Request({point});
  KOVL3dUpdateManager manager;
  Probe::Own(manager, request, 1);
  const KOVIL3dRoute_var route(pipe);
  int status = 9;
  ASSERT_EQ(S_OK,
            Probe::Space(manager, point, route, PartPort(valve, 1), PartPort(valve, 2), status));
  EXPECT_EQ(0, status);
  EXPECT_EQ(1, Probe::Record(manager)._EnoughSpace);
  EXPECT_EQ(1, Probe::Record(manager)._FitsWithoutReduction);
}

}  // namespace

namespace {

TEST_F(SpaceCheck, ATwoPointPortIsMeasuredOnItsFirstSideOnly) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(200, 0, 0)}));
  KOVL3dUpdateManager manager;
  int status = 9;
  ASSERT_EQ(S_OK, Check(manager, pipe, 1, 50, 150, 1, status, KOVL3gGeomPortTwoPoint));
  const KOVL3dRouteEnoughSpaceForPart& record = Probe::Record(manager);
  EXPECT_EQ(1, status);
  EXPECT_DOUBLE_EQ(25.0, record._ReducedLengthSide1);
  EXPECT_DOUBLE_EQ(0.0, record._ReducedLengthSide2);
}

TEST_F(SpaceCheck, ANegativeOffsetMovesAPlacementAtTheStartToTheNextPoint) {
  // At point 1 the straight runs to the bend's tangent point at x = 350: 50 mm beside the
  // part. At point 2, an inner point taken as an extremity, nothing is measured.
  KOVIPLMNavOccurrence_var pipe = Rigid(
      Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(500, 500, 0)}, 150.0));
  valve = Valve(300, 340);
  const KOVSmartPtr<KOVL3dPortDataRoutePoint> point = RoutePoint(pipe, 1);
  KOVSmartPtr<KOVL3dPartPositionData> request = Request({point});
  const KOVIL3dRoute_var route(pipe);
  for (unsigned char negative : {0, 1}) {
    SCOPED_TRACE(negative ? "negative offset" : "no offset");
    KOVL3dUpdateManager manager;
    Probe::Own(manager, request, 1);
    int status = 9;
    ASSERT_EQ(S_OK, Probe::Space(manager, point, route, PartPort(valve, 1), PartPort(valve, 2),
                                 status, negative));
    EXPECT_EQ(negative ? 0 : 1, status);
    EXPECT_DOUBLE_EQ(negative ? 0.0 : 25.0, Probe::Record(manager)._ReducedLengthSide1);
  }
}

}  // namespace
