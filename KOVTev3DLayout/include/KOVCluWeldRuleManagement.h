#pragma once
// Selects the connection technique rows ("ConnectionTechnoTable") of a specification for a
// part and the port it connects at, with the filter the connection-technology table gives for
// them. Made and owned by other modules; the base runs the selection.
#include "KOVBaseUnknown.h"
#include "KOVCluFittingManagement.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVCluWeldRuleManagement : public KOVCluFittingManagement {
 public:
  KOVCluWeldRuleManagement();
  ~KOVCluWeldRuleManagement() override;

  // Each takes the part and a port; the filter then uses the port of the last call: the port
  // it connects to, or its own selected port. The application is the part's, or the port's
  // for equipment. E_INVALIDARG for an empty argument; E_FAIL when a view is missing.
  long SetConnectedPartWithPortOcc(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port);
  long SetSelectedPartWithPortOcc(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port);

 protected:
  long GetTableRoleToProcess(KOVUnicodeString& role) override;
  // Without a parameter-list output the filter's values are texts; with one, a new list of
  // its parameters is handed out (the caller owns it) and the values are not touched.
  long GetListOfAttriNameAndValuesToBeFiltered(KOVListValKOVUnicodeString& names,
                                               KOVListValKOVUnicodeString& values,
                                               KOVListValKOVIVrqParm_var** parameters) override;
  long CheckIfRuleVrqParmTableIsGoodOne() override;

 private:
  long SetPartWithPort(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port,
                       KOVBaseUnknown*& member, unsigned char connected);
  // The table's answer is usable: it succeeded, and a filter of names and values lists their
  // sources.
  static bool Answered(long rc, const KOVListValKOVUnicodeString& sources, int names, int values);
  void InitializeData();

  KOVBaseUnknown* _SelectedPort = nullptr;   // one reference
  KOVBaseUnknown* _ConnectedPort = nullptr;  // one reference
  unsigned char _Connected = 0;              // 1: the filter uses the connected port
};
