#include "control/Faults.h"

#include <map>

#include "KOVError.h"
#include "control/Journal.h"
#include "control/World.h"

namespace KOVStandIn {
namespace {
struct Armed {
  FaultKind kind;
  FaultCount count;
  int hits = 0;
  bool spent = false;
  int passes = 0;
};

struct ArmedFaults {
  std::map<std::string, Armed> byCall;
};

std::map<std::string, Armed>& Registry() {
  return CurrentWorld().Get<ArmedFaults>().byCall;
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
  const auto& registry = Registry();
  auto it = registry.find(call);
  return it == registry.end() ? 0 : it->second.hits;
}

int CheckFault(const char* call) {
  auto& registry = Registry();
  auto it = registry.find(call);
  if (it == registry.end() || it->second.spent)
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
