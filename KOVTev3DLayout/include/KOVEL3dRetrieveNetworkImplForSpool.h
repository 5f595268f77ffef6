#pragma once
// The spool retriever, registered for the late type "KOVL3dRetrieveNetworkForSpool": the
// physical walk of the piping that can form one spool. When the start part's specification has
// a spool rule table, every connection the table makes a spool boundary stops the walk: the
// part inside is an extremity, the object beyond a spool end with its behaviour combination.
#include "KOVAL3dRetrieveDefaultPhysicalNetwork.h"
#include "KOVITevSpoolRuleTable.h"

class KOVEL3dRetrieveNetworkImplForSpool : public KOVAL3dRetrieveDefaultPhysicalNetwork {
  KOV_DECLARE_CLASS(KOVEL3dRetrieveNetworkImplForSpool, KOVBaseUnknown)

 public:
  long GetListOfExtremityPartsWithBehavCombination(KOVListValKOVBaseUnknown_var& parts,
                                                   KOVRawCollint& combinations) override;
  long InitializeRetrieval(KOVBaseUnknown* start, KOVL3dPortData* startPort,
                           KOVL3dPortData* referencePort,
                           const KOVL3dRetrievalOptions* options) override;
  long UpdateDataMembersSpecific(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                 KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                                 KOVBaseUnknown_var& stop, KOVListValKOVBaseUnknown_var& members,
                                 KOVListValKOVBaseUnknown_var& extremities) override;

 protected:
  ~KOVEL3dRetrieveNetworkImplForSpool() override;

 private:
  long IsSameSpecificationAsLineId(KOVBaseUnknown_var& otherLineId, unsigned char& same);
  // The connection technology between the two objects is of category 2 or 3 of the table.
  long IsWeldedBoundary(KOVBaseUnknown* current, KOVBaseUnknown* connected, bool& welded);
  // Whether the connection leaving the current object is followed (no spool end), and the
  // combination to record with the connected object when it is not.
  long Decide(KOVBaseUnknown* current, KOVBaseUnknown* ownPort, KOVBaseUnknown* connected,
              KOVBaseUnknown* connectedPort, bool& followed, int& combination);

  unsigned char _RuleTableFound = 0;
  unsigned char _RuleTableLineOption = 0;
  KOVBaseUnknown_var _LineId;
  KOVListValKOVBaseUnknown_var _ListOfSpoolEnds;
  KOVRawCollint _ListOfBehavCombinations;
  KOVITevSpoolRuleTable_var _SpoolRuleTable;
};
