#pragma once
// An output relation of an imported feature: its link to the source, with a synchronisation
// mode. The relation belongs to the feature that lists it and lives as long as it does.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVOmbOutputRelation {
 public:
  KOVOmbOutputRelation() = default;
  KOVOmbOutputRelation(const KOVOmbOutputRelation&) = delete;
  KOVOmbOutputRelation& operator=(const KOVOmbOutputRelation&) = delete;
  virtual ~KOVOmbOutputRelation() = default;

  // The synchronisation mode: 1 when the copy follows its source, 0 when it is held.
  virtual unsigned char GetSynchronizationState() = 0;
  // 1 when the copy agrees with its source at this moment.
  virtual int IsSynchronized() = 0;
  // Sets the mode (nonzero: follow). A held copy keeps the geometry it had.
  virtual long SetSynchronization(unsigned char synchronize) = 0;
};
