#pragma once
// Selects reducer rows ("ReducerRules") of a specification between a large and a small route:
// the two nominal sizes, and the shape or realisation type the two routes share. Made and owned
// by other modules; the base runs the selection.
#include "KOVBaseUnknown.h"
#include "KOVCluFittingManagement.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVL3dModelerExport.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVCluReducerRuleManagement : public KOVCluFittingManagement {
 public:
  KOVCluReducerRuleManagement();
  ~KOVCluReducerRuleManagement() override;

  // Each takes the route and its nominal size. E_INVALIDARG for null; E_FAIL when it is no
  // technological occurrence. The large route gives the selector its application; the small
  // route only while the selector has none.
  long SetLargeRouteOcc(KOVBaseUnknown* object);
  long SetSmallRouteOcc(KOVBaseUnknown* object);

 private:
  long GetTableRoleToProcess(KOVUnicodeString& role) override;
  long GetListOfAttriNameAndValuesToBeFiltered(KOVListValKOVUnicodeString& names,
                                               KOVListValKOVUnicodeString& values,
                                               KOVListValKOVIVrqParm_var** parameters) override;
  long CheckIfRuleVrqParmTableIsGoodOne() override;
  void InitializeData();

  KOVIPLMNavOccurrence* _SmallRouteOcc = nullptr;  // one reference
  KOVUnicodeString _LargeSize;
  KOVUnicodeString _SmallSize;
};
