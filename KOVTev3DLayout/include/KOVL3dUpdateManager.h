#pragma once
// The worker of one update request on the route network (placing a part, connecting,
// disconnecting, giving a gap, deleting): made for the request, given one entry call and
// destroyed. It owns its copy of the placement request and keeps the space record of the
// placement's space check.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dRouteEnoughSpaceForPart.h"

class ExportedByKOVL3dModeler KOVL3dUpdateManager : public KOVBaseUnknown {
 public:
  KOVL3dUpdateManager();
  ~KOVL3dUpdateManager() override;
  // A copy would release the owned request twice.
  KOVL3dUpdateManager(const KOVL3dUpdateManager&) = delete;
  KOVL3dUpdateManager& operator=(const KOVL3dUpdateManager&) = delete;

  // Looks the raceway gap of the request up and writes it into the request itself (metres).
  // E_INVALIDARG for no request; E_FAIL when the place-on port, its context or the assigned
  // port is missing; S_FALSE, request unchanged, when no side qualifies or the lookup fails.
  long UpdatePositionDataForGap(KOVL3dPartPositionData* request);

 private:
  // Forgets the owned request without releasing it.
  void InitializePtrs();

  KOVL3dPartPositionData* _PositionData;
  // Read and written by the placement entries.
  [[maybe_unused]] int _SpaceStatus;
  [[maybe_unused]] unsigned char _AdjustOption;
  KOVL3dRouteEnoughSpaceForPart _SpaceData;
  [[maybe_unused]] unsigned char _SkipSpaceCheck;
  [[maybe_unused]] unsigned char _MarkExtremities;
};
