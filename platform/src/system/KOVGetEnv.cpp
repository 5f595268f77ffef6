/*
 * Reads an environment variable through the fault control and journals whether it was defined; a
 * null name returns null without a record.
 */
#include "KOVGetEnv.h"

#include <cstdlib>

#include "control/Faults.h"
#include "control/Journal.h"

const char* KOVGetEnv(const char* name) {
  KOVStandIn::StandInCall standInCall("KOVGetEnv");
  if (standInCall.Fails())
    return nullptr;
  if (!name)
    return nullptr;
  const char* value = std::getenv(name);
  KOVStandIn::Record("KOVGetEnv", {name, value ? "defined" : "undefined"});
  return value;
}
