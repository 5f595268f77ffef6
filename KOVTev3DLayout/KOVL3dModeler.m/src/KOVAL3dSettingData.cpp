/*
 * Serves as a settings source that holds and consults nothing: no method reads a member, calls
 * another method or changes state, so queries may come in any order and repeat with the same
 * answer. None of them reports an error separately, so a caller has to recognise the default value
 * itself. An integer answer must be compared with -1 before it is used as a flag, because -1
 * counts as true in a plain C++ condition.
 */
#include "KOVAL3dSettingData.h"

// Every operation answers a fixed default: no repository, -1 for the integer and real options,
// the empty text.

KOVAL3dSettingData::KOVAL3dSettingData() = default;

KOVAL3dSettingData::~KOVAL3dSettingData() = default;

// The pointer is null on every call, so it must be tested before it is dereferenced.
KOVSysSettingRepository* KOVAL3dSettingData::GetDesignCriteriaRepositoryHandle() {
  return nullptr;
}

int KOVAL3dSettingData::GetCablewayOrientationSetting() {
  return -1;
}

int KOVAL3dSettingData::GetCompatibilitySetting() {
  return -1;
}

int KOVAL3dSettingData::GetCreate3DShapeSetting() {
  return -1;
}

int KOVAL3dSettingData::GetCreatePartPlacementSetting() {
  return -1;
}

int KOVAL3dSettingData::GetCreateSingleSpoolSetting() {
  return -1;
}

int KOVAL3dSettingData::GetDataSourceSetting() {
  return -1;
}

int KOVAL3dSettingData::GetDisplayRouteTableNeededWhenMultipleChoiceSetting() {
  return -1;
}

int KOVAL3dSettingData::GetDontApplyNSFilterSetting() {
  return -1;
}

int KOVAL3dSettingData::GetNXLTObjectTypeCreation() {
  return -1;
}

int KOVAL3dSettingData::GetNXLTOfRunSetting() {
  return -1;
}

int KOVAL3dSettingData::GetFlexStraightRouteSetting() {
  return -1;
}

int KOVAL3dSettingData::GetFlexTableSetting() {
  return -1;
}

int KOVAL3dSettingData::GetHeightAndWidthChkButtonSetting() {
  return -1;
}

int KOVAL3dSettingData::GetIfAutoSetContext() {
  return -1;
}

int KOVAL3dSettingData::GetIfCopyColorFromRouteRefSetting() {
  return -1;
}

// The value -1.0 is exact in a double, so a caller can compare for equality; it must do so before
// using the result as a dimension.
double KOVAL3dSettingData::GetHeightSetting() {
  return -1.0;
}

double KOVAL3dSettingData::GetWidthSetting() {
  return -1.0;
}

int KOVAL3dSettingData::GetIfHVACWithInvardThickness() {
  return -1;
}

int KOVAL3dSettingData::GetIfLocalBendRadiusModifSetting() {
  return -1;
}

int KOVAL3dSettingData::GetIfLocalbendRadiusForceUsageFromTblSetting() {
  return -1;
}

int KOVAL3dSettingData::GetIgnoreSpoolMaturityForRevisionCreationSetting() {
  return -1;
}

// Both arguments are ignored. The second is not handed back as a fallback: passing 5 still gives
// -1.
int KOVAL3dSettingData::GetIntProperty(const KOVString&, const int&) {
  return -1;
}

int KOVAL3dSettingData::GetLineIDSetting() {
  return -1;
}

int KOVAL3dSettingData::GetNSOrderAlgoSetting() {
  return -1;
}

int KOVAL3dSettingData::GetOpenFromQelbarnPreference() {
  return -1;
}

int KOVAL3dSettingData::GetPartOriginSetting() {
  return -1;
}

int KOVAL3dSettingData::GetPopUpFlexPipeTablesSetting() {
  return -1;
}

int KOVAL3dSettingData::GetPopUpPipeTablesSetting() {
  return -1;
}

int KOVAL3dSettingData::GetPortWithMultipleRoute() {
  return -1;
}

int KOVAL3dSettingData::GetResourceTablesSetting() {
  return -1;
}

KOVUnicodeString KOVAL3dSettingData::GetCreate3DShapeComboValue() {
  return KOVUnicodeString();
}

int KOVAL3dSettingData::GetSearchRouteWithNewRefSetting() {
  return -1;
}

int KOVAL3dSettingData::GetSpecDrivenSetting() {
  return -1;
}

int KOVAL3dSettingData::GetStraightRouteSetting() {
  return -1;
}
