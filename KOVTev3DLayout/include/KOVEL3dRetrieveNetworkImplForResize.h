#pragma once
// The resize retriever, registered for the late type "KOVL3dRetrieveNetworkForResize": the
// physical walk crosses only objects of the reference's size (and, unless told otherwise,
// shape); a reducer to another size is kept and not crossed, anything else of another size is
// an extremity. In HVAC with the flag "LA_KRB_ParametricPartFiltering" on, the size is the duct
// section.
#include "KOVAL3dRetrievePhysicalNetwork.h"

class KOVEL3dRetrieveNetworkImplForResize : public KOVAL3dRetrievePhysicalNetwork {
  KOV_DECLARE_CLASS(KOVEL3dRetrieveNetworkImplForResize, KOVBaseUnknown)

 public:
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
  long CheckAttributeOfInputPart(KOVBaseUnknown* connected, unsigned char& matches,
                                 unsigned char& keepAsMember) override;

 protected:
  ~KOVEL3dRetrieveNetworkImplForResize() override = default;

 private:
  // Whether one port of a connected part counts: of the reference's size (or section) and
  // shape. E_FAIL when a value cannot be read.
  long PortCounts(KOVBaseUnknown* port, bool& counts);

  KOVUnicodeString _Shape;
  KOVUnicodeString _NominalSize;
  KOVUnicodeString _NominalSizeName;
  unsigned char _IgnoreShape = 0;
  unsigned char _CompareSections = 0;
  unsigned char _ParametricFilteringFlag = 0;
  KOVUnicodeString _Height;
  KOVUnicodeString _Width;
  KOVUnicodeString _CornerRadius;
};
