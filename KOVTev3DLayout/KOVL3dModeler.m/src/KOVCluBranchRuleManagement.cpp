/*
 * Turns a main pipe and a branch pipe into the column and value pairs that pick rows from a table
 * of branch rules, and checks that the table has the cells those rules need. The main pipe goes in
 * first: setting it resets the application name, which the branch pipe fills only when it is still
 * blank and which decides how sizes are read and which columns apply. The filter needs both
 * occurrences, but takes its extra attributes from the main pipe alone.
 */
#include "KOVCluBranchRuleManagement.h"

#include "KOVCluRuleFrame.h"
#include "KOVITevAttribute.h"
#include "KOVIVrqInst.h"
#include "KOVL3dAttributeServices.h"
#include "KOVTevPLMServices.h"

using KOVL3d::Identical;

KOVCluBranchRuleManagement::KOVCluBranchRuleManagement() {
  InitializeData();
}

KOVCluBranchRuleManagement::~KOVCluBranchRuleManagement() {
  InitializeData();
}

void KOVCluBranchRuleManagement::InitializeData() {
  _MainSize = KOVUnicodeString();
  _BranchSize = KOVUnicodeString();
}

long KOVCluBranchRuleManagement::SetMainPipeOcc(KOVBaseUnknown* object) {
  const long taken = KOVCluFrame::TakeFirstOccurrence(object, _FirstOcc, _ApplicationName);
  if (FAILED(taken))
    return taken;
  KOVUnicodeString attribute;
  const long rc =
      KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, object, attribute, _MainSize);
  // A successful read that leaves the size blank is still a failure, because the size later
  // becomes a filter value.
  return SUCCEEDED(rc) && !_MainSize.IsNull() ? S_OK : E_FAIL;
}

long KOVCluBranchRuleManagement::SetBranchPipeOcc(KOVBaseUnknown* object) {
  const long taken = KOVCluFrame::TakeSecondOccurrence(object, _SecondOcc, _ApplicationName);
  if (FAILED(taken))
    return taken;
  KOVUnicodeString attribute;
  // The size is read under the selector's application, not the branch's own: with a KOVPiping main
  // pipe, a KOVHVAC branch is still looked up as KOVPiping.
  const long rc = KOVL3dAttributeServices::GetObjectNominalSize(_ApplicationName, object, attribute,
                                                                _BranchSize);
  return SUCCEEDED(rc) && !_BranchSize.IsNull() ? S_OK : E_FAIL;
}

long KOVCluBranchRuleManagement::GetTableRoleToProcess(KOVUnicodeString& role) {
  role = KOVUnicodeString("BranchRules");
  return S_OK;
}

long KOVCluBranchRuleManagement::CheckIfRuleVrqParmTableIsGoodOne() {
  // The first two columns are required in every row; the third is read only for rows whose case is
  // OnSurfaceCompo.
  KOVUnicodeString first, second, third;
  if (Identical(_ApplicationName, "KOVHVAC")) {
    first = KOVUnicodeString("EquivalentDiameter");
    second = KOVUnicodeString("EquivalentDiameter2");
    third = KOVUnicodeString("Height");
  } else if (Identical(_ApplicationName, "KOVPiping") ||
             Identical(_ApplicationName, "KOVRaceway")) {
    first = KOVUnicodeString("NominalSize");
    second = KOVUnicodeString("NominalSize2");
    third = KOVUnicodeString("OutsideDiameter");
  }
  if (!_RuleTable)
    return E_INVALIDARG;
  _TableStatus = 6;
  int rows = 0;
  _RuleTable->GetRowCount(rows);
  if (rows <= 0)
    return E_FAIL;

  // Declared outside the lambda so that each early return below hands back the code of the last
  // read.
  long rc = S_OK;
  // The read of one cell; false (status 4) when it fails or gives no parameter.
  auto read = [&](int row, const KOVUnicodeString& column, KOVIVrqParm_var& cell) {
    rc = KOVCluFrame::ReadCell(_RuleTable, row, column, cell);
    if (SUCCEEDED(rc) && cell)
      return true;
    _TableStatus = 4;
    return false;
  };
  for (int row = 1; row <= rows; ++row) {
    KOVIVrqParm_var cell;
    // All three reads share one cell variable and stop at the first failure. BranchCase must stay
    // last, because the code below takes the branch case from whatever the cell holds at the end.
    if (!read(row, first, cell) || !read(row, second, cell) ||
        !read(row, KOVUnicodeString("BranchCase"), cell))
      return rc;
    // A cell that does not offer KOVIVrqInst gives status 4, while the returned code is still the
    // success of the read.
    KOVIVrqInst_var branchCase(cell);
    if (!branchCase) {
      _TableStatus = 4;
      return rc;
    }
    // The three extra cells are read only for this case, so a plain row costs 3 reads and an
    // OnSurfaceCompo row 6. Three rows with one such row make 3 + 6 + 3 = 12 reads. Overwriting
    // the cell is harmless here, as branchCase has its own handle.
    if (branchCase->Show() == KOVUnicodeString("OnSurfaceCompo") &&
        (!read(row, KOVUnicodeString("BranchPointOffset"), cell) ||
         !read(row, KOVUnicodeString("EndStyle"), cell) || !read(row, third, cell)))
      return rc;
  }
  return rc;
}

long KOVCluBranchRuleManagement::GetListOfAttriNameAndValuesToBeFiltered(
    KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
    KOVListValKOVIVrqParm_var**) {
  // The size names are appended in the order main, branch, and the two values must follow in that
  // same order to stay paired.
  KOVCluFrame::AppendTwoSizeNames(_RuleTable != NULL_var, _ApplicationName, names);
  values.Append(_MainSize);
  values.Append(_BranchSize);

  // From here on a failure leaves the sizes already appended, so the caller's lists are complete
  // only on S_OK.
  KOVITevObject_var tev(_FirstOcc);
  if (!tev || !KOVL3d::SubObject<KOVITevAttribute>(tev, _ApplicationName))
    return E_FAIL;
  KOVListValKOVBaseUnknown_var parameters;
  KOVListValKOVUnicodeString attributeNames, attributeValues;
  if (FAILED(KOVTevPLMServices::GetAllAttributesOfObject(_FirstOcc, parameters)) ||
      FAILED(GetAttributeNamesValuesFromVrqParms(parameters, attributeNames, attributeValues)) ||
      attributeNames.Size() == 0 || attributeValues.Size() == 0 || !_FirstOcc || !_SecondOcc)
    return E_FAIL;

  // The two pipes' agreement on the main pipe's attributes is asked and decides nothing.
  KOVBaseUnknown_var main(_FirstOcc), branch(_SecondOcc);
  // The comparison gets its own copy of the names, so attributeNames keeps its index pairing with
  // attributeValues for the loop below.
  KOVListValKOVUnicodeString compared = attributeNames, differing;
  unsigned char compatible = 0;
  KOVL3dAttributeServices::CheckForAttributeCompatibility(main, branch, compared, compatible,
                                                          differing, 0);

  for (int i = 1; i <= attributeNames.Size() && i <= attributeValues.Size(); ++i) {
    const KOVUnicodeString& name = attributeNames[i];
    if (name.IsNull())
      return E_FAIL;
    // Each discipline adds its own extra filter: EndStyle for KOVRaceway, Shape for KOVHVAC. A
    // KOVPiping pipe is filtered on its two sizes alone.
    if (Identical(name, "V_EndStyle") && Identical(_ApplicationName, "KOVRaceway")) {
      names.Append(KOVUnicodeString("EndStyle"));
      values.Append(attributeValues[i]);
    } else if (Identical(name, "V_Shape") && Identical(_ApplicationName, "KOVHVAC")) {
      names.Append(KOVUnicodeString("Shape"));
      values.Append(attributeValues[i]);
    }
  }
  return S_OK;
}
