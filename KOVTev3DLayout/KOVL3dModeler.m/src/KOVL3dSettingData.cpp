/*
 * Gives typed access to the design criteria settings, each stored under a fixed key in one
 * repository. Every call passes through Repository(), which binds the class's static handle and
 * modified flag to the shared KOVL3dSettingRepository functions, so all instances see the same
 * state. Setters write into the repository and raise the flag; Commit saves only while the flag is
 * raised and then clears it. Getters fall back on the default written in each of them when there
 * is no repository. A getter and its setter must keep the same key, or saved values are no longer
 * found.
 */
#include "KOVL3dSettingData.h"

#include "KOVL3dSettingRepository.h"
#include "KOVTevTechVariable.h"

namespace Repo = KOVL3dSettingRepository;

// Filled by the first call that needs the repository and then kept for all instances; it stays
// null after a failed fetch, so the next call tries again.
KOVSysSettingRepository* KOVL3dSettingData::_DesignRepository = nullptr;
// Nonzero while there are changes that Commit has yet to save.
unsigned char KOVL3dSettingData::_ModifiedOptionRepository = 0;

KOVL3dSettingData::KOVL3dSettingData() = default;

// The base is built afresh instead of being copied from the source. The handle and the flag are
// static, so the copy shares them anyway.
KOVL3dSettingData::KOVL3dSettingData(const KOVL3dSettingData&) : KOVBaseUnknown() {}

KOVL3dSettingData::~KOVL3dSettingData() = default;

Repo::State KOVL3dSettingData::Repository() {
  // The order must follow the fields of State: name, handle, flag. The last two are references, so
  // what the shared functions assign lands in the statics of this class.
  return {"L3dDesignCriteria", _DesignRepository, _ModifiedOptionRepository};
}

void KOVL3dSettingData::Initialize() {
  // Fetches the handle if needed and commits the repository whatever the modified flag says; the
  // flag keeps its value.
  Repo::Initialize(Repository());
}

int KOVL3dSettingData::GetIntProperty(const KOVString& key, const int& defaultValue) {
  // The default is also the buffer the repository reads into, so it comes back unchanged when the
  // read stores nothing.
  return Repo::Read(Repository(), key.CastToCharPtr(), defaultValue);
}

void KOVL3dSettingData::SetIntProperty(const KOVString& key, const int& value) {
  // The flag is raised even if the repository reports that nothing was written; only a missing
  // repository leaves it alone.
  Repo::Write(Repository(), key.CastToCharPtr(), value);
}

int KOVL3dSettingData::GetCompatibilitySetting() {
  return GetIntProperty("L3dCompatibilityCheck", 0);
}

void KOVL3dSettingData::SetCompatibilitySetting(int value) {
  SetIntProperty("L3dCompatibilityCheck", value);
}

int KOVL3dSettingData::GetPartOriginSetting() {
  return GetIntProperty("L3dPartOriginCheck", 0);
}

void KOVL3dSettingData::SetPartOriginSetting(int value) {
  SetIntProperty("L3dPartOriginCheck", value);
}

int KOVL3dSettingData::GetDataSourceSetting() {
  return GetIntProperty("L3dDataSourceCheck", 0);
}

void KOVL3dSettingData::SetDataSourceSetting(int value) {
  SetIntProperty("L3dDataSourceCheck", value);
}

int KOVL3dSettingData::GetStraightRouteSetting() {
  // On by default: with nothing stored this gives 1, unlike most of the check settings here, which
  // start at 0.
  return GetIntProperty("L3dStraightRouteCheck", 1);
}

void KOVL3dSettingData::SetStraightRouteSetting(int value) {
  SetIntProperty("L3dStraightRouteCheck", value);
}

int KOVL3dSettingData::GetLineIDSetting() {
  return GetIntProperty("L3dLineIDCheck", 1);
}

void KOVL3dSettingData::SetLineIDSetting(int value) {
  SetIntProperty("L3dLineIDCheck", value);
}

int KOVL3dSettingData::GetSpecDrivenSetting() {
  return GetIntProperty("L3dSpecDrivenCheck", 0);
}

void KOVL3dSettingData::SetSpecDrivenSetting(int value) {
  SetIntProperty("L3dSpecDrivenCheck", value);
}

// Stricter than the other getters: the stored value counts only if the read reports at least one
// value. The count is -1 without a repository, so both that case and a count of 0 give 0.
int KOVL3dSettingData::GetPopUpPipeTablesSetting() {
  int read = -1;
  const int value = Repo::Read(Repository(), "L3dPopUpPipeTablesCheck", 0, &read);
  return read >= 1 ? value : 0;
}

void KOVL3dSettingData::SetPopUpPipeTablesSetting(int value) {
  // The last argument raises the modified flag only when the write reports more than 0 values, so
  // a write that did nothing does not cause a save.
  Repo::Write(Repository(), "L3dPopUpPipeTablesCheck", value, true);
}

int KOVL3dSettingData::GetFlexStraightRouteSetting() {
  return GetIntProperty("L3dFlexStraightRouteCheck", 1);
}

void KOVL3dSettingData::SetFlexStraightRouteSetting(int value) {
  SetIntProperty("L3dFlexStraightRouteCheck", value);
}

int KOVL3dSettingData::GetResourceTablesSetting() {
  return GetIntProperty("L3dResourceTablesCheck", 0);
}

void KOVL3dSettingData::SetResourceTablesSetting(int value) {
  SetIntProperty("L3dResourceTablesCheck", value);
}

int KOVL3dSettingData::GetFlexTableSetting() {
  return GetIntProperty("L3dFlexTableCheck", 0);
}

void KOVL3dSettingData::SetFlexTableSetting(int value) {
  SetIntProperty("L3dFlexTableCheck", value);
}

int KOVL3dSettingData::GetPopUpFlexPipeTablesSetting() {
  // The read count is not checked here, although the setter below does check its write; an absent
  // value simply leaves the default 0.
  return GetIntProperty("L3dPopUpFlexPipeTablesCheck", 0);
}

void KOVL3dSettingData::SetPopUpFlexPipeTablesSetting(int value) {
  Repo::Write(Repository(), "L3dPopUpFlexPipeTablesCheck", value, true);
}

int KOVL3dSettingData::GetCablewayOrientationSetting() {
  return GetIntProperty("L3dCablewayOrientationCheck", 0);
}

void KOVL3dSettingData::SetCablewayOrientationSetting(int value) {
  SetIntProperty("L3dCablewayOrientationCheck", value);
}

int KOVL3dSettingData::GetHeightAndWidthChkButtonSetting() {
  // The key differs from the method name, and it is the key that identifies the stored value. The
  // height and width themselves are kept under keys of their own.
  return GetIntProperty("L3dClosestToHeightAndWidthCheck", 0);
}

void KOVL3dSettingData::SetHeightAndWidthChkButtonSetting(int value) {
  SetIntProperty("L3dClosestToHeightAndWidthCheck", value);
}

double KOVL3dSettingData::GetHeightSetting() {
  // The default must stay 0.0: its type selects the type read, and a plain 0 would ask the
  // repository for an int.
  return Repo::Read(Repository(), "L3dHeight", 0.0);
}

void KOVL3dSettingData::SetHeightSetting(double value) {
  Repo::Write(Repository(), "L3dHeight", value);
}

double KOVL3dSettingData::GetWidthSetting() {
  return Repo::Read(Repository(), "L3dWidth", 0.0);
}

void KOVL3dSettingData::SetWidthSetting(double value) {
  Repo::Write(Repository(), "L3dWidth", value);
}

int KOVL3dSettingData::GetPortWithMultipleRoute() {
  return GetIntProperty("L3dMultiRouteOnPortCheck", 0);
}

void KOVL3dSettingData::SetPortWithMultipleRoute(int value) {
  SetIntProperty("L3dMultiRouteOnPortCheck", value);
}

// The technical variable overrides the stored choice: any nonzero status gives 1 without reading
// the repository.
int KOVL3dSettingData::GetSearchRouteWithNewRefSetting() {
  // Starts at 0 so that the stored setting decides if the call leaves the status untouched.
  int status = 0;
  KOVTevTechVariable::GetVariableStatus("LA_QMR_NewFluidicUI_ASM_Local", status);
  if (status)
    return 1;
  return GetIntProperty("L3dSearchRouteNewRefCheck", 0);
}

void KOVL3dSettingData::SetSearchRouteWithNewRefSetting(int value) {
  // The value is stored even while the variable is active, but the getter shows it only once the
  // status is 0 again.
  SetIntProperty("L3dSearchRouteNewRefCheck", value);
}

int KOVL3dSettingData::GetDontApplyNSFilterSetting() {
  return GetIntProperty("L3dDontApplyNSFilterCheck", 0);
}

void KOVL3dSettingData::SetDontApplyNSFilterSetting(const int& value) {
  SetIntProperty("L3dDontApplyNSFilterCheck", value);
}

int KOVL3dSettingData::GetDisplayRouteTableNeededWhenMultipleChoiceSetting() {
  return GetIntProperty("L3dDisplayRouteTableNeededWhenMultipleChoiceCheck", 0);
}

void KOVL3dSettingData::SetDisplayRouteTableNeededWhenMultipleChoiceSetting(const int& value) {
  SetIntProperty("L3dDisplayRouteTableNeededWhenMultipleChoiceCheck", value);
}

int KOVL3dSettingData::GetNXLTOfRunSetting() {
  return GetIntProperty("L3dNXLTOfRunToCheck", 0);
}

void KOVL3dSettingData::SetNXLTOfRunSetting(int value) {
  SetIntProperty("L3dNXLTOfRunToCheck", value);
}

int KOVL3dSettingData::GetNXLTObjectTypeCreation() {
  return GetIntProperty("L3dNXLTObjectTypeCreation", 0);
}

void KOVL3dSettingData::SetNXLTObjectTypeCreation(int value) {
  SetIntProperty("L3dNXLTObjectTypeCreation", value);
}

int KOVL3dSettingData::GetCreateSingleSpoolSetting() {
  return GetIntProperty("L3dCreateSingleSpoolCheck", 0);
}

void KOVL3dSettingData::SetCreateSingleSpoolSetting(int value) {
  SetIntProperty("L3dCreateSingleSpoolCheck", value);
}

int KOVL3dSettingData::GetCreate3DShapeSetting() {
  return GetIntProperty("L3dCreate3DShapeWithOptionCheck", 0);
}

void KOVL3dSettingData::SetCreate3DShapeSetting(int value) {
  SetIntProperty("L3dCreate3DShapeWithOptionCheck", value);
}

KOVUnicodeString KOVL3dSettingData::GetCreate3DShapeComboValue() {
  // The default's type makes this a string read; with nothing stored the result is an empty
  // string.
  return Repo::Read(Repository(), "L3dCreate3DShapeComboBoxWithOptionCheck", KOVUnicodeString());
}

void KOVL3dSettingData::SetCreate3DShapeComboValue(KOVUnicodeString value) {
  Repo::Write(Repository(), "L3dCreate3DShapeComboBoxWithOptionCheck", value);
}

int KOVL3dSettingData::GetCreatePartPlacementSetting() {
  return GetIntProperty("L3dPartPlacementWithOptionCheck", 0);
}

void KOVL3dSettingData::SetCreatePartPlacementSetting(int value) {
  SetIntProperty("L3dPartPlacementWithOptionCheck", value);
}

int KOVL3dSettingData::GetIfHVACWithInvardThickness() {
  // Key and method name differ here too; changing the key in one of the two methods alone would
  // separate them.
  return GetIntProperty("L3dConsiderInnerThicknessOfDuctCheck", 0);
}

void KOVL3dSettingData::SetIfHVACWithInvardThickness(int value) {
  SetIntProperty("L3dConsiderInnerThicknessOfDuctCheck", value);
}

int KOVL3dSettingData::GetIfLocalBendRadiusModifSetting() {
  // Starts at 1, whereas the related setting that forces the table's radius starts at 0.
  return GetIntProperty("L3dLocalbendRadiusModifOptionCheck", 1);
}

void KOVL3dSettingData::SetIfLocalBendRadiusModifSetting(int value) {
  SetIntProperty("L3dLocalbendRadiusModifOptionCheck", value);
}

int KOVL3dSettingData::GetIfLocalbendRadiusForceUsageFromTblSetting() {
  return GetIntProperty("L3dLocalbendRadiusForceUsageFromTblOptionCheck", 0);
}

void KOVL3dSettingData::SetIfLocalbendRadiusForceUsageFromTblSetting(int value) {
  SetIntProperty("L3dLocalbendRadiusForceUsageFromTblOptionCheck", value);
}

int KOVL3dSettingData::GetIfCopyColorFromRouteRefSetting() {
  return GetIntProperty("L3dCopyColorFromRouteRefOptionCheck", 0);
}

void KOVL3dSettingData::SetIfCopyColorFromRouteRefSetting(int value) {
  SetIntProperty("L3dCopyColorFromRouteRefOptionCheck", value);
}

int KOVL3dSettingData::GetIfAutoSetContext() {
  return GetIntProperty("L3dAutoSetContextCheck", 0);
}

void KOVL3dSettingData::SetIfAutoSetContext(int value) {
  SetIntProperty("L3dAutoSetContextCheck", value);
}

// Hands out the shared handle itself, or null if it cannot be fetched. Writing through it bypasses
// the modified flag, so Commit skips such changes unless SetOptionRepositoryFlag(1) is called.
KOVSysSettingRepository* KOVL3dSettingData::GetDesignCriteriaRepositoryHandle() {
  return Repo::Handle(Repository());
}

// Does nothing while the flag is 0. Otherwise it commits, saves and clears the flag; without a
// repository the flag stays raised for a later attempt.
void KOVL3dSettingData::Commit() {
  Repo::Commit(Repository());
}

// Does not consult the modified flag: the repository is rolled back whenever there is one, and
// that state is then committed.
void KOVL3dSettingData::Rollback() {
  Repo::Rollback(Repository());
}

// The info pointer may be null, in which case a local record is used. This is not a pure read: a
// key whose information is found but whose lock state is not gets unlocked, and 0 is returned.
unsigned char KOVL3dSettingData::GetDlgLock(const KOVString& key, KOVSettingInfo* info) {
  return Repo::GetDlgLock(Repository(), key, info);
}

void KOVL3dSettingData::SetDlgLock(const KOVString& key, int lock) {
  // Any nonzero lock locks the key. Either way the flag is raised, so that the next Commit saves
  // the lock state.
  Repo::SetDlgLock(Repository(), key, lock);
}

void KOVL3dSettingData::SetOptionRepositoryFlag(int flag) {
  // Reduced to 0 or 1 before storing, because a plain conversion to unsigned char would turn a
  // flag of 256 into 0.
  _ModifiedOptionRepository = flag ? 1 : 0;
}
