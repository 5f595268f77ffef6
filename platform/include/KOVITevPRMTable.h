#pragma once
// A design-rule table of a specification: named columns and rows of cells, each cell a
// knowledge parameter named after its column. Rows are numbered from 1.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevPRMTable);

class KOV_PLATFORM_API KOVITevPRMTable : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPRMTable, KOVBaseUnknown)

 public:
  // The role of the table in its specification ("TurnRules", "BranchRules", ...).
  virtual KOVUnicodeString GetRole() = 0;
  virtual long GetRowCount(int& count) = 0;
  virtual long GetColumnNames(KOVListValKOVUnicodeString& names) = 0;
  // The cell of the row and the column (one reference). E_INVALIDARG, null, for a row out of
  // range; E_FAIL, null, for a column the table does not have; S_OK with null when the row
  // has no cell in that column.
  virtual long GetCell(int row, const KOVUnicodeString& column, KOVIVrqParm*& cell) = 0;
};
KOV_DECLARE_VAR(KOVITevPRMTable);
