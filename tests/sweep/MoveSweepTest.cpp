// The fault sweep of a part move: the affected-object search, and the move of a valve along the
// two pipes it joins.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KOVIFluMovable.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPrdObject.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevPortServices.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

std::string Millimetres(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// A valve at (1000, 0, 0) between pipe A from the origin and pipe B to (2050, 0, 0), each pipe's
// end standing on a valve port.
class ValveBetweenPipes : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    _root = root;
    valve = builder.ApplicationPart(root, "KOVValve", "Valve", "KOVPiping",
                                    {Port("P1", At(-50, 0, 0), KOVMathVector(-1, 0, 0)),
                                     Port("P2", At(50, 0, 0), KOVMathVector(1, 0, 0))},
                                    KOVMathTransformation(KOVMathVector(1000, 0, 0)));
    pipeA = builder.RigidRoute(root, Spec("A", {At(0, 0, 0), At(950, 0, 0)}));
    pipeB = builder.RigidRoute(root, Spec("B", {At(1050, 0, 0), At(2050, 0, 0)}));
    StandOn(pipeA, 2, 1);
    StandOn(pipeB, 1, 2);
  }
  Lines Snapshot() override {
    KOVMathTransformation position;
    KOVIFluMovable_var(valve)->GetPosition(position, 1);
    return {"valve " + Millimetres(position.GetTranslation().GetX()),
            "A " + Millimetres(Length(pipeA)), "B " + Millimetres(Length(pipeB))};
  }

 protected:
  void StandOn(const KOVIPLMNavOccurrence_var& pipe, int index, int port) {
    const KOVBaseUnknown_var plmPort = Builder::PortsOf(valve)[port];
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(valve, plmPort, geometry);
    const KOVISpecObject_var copy =
        Builder::Import(KOVISpecObject_var(Held(geometry).get()), valve, pipe);
    const KOVISpecObject_var portPoint = Builder::PortPoint(pipe, copy);
    KOVIL3gGeomRoute_var(Builder::GeomRouteOf(pipe))->ReplacePoint(portPoint, index, 0);
    Builder::Connect(pipe, portPoint, valve, plmPort);
  }
  static double Length(KOVBaseUnknown* pipe) {
    KOVIL3dRoute_var route(pipe);
    KOVListValKOVISpecObject_var points;
    route->GetAllPoints(points);
    if (points.Size() < 2)
      return 0.0;
    KOVMathPoint first, last;
    KOVL3dGeometryServices::GetMathPoint(points[1], first, pipe);
    KOVL3dGeometryServices::GetMathPoint(points[points.Size()], last, pipe);
    return first.DistanceTo(last);
  }

  KOVIPLMNavOccurrence_var _root, valve, pipeA, pipeB;
};

// The search only reads the model. A failed read makes a step take the way it takes when
// nothing is found (a pipe carried in place of recorded, a side of 1), so any answer may come.
class SearchAffectedObjects : public ValveBetweenPipes {
 public:
  long Call() override {
    KOVListValKOVBaseUnknown_var affected;
    KOVListPtrKOVBaseUnknown *routeRecords = nullptr, *partRecords = nullptr;
    KOVMathVector axis;
    const long rc = KOVL3dUpdatePartServices::GetAllAffectedObjects(
        KOVBaseUnknown_var(valve), KOVMathVector(200, 0, 0), KOVListValKOVBaseUnknown_var(),
        affected, routeRecords, partRecords, axis, KOVBaseUnknown_var(_root), 1);
    _answer.clear();
    for (const KOVBaseUnknown_var& object : affected)
      _answer.push_back("affected " + Name(object));
    for (int i = 1; routeRecords && i <= routeRecords->Size(); ++i) {
      KOVBaseUnknown_var route;
      int side = 0, nodeIndex = 0;
      KOVMathVector move;
      static_cast<KOVL3dAdjustRouteData*>((*routeRecords)[i])
          ->GetRouteData(route, side, nodeIndex, move, nullptr);
      _answer.push_back("record " + Name(route) + " " + std::to_string(side) + " " +
                        std::to_string(nodeIndex));
    }
    for (KOVListPtrKOVBaseUnknown* records : {routeRecords, partRecords}) {
      for (int i = 1; records && i <= records->Size(); ++i)
        (*records)[i]->Release();
      delete records;
    }
    return rc;
  }
  bool Query() const override { return true; }
  Lines Answer() override { return _answer; }
  bool AnswerAllowed(const Lines&, const Lines&) const override { return true; }

 private:
  Lines _answer;
};

// The valve moved 200 mm along the pipes: A stretches, B shortens. A failed read may leave a
// pipe carried along (its length kept) or the valve where it was; each step stands alone.
class MoveValveAlongPipes : public ValveBetweenPipes {
 public:
  long Call() override {
    KOVListValKOVBaseUnknown_var affected;
    return KOVL3dUpdatePartServices::AdjustParts(
        KOVBaseUnknown_var(valve), KOVMathVector(200, 0, 0), KOVListValKOVBaseUnknown_var(),
        affected, KOVBaseUnknown_var(_root));
  }
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }
};

TEST_F(FaultSweep, SearchAffectedObjects) {
  Sweep(Make<SearchAffectedObjects>());
}
TEST_F(FaultSweep, MoveValveAlongPipes) {
  Sweep(Make<MoveValveAlongPipes>());
}

}  // namespace
}  // namespace KOVSweep
