#pragma once
// The base of the design-rule selectors: it finds the table of a role in the specification
// resources of the selector's application, has the selector check it and name the columns and
// values to filter on, and keeps the rows whose cells hold those values. A plain class, owned
// by whoever makes it; the derived selector supplies the hooks.
//
// One selection (GetRuleRows) runs, in this order: the table role (GetTableRoleToProcess); the
// specification type of that role (GetSpecTypeFromRole) and the table of the role in the named
// specification, which may be missing (the rule table is then empty); the filter
// (GetListOfAttriNameAndValuesToBeFiltered, offered a parameter-list output whose parameters'
// texts follow the value texts); the check of the table (CheckIfRuleVrqParmTableIsGoodOne); and,
// with a table, the row filter (GetFilteredRowNumbers).
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevPRMTable.h"
#include "KOVITevSpecResource.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVIVrqParm_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVPlatformExport.h"
#include "KOVRawCollint.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVCluFittingManagement {
 public:
  KOVCluFittingManagement();
  // Releases the two occurrences.
  virtual ~KOVCluFittingManagement();
  KOVCluFittingManagement(const KOVCluFittingManagement&) = delete;
  KOVCluFittingManagement& operator=(const KOVCluFittingManagement&) = delete;

  // The rows (from 1) of the rule table whose cell in each named column holds the value of the
  // same position: S_OK when some do, S_FALSE when none does. E_INVALIDARG without a table;
  // E_FAIL when the two lists differ in length, rather than pairing a value with the wrong
  // column.
  virtual long GetFilteredRowNumbers(const KOVListValKOVUnicodeString& names,
                                     const KOVListValKOVUnicodeString& values, KOVRawCollint& rows);
  // The specification type that holds the tables of the role to process, as the resource
  // gives it. E_INVALIDARG for a null resource.
  virtual long GetSpecTypeFromRole(KOVITevSpecResource* resource, KOVUnicodeString& type);

  // Selects the rows of the specification's rule table. The rows of the row filter; S_FALSE,
  // no row, when there is no table to filter; E_FAIL when the application has no specification
  // resources or the check left the table status at 4; a failing hook's code otherwise.
  long GetRuleRows(const KOVUnicodeString& specification, KOVRawCollint& rows);

  // What the last selection used: its table (null when none), the status the check gave it,
  // and the names and values of the filter.
  KOVITevPRMTable* GetRuleTable() const { return _RuleTable; }
  int GetTableStatus() const { return _TableStatus; }
  const KOVListValKOVUnicodeString& GetFilterNames() const { return _FilterNames; }
  const KOVListValKOVUnicodeString& GetFilterValues() const { return _FilterValues; }

 protected:
  // Name and value text of each knowledge parameter of the list; both outputs must be empty
  // and the list not (E_INVALIDARG otherwise).
  static long GetAttributeNamesValuesFromVrqParms(const KOVListValKOVBaseUnknown_var& parameters,
                                                  KOVListValKOVUnicodeString& names,
                                                  KOVListValKOVUnicodeString& values);

  KOVIPLMNavOccurrence* _FirstOcc = nullptr;   // one reference
  KOVIPLMNavOccurrence* _SecondOcc = nullptr;  // one reference
  KOVITevPRMTable_var _RuleTable;
  KOVUnicodeString _ApplicationName;
  int _TableStatus = 0;  // 6 accepted, 4 a row lacks a required cell

 private:
  virtual long GetTableRoleToProcess(KOVUnicodeString& role) = 0;
  // Appends names and value texts; may hand out a new parameter list instead of value texts,
  // which the base then owns.
  virtual long GetListOfAttriNameAndValuesToBeFiltered(KOVListValKOVUnicodeString& names,
                                                       KOVListValKOVUnicodeString& values,
                                                       KOVListValKOVIVrqParm_var** parameters) = 0;
  virtual long CheckIfRuleVrqParmTableIsGoodOne() = 0;

  KOVListValKOVUnicodeString _FilterNames;
  KOVListValKOVUnicodeString _FilterValues;
};
