#pragma once
// A setting repository: named keys holding integers, reals or texts, with their lock states.
// Writes are pending until Commit and dropped by Rollback; SaveRepository keeps the committed
// keys and the locks in the repository's file, "<name>.kovsettings" in the settings directory
// named by the environment variable KOV_SETTINGS_DIR. Without that variable a repository lives
// in memory only and cannot be saved.
#include <memory>

#include "KOVPlatformExport.h"
#include "KOVResult.h"
#include "KOVSettingInfo.h"
#include "KOVString.h"
#include "KOVUnicodeString.h"

namespace KOVStandIn {
struct RepositoryContent;
}

class KOV_PLATFORM_API KOVSysSettingRepository {
 public:
  // A new handle on the repository of the name, which the caller owns. Mode 0: the session's
  // repository, which every handle of mode 0 shares and which is read from its file when first
  // met; mode 1: a private copy read afresh from the file, whose changes stay its own until it
  // saves them. Null for an empty name or another mode. Deleting a handle loses nothing of the
  // session's repository.
  static KOVSysSettingRepository* GetRepository(const KOVString& name, int mode);
  ~KOVSysSettingRepository();
  KOVSysSettingRepository(const KOVSysSettingRepository&) = delete;
  KOVSysSettingRepository& operator=(const KOVSysSettingRepository&) = delete;

  const KOVString& GetName() const { return _name; }

  // Reads up to count values of the key into values: gives how many were read (1 or more),
  // 0 when the key holds no value of that kind (values untouched), -1 on a failure.
  int ReadAttr(const KOVString& key, int* values, int count);
  int ReadAttr(const KOVString& key, double* values, int count);
  int ReadAttr(const KOVString& key, KOVUnicodeString* values, int count);
  // Writes count values to the key (pending until Commit): gives how many were written, 0 when
  // the key is locked, -1 on a failure.
  int WriteAttr(const KOVString& key, const int* values, int count);
  int WriteAttr(const KOVString& key, const double* values, int count);
  int WriteAttr(const KOVString& key, KOVUnicodeString* values, int count);

  // The pending writes become the repository's keys (the mode is not used by the stand-in).
  long Commit(int mode = 0);
  // The pending writes are dropped.
  long Rollback();
  // Writes the committed keys and the locks to the path, or to the repository's file when it is
  // null; E_FAIL when there is neither or the file cannot be written.
  long SaveRepository(const char* path = nullptr);

  // The key's information: S_OK when the repository holds a value or a lock state for it
  // (the mode is not used by the stand-in), else E_FAIL; E_INVALIDARG without a record.
  long GetInfo(const KOVString& key, KOVSettingInfo* info, int mode);
  // Locks and unlocks take effect at once; a locked key refuses writes.
  long Lock(const KOVString& key);
  long Unlock(const KOVString& key);

 private:
  KOVSysSettingRepository(const KOVString& name, int mode);
  KOVStandIn::RepositoryContent* Content();

  KOVString _name;
  int _mode;
  std::unique_ptr<KOVStandIn::RepositoryContent> _private;  // the copy of a mode-1 handle
};
