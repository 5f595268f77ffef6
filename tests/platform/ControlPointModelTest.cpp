// The control-point model of flexible routes: the migration switch, the route occurrence's
// interfaces, control points with their routing elements, the proxies and the reference's
// rebuild.
#include <gtest/gtest.h>

#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteOccHelper.h"
#include "KOVIFluRouteOcc.h"
#include "KOVIYokCPPassingPoint.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVTevNewFlexMigration.h"
#include "KOVYokProxyCNXPort.h"
#include "KOVYokProxyCNXTwoPointsPort.h"
#include "KOVYokProxyRESupport.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/Scene.h"

namespace {

using KOVTest::Held;

class ControlPointModel : public KOVTest::Scene {
 protected:
  // Makes a three-point flexible route under a new root at each call. The flag alone decides
  // whether the route carries control points; the geometry is the same either way.
  KOVIPLMNavOccurrence_var Hose(bool controlPoints) {
    KOVStandIn::RouteSpec spec;
    spec.name = controlPoints ? "Hose" : "Old hose";
    spec.points = {{0, 0, 0}, {500, 0, 0}, {1000, 300, 0}};
    spec.controlPoints = controlPoints;
    return builder.FlexibleRoute(builder.Root("Plant"), spec);
  }
  // Gives the type name of the element behind a control point, or an empty string when there is
  // none, so a failed lookup shows up as a mismatch in the caller's comparison. The element is
  // handed out with a reference, which is released here after the name is read.
  static std::string TypeOf(KOVIYokControlPoint* controlPoint) {
    KOVIYokRoutingElement* element = nullptr;
    if (FAILED(controlPoint->GetRoutingElement(element)))
      return "";
    KOVUnicodeString name;
    element->GetRoutingElementType(name);
    element->Release();
    return name.ToUtf8();
  }
};

TEST_F(ControlPointModel, TheSwitchIsOffInAFreshModel) {
  EXPECT_EQ(0, KOVTevNewFlexMigration::GetVariableStatus());
  KOVStandIn::Builder::SetControlPointModel(true);
  EXPECT_EQ(1, KOVTevNewFlexMigration::GetVariableStatus());
  // The switch is turned off again so the test ends in the state it found at its start.
  KOVStandIn::Builder::SetControlPointModel(false);
  EXPECT_EQ(0, KOVTevNewFlexMigration::GetVariableStatus());
}

TEST_F(ControlPointModel, OnlyARouteOfTheModelGivesControlPoints) {
  KOVIPLMNavOccurrence_var old = Hose(false);
  KOVIPLMNavOccurrence_var hose = Hose(true);
  KOVStandIn::RouteSpec rigidSpec;
  rigidSpec.points = {{0, 0, 0}, {100, 0, 0}};
  KOVIPLMNavOccurrence_var pipe = builder.RigidRoute(builder.Root("Other"), rigidSpec);
  EXPECT_EQ(1, KOVIFluRouteOcc_var(old)->IsFlexibleRoute());
  EXPECT_EQ(1, KOVIFluRouteOcc_var(hose)->IsFlexibleRoute());
  EXPECT_EQ(0, KOVIFluRouteOcc_var(pipe)->IsFlexibleRoute());
  // IsFlexibleRoute answers 1 for both hoses, so it cannot tell the two models apart. The null
  // helper and occurrence interfaces do: code must test them before asking for control points.
  EXPECT_EQ(NULL_var, KOVIFluFlexibleRouteOccHelper_var(old));
  EXPECT_EQ(NULL_var, KOVIFluFlexibleRouteOcc_var(old));
  KOVIYokControlPoint* none = nullptr;
  EXPECT_EQ(E_FAIL, KOVL3dPortDataRoutePoint(old, 1, 0.0).GetControlPoint(none));

  KOVIFluFlexibleRouteOccHelper_var helper(hose);
  ASSERT_NE(NULL_var, helper);
  KOVListValKOVIYokControlPoint_var controlPoints;
  ASSERT_EQ(S_OK, helper->GetControlPoints(controlPoints));
  ASSERT_EQ(3, controlPoints.Size());
  KOVIYokControlPoint* second = nullptr;
  ASSERT_EQ(S_OK, KOVL3dPortDataRoutePoint(hose, 2, 0.0).GetControlPoint(second));
  KOVIYokControlPoint_var held = Held(second);
  // The record's node number and the list position are both counted from 1, so node 2 matches
  // controlPoints[2]. IsEqual answers 1 for the same control point and 0 for another.
  EXPECT_EQ(1, controlPoints[2]->IsEqual(held));
  EXPECT_EQ(0, controlPoints[1]->IsEqual(held));
  // Both flags start at 9, a value neither answer uses, so the checks below pass only if the call
  // writes them.
  unsigned char isStart = 9, isEnd = 9;
  ASSERT_EQ(S_OK, helper->IsExtremityCP(controlPoints[3], isStart, isEnd));
  EXPECT_EQ(0, isStart);
  EXPECT_EQ(1, isEnd);
  EXPECT_EQ(E_INVALIDARG, helper->IsExtremityCP(nullptr, isStart, isEnd));
  // Control points made from plain route points start as passing points, visible both in the type
  // name and in the extra interface they answer to.
  EXPECT_EQ("PassingPoint", TypeOf(controlPoints[1]));
  EXPECT_NE(NULL_var, KOVIYokCPPassingPoint_var(controlPoints[1]));
}

// Walks a proxy through its required order: create, Init, then hand it to the reference, which
// turns it into a routing element.
TEST_F(ControlPointModel, AProxyGivesTheRoutingElementOfAControlPoint) {
  KOVIPLMNavOccurrence_var hose = Hose(true);
  KOVIFluFlexibleRouteReference* raw = nullptr;
  ASSERT_EQ(S_OK, KOVIFluFlexibleRouteOcc_var(hose)->GetFlexibleRouteReference(raw));
  KOVIFluFlexibleRouteReference_var reference = Held(raw);
  KOVIYokControlPoint* start = nullptr;
  ASSERT_EQ(S_OK, reference->GetStartControlPoint(start));
  KOVIYokControlPoint_var first = Held(start);
  KOVISpecObject* feature = nullptr;
  ASSERT_EQ(S_OK, reference->GetEndExtremity(feature));
  Held(feature);

  KOVBaseUnknown_var extremity = hose;
  KOVBaseUnknown_var port = builder.Root("Port holder");
  KOVSmartPtr<KOVYokProxyCNXPort> proxy = Held(new KOVYokProxyCNXPort);
  KOVIYokRoutingElement* element = nullptr;
  // Not initialised yet: refused, nothing changes.
  EXPECT_EQ(E_INVALIDARG, reference->ReplaceRoutingElement(first, proxy, element));
  // Differs from the next call only in the third argument, 1 instead of 0. A refused Init leaves
  // the proxy able to be initialised afterwards.
  EXPECT_EQ(E_INVALIDARG,
            proxy->Init(extremity, port, 1, KOVYokProxyCommon::Along, KOVYokProxyCommon::Both,
                        nullptr, KOVYokProxyCNXPort::BendAtTangent));
  ASSERT_EQ(S_OK, proxy->Init(extremity, port, 0, KOVYokProxyCommon::Along, KOVYokProxyCommon::Both,
                              nullptr, KOVYokProxyCNXPort::BendAtTangent));
  ASSERT_EQ(S_OK, reference->ReplaceRoutingElement(first, proxy, element));
  KOVIYokRoutingElement_var made = Held(element);
  // The replacement acts on the control point in place: the pointer held since before the call now
  // reports the new type and has lost the passing point interface. Passing point interfaces must
  // be queried again after a replacement.
  EXPECT_EQ("Port", TypeOf(first));
  EXPECT_EQ(NULL_var, KOVIYokCPPassingPoint_var(first));
  KOVBaseUnknown* tied = nullptr;
  ASSERT_EQ(S_OK, made->GetTiedObject(tied));
  // The tied object comes back through a pointer that need not equal the one passed in, so the
  // implementations are compared.
  EXPECT_EQ(port->GetImpl(), Held(tied)->GetImpl());

  KOVSmartPtr<KOVYokProxyRESupport> support = Held(new KOVYokProxyRESupport);
  ASSERT_EQ(S_OK, support->Init(port, extremity, port, SPTCreateRoutingPointsOptions(), 1, 0,
                                nullptr, nullptr, 0));
  // Adding, unlike replacing, creates a control point: the three from the route points become
  // four, with the new one last.
  ASSERT_EQ(S_OK, reference->AddRoutingElement(support, element));
  // The temporary drops the reference at once, because the added element is checked through the
  // control point list instead.
  Held(element);
  KOVListValKOVIYokControlPoint_var controlPoints;
  KOVIFluFlexibleRouteOccHelper_var(hose)->GetControlPoints(controlPoints);
  ASSERT_EQ(4, controlPoints.Size());
  EXPECT_EQ("Support", TypeOf(controlPoints[4]));

  // Cleared so that the count of one below covers this Rebuild alone.
  KOVStandIn::ClearJournal();
  EXPECT_EQ(S_OK, reference->Rebuild());
  EXPECT_EQ(1u, KOVStandIn::JournalOf("KOVIFluFlexibleRouteReference::Rebuild").size());
  KOVIVrqParm* diameter = nullptr;
  ASSERT_EQ(S_OK, reference->GetOutsideDiameter(diameter));
  EXPECT_DOUBLE_EQ(0.1, Held(diameter)->Value());
}

}  // namespace
