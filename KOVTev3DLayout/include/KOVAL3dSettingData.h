/*
 * Gives a settings object a complete set of answers, so a derived class overrides just the getters
 * whose options it supports and inherits the rest. Calls arrive through the interface and dispatch
 * virtually to the most derived override. The class declares no data members, so the getters need
 * no call order among themselves.
 */
#pragma once
// The default adapter of the settings-data interface, from which other modules derive their
// settings objects: no repository, -1 for every integer and real option, an empty text.
#include "KOVIL3dSettingData.h"
#include "KOVL3dModelerExport.h"

// Modules that derive from this exported class depend on its virtual table layout, so rebuild them
// after adding, removing or reordering virtual methods.
class ExportedByKOVL3dModeler KOVAL3dSettingData : public KOVImplements<KOVIL3dSettingData> {
  KOV_DECLARE_CLASS(KOVAL3dSettingData, KOVBaseUnknown)

 public:
  KOVAL3dSettingData();

  // Callers must test the result for null, since the default supplies no repository.
  KOVSysSettingRepository* GetDesignCriteriaRepositoryHandle() override;
  int GetCablewayOrientationSetting() override;
  int GetCompatibilitySetting() override;
  int GetCreate3DShapeSetting() override;
  int GetCreatePartPlacementSetting() override;
  int GetCreateSingleSpoolSetting() override;
  int GetDataSourceSetting() override;
  int GetDisplayRouteTableNeededWhenMultipleChoiceSetting() override;
  int GetDontApplyNSFilterSetting() override;
  int GetNXLTObjectTypeCreation() override;
  int GetNXLTOfRunSetting() override;
  int GetFlexStraightRouteSetting() override;
  int GetFlexTableSetting() override;
  int GetHeightAndWidthChkButtonSetting() override;
  int GetIfAutoSetContext() override;
  int GetIfCopyColorFromRouteRefSetting() override;
  double GetHeightSetting() override;
  double GetWidthSetting() override;
  int GetIfHVACWithInvardThickness() override;
  int GetIfLocalBendRadiusModifSetting() override;
  int GetIfLocalbendRadiusForceUsageFromTblSetting() override;
  int GetIgnoreSpoolMaturityForRevisionCreationSetting() override;
  // A literal default binds to a temporary that dies after the call, so an override must not keep
  // its address.
  int GetIntProperty(const KOVString& key, const int& defaultValue) override;
  int GetLineIDSetting() override;
  int GetNSOrderAlgoSetting() override;
  int GetOpenFromQelbarnPreference() override;
  int GetPartOriginSetting() override;
  int GetPopUpFlexPipeTablesSetting() override;
  int GetPopUpPipeTablesSetting() override;
  int GetPortWithMultipleRoute() override;
  int GetResourceTablesSetting() override;
  KOVUnicodeString GetCreate3DShapeComboValue() override;
  int GetSearchRouteWithNewRefSetting() override;
  int GetSpecDrivenSetting() override;
  int GetStraightRouteSetting() override;

 protected:
  // Being protected, it stops outside code from deleting through this type or creating a plain
  // local instance.
  ~KOVAL3dSettingData() override;
};
