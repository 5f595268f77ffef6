#pragma once
// Selects insulation dimension rows ("InsulationDimension") of an insulation specification for
// a part: its nominal size, the larger one of a part with several sizes. Made and owned by
// other modules; the base runs the selection.
#include "KOVBaseUnknown.h"
#include "KOVCluFittingManagement.h"
#include "KOVL3dModelerExport.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVCluInsulationRuleManagement : public KOVCluFittingManagement {
 public:
  KOVCluInsulationRuleManagement();
  ~KOVCluInsulationRuleManagement() override;

  // Takes the part and its size. E_INVALIDARG for null; E_FAIL when it is no technological
  // occurrence or has no size.
  long SetPart(KOVBaseUnknown* object);

  // The insulation tables are in the specification of the role "InsulationSpec".
  long GetSpecTypeFromRole(KOVITevSpecResource* resource, KOVUnicodeString& type) override;

 private:
  long GetTableRoleToProcess(KOVUnicodeString& role) override;
  long GetListOfAttriNameAndValuesToBeFiltered(KOVListValKOVUnicodeString& names,
                                               KOVListValKOVUnicodeString& values,
                                               KOVListValKOVIVrqParm_var** parameters) override;
  long CheckIfRuleVrqParmTableIsGoodOne() override;
  void InitializeData();

  KOVUnicodeString _PartSize;
};
