#pragma once
// Fault injection: a platform call of the stand-in can be armed, by its qualified name, to
// fail (give its failure result) or to raise a platform error, once or every time, at its
// entry or once it has done its work. Every checked call is a point listed in
// control/FaultPoints.h, so a test can list them all without running anything; a call names
// its point at compile time, and a name missing from the list does not build. Armed faults
// and call counts belong to the current world (control/World.h): they go with the Model they
// were made in.
//
// Only calls from outside the stand-in (the library, a test) are counted and can fire: a
// stand-in call made by the stand-in's own code while one of its calls runs, or by the
// builder, is the platform doing its work and goes through as usual.
//
//   KOVStandIn::ScopedFault fault("KOVTevSpecUpdate::UpdateP", KOVStandIn::FaultKind::Raise);
//
// In a stand-in call:
//   KOVStandIn::StandInCall standInCall("KOVIL3gGeomRoute::SetBendRadius");
//   if (standInCall.Fails())
//     return E_FAIL;
//   ... the work ...
//   return standInCall.Done(S_OK);  // where the call can also fail after its work
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "KOVPlatformExport.h"
#include "control/FaultPoints.h"

namespace KOVStandIn {

enum class FaultKind { Fail, Raise };
enum class FaultCount { Once, Always };
// AtEntry: the call fails before doing anything. OnReturn: the call does its work (the object
// made, the value set), then answers the failure; it hands out nothing. Calls that can
// answer so say it with StandInCall::Done; at the others an OnReturn fault never fires.
enum class FaultPhase { AtEntry, OnReturn };

// The name of a listed point, checked when the stand-in is compiled.
class FaultPointName {
 public:
  template <std::size_t N>
  consteval FaultPointName(const char (&name)[N]) : _name(name) {  // NOLINT: implicit on purpose
    if (!IsListedPoint(std::string_view(name, N - 1)))
      throw "a checked call must be listed in control/FaultPoints.h";
  }
  const char* c_str() const { return _name; }

 private:
  const char* _name;
};

// Every point, in the order of the list.
KOV_PLATFORM_API std::vector<std::string> FaultPoints();
KOV_PLATFORM_API bool IsFaultPoint(std::string_view call);

// Any name can be armed (CheckFault takes any name); the stand-in's calls check listed points.
KOV_PLATFORM_API void ArmFault(const std::string& call, FaultKind kind,
                               FaultCount count = FaultCount::Always,
                               FaultPhase phase = FaultPhase::AtEntry);
// The same, after the call has gone through as usual that many times.
KOV_PLATFORM_API void ArmFaultAfter(const std::string& call, int passes, FaultKind kind,
                                    FaultCount count = FaultCount::Once,
                                    FaultPhase phase = FaultPhase::AtEntry);
KOV_PLATFORM_API void DisarmFault(const std::string& call);
KOV_PLATFORM_API void DisarmAllFaults();
// How many times the armed call has fired.
KOV_PLATFORM_API int FaultHits(const std::string& call);

// Calls from outside the stand-in that reached the point (fired or not), since the world was
// made or the counts were reset. Counting never changes what a call does.
KOV_PLATFORM_API int CallCount(const std::string& call);
// The points reached, with their counts.
KOV_PLATFORM_API std::map<std::string, int> CallCounts();
KOV_PLATFORM_API void ResetCallCounts();

// Whether a stand-in call is running (the caller is the stand-in itself).
KOV_PLATFORM_API bool InsideStandIn();

// The entry of a stand-in call, alive for the whole call: counts the call, marks the stand-in
// as running until it returns, and answers the faults armed for the point.
class KOV_PLATFORM_API StandInCall {
 public:
  explicit StandInCall(FaultPointName call);
  ~StandInCall();
  StandInCall(const StandInCall&) = delete;
  StandInCall& operator=(const StandInCall&) = delete;

  // At entry: raises when armed to raise, true when armed to fail, else false.
  bool Fails();
  // At the end of a call that did its work: gives the result as it is, unless the call is
  // armed to fail on return and the result is a success; then it takes back what the call
  // handed out (a reference released, a smart pointer or list emptied) and raises, or gives
  // E_FAIL. The work itself stays done.
  template <class... Out>
  long Done(long result, Out&... handedOut) {
    if (result < 0 || !FailsOnReturn())
      return result;
    (TakeBack(handedOut), ...);
    return AnswerOnReturn();
  }

 private:
  bool FailsOnReturn() const;
  long AnswerOnReturn();
  template <class Out>
  static void TakeBack(Out& handedOut) {
    if constexpr (std::is_pointer_v<Out>) {
      if (handedOut)
        handedOut->Release();
      handedOut = nullptr;
    } else {
      handedOut = Out();
    }
  }

  const char* _call;
  bool _outside;
  void* _state = nullptr;  // the current world's faults, read once at entry (outside calls)
  bool _onReturn = false;  // decided at entry: this call fails once its work is done
  bool _raiseOnReturn = false;
};

// Marks the stand-in as running for its lifetime, with no point of its own: the builder's work
// on the model is the stand-in's, so armed faults do not reach it and it is not counted.
class KOV_PLATFORM_API StandInScope {
 public:
  StandInScope();
  ~StandInScope();
  StandInScope(const StandInScope&) = delete;
  StandInScope& operator=(const StandInScope&) = delete;
};

// Called by the stand-in at the top of a call that keeps no entry marker: raises the error
// when it is armed to raise, gives 1 when it is armed to fail, 0 when it should go on as usual.
KOV_PLATFORM_API int CheckFault(const char* call);

class ScopedFault {
 public:
  ScopedFault(std::string call, FaultKind kind, FaultCount count = FaultCount::Always,
              FaultPhase phase = FaultPhase::AtEntry)
      : _call(std::move(call)) {
    ArmFault(_call, kind, count, phase);
  }
  ~ScopedFault() { DisarmFault(_call); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  std::string _call;
};

}  // namespace KOVStandIn
