/*
 * Gathers the attributes of one pipe and turns them into column and value pairs for filtering a
 * table of bend rules. SetMainPipeOcc has to run first, because it fills the application name and
 * the two attribute lists that the later steps read. The table check and the filter both work on
 * _RuleTable, which none of these methods sets. The check reports through _TableStatus as well as
 * through its return code.
 */
#include "KOVCluBendRuleManagement.h"

#include "KOVCluRuleFrame.h"
#include "KOVITevApplication.h"
#include "KOVITevSpecResource.h"
#include "KOVTevPLMServices.h"

using KOVL3d::Identical;

KOVCluBendRuleManagement::KOVCluBendRuleManagement() {
  InitializeData();
}

KOVCluBendRuleManagement::~KOVCluBendRuleManagement() {
  InitializeData();
}

// Clears only the values gathered from a pipe; the occurrence, the application name and the table
// are left as they are.
void KOVCluBendRuleManagement::InitializeData() {
  _SizeValue = KOVUnicodeString();
  _ShapeValue = KOVUnicodeString();
  _RealisationTypeValue = KOVUnicodeString();
  _AttributeNames.RemoveAll();
  _AttributeValues.RemoveAll();
}

long KOVCluBendRuleManagement::SetMainPipeOcc(KOVIPLMNavOccurrence* occurrence) {
  const long taken = KOVCluFrame::TakeFirstOccurrence(occurrence, _FirstOcc, _ApplicationName);
  if (FAILED(taken))
    return taken;

  // A pipe's attributes replace those of the pipe set before it: the conversion only fills
  // empty lists.
  _AttributeNames.RemoveAll();
  _AttributeValues.RemoveAll();
  KOVListValKOVBaseUnknown_var parameters;
  // A pipe without parameters counts as a failure, and by then the lists of the previous pipe are
  // already empty.
  if (FAILED(KOVTevPLMServices::GetAllAttributesOfObject(occurrence, parameters, nullptr, 0)) ||
      parameters.Size() == 0)
    return E_FAIL;
  GetAttributeNamesValuesFromVrqParms(parameters, _AttributeNames, _AttributeValues);
  return S_OK;
}

long KOVCluBendRuleManagement::GetTableRoleToProcess(KOVUnicodeString& role) {
  role = KOVUnicodeString("TurnRules");
  return S_OK;
}

long KOVCluBendRuleManagement::CheckIfRuleVrqParmTableIsGoodOne() {
  KOVUnicodeString column;
  if (Identical(_ApplicationName, "KOVHVAC"))
    column = KOVUnicodeString("EquivalentDiameter");
  else if (Identical(_ApplicationName, "KOVPiping") || Identical(_ApplicationName, "KOVRaceway"))
    column = KOVUnicodeString("NominalSize");
  if (!_RuleTable)
    return E_INVALIDARG;
  // Status 6 is set before the rows are counted, so a table without rows returns E_FAIL with 6
  // still in place.
  _TableStatus = 6;
  int rows = 0;
  _RuleTable->GetRowCount(rows);
  if (rows <= 0)
    return E_FAIL;
  long rc = S_OK;
  // Rows count from 1, and the first row without a usable size cell ends the check with status 4.
  // The read's own code is returned, so a read that succeeds but gives no cell shows only in
  // _TableStatus.
  for (int row = 1; row <= rows; ++row) {
    KOVIVrqParm_var cell;
    rc = KOVCluFrame::ReadCell(_RuleTable, row, column, cell);
    if (FAILED(rc) || !cell) {
      _TableStatus = 4;
      return rc;
    }
  }
  return rc;
}

long KOVCluBendRuleManagement::GetListOfAttriNameAndValuesToBeFiltered(
    KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
    KOVListValKOVIVrqParm_var**) {
  if (!_RuleTable)
    return S_OK;
  // The size attribute differs by application, so its name is asked of the application component
  // and then mapped to a table column. If either lookup gives nothing, the method succeeds without
  // adding a filter.
  KOVBaseUnknown_var component = KOVL3d::ApplicationComponent(_ApplicationName);
  KOVITevApplication_var application(component);
  KOVUnicodeString sizeName;
  if (!application || FAILED(application->GetNominalSizeAttributeName(sizeName)) ||
      sizeName.IsNull())
    return S_OK;
  KOVITevSpecResource_var resource(component);
  KOVUnicodeString column;
  if (!resource || FAILED(resource->GetColumnOfAttribute(sizeName, column)) || column.IsNull())
    return S_OK;

  // Names and values pair up by index, so the loop stops at the shorter list: 5 names with 4
  // values give 4 pairs.
  for (int i = 1; i <= _AttributeNames.Size() && i <= _AttributeValues.Size(); ++i) {
    const KOVUnicodeString& name = _AttributeNames[i];
    const KOVUnicodeString& value = _AttributeValues[i];
    if (name.Compare(sizeName) == 2) {
      _SizeValue = value;
      names.Append(column);
      values.Append(value);
    } else if (Identical(name, "V_Shape")) {
      _ShapeValue = value;
      names.Append(KOVUnicodeString("Shape"));
      values.Append(value);
    } else if (Identical(name, "V_RealisationType")) {
      _RealisationTypeValue = value;
      names.Append(KOVUnicodeString("RealisationType"));
      values.Append(value);
    }
  }
  return S_OK;
}
