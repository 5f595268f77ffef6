// The fault sweep of the connection component's connect and disconnect.
#include <gtest/gtest.h>

#include <string>

#include "KOVDictionary.h"
#include "KOVIL3dConnection.h"
#include "KOVIL3dRoute.h"
#include "KOVITevConnectable.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

KOVIL3dConnection_var Component() {
  void* out = nullptr;
  KOVIL3dConnection_var component;
  if (SUCCEEDED(KOVInstantiateComponent("KOVEL3dConnection", IID_KOVIL3dConnection, &out)) && out) {
    component = static_cast<KOVIL3dConnection*>(out);
    static_cast<KOVIL3dConnection*>(out)->Release();
  }
  return component;
}

// A piping valve along X.
KOVIPLMNavOccurrence_var Valve(Builder& builder, KOVIPLMNavOccurrence* root, double x) {
  KOVIPLMNavOccurrence_var valve =
      builder.PartWithPorts(root, "Valve", "Valve",
                            {Port("A", At(x, 0, 0), KOVMathVector(-1, 0, 0)),
                             Port("B", At(x + 200, 0, 0), KOVMathVector(1, 0, 0))});
  Builder::SetApplication(valve, "KOVPiping");
  return valve;
}

// How many connections the part lists at its ports, on one line.
void Linked(KOVBaseUnknown* part, Lines& lines) {
  KOVListPtrKOVBaseUnknown own, objects, ports;
  KOVITevConnectable_var(part)->ListConnections(own, objects, ports, 1);
  lines.push_back("connections " + std::to_string(objects.Size()));
}

// A pipe's end connected to a valve's port through the component: the end goes to the port.
class ComponentConnect : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    pipe = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0)}));
    valve = Valve(builder, root, 1100);
  }
  long Call() override {
    const KOVIL3dConnection_var component = Component();
    if (component == NULL_var)
      return E_FAIL;
    const KOVIL3dRoute_var route(pipe);
    KOVISpecObject* end = nullptr;
    route->GetPoint(2, end);
    const KOVISpecObject_var held = Held(end);
    return component->Connect(pipe, held, valve, Builder::PortsOf(valve)[1]);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(pipe, lines);
    return lines;
  }
  // The route's import of the port passes over what it cannot read and answers S_OK.
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var pipe, valve;
};

// A valve joined to a pipe's end, disconnected through the component.
class ComponentDisconnect : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    pipe = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(1100, 0, 0)}));
    valve = Valve(builder, root, 1100);
    Builder::LinkToRoute(valve, Builder::PortsOf(valve)[1], pipe, 2);
  }
  long Call() override {
    const KOVIL3dConnection_var component = Component();
    return component == NULL_var ? E_FAIL : component->Disconnect(valve, pipe);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(pipe, lines);
    Linked(valve, lines);
    return lines;
  }
  // The route's removal of the connection passes over an end it cannot read and answers S_OK.
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var pipe, valve;
};

}  // namespace

TEST_F(FaultSweep, ComponentConnect) {
  Sweep(Make<ComponentConnect>());
}

TEST_F(FaultSweep, ComponentDisconnect) {
  Sweep(Make<ComponentDisconnect>());
}

}  // namespace KOVSweep
