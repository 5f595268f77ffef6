/*
 * The constructors ignore their argument, and assignment copies nothing and returns the object it
 * was called on.
 */
#include "KOVL3dRepairManager.h"

KOVL3dRepairManager::KOVL3dRepairManager(KOVIPLMNavOccurrence*) {}

KOVL3dRepairManager::KOVL3dRepairManager(const KOVL3dRepairManager&) {}

KOVL3dRepairManager& KOVL3dRepairManager::operator=(const KOVL3dRepairManager&) {
  return *this;
}

KOVL3dRepairManager::~KOVL3dRepairManager() = default;
