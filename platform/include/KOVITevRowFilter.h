#pragma once
// Filters the rows of a specification table by criteria.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVRawCollint.h"

KOV_DECLARE_IID(KOVITevRowFilter);

class KOV_PLATFORM_API KOVITevRowFilter : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevRowFilter, KOVBaseUnknown)

 public:
  // The rows of the table that meet every criterion: a criterion is a kind (1: the column
  // named as the parameter holds the parameter's value as text) and a knowledge parameter
  // (KOVIVrqParm), at the same positions of the two lists. The result table (one reference)
  // holds the matching rows, whose numbers (from 1) are appended to rows. E_FAIL with no
  // result for no table or lists of different lengths.
  virtual long Filter(const KOVRawCollint& kinds, const KOVListValKOVBaseUnknown_var& criteria,
                      KOVBaseUnknown* table, KOVBaseUnknown*& result, KOVRawCollint& rows) = 0;
};
KOV_DECLARE_VAR(KOVITevRowFilter);
