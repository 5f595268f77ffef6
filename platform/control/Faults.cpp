#include "control/Faults.h"

#include <map>

#include "KOVError.h"
#include "control/Journal.h"

namespace KOVStandIn {
namespace {
struct Armed {
  FaultKind kind;
  FaultCount count;
  int hits = 0;
  bool spent = false;
  int passes = 0;
};

std::map<std::string, Armed>& Registry() {
  static std::map<std::string, Armed> registry;
  return registry;
}
}  // namespace

void ArmFault(const std::string& call, FaultKind kind, FaultCount count) {
  Registry()[call] = Armed{kind, count};
}

void ArmFaultAfter(const std::string& call, int passes, FaultKind kind, FaultCount count) {
  Armed armed{kind, count};
  armed.passes = passes;
  Registry()[call] = armed;
}

void DisarmFault(const std::string& call) {
  Registry().erase(call);
}
void DisarmAllFaults() {
  Registry().clear();
}

int FaultHits(const std::string& call) {
  auto it = Registry().find(call);
  return it == Registry().end() ? 0 : it->second.hits;
}

int CheckFault(const char* call) {
  auto it = Registry().find(call);
  if (it == Registry().end() || it->second.spent)
    return 0;
  Armed& armed = it->second;
  if (armed.passes > 0) {
    --armed.passes;
    return 0;
  }
  ++armed.hits;
  if (armed.count == FaultCount::Once)
    armed.spent = true;
  Record("Fault", {call, armed.kind == FaultKind::Raise ? "raise" : "fail"});
  if (armed.kind == FaultKind::Raise)
    KOVThrow(new KOVError("InjectedFault", "KOVHostStandIn"));
  return 1;
}

}  // namespace KOVStandIn
