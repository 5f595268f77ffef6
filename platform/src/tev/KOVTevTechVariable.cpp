/*
 * Turns a named environment variable into a switch: 0 when KOVGetEnv gives null or exactly "0",
 * otherwise 1, so "00" counts as on.
 */
#include "KOVTevTechVariable.h"

#include <cstring>

#include "KOVGetEnv.h"
#include "control/Faults.h"

long KOVTevTechVariable::GetVariableStatus(const KOVString& name, int& status) {
  status = 0;
  KOVStandIn::StandInCall standInCall("KOVTevTechVariable::GetVariableStatus");
  if (standInCall.Fails())
    return E_FAIL;
  if (name.IsNull())
    return E_INVALIDARG;
  const char* value = KOVGetEnv(name.CastToCharPtr());
  status = value && std::strcmp(value, "0") != 0 ? 1 : 0;
  return S_OK;
}
