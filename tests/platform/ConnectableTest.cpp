// A connectable product's connections as three parallel lists, in the form asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3gGeomRoute.h"
#include "KOVITevConnectable.h"
#include "KOVTevPortServices.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/Scene.h"

namespace {

using KOVTest::Held;

using KOVStandIn::Builder;

// A pump whose outlet is connected to a valve, and whose inlet to a pipe's first route point.
class Connectable : public KOVTest::Scene {
 protected:
  void SetUp() override {
    Scene::SetUp();
    KOVStandIn::PortSpec in, out;
    in.name = "In";
    out.name = "Out";
    out.direction = KOVMathVector(-1, 0, 0);
    pump = builder.PartWithPorts(root, "KOVTestConnectablePump", "Pump", {in, out});
    valve = builder.PartWithPorts(root, "KOVTestConnectableValve", "Valve", {in},
                                  KOVMathTransformation(KOVMathVector(-300, 0, 0)));
    KOVStandIn::RouteSpec spec;
    spec.points = {{0, 0, 0}, {1000, 0, 0}};
    pipe = builder.RigidRoute(root, spec);
    KOVIL3gGeomRoute_var geometry = Builder::GeomRouteOf(pipe);
    KOVISpecObject* raw = nullptr;
    geometry->GetPoint(1, raw);
    start = Held(raw);
    ASSERT_NE(NULL_var, Builder::Connect(pump, Port(pump, 2), valve, Port(valve, 1)));
    ASSERT_NE(NULL_var, Builder::Connect(pump, Port(pump, 1), pipe, start));
    KOVStandIn::ClearJournal();
  }

  static KOVBaseUnknown* Port(KOVBaseUnknown* occurrence, int index) {
    return Builder::PortsOf(occurrence)[index];
  }
  static KOVBaseUnknown* Impl(KOVBaseUnknown* object) { return object->GetImpl(); }

  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVIPLMNavOccurrence_var pump, valve, pipe;
  KOVISpecObject_var start;
};

TEST_F(Connectable, EitherFormGivesTheParallelListsInTheOrderMade) {
  KOVITevConnectable_var connectable = pump;
  ASSERT_NE(NULL_var, connectable);
  for (int form : {1, 0}) {
    SCOPED_TRACE(form);
    KOVListPtrKOVBaseUnknown own, objects, ports;
    ASSERT_EQ(S_OK, connectable->ListConnections(own, objects, ports, form));
    ASSERT_EQ(2, own.Size());
    ASSERT_EQ(2, objects.Size());
    ASSERT_EQ(2, ports.Size());
    EXPECT_EQ(Impl(Port(pump, 2)), Impl(own[1]));
    EXPECT_EQ(Impl(valve), Impl(objects[1]));
    EXPECT_EQ(Impl(Port(valve, 1)), Impl(ports[1]));
    EXPECT_EQ(Impl(Port(pump, 1)), Impl(own[2]));
    EXPECT_EQ(Impl(pipe), Impl(objects[2]));
    EXPECT_EQ(Impl(start), Impl(ports[2]));  // a route is joined at its route point
  }
  // The lists cannot tell the forms apart: the journal says which was asked for.
  std::vector<std::string> forms;
  for (const KOVStandIn::JournalEntry& entry :
       KOVStandIn::JournalOf("KOVITevConnectable::ListConnections"))
    forms.push_back(entry.arguments.at(0));
  EXPECT_EQ((std::vector<std::string>{"1", "0"}), forms);
}

TEST_F(Connectable, AnotherFormIsRefusedWithEmptyLists) {
  KOVITevConnectable_var connectable = pipe;
  ASSERT_NE(NULL_var, connectable);
  for (int form : {2, -1}) {
    SCOPED_TRACE(form);
    KOVListPtrKOVBaseUnknown own, objects, ports;
    own.Append(pump);  // filled anew, whatever they held
    EXPECT_EQ(E_INVALIDARG, connectable->ListConnections(own, objects, ports, form));
    EXPECT_EQ(0, own.Size());
    EXPECT_EQ(0, objects.Size());
    EXPECT_EQ(0, ports.Size());
  }
  // The pipe's side of its one connection, in the form that is known.
  KOVListPtrKOVBaseUnknown own, objects, ports;
  ASSERT_EQ(S_OK, connectable->ListConnections(own, objects, ports, 1));
  ASSERT_EQ(1, own.Size());
  EXPECT_EQ(Impl(start), Impl(own[1]));
  EXPECT_EQ(Impl(pump), Impl(objects[1]));
  EXPECT_EQ(Impl(Port(pump, 1)), Impl(ports[1]));
}

// A route point made on a part's port (a port point over the port's geometry imported into the
// route) links the route to that port while the point is on the route.
TEST_F(Connectable, AnImportedPortOnARouteLinksThePartWhileItsPointIsThere) {
  const auto portPointOf = [this](KOVBaseUnknown* part, int index) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, Port(part, index), geometry);
    const KOVISpecObject_var copy = Builder::Import(KOVISpecObject_var(Held(geometry)), part, pipe);
    return Builder::PortPoint(pipe, copy);
  };
  const auto listed = [](KOVBaseUnknown* product) {
    KOVListPtrKOVBaseUnknown own, objects, ports;
    EXPECT_EQ(S_OK, KOVITevConnectable_var(product)->ListConnections(own, objects, ports, 1));
    std::vector<std::pair<KOVBaseUnknown*, KOVBaseUnknown*>> rows;
    for (int i = 1; i <= own.Size(); ++i)
      rows.emplace_back(Impl(own[i]), objects[i] ? Impl(objects[i]) : nullptr);
    return rows;
  };
  KOVIL3gGeomRoute_var geometry = Builder::GeomRouteOf(pipe);
  const KOVISpecObject_var onValve = portPointOf(valve, 1);
  ASSERT_EQ(S_OK, geometry->AddPoint(onValve, -1, 0));
  using Rows = std::vector<std::pair<KOVBaseUnknown*, KOVBaseUnknown*>>;
  const Rows valveWithPipe{{Impl(Port(valve, 1)), Impl(pump)}, {Impl(Port(valve, 1)), Impl(pipe)}};
  EXPECT_EQ(valveWithPipe, listed(valve));
  KOVListPtrKOVBaseUnknown own, attached;
  ASSERT_EQ(S_OK, KOVITevConnectable_var(valve)->ListAttachments(own, attached, 2));
  ASSERT_EQ(1, attached.Size());
  EXPECT_EQ(Impl(pipe), Impl(attached[1]));
  // The pipe's side: the valve at that point, by its port.
  KOVListPtrKOVBaseUnknown routeOwn, routeObjects, routePorts;
  ASSERT_EQ(S_OK,
            KOVITevConnectable_var(pipe)->ListConnections(routeOwn, routeObjects, routePorts, 1));
  ASSERT_EQ(2, routeOwn.Size());
  EXPECT_EQ(Impl(onValve), Impl(routeOwn[2]));
  EXPECT_EQ(Impl(valve), Impl(routeObjects[2]));
  EXPECT_EQ(Impl(Port(valve, 1)), Impl(routePorts[2]));

  // The pump's inlet is joined to the pipe already: the link adds no second listing.
  const Rows pumpBefore = listed(pump), pipeBefore = listed(pipe);
  ASSERT_EQ(S_OK, geometry->ReplacePoint(portPointOf(pump, 1), 1, 0));
  EXPECT_EQ(pumpBefore, listed(pump));
  EXPECT_EQ(pipeBefore, listed(pipe));

  // Taken off the route, the point no longer links; put back, it links again.
  ASSERT_EQ(S_OK, geometry->RemovePoint(3, 0));
  EXPECT_EQ((Rows{{Impl(Port(valve, 1)), Impl(pump)}}), listed(valve));
  ASSERT_EQ(S_OK, geometry->AddPoint(onValve, 2, 0));
  EXPECT_EQ(valveWithPipe, listed(valve));
}

}  // namespace
