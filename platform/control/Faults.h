#pragma once
// Fault injection: a platform call of the stand-in can be armed, by its qualified name, to
// fail (give its failure result) or to raise a platform error, once or every time. Each armed
// call checks the registry first thing. Armed faults belong to the current world
// (control/World.h): they go with the Model they were armed in.
//
//   KOVStandIn::ScopedFault fault("KOVTevSpecUpdate::UpdateP", KOVStandIn::FaultKind::Raise);
#include <string>

#include "KOVPlatformExport.h"

namespace KOVStandIn {

enum class FaultKind { Fail, Raise };
enum class FaultCount { Once, Always };

KOV_PLATFORM_API void ArmFault(const std::string& call, FaultKind kind,
                               FaultCount count = FaultCount::Always);
// The same, after the call has gone through as usual that many times.
KOV_PLATFORM_API void ArmFaultAfter(const std::string& call, int passes, FaultKind kind,
                                    FaultCount count = FaultCount::Once);
KOV_PLATFORM_API void DisarmFault(const std::string& call);
KOV_PLATFORM_API void DisarmAllFaults();
// How many times the armed call has fired.
KOV_PLATFORM_API int FaultHits(const std::string& call);

// Called by the stand-in at the top of an armed call: raises the error when it is armed to
// raise, gives 1 when it is armed to fail, 0 when it should go on as usual.
KOV_PLATFORM_API int CheckFault(const char* call);

class ScopedFault {
 public:
  ScopedFault(std::string call, FaultKind kind, FaultCount count = FaultCount::Always)
      : _call(std::move(call)) {
    ArmFault(_call, kind, count);
  }
  ~ScopedFault() { DisarmFault(_call); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  std::string _call;
};

}  // namespace KOVStandIn
