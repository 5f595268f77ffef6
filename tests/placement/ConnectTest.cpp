// Connecting a part port to a route's free end (with the route point at a two-point port's
// offset point cleared first) and a route's end to another route's end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIL3dRoute.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dUpdateManager.h"
#include "KOVYokProxyCNXPort.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/ConnectProbe.h"
#include "support/Held.h"
#include "support/PartScene.h"

namespace {

using Probe = KOVL3dUpdateManagerConnectProbe;
using KOVStandIn::Builder;
using Coordinates = std::vector<double>;

class Connect : public KOVTest::PartScene {
 protected:
  // A part whose one port, of the geometry type, stands at `origin` pointing back along X with
  // its offset point at `offset` (ahead of the port when offset < origin).
  KOVIPLMNavOccurrence_var OffsetPortPart(double origin, double offset, int type = 3) {
    KOVStandIn::PortSpec port =
        PortAt("P1", KOVMathPoint(origin, 0, 0), KOVMathVector(-1, 0, 0), type);
    port.withOffset = true;
    port.offset = KOVMathPoint(offset, 0, 0);
    return builder.PartWithPorts(root, "KOVFlange", "Flange", {port});
  }
  KOVIPLMNavOccurrence_var ThreePointPipe() {
    return Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 0, 0)}));
  }
  // The pipe's middle point becomes a port point at (500, 0, 0).
  static void PortPointInTheMiddle(KOVIPLMNavOccurrence* pipe) {
    const KOVISpecObject_var on = Builder::Point(pipe, KOVMathPoint(500, 0, 0));
    ASSERT_EQ(S_OK,
              KOVIL3dRoute_var(pipe)->ReplacePoint(Builder::PortPoint(pipe, on), 2, nullptr, 1, 0));
  }
  // The route's X coordinates, rounded to the micrometre.
  static Coordinates Rounded(KOVIPLMNavOccurrence* route) {
    Coordinates xs;
    for (double x : Xs(route))
      xs.push_back(std::round(x * 1000.0) / 1000.0);
    return xs;
  }
  KOVL3dUpdateManager manager;
};

TEST_F(Connect, APartPortAcrossAGapBecomesTheRoutesEnd) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  const Port end = RoutePoint(pipe, 2);
  EXPECT_EQ(S_OK, Probe::PortRoute(manager, end, PartPort(valve, 1)));
  EXPECT_EQ(Coordinates({0, 1100}), Xs(pipe));
}

// A failed import leaves the route's end where it was, and the connect fails with it.
TEST_F(Connect, AnImportThatFailsFailsTheConnect) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  {
    KOVStandIn::ScopedFault fault("KOVTevProdServices::Import", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::PortRoute(manager, RoutePoint(pipe, 2), PartPort(valve, 1)));
  }
  EXPECT_EQ(Coordinates({0, 1000}), Xs(pipe));
}

TEST_F(Connect, BadArgumentsChangeNothing) {
  KOVIPLMNavOccurrence_var pipe = ThreePointPipe();
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  const Port part = PartPort(valve, 1);
  EXPECT_EQ(E_INVALIDARG, Probe::PortRoute(manager, nullptr, part));
  EXPECT_EQ(E_INVALIDARG, Probe::PortRoute(manager, RoutePoint(pipe, 3), nullptr));
  EXPECT_EQ(E_INVALIDARG,
            Probe::PortRoute(manager, RoutePoint(pipe, 2, 0.0, KOVL3dPortTypeNode), part));
  // An extremity descriptor of node index 0.
  EXPECT_EQ(E_FAIL,
            Probe::PortRoute(manager, RoutePoint(pipe, 0, 0.0, KOVL3dPortTypeExtremityNode), part));
  // An end on no route.
  EXPECT_EQ(E_FAIL, Probe::PortRoute(manager,
                                     RoutePoint(valve, 1, 0.0, KOVL3dPortTypeExtremityNode), part));
  EXPECT_EQ(Coordinates({0, 500, 1000}), Xs(pipe));
}

TEST_F(Connect, TheRoutePointAtATwoPointPortsOffsetPointIsCleared) {
  struct Case {
    const char* name;
    int type;
    double offset;         // the offset point's X; the route's middle point is at 500
    bool portPointMiddle;  // the middle point is no coordinate point
    unsigned char removed, stop;
    Coordinates after;
  };
  const std::vector<Case> cases = {
      {"coordinate point within 0.01", 3, 500.005, false, 1, 0, {0, 1000}},
      {"plain port with an offset point", 4, 500.005, false, 1, 0, {0, 1000}},
      {"0.02 away", 3, 500.02, false, 0, 0, {0, 500, 1000}},
      {"a port point there", 3, 500.005, true, 0, 1, {0, 500, 1000}},
      // Offset point behind the port: nothing is prepared.
      {"offset behind", 3, 1010.0, false, 0, 0, {0, 500, 1000}},
      {"plain port", 0, 500.005, false, 0, 0, {0, 500, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVIPLMNavOccurrence_var pipe = ThreePointPipe();
    if (c.portPointMiddle)
      PortPointInTheMiddle(pipe);
    KOVIPLMNavOccurrence_var part = OffsetPortPart(1000, c.offset, c.type);
    unsigned char removed = 7, stop = 7;
    EXPECT_EQ(S_OK, Probe::Prepare(manager, pipe, PartPort(part, 1), removed, stop));
    EXPECT_EQ(c.removed, removed);
    EXPECT_EQ(c.stop, stop);
    EXPECT_EQ(c.after, Xs(pipe));
  }
}

// Under the control-point model the route's control points are compared with the offset point:
// a passing point there has its routing element handed back to the route, a control point tied
// to something else stops the connection.
TEST_F(Connect, UnderTheControlPointModelAPassingPointAtTheOffsetPointIsHandedBack) {
  Builder::SetControlPointModel(true);
  KOVStandIn::RouteSpec spec =
      Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(500, 0, 0), KOVMathPoint(1000, 300, 0)});
  spec.controlPoints = true;
  KOVIPLMNavOccurrence_var hose = Flexible(spec);
  KOVIPLMNavOccurrence_var part = OffsetPortPart(1200, 500.005);
  unsigned char removed = 7, stop = 7;
  KOVStandIn::ClearJournal();
  EXPECT_EQ(S_OK, Probe::Prepare(manager, hose, PartPort(part, 1), removed, stop));
  EXPECT_EQ(0, removed);
  EXPECT_EQ(0, stop);
  EXPECT_EQ(1u, KOVStandIn::JournalOf(
                    "KOVIFluFlexibleRouteReference::ReplaceRoutingElementByPassingPoint")
                    .size());
  {
    KOVStandIn::ScopedFault fault(
        "KOVIFluFlexibleRouteReference::ReplaceRoutingElementByPassingPoint",
        KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::Prepare(manager, hose, PartPort(part, 1), removed, stop));
  }
  {
    KOVStandIn::ScopedFault fault("KOVIYokControlPoint::GetPosition", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::Prepare(manager, hose, PartPort(part, 1), removed, stop));
  }
  // The middle control point tied to another part's port is no passing point.
  KOVIFluFlexibleRouteReference* raw = nullptr;
  KOVIFluFlexibleRouteOcc_var(hose)->GetFlexibleRouteReference(raw);
  const KOVIFluFlexibleRouteReference_var reference = KOVTest::Held(raw);
  KOVIPLMNavOccurrence_var other = OffsetPortPart(500, 600, 0);
  KOVSmartPtr<KOVYokProxyCNXPort> proxy = KOVTest::Held(new KOVYokProxyCNXPort);
  KOVBaseUnknown_var extremity = hose;
  KOVBaseUnknown_var port = PartPort(other, 1);
  proxy->Init(extremity, port, 0, KOVYokProxyCommon::Along, KOVYokProxyCommon::Both, nullptr,
              KOVYokProxyCNXPort::BendAtTangent);
  KOVIYokControlPoint* middle = nullptr;
  ASSERT_EQ(S_OK, reference->GetControlPointAt(KOVMathPoint(500, 0, 0), middle));
  KOVIYokRoutingElement* element = nullptr;
  ASSERT_EQ(S_OK, reference->ReplaceRoutingElement(KOVTest::Held(middle), proxy, element));
  KOVTest::Held(element);
  EXPECT_EQ(S_OK, Probe::Prepare(manager, hose, PartPort(part, 1), removed, stop));
  EXPECT_EQ(0, removed);
  EXPECT_EQ(1, stop);
}

TEST_F(Connect, TheRefusalsOfThePreparation) {
  KOVIPLMNavOccurrence_var pipe = ThreePointPipe();
  KOVIPLMNavOccurrence_var part = OffsetPortPart(1000, 500.005);
  unsigned char removed = 7, stop = 7;
  EXPECT_EQ(E_INVALIDARG, Probe::Prepare(manager, nullptr, PartPort(part, 1), removed, stop));
  EXPECT_EQ(0, removed);
  EXPECT_EQ(0, stop);
  EXPECT_EQ(E_FAIL, Probe::Prepare(manager, pipe, RoutePoint(pipe, 3), removed, stop));
  KOVStandIn::ArmFault("KOVIL3gGeomRoute::RemovePoint", KOVStandIn::FaultKind::Fail);
  const long rc = Probe::Prepare(manager, pipe, PartPort(part, 1), removed, stop);
  const int hits = KOVStandIn::FaultHits("KOVIL3gGeomRoute::RemovePoint");
  KOVStandIn::DisarmAllFaults();
  if (hits > 0) {
    EXPECT_EQ(E_FAIL, rc);
    EXPECT_EQ(0, removed);
  }
}

TEST_F(Connect, AtTheLastEndTheClearedPointMovesThePortOneNodeIn) {
  KOVIPLMNavOccurrence_var pipe = ThreePointPipe();
  KOVIPLMNavOccurrence_var part = OffsetPortPart(1000, 500.005);
  EXPECT_EQ(S_OK, Probe::PortRoute(manager, RoutePoint(pipe, 3), PartPort(part, 1)));
  // The port's two points stand where the cleared point and the end were.
  EXPECT_EQ(Coordinates({0, 500.005, 1000}), Rounded(pipe));
}

TEST_F(Connect, AtTheFirstEndTheGivenDescriptorIsCopied) {
  KOVIPLMNavOccurrence_var pipe = ThreePointPipe();
  KOVStandIn::PortSpec port = PortAt("P1", KOVMathPoint(0, 0, 0), KOVMathVector(1, 0, 0), 3);
  port.withOffset = true;
  port.offset = KOVMathPoint(500.005, 0, 0);
  KOVIPLMNavOccurrence_var part = builder.PartWithPorts(root, "KOVFlange", "Flange", {port});
  EXPECT_EQ(S_OK, Probe::PortRoute(manager, RoutePoint(pipe, 1), PartPort(part, 1)));
  EXPECT_EQ(Coordinates({0, 500.005, 1000}), Rounded(pipe));
}

TEST_F(Connect, APointThatIsNoCoordinatePointStopsTheConnection) {
  KOVIPLMNavOccurrence_var pipe = ThreePointPipe();
  PortPointInTheMiddle(pipe);
  KOVIPLMNavOccurrence_var part = OffsetPortPart(1100, 500.005);
  EXPECT_EQ(S_OK, Probe::PortRoute(manager, RoutePoint(pipe, 3), PartPort(part, 1)));
  EXPECT_EQ(Coordinates({0, 500, 1000}), Xs(pipe));
}

TEST_F(Connect, ARouteEndTakesALinkedCopyOfTheOtherRoutesEnd) {
  KOVIPLMNavOccurrence_var a = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var b = Rigid(Spec({KOVMathPoint(1200, 0, 0), KOVMathPoint(2000, 0, 0)}));
  EXPECT_EQ(S_OK, Probe::RouteEnds(manager, RoutePoint(a, 2), RoutePoint(b, 1)));
  EXPECT_EQ(Coordinates({1000, 2000}), Xs(b));
  EXPECT_EQ(Coordinates({0, 1000}), Xs(a));
}

TEST_F(Connect, RouteEndsOffARouteAreRefused) {
  KOVIPLMNavOccurrence_var a = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Inline(1100, 1300);
  EXPECT_EQ(E_INVALIDARG, Probe::RouteEnds(manager, nullptr, RoutePoint(a, 2)));
  EXPECT_EQ(E_INVALIDARG, Probe::RouteEnds(manager, RoutePoint(a, 2),
                                           RoutePoint(valve, 1, 0.0, KOVL3dPortTypeExtremityNode)));
  EXPECT_EQ(Coordinates({0, 1000}), Xs(a));
}

}  // namespace
