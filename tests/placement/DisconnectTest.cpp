// Disconnecting through the update manager: a part, one of its ports, a support port, a route
// extremity and a whole route are freed of the routes and engineering connections joined to
// them; flexible routes of the control-point model give their control points passing points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dUpdateManager.h"
#include "KOVYokProxyCNXPort.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "support/DisconnectScene.h"

// The tests' view of the disconnection workers.
struct KOVL3dUpdateManagerDisconnectProbe {
  using Type = KOVL3dUpdateManager::KOVL3dPortDisconnectTypeEnum;
  static long Replace(KOVL3dUpdateManager& manager, KOVIYokControlPoint* controlPoint,
                      KOVIFluFlexibleRouteReference* reference) {
    return manager.m_ReplaceREIfPartPortType(KOVIYokControlPoint_var(controlPoint),
                                             KOVIFluFlexibleRouteReference_var(reference));
  }
  static long RouteNode(KOVL3dUpdateManager& manager, KOVBaseUnknown* route, KOVL3dPortData* port,
                        unsigned char atExtremity, int& removed) {
    return manager.DisconnectRouteNode(KOVIFluRouteOcc_var(route),
                                       dynamic_cast<KOVL3dPortDataTevPort*>(port), atExtremity,
                                       removed);
  }
  static long Part(KOVL3dUpdateManager& manager, KOVL3dPortData* part) {
    return manager.DisconnectPart(part);
  }
  static long Port(KOVL3dUpdateManager& manager, KOVL3dPortData* port, int type) {
    return manager.DisconnectPort(dynamic_cast<KOVL3dPortDataTevPort*>(port),
                                  static_cast<Type>(type));
  }
  static long SupportPort(KOVL3dUpdateManager& manager, KOVL3dPortData* support) {
    return manager.DisconnectSupportPort(dynamic_cast<KOVL3dPortDataSupportPort*>(support));
  }
  static long RouteExtremity(KOVL3dUpdateManager& manager, KOVL3dPortData* end) {
    return manager.DisconnectRouteExtremity(dynamic_cast<KOVL3dPortDataRoutePoint*>(end));
  }
  static long Route(KOVL3dUpdateManager& manager, KOVL3dPortData* route) {
    return manager.DisconnectRoute(route);
  }
};

namespace {

using KOVStandIn::Builder;
using KOVTest::Held;
using Probe = KOVL3dUpdateManagerDisconnectProbe;

// The route's control point (from 1), or null.
KOVIYokControlPoint_var ControlPointOf(KOVBaseUnknown* route, int index) {
  KOVListValKOVIYokControlPoint_var controlPoints;
  KOVIFluFlexibleRouteOccHelper_var helper(route);
  if (helper == NULL_var || FAILED(helper->GetControlPoints(controlPoints)) || index < 1 ||
      index > controlPoints.Size())
    return KOVIYokControlPoint_var();
  return controlPoints[index];
}

std::string TypeOf(KOVIYokControlPoint* controlPoint) {
  KOVIYokRoutingElement* element = nullptr;
  if (FAILED(controlPoint->GetRoutingElement(element)))
    return "";
  KOVUnicodeString name;
  Held(element)->GetRoutingElementType(name);
  return name.ToUtf8();
}

class Disconnect : public KOVTest::DisconnectScene {
 protected:
  // A pipe a from 0 to the valve's first port, a pipe b from its second port to 1000; each
  // end at the valve follows the valve's port.
  void Line() {
    valve = Valve();
    a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
    b = Pipe("B", {KOVMathPoint(600, 0, 0), KOVMathPoint(1000, 0, 0)});
    Link(valve, 1, a, 2);
    Link(valve, 2, b, 1);
  }
  // A hose of the control-point model whose start control point is tied to the valve's port.
  KOVIFluFlexibleRouteReference_var Hose() {
    Builder::SetControlPointModel(true);
    KOVStandIn::RouteSpec spec =
        Spec({KOVMathPoint(600, 0, 0), KOVMathPoint(800, 0, 0), KOVMathPoint(1000, 300, 0)});
    spec.controlPoints = true;
    spec.name = "Hose";
    hose = Flexible(spec);
    KOVIFluFlexibleRouteReference* raw = nullptr;
    KOVIFluFlexibleRouteOcc_var(hose)->GetFlexibleRouteReference(raw);
    KOVIFluFlexibleRouteReference_var reference = Held(raw);
    KOVSmartPtr<KOVYokProxyCNXPort> proxy = Held(new KOVYokProxyCNXPort);
    KOVBaseUnknown_var extremity = hose;
    KOVBaseUnknown_var port = PartPort(valve, 2);
    proxy->Init(extremity, port, 0, KOVYokProxyCommon::Along, KOVYokProxyCommon::Both, nullptr,
                KOVYokProxyCNXPort::BendAtTangent);
    KOVIYokRoutingElement* element = nullptr;
    reference->ReplaceRoutingElement(ControlPointOf(hose, 1), proxy, element);
    Held(element);
    return reference;
  }

  KOVL3dUpdateManager manager;
  KOVIPLMNavOccurrence_var valve, a, b, hose;
};

TEST_F(Disconnect, APortsRoutingElementGivesWayToAPassingPoint) {
  valve = Valve();
  KOVIFluFlexibleRouteReference_var reference = Hose();
  KOVIYokControlPoint_var start = ControlPointOf(hose, 1);
  KOVIYokControlPoint_var inner = ControlPointOf(hose, 2);
  ASSERT_EQ("Port", TypeOf(start));

  EXPECT_EQ(E_INVALIDARG, Probe::Replace(manager, nullptr, reference));
  EXPECT_EQ(E_INVALIDARG, Probe::Replace(manager, start, nullptr));
  // A passing point is left in place.
  EXPECT_EQ(E_FAIL, Probe::Replace(manager, inner, reference));
  {
    KOVStandIn::ScopedFault fault("KOVIYokControlPoint::GetPosition", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::Replace(manager, start, reference));
  }
  {
    KOVStandIn::ScopedFault fault(
        "KOVIFluFlexibleRouteReference::ReplaceRoutingElementByPassingPoint",
        KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::Replace(manager, start, reference));
  }
  EXPECT_EQ("Port", TypeOf(start));
  EXPECT_EQ(S_OK, Probe::Replace(manager, start, reference));
  EXPECT_EQ("PassingPoint", TypeOf(start));
}

// Each port of the valve is followed by a pipe's point; every way of freeing a route from it
// takes the route's point off the port (the route gets a plain point there) and leaves the
// part's lists without the route.
TEST_F(Disconnect, APartLetsGoOfItsRoutesAndItsEngineeringConnections) {
  Line();
  KOVIPLMNavOccurrence_var flange = Valve("Flange");
  ASSERT_NE(NULL_var, Builder::Connect(valve, PortOf(valve, 1), flange, PortOf(flange, 2)));
  ASSERT_EQ(Ids({a, b}), LinkedRoutes(valve));
  EXPECT_EQ(S_OK, Probe::Part(manager, Whole(valve)));
  EXPECT_TRUE(LinkedRoutes(valve).empty());
  EXPECT_EQ(0, Builder::ConnectionCountAt(valve, PortOf(valve, 1)));
  // The pipes keep their shape, with plain points where the ports were.
  EXPECT_EQ((std::vector<std::vector<long>>{{0, 0, 0}, {400, 0, 0}}), PointsOf(a));
  EXPECT_EQ((std::vector<std::vector<long>>{{600, 0, 0}, {1000, 0, 0}}), PointsOf(b));
  EXPECT_EQ(nullptr, KOVIL3gGeomPortPoint_var(PointAt(KOVIL3dRoute_var(a), 2)).get());

  // Nothing left to free.
  EXPECT_EQ(E_FAIL, Probe::Part(manager, Whole(valve)));
  EXPECT_EQ(E_INVALIDARG, Probe::Part(manager, nullptr));
}

TEST_F(Disconnect, APortLetsGoOfTheLinksItsTypeNames) {
  struct Case {
    int type;
    long result;
    bool routeKept, insulationKept, flangeKept;
  };
  const std::vector<Case> cases = {
      {0, S_OK, false, false, false}, {1, S_OK, false, true, true}, {2, S_OK, true, false, false},
      {3, S_OK, true, true, false},   {7, S_OK, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Line();
    KOVIPLMNavOccurrence_var flange = Valve("Flange");
    KOVIPLMNavOccurrence_var insulation = builder.Insulate(root, valve, 0);
    ASSERT_NE(NULL_var,
              Builder::Connect(valve, PortOf(valve, 1), insulation, PortOf(insulation, 1)));
    ASSERT_NE(NULL_var, Builder::Connect(valve, PortOf(valve, 1), flange, PortOf(flange, 2)));
    EXPECT_EQ(c.result, Probe::Port(manager, PartPort(valve, 1), c.type));
    EXPECT_EQ(c.routeKept ? Ids({a, b}) : Ids({b}), LinkedRoutes(valve));
    EXPECT_EQ(c.insulationKept, Builder::ConnectionBetween(valve, PortOf(valve, 1), insulation,
                                                           PortOf(insulation, 1)) != NULL_var);
    EXPECT_EQ(c.flangeKept, Builder::ConnectionBetween(valve, PortOf(valve, 1), flange,
                                                       PortOf(flange, 2)) != NULL_var);
  }
}

TEST_F(Disconnect, APortWithNothingOfItsTypeFails) {
  Line();
  KOVIPLMNavOccurrence_var flange = Valve("Flange");
  ASSERT_NE(NULL_var, Builder::Connect(valve, PortOf(valve, 1), flange, PortOf(flange, 2)));
  // Port 2 has only its route: the engineering kinds find nothing; port 1's route links are
  // kept by type 2, and its one part is kept by type 1 once the route is gone.
  EXPECT_EQ(E_FAIL, Probe::Port(manager, PartPort(valve, 2), 2));
  EXPECT_EQ(Ids({a, b}), LinkedRoutes(valve));
  EXPECT_EQ(S_OK, Probe::Port(manager, PartPort(valve, 1), 1));
  EXPECT_EQ(E_FAIL, Probe::Port(manager, PartPort(valve, 1), 1));
  EXPECT_NE(NULL_var,
            Builder::ConnectionBetween(valve, PortOf(valve, 1), flange, PortOf(flange, 2)));
  EXPECT_EQ(E_INVALIDARG, Probe::Port(manager, nullptr, 0));
  EXPECT_EQ(E_INVALIDARG, Probe::Port(manager, Whole(valve), 0));
}

TEST_F(Disconnect, ARouteIsFreedAtItsExtremityOrNodeNearestThePort) {
  valve = Valve();
  // A pipe through the valve's first port: its inner point follows the port.
  a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0), KOVMathPoint(400, 500, 0)});
  Link(valve, 1, a, 2);
  int removed = -1;
  // The nearest extremity along the route is its start; its connection there is not the
  // port's, so the removal fails and nothing changes.
  EXPECT_EQ(E_FAIL, Probe::RouteNode(manager, a, PartPort(valve, 1), 1, removed));
  EXPECT_EQ(0, removed);
  EXPECT_EQ(Ids({a}), LinkedRoutes(valve));
  {
    KOVStandIn::ScopedFault fault("KOVIL3dInsulatedRoute::ListInsulationsAtPoint",
                                  KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::RouteNode(manager, a, PartPort(valve, 1), 0, removed));
    EXPECT_EQ(0, removed);
  }
  EXPECT_EQ(Ids({a}), LinkedRoutes(valve));
  EXPECT_EQ(S_OK, Probe::RouteNode(manager, a, PartPort(valve, 1), 0, removed));
  EXPECT_EQ(2, removed);
  EXPECT_TRUE(LinkedRoutes(valve).empty());

  EXPECT_EQ(E_INVALIDARG, Probe::RouteNode(manager, nullptr, PartPort(valve, 1), 0, removed));
  EXPECT_EQ(E_INVALIDARG, Probe::RouteNode(manager, a, nullptr, 0, removed));
  EXPECT_EQ(E_INVALIDARG, Probe::RouteNode(manager, a, Whole(valve), 0, removed));
}

TEST_F(Disconnect, AControlPointRouteGivesItsControlPointAPassingPoint) {
  valve = Valve();
  KOVIFluFlexibleRouteReference_var reference = Hose();
  KOVStandIn::ClearJournal();
  int removed = -1;
  EXPECT_EQ(S_OK, Probe::RouteNode(manager, hose, PartPort(valve, 2), 1, removed));
  EXPECT_EQ(0, removed);
  EXPECT_EQ("PassingPoint", TypeOf(ControlPointOf(hose, 1)));
  EXPECT_EQ(1u, KOVStandIn::JournalOf("KOVIFluFlexibleRouteReference::Rebuild").size());
  // No control point at the other port.
  EXPECT_EQ(E_FAIL, Probe::RouteNode(manager, hose, PartPort(valve, 1), 1, removed));
}

// A pipe C whose start point is imported from the end point of pipe A: C's start is joined
// to A.
TEST_F(Disconnect, ARouteExtremityJoinedToAnotherRouteIsFreed) {
  a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
  KOVIPLMNavOccurrence_var c = Pipe("C", {KOVMathPoint(400, 0, 0), KOVMathPoint(400, 300, 0)});
  KOVIL3dRoute_var first(a), second(c);
  const KOVISpecObject_var copy = Builder::Import(PointAt(first, 2), a, c);
  ASSERT_EQ(S_OK, second->ReplacePoint(Builder::PortPoint(c, copy), 1, c, 1, 0));
  KOVBaseUnknown_var connected;
  int index = 0;
  ASSERT_EQ(S_OK, second->IsConnected(1, connected, index, 0, c, nullptr));

  EXPECT_EQ(E_INVALIDARG,
            Probe::RouteExtremity(manager, Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(
                                               c, 1, 0.0, KOVL3dPortTypeNode))));
  EXPECT_EQ(E_FAIL,
            Probe::RouteExtremity(manager, Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(
                                               c, 2, 0.0, KOVL3dPortTypeExtremityNode))));
  EXPECT_EQ(S_OK, Probe::RouteExtremity(manager, Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(
                                                     c, 1, 0.0, KOVL3dPortTypeExtremityNode))));
  EXPECT_NE(S_OK, second->IsConnected(1, connected, index, 0, c, nullptr));
  EXPECT_EQ((std::vector<std::vector<long>>{{400, 0, 0}, {400, 300, 0}}), PointsOf(c));
}

TEST_F(Disconnect, AWholeRouteIsFreedAtItsExtremitiesAndUpdated) {
  a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
  KOVIPLMNavOccurrence_var c = Pipe("C", {KOVMathPoint(400, 0, 0), KOVMathPoint(400, 300, 0)});
  KOVIL3dRoute_var first(a), second(c);
  ASSERT_EQ(S_OK, second->ReplacePoint(
                      Builder::PortPoint(c, Builder::Import(PointAt(first, 2), a, c)), 1, c, 1, 0));
  KOVBaseUnknown_var connected;
  int index = 0;
  EXPECT_EQ(S_OK, Probe::Route(manager, Whole(c)));
  EXPECT_NE(S_OK, second->IsConnected(1, connected, index, 0, c, nullptr));
  // A route with a single point is only updated.
  KOVIPLMNavOccurrence_var single = Pipe("S", {KOVMathPoint(0, 0, 0)});
  EXPECT_EQ(S_OK, Probe::Route(manager, Whole(single)));
  EXPECT_EQ(E_INVALIDARG, Probe::Route(manager, nullptr));
}

TEST_F(Disconnect, ASupportPortFreesTheRoutesAtItsInputPoint) {
  // The valve's first port stands as the input point of a support port.
  valve = Valve();
  a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0), KOVMathPoint(400, 500, 0)});
  b = Pipe("B", {KOVMathPoint(600, 0, 0), KOVMathPoint(1000, 0, 0)});
  Link(valve, 1, a, 2);
  Link(valve, 2, b, 1);
  KOVSmartPtr<KOVL3dPortDataSupportPort> support = Held(new KOVL3dPortDataSupportPort(valve, 1));
  // Without its input-point port the support port has nothing to free.
  EXPECT_EQ(E_FAIL, Probe::SupportPort(manager, support));
  support->SetInputPointPLMPort(PortOf(valve, 1));
  EXPECT_EQ(S_OK, Probe::SupportPort(manager, support));
  // Only the route at the input point is freed, at its nearest node.
  EXPECT_EQ(Ids({b}), LinkedRoutes(valve));
  EXPECT_EQ(E_FAIL, Probe::SupportPort(manager, support));
  EXPECT_EQ(E_INVALIDARG, Probe::SupportPort(manager, nullptr));
  EXPECT_EQ(E_INVALIDARG, Probe::SupportPort(manager, PartPort(valve, 1)));
}

}  // namespace
