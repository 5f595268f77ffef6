// The connection service component, made by class name as other modules make it: which
// objects may be connected, a pipe end connected to a valve port and disconnected again
// through the update manager, the connected object at a port with its kinds, and the
// refusals.
#include <gtest/gtest.h>

#include <string>

#include "KOVDictionary.h"
#include "KOVEL3dConnection.h"
#include "KOVIL3dConnection.h"
#include "KOVIL3dRoute.h"
#include "KOVITevConnectable.h"
#include "KOVL3dGeometryServices.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVObject.h"
#include "model/Builder.h"

#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::Builder;

// Drives the connection component through its KOVIL3dConnection interface on small scenes of pipes
// and two-port parts. SetUp makes the component by class name and keeps it in `connection` for the
// length of one test. The tests then build their parts with Part, pick ports with PortOf, call the
// component, and read the outcome back from the route or from ConnectionCount. Ports and route
// points are counted from 1, so port 2 of a part is its P2 and point 2 of a two-point pipe is its
// end.
class ConnectionComponent : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    void* out = nullptr;
    ASSERT_EQ(S_OK, KOVInstantiateComponent("KOVEL3dConnection", IID_KOVIL3dConnection, &out));
    connection = static_cast<KOVIL3dConnection*>(out);
    // Instantiation hands out a reference of its own and the handler has just taken another, so
    // the first is given back here; without it the component would stay alive after TearDown.
    static_cast<KOVIL3dConnection*>(out)->Release();
  }
  void TearDown() override {
    // The component is let go before the base class takes the scene down, so that it does not
    // outlive the objects it worked on.
    connection = NULL_var;
    RouteScene::TearDown();
  }

  // A two-port part of the application along X, its ports at `first` (pointing back) and
  // `second`.
  KOVIPLMNavOccurrence_var Part(double first, double second, const std::string& name,
                                const std::string& application = "KOVPiping") {
    KOVStandIn::PortSpec a, b;
    a.name = "P1";
    a.origin = KOVMathPoint(first, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "P2";
    b.origin = KOVMathPoint(second, 0, 0);
    // The application goes on both ports here and on the part below, so a test that passes
    // "KOVHVAC" gets a part that belongs to that application throughout.
    a.application = b.application = application;
    KOVIPLMNavOccurrence_var part = builder.PartWithPorts(root, "KOVValve", name, {a, b});
    Builder::SetApplication(part, application);
    return part;
  }
  static KOVBaseUnknown_var PortOf(KOVBaseUnknown* part, int index) {
    return Builder::PortsOf(part)[index];
  }
  // The number of connections the object lists.
  static int ConnectionCount(KOVBaseUnknown* object) {
    KOVListPtrKOVBaseUnknown own, objects, ports;
    // The call fills three lists; the length of the first one is taken as the number of
    // connections.
    KOVITevConnectable_var(object)->ListConnections(own, objects, ports, 1);
    return own.Size();
  }

  KOVIL3dConnection_var connection;
};

TEST_F(ConnectionComponent, IsMadeByClassNameAndAnswersForObjectsOfItsClass) {
  EXPECT_EQ(nullptr, KOVEL3dConnection::CreateItself());
  KOVBaseUnknown_var bare;
  // Attach takes over the reference that `new` created, which is why no Release follows.
  bare.Attach(new KOVObject("KOVEL3dConnection"));
  EXPECT_NE(NULL_var, KOVIL3dConnection_var(bare));
}

TEST_F(ConnectionComponent, ObjectsOfOneApplicationOrWithAnEquipmentMayBeConnectedAtFreePorts) {
  KOVIPLMNavOccurrence_var valve = Part(0, 100, "Valve");
  KOVIPLMNavOccurrence_var duct = Part(200, 300, "Duct", "KOVHVAC");
  KOVIPLMNavOccurrence_var pump = Part(-200, -100, "Pump", "KOVEquipment");
  KOVIPLMNavOccurrence_var flange = Part(100, 150, "Flange");
  struct Case {
    const char* name;
    // A plain pointer is enough because the handlers above keep the parts alive while the table is
    // in use.
    KOVBaseUnknown* other;
    long rc;
    unsigned char ok;
  } cases[] = {{"piping with HVAC", duct, E_INVALIDARG, 0},
               {"piping with equipment", pump, S_OK, 1},
               {"piping with piping", flange, S_OK, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 7 is neither of the two answers, so the check below proves that the flag is written even
    // when the call returns E_INVALIDARG.
    unsigned char ok = 7;
    // Position plays no part in the answer: the pump's P1 at -200 is accepted although it lies 300
    // from the valve's P2 at 100.
    EXPECT_EQ(c.rc,
              connection->IsOKToConnect(valve, PortOf(valve, 2), c.other, PortOf(c.other, 1), ok));
    EXPECT_EQ(c.ok, ok);
  }
  // An occupied port may take nothing more, and the connect is refused.
  Builder::Connect(valve, PortOf(valve, 2), flange, PortOf(flange, 1));
  // Both outputs have to be null on entry, or the query is refused.
  KOVBaseUnknown* connectedObject = nullptr;
  KOVBaseUnknown* connectedPort = nullptr;
  int valveKind = -1, flangeKind = -1;
  ASSERT_EQ(S_OK, connection->GetConnectedObject(valve, PortOf(valve, 2), connectedObject,
                                                 connectedPort, &valveKind, &flangeKind));
  // Held takes over the returned reference, so the comparison leaves nothing to release.
  EXPECT_TRUE(KOVComCmp(KOVTest::Held(connectedObject), flange));
  EXPECT_TRUE(KOVComCmp(KOVTest::Held(connectedPort), PortOf(flange, 1)));
  EXPECT_EQ(3, valveKind);  // PLM ports of objects that are no routes
  EXPECT_EQ(3, flangeKind);
  unsigned char ok = 7;
  // The flange's second port is free, so the 0 comes from the occupied valve port. It is a valid
  // answer with S_OK, unlike the mismatch of applications above.
  EXPECT_EQ(S_OK,
            connection->IsOKToConnect(valve, PortOf(valve, 2), flange, PortOf(flange, 2), ok));
  EXPECT_EQ(0, ok);
  EXPECT_EQ(E_INVALIDARG, connection->Connect(valve, PortOf(valve, 2), flange, PortOf(flange, 2)));
  EXPECT_EQ(E_INVALIDARG,
            connection->IsOKToConnect(nullptr, PortOf(valve, 2), flange, PortOf(flange, 2), ok));
}

TEST_F(ConnectionComponent, APipeEndIsConnectedToAValvePort) {
  // The pipe ends at 1000 and the valve's P1 is at 1100, so connecting has to bridge 100.
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Part(1100, 1300, "Valve");
  const KOVIL3dRoute_var route(pipe);
  ASSERT_EQ(S_OK, connection->Connect(pipe, PointAt(route, 2), valve, PortOf(valve, 1)));
  // The pipe's end went onto the valve's port.
  KOVMathPoint end;
  // The point is fetched again by its index, so the check holds whether the connect moved the old
  // point or put another in its place.
  ASSERT_EQ(S_OK, KOVL3dGeometryServices::GetMathPoint(PointAt(route, 2), end, pipe));
  EXPECT_TRUE(KOVTest::Near(KOVMathPoint(1100, 0, 0), end));
  int count = 0;
  route->GetNumberOfPoints(count);
  // Still two points: the last segment was stretched to 1100 and no extra point was added for the
  // missing 100.
  EXPECT_EQ(2, count);
}

TEST_F(ConnectionComponent, AValveJoinedToAPipeEndIsDisconnected) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1100, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Part(1100, 1300, "Valve");
  // The joint is made by the builder and not by Connect, so this test depends on Disconnect alone.
  // The point returned is the one that joins valve and pipe.
  const KOVISpecObject_var point = Builder::LinkToRoute(valve, PortOf(valve, 1), pipe, 2);
  ASSERT_NE(NULL_var, point);
  ASSERT_EQ(S_OK, connection->Disconnect(valve, pipe));
  EXPECT_EQ(0, ConnectionCount(valve));
  const KOVIL3dRoute_var route(pipe);
  // The route has another object at index 2 now; the point that carried the joint is no longer its
  // end.
  EXPECT_FALSE(KOVComCmp(PointAt(route, 2), point));
  // Objects that are not connected cannot be disconnected.
  EXPECT_EQ(E_INVALIDARG, connection->Disconnect(valve, pipe));
  EXPECT_EQ(E_INVALIDARG, connection->Disconnect(nullptr, pipe));
}

TEST_F(ConnectionComponent, RefusesRoutePointsOfAnotherRouteAndMalformedQueries) {
  KOVIPLMNavOccurrence_var pipe = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var other = Rigid(Spec({KOVMathPoint(0, 500, 0), KOVMathPoint(0, 900, 0)}));
  KOVIPLMNavOccurrence_var valve = Part(1100, 1300, "Valve");
  const KOVIL3dRoute_var otherRoute(other);
  // The point itself is valid but belongs to `other`, while the call names `pipe` as the route.
  EXPECT_EQ(E_INVALIDARG, connection->ConnectHolePortPartToRouteSegment(
                              pipe, PointAt(otherRoute, 1), valve, PortOf(valve, 1)));

  KOVBaseUnknown* connectedObject = nullptr;
  KOVBaseUnknown* connectedPort = nullptr;
  int kind = 0;
  // The two kinds are asked for together or not at all; one pointer alone is refused.
  EXPECT_EQ(E_INVALIDARG, connection->GetConnectedObject(valve, PortOf(valve, 1), connectedObject,
                                                         connectedPort, &kind, nullptr));
  KOVBaseUnknown_var held(valve.get());
  // An output that is not null on entry is refused too; `held` keeps the object alive meanwhile.
  connectedObject = held.get();
  EXPECT_EQ(E_INVALIDARG, connection->GetConnectedObject(valve, PortOf(valve, 1), connectedObject,
                                                         connectedPort, nullptr, nullptr));
  // Cleared again, since otherwise the next call would be refused for the same reason and the free
  // port would not be tested.
  connectedObject = nullptr;
  // A free port: nothing, with S_OK.
  EXPECT_EQ(S_OK, connection->GetConnectedObject(valve, PortOf(valve, 1), connectedObject,
                                                 connectedPort, nullptr, nullptr));
  EXPECT_EQ(nullptr, connectedObject);
  EXPECT_EQ(nullptr, connectedPort);
}

}  // namespace
