#pragma once
// The context of a guarded block: held for the duration of the block around calls that can
// raise platform errors.
//
//   try {
//     ZRTTkCompatCtx guard;
//     ...calls that can raise...
//   } catch (KOVError* error) {
//     KOVXHContextCxx::CatchBlockProlog(error);
//     ...
//     Flush(error);
//   }
#include "KOVError.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API ZRTTkCompatCtx {
 public:
  ZRTTkCompatCtx();
  ~ZRTTkCompatCtx();
  ZRTTkCompatCtx(const ZRTTkCompatCtx&) = delete;
  ZRTTkCompatCtx& operator=(const ZRTTkCompatCtx&) = delete;

  // How many guarded blocks are open on this thread.
  static int Depth();
  // Passes on an error raised inside a handler to the enclosing guarded block.
  [[noreturn]] static void Rethrow(KOVError* error);
};

class KOV_PLATFORM_API KOVXHContextCxx {
 public:
  // First statement of a handler: the handler takes the error.
  static void CatchBlockProlog(KOVError* error);
};
