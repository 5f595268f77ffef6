/*
 * Holds one setting key's name and lock state; a negative state makes GetLock fail and leaves the
 * caller's flag untouched.
 */
#include "KOVSettingInfo.h"

#include "control/Faults.h"

long KOVSettingInfo::GetLock(unsigned char& locked) const {
  KOVStandIn::StandInCall standInCall("KOVSettingInfo::GetLock");
  if (standInCall.Fails())
    return E_FAIL;
  if (_lock < 0)
    return E_FAIL;
  locked = _lock ? 1 : 0;
  return S_OK;
}

void KOVSettingInfo::SetInfo(const KOVString& name, int lockState) {
  _name = name;
  _lock = lockState;
}
