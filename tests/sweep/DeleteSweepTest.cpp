// The fault sweep of the delete requests of the update manager: a valve deleted from between
// two pipes, which are merged, and the connections of a weld-case part made again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVITevConnectable.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dUpdateManager.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

// The delete of one part, which the host reaches through the delete entry.
struct KOVL3dUpdateManagerDeleteWorkersProbe {
  static long Delete(KOVL3dUpdateManager& manager, KOVL3dPortData* part, unsigned char merge) {
    return manager.DisconnectPartForDelete(part, nullptr, nullptr, merge);
  }
  static long Disconnect(KOVL3dUpdateManager& manager, KOVL3dPortData* part) {
    return manager.DisconnectPart(part);
  }
};

namespace KOVSweep {
namespace {

// A route node whose port cannot be read is taken for one with no port: the route's removal of
// its connection then leaves that end on the part, and the merge carries it along.
bool NodeReadPassedOver(const std::string& call) {
  return call == "KOVIL3gGeomPortPoint::GetUnderlyingPoint" ||
         call == "KOVTevProdServices::GetImportFeatureSourceShallow" ||
         call == "KOVTevServListTool::LocateInList";
}

// Whether the part's connection lists give the route with no port of its (a route point
// follows the part's port).
std::string Linked(KOVBaseUnknown* part, KOVBaseUnknown* route, const std::string& label) {
  KOVListPtrKOVBaseUnknown own, objects, ports;
  KOVITevConnectable_var(part)->ListConnections(own, objects, ports, 1);
  bool linked = false;
  for (int i = 1; i <= objects.Size(); ++i)
    if (!ports[i] && objects[i]->GetImpl() == route->GetImpl())
      linked = true;
  return label + (linked ? " linked" : " free");
}

// A valve between pipes a and b, each end at the valve following its port, deleted with merge.
class DeleteInlineValve : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(400, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(600, 0, 0), KOVMathVector(1, 0, 0))});
    a = builder.RigidRoute(root, Spec("A", {At(0, 0, 0), At(400, 0, 0)}));
    b = builder.RigidRoute(root, Spec("B", {At(600, 0, 0), At(1000, 0, 0)}));
    Builder::LinkToRoute(valve, Builder::PortsOf(valve)[1], a, 2);
    Builder::LinkToRoute(valve, Builder::PortsOf(valve)[2], b, 1);
  }
  long Call() override {
    KOVL3dUpdateManager manager;
    KOVSmartPtr<KOVL3dPortData> whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(valve));
    return KOVL3dUpdateManagerDeleteWorkersProbe::Delete(manager, whole, 1);
  }
  KOVIPLMNavOccurrence* Valve() { return valve; }
  Lines Snapshot() override {
    Lines lines{Linked(valve, a, "A"), Linked(valve, b, "B")};
    RoutePoints(a, lines);
    lines.push_back("--");
    RoutePoints(b, lines);
    return lines;
  }
  // Each end is freed on its own before the merge, and what was freed stays freed: a failed
  // merge may leave both routes freed and apart, as the delete without merge leaves them.
  bool StepsStand() const override { return true; }
  // A port whose geometry port cannot be read is passed over: its route is not freed.
  bool GoesOnPast(const std::string& call) const override {
    return call == "KOVL3dPortDataTevPort::GetGeometryPort" || NodeReadPassedOver(call);
  }
  int Partials() const override { return 1; }
  long Partial(int) override {
    KOVL3dUpdateManager manager;
    KOVSmartPtr<KOVL3dPortData> whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(valve));
    return KOVL3dUpdateManagerDeleteWorkersProbe::Delete(manager, whole, 0);
  }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var valve, a, b;
};

// The same valve disconnected: both pipes are freed and stay apart.
class DisconnectInlineValve : public DeleteInlineValve {
 public:
  long Call() override {
    KOVL3dUpdateManager manager;
    KOVSmartPtr<KOVL3dPortData> whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(Valve()));
    return KOVL3dUpdateManagerDeleteWorkersProbe::Disconnect(manager, whole);
  }
  int Partials() const override { return 0; }
};

// A tee whose run is merged and whose branch is freed.
class DeleteTee : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    tee = builder.PartWithPorts(root, "Tee", "Tee",
                                {Port("A", At(400, 0, 0), KOVMathVector(-1, 0, 0)),
                                 Port("B", At(600, 0, 0), KOVMathVector(1, 0, 0)),
                                 Port("C", At(500, 100, 0), KOVMathVector(0, 1, 0))});
    a = builder.RigidRoute(root, Spec("A", {At(0, 0, 0), At(400, 0, 0)}));
    b = builder.RigidRoute(root, Spec("B", {At(600, 0, 0), At(1000, 0, 0)}));
    c = builder.RigidRoute(root, Spec("C", {At(500, 100, 0), At(500, 500, 0)}));
    Builder::LinkToRoute(tee, Builder::PortsOf(tee)[1], a, 2);
    Builder::LinkToRoute(tee, Builder::PortsOf(tee)[2], b, 1);
    Builder::LinkToRoute(tee, Builder::PortsOf(tee)[3], c, 1);
  }
  long Call() override { return Delete(1); }
  // A route's removal of its connection passes over the points it cannot read, and a part
  // whose occurrence cannot be read is nothing to delete.
  bool SkipsSilently() const override { return true; }
  Lines Snapshot() override {
    Lines lines{Linked(tee, a, "A"), Linked(tee, b, "B"), Linked(tee, c, "C")};
    for (KOVBaseUnknown* route : {a.get(), b.get(), c.get()}) {
      RoutePoints(route, lines);
      lines.push_back("--");
    }
    return lines;
  }
  bool StepsStand() const override { return true; }
  bool GoesOnPast(const std::string& call) const override {
    return call == "KOVL3dPortDataTevPort::GetGeometryPort" ||
           call == "KOVL3dPortData::GetAngleTo" || NodeReadPassedOver(call);
  }
  int Partials() const override { return 1; }
  long Partial(int) override { return Delete(0); }

 private:
  long Delete(unsigned char merge) {
    KOVL3dUpdateManager manager;
    KOVSmartPtr<KOVL3dPortData> whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(tee));
    return KOVL3dUpdateManagerDeleteWorkersProbe::Delete(manager, whole, merge);
  }
  KOVIPLMNavOccurrence_var tee, a, b, c;
};

// A valve between two flanges, the slave of both connections, which are made again.
class RecreateWeldConnections : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(400, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(600, 0, 0), KOVMathVector(1, 0, 0))});
    first = builder.PartWithPorts(root, "Flange", "First",
                                  {Port("A", At(300, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(400, 0, 0), KOVMathVector(1, 0, 0))});
    second = builder.PartWithPorts(root, "Flange", "Second",
                                   {Port("A", At(600, 0, 0), KOVMathVector(-1, 0, 0)),
                                    Port("B", At(700, 0, 0), KOVMathVector(1, 0, 0))});
    c1 = Builder::Connect(valve, Builder::PortsOf(valve)[1], first, Builder::PortsOf(first)[2]);
    c2 = Builder::Connect(valve, Builder::PortsOf(valve)[2], second, Builder::PortsOf(second)[1]);
    Builder::SetConnectionParent(c1, root);
    Builder::SetConnectionParent(c2, root);
    KOVITevConnectable_var(valve)->SetClockingAngle(Builder::PortsOf(valve)[1], c1, 0.5);
    KOVITevConnectable_var(second)->SetClockingAngle(Builder::PortsOf(second)[1], c2, 0.25);
  }
  long Call() override {
    KOVL3dUpdateManager manager;
    KOVListPtrKOVBaseUnknown listed;
    listed.Append(c1.get());
    listed.Append(c2.get());
    // The new connections are released however the call ends.
    struct Made {
      KOVListPtrKOVBaseUnknown list;
      ~Made() {
        for (int i = 1; i <= list.Size(); ++i)
          list[i]->Release();
      }
    } made;
    return manager.DeleteAndCreateConnection(listed, KOVBaseUnknown_var(), 0, made.list);
  }
  Lines Snapshot() override {
    Lines lines{std::string("first ") + (Builder::IsLiveConnection(c1) ? "kept" : "made again"),
                std::string("second ") + (Builder::IsLiveConnection(c2) ? "kept" : "made again")};
    Connections({{"valve.A", valve, Builder::PortsOf(valve)[1]},
                 {"valve.B", valve, Builder::PortsOf(valve)[2]},
                 {"first.B", first, Builder::PortsOf(first)[2]},
                 {"second.A", second, Builder::PortsOf(second)[1]}},
                lines);
    return lines;
  }
  // Connections made again before a stop stay made again.
  bool StepsStand() const override { return true; }
  // A creation that fails once its work is done leaves a connection the request never got:
  // the counts of connections at the ends may then be one more, and they are not compared.
  Lines Loose(const Lines& lines) const override { return Without(lines, "at "); }
  // The clocking is carried over without looking at the result.
  bool GoesOnPast(const std::string& call) const override {
    return call == "KOVTevAsmServices::SetMCXClocking";
  }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var valve, first, second;
  KOVBaseUnknown_var c1, c2;
};

}  // namespace

TEST_F(FaultSweep, DeleteInlineValve) {
  Sweep(Make<DeleteInlineValve>());
}
TEST_F(FaultSweep, DisconnectInlineValve) {
  Sweep(Make<DisconnectInlineValve>());
}
TEST_F(FaultSweep, DeleteTee) {
  Sweep(Make<DeleteTee>());
}
TEST_F(FaultSweep, RecreateWeldConnections) {
  Sweep(Make<RecreateWeldConnections>());
}

}  // namespace KOVSweep
