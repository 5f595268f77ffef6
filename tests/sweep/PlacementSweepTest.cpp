// The fault sweep of the placement requests of the update manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIFluFlexibleRouteOcc.h"
#include "KOVIFluFlexibleRouteReference.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIYokControlPoint.h"
#include "KOVIYokRoutingElement.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

// The request placed through a manager of its own, adjusting on, with its status and space
// record, as the host's placement command does.
long Place(KOVL3dPartPositionData* request, unsigned char skipSpaceCheck,
           unsigned char markExtremities) {
  KOVL3dUpdateManager manager;
  int status = 9;
  KOVL3dRouteEnoughSpaceForPart record;
  return manager.UpdateParts(request, &status, 1, skipSpaceCheck, &record, markExtremities);
}

// A valve placed on a pump's outlet: the placement connects the two part ports.
class PlacePartOnPart : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    pump = builder.PartWithPorts(root, "Equipment", "Pump",
                                 {Port("Out", At(100, 0, 0), KOVMathVector(1, 0, 0))});
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(100, 0, 0), KOVMathVector(-1, 0, 0))});
    ends = {{"pump.Out", pump.get(), Builder::PortsOf(pump)[1]},
            {"valve.A", valve.get(), Builder::PortsOf(valve)[1]}};
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPortData> placeOn =
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(pump, ends[0].port));
    KOVSmartPtr<KOVL3dPortData> assigned =
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ends[1].port));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(placeOn));
    request->AssignPartPort(assigned, nullptr, 0);
    return Place(request, 0, 0);
  }
  Lines Snapshot() override {
    Lines lines;
    Connections(ends, lines);
    return lines;
  }
  // The connection's gap and clocking are the connection services' to set as far as they can
  // read the ports; the placement answers for the connection itself.
  // A port kind that reads as none is not a pair of part ports: nothing is connected, with
  // success.
  std::vector<Lines> OtherSuccesses() const override { return {{"at pump.Out 0", "at valve.A 0"}}; }
  Lines Loose(const Lines& lines) const override {
    return Without(Without(lines, "gap "), "clocking ");
  }

 private:
  KOVIPLMNavOccurrence_var pump, valve;
  std::vector<End> ends;
};

// A placement on a segment point and a route end, in that order, reaches no worker: the
// request is read and refused without a change.
class PlacementRefused : public Request {
 public:
  bool Query() const override { return true; }
  Lines Answer() override { return {"rc " + std::to_string(rc)}; }

  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    route = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0)}));
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPortData> segment =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 1, 100.0));
    KOVSmartPtr<KOVL3dPortData> end =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 2, 0.0));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(segment));
    request->AddPlaceOnPort(end);
    KOVL3dUpdateManager manager;
    rc = manager.UpdateParts(request, nullptr, 1, 0, nullptr, 0);
    return rc == E_FAIL ? S_OK : rc;
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(route, lines);
    return lines;
  }

  bool AnswerAllowed(const Lines&, const Lines&) const override { return true; }

 private:
  KOVIPLMNavOccurrence_var route;
  long rc = S_OK;
};

// The routes under the root, their points and the marks on them.
void Routes(KOVIPLMNavOccurrence* root, Lines& lines) {
  KOVListValKOVBaseUnknown_var children;
  root->ListChildren(children);
  for (const KOVBaseUnknown_var& child : children) {
    if (KOVIL3dRoute_var(child) == NULL_var)
      continue;
    lines.push_back("route " + Name(child));
    RoutePoints(child, lines);
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(child).get());
    int count = 0;
    geometry->GetNumberOfPoints(count);
    for (int i = 1; i <= count; ++i) {
      KOVISpecObject* point = nullptr;
      geometry->GetPoint(i, point);
      KOVISpecObject_var held = Held(point);
      int mark = 0;
      const bool marked = SUCCEEDED(held->GetInteger("RouteExtremityPoint", mark));
      lines.push_back("mark " + std::to_string(i) + " " + (marked ? std::to_string(mark) : "-"));
    }
  }
}

// A valve placed in the middle of a pipe, split or marked: its ports become points of the
// pipe, which is then cut between them (or the two points are marked).
class PlaceValveMidSegment : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    _root = root;
    route = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0)}));
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(400, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(600, 0, 0), KOVMathVector(1, 0, 0))});
  }
  KOVSmartPtr<KOVL3dPartPositionData> MakeRequest(int only = 0) {
    KOVSmartPtr<KOVL3dPortData> at = Held<KOVL3dPortData>(
        new KOVL3dPortDataRoutePoint(route, 1, 500.0, KOVL3dPortTypeSegmentPoint));
    KOVSmartPtr<KOVL3dPortData> a =
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1]));
    KOVSmartPtr<KOVL3dPortData> b =
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[2]));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(at));
    if (only == 0)
      request->AssignPartPort(a, b, 0);
    else
      request->AssignPartPort(only == 1 ? a : b, nullptr, 0);
    return request;
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPartPositionData> request = MakeRequest();
    return Place(request, 0, _mark);
  }
  Lines Snapshot() override {
    Lines lines;
    Routes(_root, lines);
    return lines;
  }
  // The import, the split and the marks each stand once made.
  bool StepsStand() const override { return true; }
  // The route's port import passes over the pieces it cannot read.
  bool SkipsSilently() const override { return true; }
  // The ports imported, neither split nor marked; in marking mode also with one of the two
  // marks; in split mode also one port alone, where the route's import stops after the first.
  int Partials() const override { return 3; }
  long Partial(int k) override {
    KOVSmartPtr<KOVL3dPartPositionData> request = MakeRequest(_mark ? 0 : k);
    KOVRawCollint indices;
    KOVIL3dRoute_var rigid(route);
    const long rc = rigid->ImportPorts(request, indices, nullptr, 0, 0, _mark ? 2 : 0, nullptr,
                                       _mark ? 1 : 0, -1, nullptr);
    if (_mark && k >= 1 && k <= indices.Size()) {
      KOVISpecObject* point = nullptr;
      rigid->GetPoint(indices[k], point);
      KOVISpecObject_var held = Held(point);
      held->SetInteger("RouteExtremityPoint", 1);
    }
    return rc;
  }
  // A port whose kind cannot be read is imported without a split (the update follows), and
  // a domain route that gives no new route leaves the update's answer; the route's port import
  // passes over what it cannot read.
  bool GoesOnPast(const std::string& call) const override {
    for (const char* passed :
         {"KOVIL3dPort::GetGeometryPortType", "KOVL3dPortDataTevPort::GetGeometryPort",
          "KOVTevPortServices::GetPortGeometry", "KOVL3dPortData::GetPort",
          "KOVL3dPortData::GetPortContext", "KOVL3dPortData::PortType",
          "KOVL3dPortDataRoutePoint::NodeIndex", "KOVL3dPartPositionData::GetAssignedPartPorts",
          "KOVL3dPartPositionData::NumberAssignments", "KOVIPrtContainer::GetPart",
          "KOVISpecObject::GetFeatContainer", "KOVISpecObject::GetFather",
          "KOVITevRoute::SplitRoute"})
      if (call == passed)
        return true;
    return false;
  }

 private:
  unsigned char _mark = 0;

 protected:
  void SetMark() { _mark = 1; }

 private:
  KOVIPLMNavOccurrence* _root = nullptr;
  KOVIPLMNavOccurrence_var route, valve;
};

class PlaceValveMidSegmentMarked : public PlaceValveMidSegment {
 public:
  PlaceValveMidSegmentMarked() { SetMark(); }
};

// A valve placed at a pipe's end: the end point follows its port.
class PlaceValveAtRouteEnd : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    route = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0)}));
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(1100, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(1300, 0, 0), KOVMathVector(1, 0, 0))});
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPortData> end =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 2, 0.0));
    KOVSmartPtr<KOVL3dPortData> a =
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1]));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AssignPartPort(a, nullptr, 0);
    return Place(request, 1, 0);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(route, lines);
    return lines;
  }
  bool StepsStand() const override { return true; }
  // The route's port import passes over the pieces it cannot read, and an end point whose
  // index cannot be read takes nothing.
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var route, valve;
};

// A valve placed between a pipe's end and a pump's outlet: its port goes onto the pipe's end
// and its other port is connected to the pump.
class PlaceValveBetweenRouteEndAndPart : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    route = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0)}));
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(1100, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(1300, 0, 0), KOVMathVector(1, 0, 0))});
    pump = builder.PartWithPorts(root, "Equipment", "Pump",
                                 {Port("In", At(1300, 0, 0), KOVMathVector(-1, 0, 0))});
    ends = {{"valve.B", valve.get(), Builder::PortsOf(valve)[2]},
            {"pump.In", pump.get(), Builder::PortsOf(pump)[1]}};
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPortData> end =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 2, 0.0));
    KOVSmartPtr<KOVL3dPortData> onPump =
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(pump, ends[1].port));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AddPlaceOnPort(onPump);
    request->AssignPartPort(
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1])), nullptr,
        0);
    request->AssignPartPort(Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ends[0].port)),
                            nullptr, 0);
    return Place(request, 1, 0);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(route, lines);
    Connections(ends, lines);
    return lines;
  }
  // The import and the connection each stand once made.
  bool StepsStand() const override { return true; }
  // The route's port import passes over the pieces it cannot read.
  bool SkipsSilently() const override { return true; }
  Lines Loose(const Lines& lines) const override {
    return Without(Without(lines, "gap "), "clocking ");
  }
  // The valve's port on the pipe's end, not connected to the pump.
  int Partials() const override { return 1; }
  long Partial(int) override {
    KOVSmartPtr<KOVL3dPortData> end =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 2, 0.0));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AssignPartPort(
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1])), nullptr,
        0);
    KOVRawCollint indices;
    return KOVIL3dRoute_var(route)->ImportPorts(request, indices, nullptr, 1, 0, 0, nullptr, 1, -1,
                                                nullptr);
  }
  // The route's port import and the connection services pass over the pieces they cannot read
  // (the connection services answer a raised error with S_OK and no connection).
  bool GoesOnPast(const std::string& call) const override {
    for (const char* prefix :
         {"KOVIL3dPort::", "KOVIL3gGeomRoute::", "KOVIPrtContainer::", "KOVISpecObject::",
          "KOVL3dPartPositionData::", "KOVITevConnectionFactory::", "KOVGetEnv",
          "KOVITevObject::", "KOVL3dPortData", "KOVTevPortServices::"})
      if (call.rfind(prefix, 0) == 0)
        return true;
    return false;
  }

 private:
  KOVIPLMNavOccurrence_var route, valve, pump;
  std::vector<End> ends;
};

// A valve placed between the free ends of two pipes: each end point follows the port
// assigned to it.
class PlaceValveBetweenRouteEnds : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    left = builder.RigidRoute(root, Spec("Left", {At(0, 0, 0), At(1000, 0, 0)}));
    right = builder.RigidRoute(root, Spec("Right", {At(1400, 0, 0), At(2000, 0, 0)}));
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(1100, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(1300, 0, 0), KOVMathVector(1, 0, 0))});
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(left, 2, 0.0))));
    request->AddPlaceOnPort(Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(right, 1, 0.0)));
    for (int i : {1, 2})
      request->AssignPartPort(
          Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[i])),
          nullptr, 0);
    return Place(request, 1, 0);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(left, lines);
    RoutePoints(right, lines);
    return lines;
  }
  // Each end's import stands once made; the route's port import passes over the pieces it
  // cannot read.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var left, right, valve;
};

// A new gap between a pump's outlet and the valve connected to it.
class GapOnConnection : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    pump = builder.PartWithPorts(root, "Equipment", "Pump",
                                 {Port("Out", At(100, 0, 0), KOVMathVector(1, 0, 0))});
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(100, 0, 0), KOVMathVector(-1, 0, 0))});
    ends = {{"pump.Out", pump.get(), Builder::PortsOf(pump)[1]},
            {"valve.A", valve.get(), Builder::PortsOf(valve)[1]}};
    Builder::Connect(pump, ends[0].port, valve, ends[1].port, 0.0);
  }
  long Call() override {
    KOVL3dUpdateManager manager;
    return manager.UpdateForGap(
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ends[1].port)), 0.02);
  }
  Lines Snapshot() override {
    Lines lines;
    Connections(ends, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var pump, valve;
  std::vector<End> ends;
};

// A valve's port connected to a hose's start under the control-point model.
class ConnectPortToHose : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::SetControlPointModel(true);
    KOVStandIn::RouteSpec spec = Spec("Hose", {At(0, 0, 0), At(500, 0, 0), At(1000, 300, 0)});
    spec.controlPoints = true;
    spec.section.diameter = 50.0;
    hose = builder.FlexibleRoute(root, spec);
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(-100, 0, 0), KOVMathVector(-1, 0, 0))});
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPortData> end = Held<KOVL3dPortData>(
        new KOVL3dPortDataRoutePoint(hose, 1, 0.0, KOVL3dPortTypeExtremityNode));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AssignPartPort(
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1])), nullptr,
        0);
    KOVL3dUpdateManager manager;
    return manager.UpdateForConnectBetweenFlxRouteAndPort(request);
  }
  // The control points and the routing element of each end.
  Lines Snapshot() override {
    Lines lines;
    ControlPoints(hose, lines);
    KOVIFluFlexibleRouteReference* raw = nullptr;
    KOVIFluFlexibleRouteOcc_var(hose)->GetFlexibleRouteReference(raw);
    const KOVIFluFlexibleRouteReference_var reference = Held(raw);
    for (bool start : {true, false}) {
      KOVIYokControlPoint* point = nullptr;
      start ? reference->GetStartControlPoint(point) : reference->GetEndControlPoint(point);
      const KOVIYokControlPoint_var held = Held(point);
      KOVIYokRoutingElement* element = nullptr;
      if (held != NULL_var)
        held->GetRoutingElement(element);
      const KOVIYokRoutingElement_var heldElement = Held(element);
      KOVUnicodeString name;
      if (heldElement != NULL_var)
        heldElement->GetRoutingElementType(name);
      lines.push_back(std::string(start ? "start " : "end ") + name.ToUtf8());
    }
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var hose, valve;
};

// A pipe's end that follows a valve's port cut loose from it.
class DisconnectRouteEnd : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    route = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(400, 0, 0)}));
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(400, 0, 0), KOVMathVector(-1, 0, 0))});
    Builder::LinkToRoute(valve, Builder::PortsOf(valve)[1], route, 2);
  }
  long Call() override {
    KOVL3dUpdateManager manager;
    return manager.UpdateForDisconnect(Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(
                                           route, 2, 0.0, KOVL3dPortTypeExtremityNode)),
                                       KOVL3dUpdateManager::KOVL3dPortDisconnectAll);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(route, lines);
    return lines;
  }
  // The route's removal of the connection leaves the end as it is when it cannot read what
  // the end stands on.
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var route, valve;
};

TEST_F(FaultSweep, DisconnectRouteEnd) {
  Sweep(Make<DisconnectRouteEnd>());
}
TEST_F(FaultSweep, GapOnConnection) {
  Sweep(Make<GapOnConnection>());
}
TEST_F(FaultSweep, ConnectPortToHose) {
  Sweep(Make<ConnectPortToHose>());
}
TEST_F(FaultSweep, PlaceValveBetweenRouteEndAndPart) {
  Sweep(Make<PlaceValveBetweenRouteEndAndPart>());
}
TEST_F(FaultSweep, PlaceValveMidSegmentSplit) {
  Sweep(Make<PlaceValveMidSegment>());
}
TEST_F(FaultSweep, PlaceValveMidSegmentMarked) {
  Sweep(Make<PlaceValveMidSegmentMarked>());
}
TEST_F(FaultSweep, PlaceValveAtRouteEnd) {
  Sweep(Make<PlaceValveAtRouteEnd>());
}
TEST_F(FaultSweep, PlaceValveBetweenRouteEnds) {
  Sweep(Make<PlaceValveBetweenRouteEnds>());
}
TEST_F(FaultSweep, PlacePartOnPart) {
  Sweep(Make<PlacePartOnPart>());
}
TEST_F(FaultSweep, PlacementRefused) {
  Sweep(Make<PlacementRefused>());
}

}  // namespace
}  // namespace KOVSweep
