#pragma once
// The logical network retriever, registered for the late type "KOVL3dRetrieveLogicalNetwork":
// the walk stays in the start object's logical line and ends at a destination.
#include <vector>

#include "KOVAL3dRetrieveLogicalNetwork.h"

class KOVEL3dRetrieveNetworkForLogicalPart : public KOVAL3dRetrieveLogicalNetwork {
  KOV_DECLARE_CLASS(KOVEL3dRetrieveNetworkForLogicalPart, KOVBaseUnknown)

 public:
  long SetDestinationObject(const KOVBaseUnknown_var& object) override;
  long InitializeRetrieval(KOVBaseUnknown* start, KOVL3dPortData* startPort,
                           KOVL3dPortData* referencePort,
                           const KOVL3dRetrievalOptions* options) override;
  void IsRetrievalStopped(unsigned char& stopped) override;
  long UpdateDataMembersSpecific(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                 KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                                 KOVBaseUnknown_var& marked, KOVListValKOVBaseUnknown_var& members,
                                 KOVListValKOVBaseUnknown_var& extremities,
                                 KOVListValKOVBaseUnknown_var& extremityPorts) override;

 private:
  // Fills the line members from the object's logical line and indexes them by identity.
  void FillLineMembers(KOVBaseUnknown* object);

  unsigned char _RetrievalStopped = 0;
  KOVBaseUnknown_var _DestinationObject;
  // The identities of _ListPUnkLineIdMembers, sorted; the room is kept from walk to walk.
  std::vector<KOVBaseUnknown*> _lineMemberIdentities;
};
