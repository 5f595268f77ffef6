/*
 * Passes calls straight through to static members of KOVL3dUpdatePartServices and returns their
 * codes unchanged.
 */
#pragma once
// The private steps of the update-part services, opened to the suites.
#include <utility>

#include "KOVL3dUpdatePartServices.h"

// Perfect forwarding keeps lvalues as references, so output arguments reach the caller's
// variables. Types are deduced from the call: pass nullptr rather than 0 for a pointer, and name
// the type instead of writing a bare {}. A wrapper's call is checked against the service's
// signature when a suite uses it.
struct KOVL3dUpdatePartServicesProbe {
  template <class... Args>
  static long IsPipeAdjustable(Args&&... args) {
    return KOVL3dUpdatePartServices::IsPipeAdjustable(std::forward<Args>(args)...);
  }
  template <class... Args>
  static long IsThePartChangingRouteDirection(Args&&... args) {
    return KOVL3dUpdatePartServices::IsThePartChangingRouteDirection(std::forward<Args>(args)...);
  }
  template <class... Args>
  static long CheckIfCurrentPartIsBranch(Args&&... args) {
    return KOVL3dUpdatePartServices::CheckIfCurrentPartIsBranch(std::forward<Args>(args)...);
  }
  template <class... Args>
  static long CheckIfRefPointNeedsToChange(Args&&... args) {
    return KOVL3dUpdatePartServices::CheckIfRefPointNeedsToChange(std::forward<Args>(args)...);
  }
  template <class... Args>
  static long GetStartOfNetworkForRotateAdjust(Args&&... args) {
    return KOVL3dUpdatePartServices::GetStartOfNetworkForRotateAdjust(std::forward<Args>(args)...);
  }
};
