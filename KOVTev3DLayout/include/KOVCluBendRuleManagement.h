#pragma once
// Selects bend rows ("TurnRules") of a specification for a main pipe: the pipe's nominal size,
// in the column its application maps it to, and its shape and realisation type. Made and
// owned by other modules; the base runs the selection.
#include "KOVCluFittingManagement.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVCluBendRuleManagement : public KOVCluFittingManagement {
 public:
  KOVCluBendRuleManagement();
  ~KOVCluBendRuleManagement() override;

  // Takes the pipe, its application and its attributes. E_INVALIDARG for null; E_FAIL when
  // it is no technological occurrence or has no attributes.
  long SetMainPipeOcc(KOVIPLMNavOccurrence* occurrence);

 private:
  long GetTableRoleToProcess(KOVUnicodeString& role) override;
  long GetListOfAttriNameAndValuesToBeFiltered(KOVListValKOVUnicodeString& names,
                                               KOVListValKOVUnicodeString& values,
                                               KOVListValKOVIVrqParm_var** parameters) override;
  long CheckIfRuleVrqParmTableIsGoodOne() override;
  void InitializeData();

  KOVUnicodeString _SizeValue;
  KOVUnicodeString _ShapeValue;
  KOVUnicodeString _RealisationTypeValue;
  KOVListValKOVUnicodeString _AttributeNames;  // of the main pipe
  KOVListValKOVUnicodeString _AttributeValues;
};
