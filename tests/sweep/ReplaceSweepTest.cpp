// The fault sweep of the replace manager: a valve at a route's end replaced by one whose port
// is of another kind, its connection recorded before and the route brought onto it after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVDictionary.h"
#include "KOVIL3dReplaceManager.h"
#include "KOVIL3dRoute.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteEnoughSpaceForPart.h"
#include "KOVL3dUpdateManager.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

class ReplaceValveAtRouteEnd : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
    context = root;
    route = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(500, 0, 0), At(1000, 0, 0)}));
    old = builder.PartWithPorts(root, "Valve", "Old",
                                {Port("P1", At(1000, 0, 0), KOVMathVector(-1, 0, 0))});
    KOVStandIn::PortSpec offsetPort = Port("P1", At(1050, 0, 0), KOVMathVector(-1, 0, 0));
    offsetPort.geometryType = 4;
    offsetPort.withOffset = true;
    offsetPort.offset = At(1060, 0, 0);
    made = builder.PartWithPorts(root, "Valve", "New", {offsetPort});
    // The old valve sits at the route's end, connected there.
    KOVSmartPtr<KOVL3dPortData> end =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 3, 0.0));
    KOVSmartPtr<KOVL3dPortData> port =
        Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(old, Builder::PortsOf(old)[1]));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AssignPartPort(port, nullptr, 0);
    KOVL3dUpdateManager placement;
    int status = 0;
    KOVL3dRouteEnoughSpaceForPart space;
    placement.UpdateParts(request, &status, 1, 1, &space, 0);
    KOVISpecObject* point = nullptr;
    KOVIL3dRoute_var(route)->GetPoint(3, point);
    Builder::Connect(old, Builder::PortsOf(old)[1], route, Held(point));
  }
  long Call() override {
    void* raw = nullptr;
    const long made_ =
        KOVInstantiateComponent("KOVL3dReplaceManager", IID_KOVIL3dReplaceManager, &raw);
    if (FAILED(made_))
      return made_;
    KOVIL3dReplaceManager_var manager = Held(static_cast<KOVIL3dReplaceManager*>(raw));
    long rc = manager->SetReplaceContext(KOVIPrdObject_var(context.get()));
    KOVListValKOVBaseUnknown_var oldParts, newParts;
    oldParts.Append(KOVBaseUnknown_var(old.get()));
    newParts.Append(KOVBaseUnknown_var(made.get()));
    if (SUCCEEDED(rc))
      rc = manager->RecordConnectionsBeforeReplace(oldParts);
    if (SUCCEEDED(rc))
      rc = manager->ReconnectPartsAfterReplace(newParts);
    return rc;
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(route, lines);
    return lines;
  }
  // The recorded points go before the new port is imported: a failed import leaves them gone.
  int Partials() const override { return 1; }
  long Partial(int) override {
    KOVRawCollint last;
    last.Append(3);
    return KOVIL3dRoute_var(route)->RemovePoints(last, route, 1);
  }
  // A port whose alias cannot be read matches none: the route then stays as it was.
  std::vector<Lines> OtherSuccesses() const override {
    return {{"point 1 Pipe.Point.1 radius 0", "point 2 Pipe.Point.2 radius 0",
             "point 3 PortPoint radius 0"}};
  }
  // The route's port import passes over the pieces it cannot read, and so does the manager
  // with a port, a point or a route it cannot read.
  bool GoesOnPast(const std::string& call) const override {
    for (const char* prefix :
         {"KOVIL3dPort::", "KOVIL3gGeomRoute::", "KOVIPrtContainer::", "KOVISpecObject::",
          "KOVL3dPartPositionData::", "KOVITevConnectionFactory::", "KOVGetEnv",
          "KOVITevObject::", "KOVL3dPortData", "KOVTevPortServices::", "KOVTevProdServices::",
          "KOVUbrVariablesManager::", "KOVIL3gGeomPortPoint::"})
      if (call.rfind(prefix, 0) == 0)
        return true;
    return false;
  }

 private:
  KOVIPLMNavOccurrence_var context, route, old, made;
};

TEST_F(FaultSweep, ReplaceValveAtRouteEnd) {
  Sweep(Make<ReplaceValveAtRouteEnd>());
}

}  // namespace
}  // namespace KOVSweep
