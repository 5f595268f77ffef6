#include "KOVGetEnv.h"

#include <cstdlib>

#include "control/Journal.h"

const char* KOVGetEnv(const char* name) {
  if (!name)
    return nullptr;
  const char* value = std::getenv(name);
  KOVStandIn::Record("KOVGetEnv", {name, value ? "defined" : "undefined"});
  return value;
}
