#pragma once
// The network retrieval interface of the layout: a walk of the connection graph from a start
// part or route that sorts what it meets into members, extremities, attached objects and
// equipment-side parts, with the secondary results of the last walk read through the getters.
#include "KOVBaseUnknown.h"
#include "KOVL3dPortData.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVRawCollint.h"

KOV_DECLARE_IID(KOVIL3dRetrieveNetwork);

class KOV_PLATFORM_API KOVIL3dRetrieveNetwork : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dRetrieveNetwork, KOVBaseUnknown)

 public:
  // The object at which a walk ends, for the retrievers that look for one.
  virtual long SetDestinationObject(const KOVBaseUnknown_var& object) = 0;
  // The objects later walks must not enter.
  virtual long SetListOfPartsToIgnore(const KOVListValKOVBaseUnknown_var& list) = 0;
  // The walk: mode, start object, include-start, an unused byte, the four output lists, the
  // start port and the reference port (either may be null), stop-at-other-group,
  // stay-in-start-group and ignore-shape.
  virtual long GetAllConnectedParts(
      const int& mode, KOVBaseUnknown* start, unsigned char includeStart, unsigned char unused,
      KOVListValKOVBaseUnknown_var& members, KOVListValKOVBaseUnknown_var& extremities,
      KOVListValKOVBaseUnknown_var& attached, KOVListValKOVBaseUnknown_var& equipmentSide,
      KOVL3dPortData* startPort, KOVL3dPortData* referencePort, unsigned char stopAtOtherGroup,
      unsigned char stayInStartGroup, unsigned char ignoreShape) = 0;
  virtual long GetListOfInsulations(KOVListValKOVBaseUnknown_var& insulations) = 0;
  virtual long GetListOfTerminalParts(KOVListValKOVBaseUnknown_var& parts) = 0;
  virtual long GetListOfExtremityPartsWithBehavCombination(KOVListValKOVBaseUnknown_var& parts,
                                                           KOVRawCollint& combinations) = 0;
  virtual long GetListOfExtremityPartsWithPorts(KOVListValKOVBaseUnknown_var& parts,
                                                KOVListValKOVBaseUnknown_var& ports) = 0;
};

KOV_DECLARE_VAR(KOVIL3dRetrieveNetwork);
