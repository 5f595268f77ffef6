#pragma once
// The design criteria of the layout applications, kept in the setting repository
// "L3dDesignCriteria": static getters and setters of each option, with commit, rollback and
// the lock states the option dialogs show. The repository handle and the flag of changes not
// yet committed are process-wide. A getter answers the option's default when the repository
// cannot be had or holds no value; a setter without a repository does nothing.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVSettingInfo.h"
#include "KOVString.h"
#include "KOVSysSettingRepository.h"
#include "KOVUnicodeString.h"

namespace KOVL3dSettingRepository {
struct State;
}

class ExportedByKOVL3dModeler KOVL3dSettingData : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVL3dSettingData, KOVBaseUnknown)

 public:
  KOVL3dSettingData();
  // A new object (one reference); there is no state to copy.
  KOVL3dSettingData(const KOVL3dSettingData& other);

  // Commits the repository's pending writes; the modified flag stays as it is.
  virtual void Initialize();

  static int GetCompatibilitySetting();
  static void SetCompatibilitySetting(int value);
  static int GetPartOriginSetting();
  static void SetPartOriginSetting(int value);
  static int GetDataSourceSetting();
  static void SetDataSourceSetting(int value);
  static int GetStraightRouteSetting();
  static void SetStraightRouteSetting(int value);
  static int GetLineIDSetting();
  static void SetLineIDSetting(int value);
  static int GetSpecDrivenSetting();
  static void SetSpecDrivenSetting(int value);
  // 0 unless the repository reports the read as done.
  static int GetPopUpPipeTablesSetting();
  // Marks the repository modified only when the write is reported done.
  static void SetPopUpPipeTablesSetting(int value);
  static int GetFlexStraightRouteSetting();
  static void SetFlexStraightRouteSetting(int value);
  static int GetResourceTablesSetting();
  static void SetResourceTablesSetting(int value);
  static int GetFlexTableSetting();
  static void SetFlexTableSetting(int value);
  static int GetPopUpFlexPipeTablesSetting();
  // Marks the repository modified only when the write is reported done.
  static void SetPopUpFlexPipeTablesSetting(int value);
  static int GetCablewayOrientationSetting();
  static void SetCablewayOrientationSetting(int value);
  static int GetHeightAndWidthChkButtonSetting();
  static void SetHeightAndWidthChkButtonSetting(int value);
  static double GetHeightSetting();
  static void SetHeightSetting(double value);
  static double GetWidthSetting();
  static void SetWidthSetting(double value);
  static int GetPortWithMultipleRoute();
  static void SetPortWithMultipleRoute(int value);
  // 1 without reading while the technological variable "LA_QMR_NewFluidicUI_ASM_Local" is on.
  static int GetSearchRouteWithNewRefSetting();
  static void SetSearchRouteWithNewRefSetting(int value);
  static int GetDontApplyNSFilterSetting();
  static void SetDontApplyNSFilterSetting(const int& value);
  static int GetDisplayRouteTableNeededWhenMultipleChoiceSetting();
  static void SetDisplayRouteTableNeededWhenMultipleChoiceSetting(const int& value);
  static int GetNXLTOfRunSetting();
  static void SetNXLTOfRunSetting(int value);
  static int GetNXLTObjectTypeCreation();
  static void SetNXLTObjectTypeCreation(int value);
  static int GetCreateSingleSpoolSetting();
  static void SetCreateSingleSpoolSetting(int value);
  static int GetCreate3DShapeSetting();
  static void SetCreate3DShapeSetting(int value);
  static KOVUnicodeString GetCreate3DShapeComboValue();
  static void SetCreate3DShapeComboValue(KOVUnicodeString value);
  static int GetCreatePartPlacementSetting();
  static void SetCreatePartPlacementSetting(int value);
  static int GetIfHVACWithInvardThickness();
  static void SetIfHVACWithInvardThickness(int value);
  static int GetIfLocalBendRadiusModifSetting();
  static void SetIfLocalBendRadiusModifSetting(int value);
  static int GetIfLocalbendRadiusForceUsageFromTblSetting();
  static void SetIfLocalbendRadiusForceUsageFromTblSetting(int value);
  static int GetIfCopyColorFromRouteRefSetting();
  static void SetIfCopyColorFromRouteRefSetting(int value);
  static int GetIfAutoSetContext();
  static void SetIfAutoSetContext(int value);

  // The handle of "L3dDesignCriteria", fetched when not yet had; null when it cannot be had.
  // Kept for the process and never released.
  static KOVSysSettingRepository* GetDesignCriteriaRepositoryHandle();
  // Commits and saves the repository when it holds changes, which it then no longer does.
  static void Commit();
  // Drops the pending writes; the modified flag stays, so that the next Commit still saves.
  static void Rollback();
  // The lock state of the key (0 without a repository), read into the record when one is
  // given. A key whose record tells no lock state is unlocked.
  static unsigned char GetDlgLock(const KOVString& key, KOVSettingInfo* info);
  // Locks the key for a non-zero lock, else unlocks it; the repository is then modified.
  static void SetDlgLock(const KOVString& key, int lock);
  // 1 for a non-zero flag, else 0.
  static void SetOptionRepositoryFlag(int flag);

 protected:
  ~KOVL3dSettingData() override;

 private:
  static KOVL3dSettingRepository::State Repository();
  static int GetIntProperty(const KOVString& key, const int& defaultValue);
  static void SetIntProperty(const KOVString& key, const int& value);

  static KOVSysSettingRepository* _DesignRepository;
  static unsigned char _ModifiedOptionRepository;
};
