#pragma once
// The repair manager of a product occurrence: an exported class other modules derive from and
// keep; it holds nothing itself.
#include "KOVIPLMNavOccurrence.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVL3dRepairManager {
 public:
  explicit KOVL3dRepairManager(KOVIPLMNavOccurrence* occurrence);
  KOVL3dRepairManager(const KOVL3dRepairManager& other);
  KOVL3dRepairManager& operator=(const KOVL3dRepairManager& other);
  virtual ~KOVL3dRepairManager();
};
