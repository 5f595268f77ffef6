#pragma once
// The library's guarded block: a body run with the guard context held, so that a platform
// error raised in it is caught here rather than passed to the caller.
//
//   return Guarded([&]() -> long { ... });                // raised: E_FAIL
//   return Guarded(E_UNEXPECTED, [&]() -> long { ... });  // raised: E_UNEXPECTED
//   return Guarded([&](long& held) -> long { ... });      // raised: what the body held
//   return GuardedOrUndone([&]() -> long { ... }, [&] { undo(); });
#include <type_traits>

#include "KOVError.h"
#include "ZRTTkCompatCtx.h"

namespace KOVL3d {

// Runs the body in a guarded block and gives what it gives. A platform error raised in it is
// flushed and `raised` is given instead: a value, or a function of the caught error that gives
// the value (the error is flushed after it). A body of the form body(long& held) holds the
// result itself: held starts at `raised` and the body sets it as it goes. A body that gives
// nothing gives nothing either way.
template <class Raised, class Body>
auto Guarded(Raised raised, Body&& body) {
  if constexpr (std::is_invocable_v<Body&, long&>) {
    long held = raised;
    try {
      ZRTTkCompatCtx guard;
      return static_cast<long>(body(held));
    } catch (KOVError* error) {
      KOVXHContextCxx::CatchBlockProlog(error);
      Flush(error);
    }
    return held;
  } else {
    using Result = std::invoke_result_t<Body&>;
    try {
      ZRTTkCompatCtx guard;
      return body();
    } catch (KOVError* error) {
      KOVXHContextCxx::CatchBlockProlog(error);
      if constexpr (std::is_void_v<Result>) {
        Flush(error);
        return;
      } else if constexpr (std::is_invocable_v<Raised&, KOVError*>) {
        const Result result = raised(error);
        Flush(error);
        return result;
      } else {
        Flush(error);
        return static_cast<Result>(raised);
      }
    }
  }
}

template <class Body>
auto Guarded(Body&& body) {
  return Guarded(E_FAIL, static_cast<Body&&>(body));
}

// Runs the body in a guarded block. When it fails, with a failed result or a raised platform
// error, undo runs first; then the result is given or the error is passed on to the enclosing
// guarded block.
template <class Body, class Undo>
long GuardedOrUndone(Body&& body, Undo&& undo) {
  try {
    ZRTTkCompatCtx guard;
    const long rc = body();
    if (FAILED(rc))
      undo();
    return rc;
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    undo();
    ZRTTkCompatCtx::Rethrow(error);
  }
}

}  // namespace KOVL3d
