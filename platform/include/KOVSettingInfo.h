#pragma once
// What a setting repository tells of one key (KOVSysSettingRepository::GetInfo): its name and
// its lock state, when the repository keeps one for it.
#include "KOVPlatformExport.h"
#include "KOVResult.h"
#include "KOVString.h"

class KOV_PLATFORM_API KOVSettingInfo {
 public:
  KOVSettingInfo() = default;

  const KOVString& GetName() const { return _name; }
  // 1 when the key is locked, 0 when unlocked; E_FAIL, the state untouched, when the
  // repository keeps no lock state for the key.
  long GetLock(unsigned char& locked) const;

  // Filled by the repository; a negative lock state is none.
  void SetInfo(const KOVString& name, int lockState);

 private:
  KOVString _name;
  int _lock = -1;
};
