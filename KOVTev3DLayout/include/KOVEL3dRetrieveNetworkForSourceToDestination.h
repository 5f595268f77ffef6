#pragma once
// The source-to-destination retriever, registered for the late type
// "KOVL3dRetrieveNetworkForSourceToDestination": the physical walk ends where it meets the
// destination set beforehand, and the members keep only the path explored last.
#include "KOVAL3dRetrieveDefaultPhysicalNetwork.h"

class KOVEL3dRetrieveNetworkForSourceToDestination : public KOVAL3dRetrieveDefaultPhysicalNetwork {
  KOV_DECLARE_CLASS(KOVEL3dRetrieveNetworkForSourceToDestination, KOVBaseUnknown)

 public:
  long SetDestinationObject(const KOVBaseUnknown_var& object) override;
  long RemoveUselessMembers(KOVListValKOVBaseUnknown_var& members,
                            KOVListValKOVBaseUnknown_var& attached,
                            KOVBaseUnknown_var object) override;
  long UpdateDataMembersSpecific(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                 KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                                 KOVBaseUnknown_var& stop, KOVListValKOVBaseUnknown_var& members,
                                 KOVListValKOVBaseUnknown_var& extremities) override;

 protected:
  ~KOVEL3dRetrieveNetworkForSourceToDestination() override;

 private:
  // Takes out of the attached objects what belongs to a member that is dropped.
  long RemoveUselessSupportsAndInsulation(KOVBaseUnknown_var& member,
                                          KOVListValKOVBaseUnknown_var& attached);

  KOVBaseUnknown_var _DestinationObject;
};
