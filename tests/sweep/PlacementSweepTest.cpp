// The fault sweep of the placement requests of the update manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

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
    KOVL3dUpdateManager manager;
    int status = 9;
    KOVL3dRouteEnoughSpaceForPart record;
    return manager.UpdateParts(request, &status, 1, 0, &record, 0);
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

TEST_F(FaultSweep, PlacePartOnPart) {
  Sweep(Make<PlacePartOnPart>());
}
TEST_F(FaultSweep, PlacementRefused) {
  Sweep(Make<PlacementRefused>());
}

}  // namespace
}  // namespace KOVSweep
