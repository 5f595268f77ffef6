#pragma once
// The item-management preference of the session.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIUbrItmPreference);

class KOV_PLATFORM_API KOVIUbrItmPreference : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIUbrItmPreference, KOVBaseUnknown)

 public:
  // The session's preference (no reference added); null when item management is not there.
  static KOVIUbrItmPreference* GetInterface();
  // Whether parts are managed as items.
  virtual bool IsItemManagementActive() = 0;
};
