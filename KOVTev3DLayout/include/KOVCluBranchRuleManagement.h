#pragma once
// Selects branch rows ("BranchRules") of a specification for a main pipe and a branch pipe:
// the two nominal sizes, and the raceway's end style or the HVAC shape of the main pipe. Made
// and owned by other modules; the base runs the selection.
#include "KOVBaseUnknown.h"
#include "KOVCluFittingManagement.h"
#include "KOVL3dModelerExport.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVCluBranchRuleManagement : public KOVCluFittingManagement {
 public:
  KOVCluBranchRuleManagement();
  ~KOVCluBranchRuleManagement() override;

  // Each takes the pipe and its nominal size. E_INVALIDARG for null; E_FAIL when it is no
  // technological occurrence or has no size. The main pipe gives the selector its
  // application; the branch pipe only while the selector has none.
  long SetMainPipeOcc(KOVBaseUnknown* object);
  long SetBranchPipeOcc(KOVBaseUnknown* object);

 private:
  long GetTableRoleToProcess(KOVUnicodeString& role) override;
  long GetListOfAttriNameAndValuesToBeFiltered(KOVListValKOVUnicodeString& names,
                                               KOVListValKOVUnicodeString& values,
                                               KOVListValKOVIVrqParm_var** parameters) override;
  long CheckIfRuleVrqParmTableIsGoodOne() override;
  void InitializeData();

  KOVUnicodeString _MainSize;
  KOVUnicodeString _BranchSize;
};
