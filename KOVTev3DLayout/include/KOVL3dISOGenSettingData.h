#pragma once
// The paths of isometric drawing generation, kept in the setting repository
// "L3dISOGENSettings", with commit, rollback and the lock states the option dialogs show. The
// repository handle and the flag of changes not yet committed are process-wide. A path the
// repository holds empty answers its default, built on the temporary directory
// (KOVL3dSettingServices::GetKOVTempPath); without a repository every path is empty.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVSettingInfo.h"
#include "KOVString.h"
#include "KOVSysSettingRepository.h"
#include "KOVUnicodeString.h"

namespace KOVL3dSettingRepository {
struct State;
}

class ExportedByKOVL3dModeler KOVL3dISOGenSettingData : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVL3dISOGenSettingData, KOVBaseUnknown)

 public:
  KOVL3dISOGenSettingData();
  // A new object (one reference); there is no state to copy.
  KOVL3dISOGenSettingData(const KOVL3dISOGenSettingData& other);

  // Commits the repository's pending writes; the modified flag stays as it is.
  virtual void Initialize();

  // Default: temp / "IsoRootProject", while the environment defines "PWK_YRV_IN".
  static KOVUnicodeString GetISOGenRootPath();
  static void SetISOGenRootPath(const KOVUnicodeString& path);
  // Default: temp / "IsoRootProject" / "IsoProject", while "PWK_YRV_IN" is defined.
  static KOVUnicodeString GetISOGenProjectPath();
  static void SetISOGenProjectPath(const KOVUnicodeString& path);
  // Default: temp / "IsoRootProject" / "IsoProject" / "IsoStyle", while "PWK_YRV_IN" is
  // defined.
  static KOVUnicodeString GetISOGenStylePath();
  static void SetISOGenStylePath(const KOVUnicodeString& path);
  // Default: temp / "ISOGenErrorLog.txt".
  static KOVUnicodeString GetISOGenErrorPath();
  static void SetISOGenErrorPath(const KOVUnicodeString& path);
  // No default.
  static KOVUnicodeString GetISOGenIRUNPath();
  static void SetISOGenIRUNPath(const KOVUnicodeString& path);

  // The handle of "L3dISOGENSettings", fetched when not yet had; null when it cannot be had.
  // Kept for the process and never released.
  static KOVSysSettingRepository* GetISOGenRepositoryHandle();
  // As KOVL3dSettingData's, over this repository and its own flag.
  static void Commit();
  static void Rollback();
  static unsigned char GetDlgLock(const KOVString& key, KOVSettingInfo* info);
  static void SetDlgLock(const KOVString& key, int lock);
  static void SetOptionRepositoryFlag(int flag);

  // The value divided by 1000 (millimetres as metres).
  static double ModelValue(double value);

 protected:
  ~KOVL3dISOGenSettingData() override;

 private:
  static KOVL3dSettingRepository::State Repository();
  static KOVUnicodeString ReadPath(const char* key);
  static void WritePath(const char* key, const KOVUnicodeString& path);

  static KOVSysSettingRepository* _ISOGenRepository;
  static unsigned char _ModifiedOptionRepository;
};
