// Disconnecting through the update manager: a part, one of its ports, a support port, a route
// extremity and a whole route are freed of the routes and engineering connections joined to
// them; flexible routes of the control-point model give their control points passing points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dUpdateManager.h"
#include "KOVYokProxyCNXPort.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "support/RouteScene.h"

// The tests' view of the disconnection workers.
struct KOVL3dUpdateManagerDisconnectProbe {
  static long Replace(KOVL3dUpdateManager& manager, KOVIYokControlPoint* controlPoint,
                      KOVIFluFlexibleRouteReference* reference) {
    return manager.m_ReplaceREIfPartPortType(KOVIYokControlPoint_var(controlPoint),
                                             KOVIFluFlexibleRouteReference_var(reference));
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

class Disconnect : public KOVTest::RouteScene {
 protected:
  // A hose of the control-point model whose start control point is tied to a port.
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
    KOVBaseUnknown_var port = builder.Root("Port holder");
    proxy->Init(extremity, port, 0, KOVYokProxyCommon::Along, KOVYokProxyCommon::Both, nullptr,
                KOVYokProxyCNXPort::BendAtTangent);
    KOVIYokRoutingElement* element = nullptr;
    reference->ReplaceRoutingElement(ControlPointOf(hose, 1), proxy, element);
    Held(element);
    return reference;
  }

  KOVL3dUpdateManager manager;
  KOVIPLMNavOccurrence_var hose;
};

TEST_F(Disconnect, APortsRoutingElementGivesWayToAPassingPoint) {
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

}  // namespace
