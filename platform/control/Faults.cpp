#include "control/Faults.h"

#include <array>
#include <cstdint>

#include "KOVError.h"
#include "control/Journal.h"
#include "control/World.h"

namespace KOVStandIn {
namespace {
struct Armed {
  FaultKind kind;
  FaultCount count;
  FaultPhase phase = FaultPhase::AtEntry;
  int hits = 0;
  bool spent = false;
  int passes = 0;
};

struct FaultState {
  std::map<std::string, Armed, std::less<>> byCall;
  std::map<std::string, int, std::less<>> calls;
  // The counts of checked points by the address of their names (literals, see FaultPointName):
  // a direct-mapped table, so that counting a call again is one index and one compare; map
  // nodes stay put. A slot taken by another point is looked up by name and taken over.
  struct CountSlot {
    const char* call = nullptr;
    int* count = nullptr;
  };
  std::array<CountSlot, 512> countOf{};
};

FaultState& State() {
  return CurrentWorld().Get<FaultState>();
}

// Counts a call reached; the key is made only the first time, so that counting allocates
// nothing on the way of a call.
void Count(FaultState& state, const char* call, bool literal = false) {
  FaultState::CountSlot* slot =
      literal ? &state.countOf[(reinterpret_cast<std::uintptr_t>(call) >> 3) % state.countOf.size()]
              : nullptr;
  if (slot && slot->call == call) {
    ++*slot->count;
    return;
  }
  auto it = state.calls.find(std::string_view(call));
  if (it == state.calls.end())
    it = state.calls.emplace(call, 0).first;
  ++it->second;
  if (slot)
    *slot = {call, &it->second};
}

// Stand-in calls running on this thread. Not part of a world: it is the call stack's, and is
// back to 0 whenever no stand-in call runs. The stand-in is linked, never loaded late, so its
// thread's slot is reached directly.
__attribute__((tls_model("initial-exec"))) thread_local int depth = 0;

// The armed fault that takes this call, in the phase, with its passes counted; null when the
// call goes through.
Armed* Take(FaultState& state, const char* call, FaultPhase phase) {
  auto& byCall = state.byCall;
  if (byCall.empty())  // nothing armed: no name to measure
    return nullptr;
  auto it = byCall.find(std::string_view(call));
  if (it == byCall.end() || it->second.spent || it->second.phase != phase)
    return nullptr;
  Armed& armed = it->second;
  if (armed.passes > 0) {
    --armed.passes;
    return nullptr;
  }
  if (armed.count == FaultCount::Once)
    armed.spent = true;
  return &armed;
}

// Counts the hit and answers it.
void Answer(const char* call, FaultKind kind, bool onReturn) {
  auto& byCall = State().byCall;
  if (auto it = byCall.find(std::string_view(call)); it != byCall.end())
    ++it->second.hits;
  std::vector<std::string> arguments{call, kind == FaultKind::Raise ? "raise" : "fail"};
  if (onReturn)
    arguments.emplace_back("on return");
  Record("Fault", std::move(arguments));
  if (kind == FaultKind::Raise)
    KOVThrow(new KOVError("InjectedFault", "KOVHostStandIn"));
}

void Arm(const std::string& call, const Armed& armed) {
  State().byCall[call] = armed;
}
}  // namespace

std::vector<std::string> FaultPoints() {
  return {std::begin(kFaultPoints), std::end(kFaultPoints)};
}

bool IsFaultPoint(std::string_view call) {
  return IsListedPoint(call);
}

void ArmFault(const std::string& call, FaultKind kind, FaultCount count, FaultPhase phase) {
  Arm(call, Armed{kind, count, phase});
}

void ArmFaultAfter(const std::string& call, int passes, FaultKind kind, FaultCount count,
                   FaultPhase phase) {
  Armed armed{kind, count, phase};
  armed.passes = passes;
  Arm(call, armed);
}

void DisarmFault(const std::string& call) {
  State().byCall.erase(call);
}
void DisarmAllFaults() {
  State().byCall.clear();
}

int FaultHits(const std::string& call) {
  const auto& byCall = State().byCall;
  auto it = byCall.find(call);
  return it == byCall.end() ? 0 : it->second.hits;
}

int CallCount(const std::string& call) {
  const auto& calls = State().calls;
  auto it = calls.find(call);
  return it == calls.end() ? 0 : it->second;
}

std::map<std::string, int> CallCounts() {
  const auto& calls = State().calls;
  return {calls.begin(), calls.end()};
}

void ResetCallCounts() {
  State().countOf.fill({});
  State().calls.clear();
}

bool InsideStandIn() {
  return depth > 0;
}

int CheckFault(const char* call) {
  if (InsideStandIn())
    return 0;
  FaultState& state = State();
  Count(state, call);
  Armed* armed = Take(state, call, FaultPhase::AtEntry);
  if (!armed)
    return 0;
  Answer(call, armed->kind, false);
  return 1;
}

StandInCall::StandInCall(FaultPointName call) : _call(call.c_str()), _outside(depth == 0) {
  ++depth;
  if (!_outside)
    return;
  FaultState& state = State();
  _state = &state;
  Count(state, _call, true);
  // Which phase takes the call is settled now, so that passes count calls, not checks.
  if (Armed* armed = Take(state, _call, FaultPhase::OnReturn)) {
    _onReturn = true;
    _raiseOnReturn = armed->kind == FaultKind::Raise;
  }
}

StandInCall::~StandInCall() {
  --depth;
}

StandInScope::StandInScope() {
  ++depth;
}

StandInScope::~StandInScope() {
  --depth;
}

bool StandInCall::Fails() {
  if (!_outside || _onReturn)
    return false;
  Armed* armed = Take(*static_cast<FaultState*>(_state), _call, FaultPhase::AtEntry);
  if (!armed)
    return false;
  Answer(_call, armed->kind, false);
  return true;
}

bool StandInCall::FailsOnReturn() const {
  return _onReturn;
}

long StandInCall::AnswerOnReturn() {
  _onReturn = false;
  Answer(_call, _raiseOnReturn ? FaultKind::Raise : FaultKind::Fail, true);
  return E_FAIL;
}

}  // namespace KOVStandIn
