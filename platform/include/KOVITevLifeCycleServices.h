#pragma once
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVITevLifeCycleServices);

// Life-cycle services of the domain's features.
class KOV_PLATFORM_API KOVITevLifeCycleServices : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevLifeCycleServices, KOVBaseUnknown)

 public:
  // Deletes the feature with its links: it leaves its father, its own links are cut and the
  // links that point to it are left without a target. E_FAIL for a point that stands under a
  // geometric route still holding it among its points: the route's point list points to it.
  virtual long DeleteFeature(KOVISpecObject* feature) = 0;
};
KOV_DECLARE_VAR(KOVITevLifeCycleServices);
