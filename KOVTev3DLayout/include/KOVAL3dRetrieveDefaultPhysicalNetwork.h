#pragma once
// The physical retriever with the default hooks: groups (stop at another group, stay in the
// start group), insulations and supports as attached objects, branch parts in modes 2 and 3,
// the attribute check in mode 5, and the stop flag a variant sets when its walk is over.
#include <functional>

#include "KOVAL3dRetrievePhysicalNetwork.h"

class KOVAL3dRetrieveDefaultPhysicalNetwork : public KOVAL3dRetrievePhysicalNetwork {
 public:
  KOVAL3dRetrieveDefaultPhysicalNetwork();

  long ClassifyConnectedObject(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                               KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                               KOVBaseUnknown_var& stop,
                               KOVListPtrKOVBaseUnknown& stoppedInsulations,
                               KOVListValKOVBaseUnknown_var& members,
                               KOVListValKOVBaseUnknown_var& extremities,
                               KOVListValKOVBaseUnknown_var& attached,
                               KOVListValKOVBaseUnknown_var& equipmentSide) override;
  long InitializeRetrieval(KOVBaseUnknown* start, KOVL3dPortData* startPort,
                           KOVL3dPortData* referencePort,
                           const KOVL3dRetrievalOptions* options) override;
  long CollectInsulationsOfPart(int& connectionsLeft, KOVBaseUnknown* current,
                                const KOVIL3dRoute_var& route,
                                KOVListPtrKOVBaseUnknown& insulations,
                                KOVListValKOVBaseUnknown_var& attached) override;
  void IsRetrievalStopped(unsigned char& stopped) override;
  virtual long UpdateDataMembersSpecific(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                         KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                                         KOVBaseUnknown_var& stop,
                                         KOVListValKOVBaseUnknown_var& members,
                                         KOVListValKOVBaseUnknown_var& extremities);

 protected:
  ~KOVAL3dRetrieveDefaultPhysicalNetwork() override;

  // How a trim of the members ends.
  enum class Trim { Done, NotListed, AttachedUnread };
  // Removes every member after the object's first entry (every member for a null object), each
  // once removeAttached has taken its supports and insulations out of the attached objects;
  // stops at the first member removeAttached fails for.
  Trim TrimMembersAfter(KOVListValKOVBaseUnknown_var& members,
                        KOVListValKOVBaseUnknown_var& attached, const KOVBaseUnknown_var& object,
                        const std::function<long(KOVBaseUnknown_var&,
                                                 KOVListValKOVBaseUnknown_var&)>& removeAttached);
  // Takes the parts on the member's route, or the member's insulations, out of the attached
  // objects. A route that answers without a part list gives S_OK with noPartList set.
  long RemoveAttachedOf(KOVBaseUnknown_var& member, KOVListValKOVBaseUnknown_var& attached,
                        bool& noPartList);

  unsigned char _StopAtOtherGroup = 1;
  unsigned char _StayInStartGroup = 0;
  KOVBaseUnknown_var _hUnkStartGroup;
  unsigned char _RetrievalStopped = 0;
};
