/*
 * Filters a table of insulation dimensions by the size of a single part. SetPart must come first,
 * since it supplies both the application name, which chooses the size column, and the size itself.
 * The specification type is looked up separately, through the resource passed in, and uses no
 * state of the selector.
 */
#include "KOVCluInsulationRuleManagement.h"

#include "KOVCluRuleFrame.h"
#include "KOVFluAttributeServices.h"
#include "KOVITevSpecResource.h"
#include "KOVL3dAttributeServices.h"

using KOVL3d::Identical;

KOVCluInsulationRuleManagement::KOVCluInsulationRuleManagement() {
  InitializeData();
}

KOVCluInsulationRuleManagement::~KOVCluInsulationRuleManagement() {
  InitializeData();
}

void KOVCluInsulationRuleManagement::InitializeData() {
  _PartSize = KOVUnicodeString();
}

long KOVCluInsulationRuleManagement::SetPart(KOVBaseUnknown* object) {
  const long taken = KOVCluFrame::TakeFirstOccurrence(object, _FirstOcc, _ApplicationName);
  if (FAILED(taken))
    return taken;
  KOVUnicodeString attribute;
  // A blank size is refused here, so after S_OK the filter has had a size to work with.
  if (FAILED(KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, object, attribute,
                                                           _PartSize)) ||
      _PartSize.IsNull())
    return E_FAIL;
  // A part of several sizes ("DN50 X DN25") is insulated for its largest.
  if (_PartSize.SearchSubString(KOVUnicodeString("X")) >= 0)
    KOVFluAttributeServices::GetLargerSizeClassificationAttribute(object, _PartSize);
  return S_OK;
}

long KOVCluInsulationRuleManagement::GetSpecTypeFromRole(KOVITevSpecResource* resource,
                                                         KOVUnicodeString& type) {
  if (!resource)
    return E_INVALIDARG;
  // Cleared before the lookup, so text from an earlier call is not left in the caller's string
  // when the lookup fails.
  type = KOVUnicodeString();
  return resource->GetSpecificationType(KOVUnicodeString("InsulationSpec"), type);
}

long KOVCluInsulationRuleManagement::GetTableRoleToProcess(KOVUnicodeString& role) {
  role = KOVUnicodeString("InsulationDimension");
  return S_OK;
}

long KOVCluInsulationRuleManagement::CheckIfRuleVrqParmTableIsGoodOne() {
  // No cell or row is examined and _RuleTable is not tested, so this also succeeds without a
  // table.
  _TableStatus = 6;
  return S_OK;
}

long KOVCluInsulationRuleManagement::GetListOfAttriNameAndValuesToBeFiltered(
    KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
    KOVListValKOVIVrqParm_var**) {
  // Without a table neither a name nor a value is added, which keeps the two lists the same
  // length.
  if (!_RuleTable)
    return S_OK;
  if (Identical(_ApplicationName, "KOVHVAC"))
    names.Append(KOVUnicodeString("EquivalentDiameter"));
  else if (Identical(_ApplicationName, "KOVPiping"))
    names.Append(KOVUnicodeString("NominalSize"));
  values.Append(_PartSize);
  return S_OK;
}
