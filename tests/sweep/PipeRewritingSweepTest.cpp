// The fault sweep of the pipe rewriting after a move: a main pipe whose first two points
// follow the move, with a branch route and a rigid branch resting on its second point; and the
// collapse of a pipe between two valves. A point is either where it was or moved, an offset
// either as it was or corrected, whatever fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIVrqParm.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

constexpr char kBranchOffset[] = "Branch curve offset length";

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The records of one request, released with it.
class Records {
 public:
  Records() = default;
  Records(const Records&) = delete;
  Records& operator=(const Records&) = delete;
  ~Records() { Clear(); }
  void Add(KOVBaseUnknown* route, int side, int nodeIndex) {
    _list.Append(new KOVL3dAdjustRouteData(KOVBaseUnknown_var(route), side, nodeIndex,
                                           KOVMathVector(), nullptr));
  }
  void Clear() {
    for (int i = 1; i <= _list.Size(); ++i)
      _list[i]->Release();
    _list.RemoveAll();
  }
  const KOVListPtrKOVBaseUnknown* List() const { return &_list; }

 private:
  KOVListPtrKOVBaseUnknown _list;
};

class MovedMainPipe : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    main = builder.RigidRoute(
        root, Spec("Main", {At(0, 0, 0), At(1000, 0, 0), At(2000, 0, 0), At(3000, 0, 0)}, true));
    KOVStandIn::BranchSpec branch;
    branch.name = "Branch";
    branch.node = 2;
    branch.offset = 0.3;
    branch.points = {At(1300, 500, 0)};
    KOVStandIn::BranchSpec rigid = branch;
    rigid.name = "Rigid";
    rigid.rigid = true;
    rigid.points = {At(1300, -500, 0)};
    branches = {builder.Branch(root, main, branch), builder.Branch(root, main, rigid)};
    branchPoint = KOVTest::PointAt(KOVIL3dRoute_var(branches[1]), 1);
    Builder::SetLengthAttribute(branchPoint, kBranchOffset, 0.3);
  }
  long Call() override {
    records.Clear();
    records.Add(main, 1, 2);
    return KOVL3dUpdatePartServices::AdjustPipes(records.List(), KOVMathVector(100, 0, 0), {},
                                                 KOVBaseUnknown_var(), 1);
  }
  // Each main point where it stands; the branch route's offset and the rigid branch's one.
  Lines Snapshot() override {
    Lines lines;
    const KOVIL3dRoute_var route(main);
    int count = 0;
    route->GetNumberOfPoints(count);
    for (int i = 1; i <= count; ++i) {
      KOVMathPoint at;
      KOVL3dGeometryServices::GetMathPoint(KOVTest::PointAt(route, i), at, main);
      lines.push_back("point " + std::to_string(i) + " " + Fixed(at.GetX()) + " " +
                      Fixed(at.GetY()) + " " + Fixed(at.GetZ()));
    }
    KOVIVrqParm* rawOffset = nullptr;
    KOVIRPFPointOnCurve_var(Builder::BranchPointOnCurve(branches[0], main))
        ->GetOffsetParameter(rawOffset);
    lines.push_back("branch offset " + Fixed(KOVTest::Held(rawOffset)->Value() * 1000.0));
    lines.push_back(
        "rigid offset " +
        Fixed(Builder::AttributeLength(branchPoint, kBranchOffset).value_or(-1) * 1000.0));
    return lines;
  }
  // Each point and each correction stands on its own; the results of the point updates and
  // of the corrections are not looked at.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }
  // A parameter's value has no result of its own to tell that its read failed.
  bool GoesOnPast(const std::string& point) const override { return point == "KOVIVrqParm::Value"; }

 protected:
  KOVIPLMNavOccurrence_var main;
  std::vector<KOVIPLMNavOccurrence_var> branches;
  KOVISpecObject_var branchPoint;
  Records records;
};

// A pipe between two valves, listed for collapse: it goes and the valves are connected.
class CollapsedPipe : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    father = root;
    first = builder.ApplicationPart(root, "Valve", "First", "KOVPiping",
                                    {Port("P", At(0, 0, 0), KOVMathVector(1, 0, 0))});
    second = builder.ApplicationPart(root, "Valve", "Second", "KOVPiping",
                                     {Port("P", At(200, 0, 0), KOVMathVector(-1, 0, 0))});
    pipe = builder.RigidRoute(root, Spec("Pipe", {At(0, 0, 0), At(100, 0, 0), At(200, 0, 0)}));
    const KOVIL3dRoute_var route(pipe);
    Builder::Connect(first, Builder::PortsOf(first)[1], pipe, KOVTest::PointAt(route, 1));
    Builder::Connect(second, Builder::PortsOf(second)[1], pipe, KOVTest::PointAt(route, 3));
  }
  long Call() override {
    records.Clear();
    records.Add(pipe, 1, 2);
    return KOVL3dUpdatePartServices::AdjustPipes(records.List(), KOVMathVector(0, 0, 50), {1},
                                                 KOVBaseUnknown_var(), 1);
  }
  Lines Snapshot() override {
    Lines lines;
    KOVListValKOVBaseUnknown_var children;
    father->ListChildren(children);
    bool present = false;
    for (const KOVBaseUnknown_var& child : children)
      present = present || child->GetImpl() == pipe->GetImpl();
    lines.push_back(std::string("pipe ") + (present ? "present" : "gone"));
    const KOVBaseUnknown_var firstPort = Builder::PortsOf(first)[1];
    const KOVBaseUnknown_var secondPort = Builder::PortsOf(second)[1];
    lines.push_back("valves " + std::string(Builder::ConnectionBetween(first, firstPort, second,
                                                                       secondPort) != NULL_var
                                                ? "connected"
                                                : "apart"));
    lines.push_back("at first " + std::to_string(Builder::ConnectionCountAt(first, firstPort)));
    lines.push_back("at second " + std::to_string(Builder::ConnectionCountAt(second, secondPort)));
    return lines;
  }
  // The disconnection, the removal and the connection each stand on their own once the ends
  // have been found.
  bool StepsStand() const override { return true; }
  // A pipe whose father cannot be had, or that its father does not let go, stays; the valves
  // are connected all the same.
  std::vector<Lines> OtherSuccesses() const override {
    return {{"pipe present", "valves connected", "at first 1", "at second 2"}};
  }

 private:
  KOVIPLMNavOccurrence_var father, first, second, pipe;
  Records records;
};

}  // namespace

TEST_F(FaultSweep, AdjustPipes) {
  Sweep(Make<MovedMainPipe>());
}
TEST_F(FaultSweep, AdjustPipesWithCollapse) {
  Sweep(Make<CollapsedPipe>());
}

}  // namespace KOVSweep
