#include "KOVL3dUpdateManager.h"

KOVL3dUpdateManager::KOVL3dUpdateManager()
    : _PositionData(nullptr),
      _SpaceStatus(0),
      _AdjustOption(1),
      _SkipSpaceCheck(0),
      _MarkExtremities(0) {}

KOVL3dUpdateManager::~KOVL3dUpdateManager() {
  if (_PositionData)
    _PositionData->Release();
  _PositionData = nullptr;
  _SpaceData = KOVL3dRouteEnoughSpaceForPart();
}

void KOVL3dUpdateManager::InitializePtrs() {
  _PositionData = nullptr;
}
