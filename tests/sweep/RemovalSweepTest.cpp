// The fault sweep of the removal preparation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVITevSpool.h"
#include "KOVL3dUpdatePartServices.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

// An insulated valve in a spool, about to be deleted: its insulations' connections go and it
// leaves the spool. Best effort: each step stands on its own and none of their results is
// looked at.
class PrepareValveRemoval : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    valve = builder.PartWithPorts(root, "Valve", "Valve",
                                  {Port("A", At(-100, 0, 0), KOVMathVector(-1, 0, 0)),
                                   Port("B", At(100, 0, 0), KOVMathVector(1, 0, 0))});
    Builder::MakeInsulatedPart(valve);
    first = builder.Insulate(root, valve, 1);
    second = builder.Insulate(root, valve, 2);
    Builder::MakePhysical(valve);
    spool = Builder::Spool("S1");
    Builder::AddToSpool(spool, valve);
    ends = {{"valve.A", valve.get(), Builder::PortsOf(valve)[1]},
            {"valve.B", valve.get(), Builder::PortsOf(valve)[2]},
            {"first", first.get(), Builder::PortsOf(first)[1]},
            {"second", second.get(), Builder::PortsOf(second)[1]}};
  }
  long Call() override {
    KOVIPLMNavOccurrence_var object(valve);
    return KOVL3dUpdatePartServices::PrepareInstanceRemoval(object, 1);
  }
  Lines Snapshot() override {
    // One line an end, so that a run that skipped some steps compares line by line.
    Lines lines;
    for (const End& end : ends)
      lines.push_back("at " + end.label + " " +
                      std::to_string(Builder::ConnectionCountAt(end.product, end.port)));
    KOVListValKOVBaseUnknown_var members;
    KOVITevSpool_var(spool)->ListMembers(3, members);
    lines.push_back("members " + std::to_string(members.Size()));
    return lines;
  }
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var valve, first, second;
  KOVBaseUnknown_var spool;
  std::vector<End> ends;
};

}  // namespace

TEST_F(FaultSweep, PrepareInstanceRemoval) {
  Sweep(Make<PrepareValveRemoval>());
}

}  // namespace KOVSweep
