#pragma once
// The physical-in-logical retriever, registered for the late type
// "KOVL3dRetrieveNetworkForPhyInLogDrivenPart": the physical walk of the parts that belong to
// the start part's logical line. Objects outside the line end the walk, equipment and objects
// with a related object are extremities, sizes and shapes are compared in mode 5, and the
// members keep only the path explored last.
#include "KOVAL3dRetrieveDefaultPhysicalNetwork.h"

class KOVEL3dRetrieveNetworkForPhyInLogDrivenPart : public KOVAL3dRetrieveDefaultPhysicalNetwork {
  KOV_DECLARE_CLASS(KOVEL3dRetrieveNetworkForPhyInLogDrivenPart, KOVBaseUnknown)

 public:
  long InitializeRetrieval(KOVBaseUnknown* start, KOVL3dPortData* startPort,
                           KOVL3dPortData* referencePort,
                           const KOVL3dRetrievalOptions* options) override;
  long RemoveUselessMembers(KOVListValKOVBaseUnknown_var& members,
                            KOVListValKOVBaseUnknown_var& attached,
                            KOVBaseUnknown_var object) override;
  long CheckAttributeOfInputPart(KOVBaseUnknown* connected, unsigned char& matches,
                                 unsigned char& keepAsMember) override;
  long UpdateDataMembersSpecific(KOVBaseUnknown* current, KOVBaseUnknown* ownPort,
                                 KOVBaseUnknown* connected, KOVBaseUnknown* connectedPort,
                                 KOVBaseUnknown_var& stop, KOVListValKOVBaseUnknown_var& members,
                                 KOVListValKOVBaseUnknown_var& extremities) override;

 protected:
  ~KOVEL3dRetrieveNetworkForPhyInLogDrivenPart() override;

 private:
  // The objects of the object's logical line (one reference each).
  long GetPartLineIDInformation(KOVBaseUnknown* object, KOVListPtrKOVBaseUnknown& lineMembers);
  long RemoveUselessSupportsAndInsulation(KOVBaseUnknown_var& member,
                                          KOVListValKOVBaseUnknown_var& attached);
  void ReleaseLineMembers();

  unsigned char _IgnoreShape = 0;
  KOVUnicodeString _Shape;
  KOVUnicodeString _NominalSize;
  KOVUnicodeString _NominalSizeName;
  KOVListPtrKOVBaseUnknown _ListPUnkLineIdMembers;
};
