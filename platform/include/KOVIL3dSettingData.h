/*
 * Lets callers read option values through one abstract interface, without knowing which class
 * holds them. Values come back directly rather than through a status and an output argument, so a
 * caller gets no separate sign that a read failed. The interface has no setters; changes have to
 * go through another route.
 */
#pragma once
// The layout applications' design-criteria settings as one object answers them: the handle of
// the repository behind them and each option's value. Settings objects of other modules
// implement it, most of them from the library's default adapter.
#include "KOVBaseUnknown.h"
#include "KOVString.h"
#include "KOVSysSettingRepository.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3dSettingData);

// Every method is pure virtual, so a concrete class must define or inherit all of them. Adding one
// affects each implementer, and inserting or reordering them changes the virtual table that
// already built modules rely on.
class KOV_PLATFORM_API KOVIL3dSettingData : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dSettingData, KOVBaseUnknown)

 public:
  virtual KOVSysSettingRepository* GetDesignCriteriaRepositoryHandle() = 0;
  virtual int GetCablewayOrientationSetting() = 0;
  virtual int GetCompatibilitySetting() = 0;
  virtual int GetCreate3DShapeSetting() = 0;
  virtual int GetCreatePartPlacementSetting() = 0;
  virtual int GetCreateSingleSpoolSetting() = 0;
  virtual int GetDataSourceSetting() = 0;
  virtual int GetDisplayRouteTableNeededWhenMultipleChoiceSetting() = 0;
  virtual int GetDontApplyNSFilterSetting() = 0;
  virtual int GetNXLTObjectTypeCreation() = 0;
  virtual int GetNXLTOfRunSetting() = 0;
  virtual int GetFlexStraightRouteSetting() = 0;
  virtual int GetFlexTableSetting() = 0;
  virtual int GetHeightAndWidthChkButtonSetting() = 0;
  virtual int GetIfAutoSetContext() = 0;
  virtual int GetIfCopyColorFromRouteRefSetting() = 0;
  // Height and width are doubles: storing one in an int would turn 12.5 into 12.
  virtual double GetHeightSetting() = 0;
  virtual double GetWidthSetting() = 0;
  virtual int GetIfHVACWithInvardThickness() = 0;
  virtual int GetIfLocalBendRadiusModifSetting() = 0;
  virtual int GetIfLocalbendRadiusForceUsageFromTblSetting() = 0;
  virtual int GetIgnoreSpoolMaturityForRevisionCreationSetting() = 0;
  // Takes the option's key at run time, with the caller supplying the fallback value.
  virtual int GetIntProperty(const KOVString& key, const int& defaultValue) = 0;
  virtual int GetLineIDSetting() = 0;
  virtual int GetNSOrderAlgoSetting() = 0;
  virtual int GetOpenFromQelbarnPreference() = 0;
  virtual int GetPartOriginSetting() = 0;
  virtual int GetPopUpFlexPipeTablesSetting() = 0;
  virtual int GetPopUpPipeTablesSetting() = 0;
  virtual int GetPortWithMultipleRoute() = 0;
  virtual int GetResourceTablesSetting() = 0;
  virtual KOVUnicodeString GetCreate3DShapeComboValue() = 0;
  virtual int GetSearchRouteWithNewRefSetting() = 0;
  virtual int GetSpecDrivenSetting() = 0;
  virtual int GetStraightRouteSetting() = 0;
};
KOV_DECLARE_VAR(KOVIL3dSettingData);
