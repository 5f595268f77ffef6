#pragma once
// Shared by the route adapter and its variants: the guarded block of an operation that
// answers the result it held when a platform error is raised.
#include "KOVError.h"
#include "ZRTTkCompatCtx.h"

namespace KOVL3dRoute {

// Runs body(held) in a guarded block. held starts at E_FAIL; the body sets it as it goes and
// returns the operation's result. A platform error is flushed and held is answered.
template <class Body>
long Guarded(Body&& body) {
  long held = E_FAIL;
  try {
    ZRTTkCompatCtx guard;
    return body(held);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    Flush(error);
  }
  return held;
}

}  // namespace KOVL3dRoute
