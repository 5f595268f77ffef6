/*
 * Finds the rows of a rule table that match a set of filter texts. GetRuleRows drives the work: it
 * gets a role from a hook, turns it into a specification type through the application's resource,
 * looks up the table, collects the filter and hands over to GetFilteredRowNumbers. The table, its
 * status and the filter lists are members shared by these steps, so GetFilteredRowNumbers refuses
 * to run until a table has been set.
 */
#include "KOVCluFittingManagement.h"

#include <memory>

#include "KOVObject.h"
#include "control/Faults.h"

KOVCluFittingManagement::KOVCluFittingManagement() = default;

KOVCluFittingManagement::~KOVCluFittingManagement() {
  if (_FirstOcc)
    _FirstOcc->Release();
  if (_SecondOcc)
    _SecondOcc->Release();
}

long KOVCluFittingManagement::GetFilteredRowNumbers(const KOVListValKOVUnicodeString& names,
                                                    const KOVListValKOVUnicodeString& values,
                                                    KOVRawCollint& rows) {
  rows.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVCluFittingManagement::GetFilteredRowNumbers");
  if (standInCall.Fails())
    return E_FAIL;
  if (!_RuleTable)
    return E_INVALIDARG;
  if (values.Size() != names.Size())
    return E_FAIL;
  int count = 0;
  if (FAILED(_RuleTable->GetRowCount(count)))
    return E_FAIL;
  for (int row = 1; row <= count; ++row) {
    bool match = true;
    // An empty filter leaves match true and so selects every row. A cell that is null or cannot be
    // read is a mismatch, even when the filter value is an empty text.
    for (int i = 1; match && i <= names.Size(); ++i) {
      KOVIVrqParm* cell = nullptr;
      match =
          SUCCEEDED(_RuleTable->GetCell(row, names[i], cell)) && cell && cell->Show() == values[i];
      if (cell)
        cell->Release();
    }
    if (match)
      rows.Append(row);
  }
  // S_FALSE passes SUCCEEDED, so a caller has to test for it, or look at rows, to notice that
  // nothing matched.
  return rows.Size() > 0 ? S_OK : S_FALSE;
}

long KOVCluFittingManagement::GetSpecTypeFromRole(KOVITevSpecResource* resource,
                                                  KOVUnicodeString& type) {
  {
    // The hooks below are the library's own: their calls come from outside the stand-in.
    KOVStandIn::StandInCall standInCall("KOVCluFittingManagement::GetSpecTypeFromRole");
    if (standInCall.Fails())
      return E_FAIL;
  }
  if (!resource)
    return E_INVALIDARG;
  type = KOVUnicodeString();
  KOVUnicodeString role;
  const long rc = GetTableRoleToProcess(role);
  if (FAILED(rc))
    return rc;
  return resource->GetSpecificationType(role, type);
}

long KOVCluFittingManagement::GetRuleRows(const KOVUnicodeString& specification,
                                          KOVRawCollint& rows) {
  // Clears what an earlier call left, so that an early return cannot leave the old table or filter
  // in the members.
  rows.RemoveAll();
  _RuleTable = NULL_var;
  _TableStatus = 0;
  _FilterNames.RemoveAll();
  _FilterValues.RemoveAll();
  {
    // The hooks below are the library's own: their calls come from outside the stand-in.
    KOVStandIn::StandInCall standInCall("KOVCluFittingManagement::GetRuleRows");
    if (standInCall.Fails())
      return E_FAIL;
  }

  KOVUnicodeString role;
  long rc = GetTableRoleToProcess(role);
  if (FAILED(rc))
    return rc;
  if (_ApplicationName.IsNull())
    return E_FAIL;
  KOVBaseUnknown* application = new KOVObject(_ApplicationName.ConvertToChar());
  KOVITevSpecResource_var resource(application);
  // The local reference is given up only after the handle has been made from the object, since the
  // handle is what keeps it alive from here on.
  application->Release();
  if (!resource)
    return E_FAIL;
  KOVUnicodeString type;
  rc = GetSpecTypeFromRole(resource, type);
  if (FAILED(rc))
    return rc;
  KOVITevPRMTable* table = nullptr;
  // A failed lookup does not end the call: the filter hook and the table check still run, with
  // _RuleTable null, and unless one of them fails the result is S_FALSE with no rows.
  if (SUCCEEDED(resource->GetRuleTable(type, specification, role, table)) && table)
    _RuleTable.Attach(table);

  KOVListValKOVIVrqParm_var* parameters = nullptr;
  rc = GetListOfAttriNameAndValuesToBeFiltered(_FilterNames, _FilterValues, &parameters);
  // The hook may hand back its values as a parameter list, which is owned here and freed even when
  // rc is a failure. A null parameter adds an empty text, to keep the values in step with the
  // names.
  if (parameters) {
    std::unique_ptr<KOVListValKOVIVrqParm_var> owned(parameters);
    for (const KOVIVrqParm_var& parameter : *owned)
      _FilterValues.Append(parameter ? parameter->Show() : KOVUnicodeString());
  }
  if (FAILED(rc))
    return rc;

  rc = CheckIfRuleVrqParmTableIsGoodOne();
  if (FAILED(rc))
    return rc;
  // A table with a row that lacks a required cell is not used.
  if (_TableStatus == 4)
    return E_FAIL;
  if (!_RuleTable)
    return S_FALSE;
  return GetFilteredRowNumbers(_FilterNames, _FilterValues, rows);
}

long KOVCluFittingManagement::GetAttributeNamesValuesFromVrqParms(
    const KOVListValKOVBaseUnknown_var& parameters, KOVListValKOVUnicodeString& names,
    KOVListValKOVUnicodeString& values) {
  KOVStandIn::StandInCall standInCall(
      "KOVCluFittingManagement::GetAttributeNamesValuesFromVrqParms");
  if (standInCall.Fails())
    return E_FAIL;
  // Both output lists must arrive empty, so that the pairs appended below line up by index from
  // the first entry.
  if (parameters.Size() == 0 || names.Size() != 0 || values.Size() != 0)
    return E_INVALIDARG;
  for (const KOVBaseUnknown_var& element : parameters) {
    KOVIVrqParm_var parameter(element);
    // An element that is no parameter, or has no name, is left out of both lists; S_OK can
    // therefore come with empty lists.
    if (!parameter)
      continue;
    const KOVUnicodeString name = parameter->GetName();
    if (name.IsNull())
      continue;
    names.Append(name);
    values.Append(parameter->Show());
  }
  return S_OK;
}
