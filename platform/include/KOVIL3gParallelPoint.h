#pragma once
// A point of a parallel (slave) route: it follows a master route's point at an offset. It
// rests on copies of the master's features imported into the slave route's part (the current
// master point, the next one, the master's route curve) and is chained to the slave points
// before and after it. Coordinates are in the slave route part's frame (mm).
#include "KOVISpecObject.h"

KOV_DECLARE_IID(KOVIL3gParallelPoint);

class KOV_PLATFORM_API KOVIL3gParallelPoint : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gParallelPoint, KOVBaseUnknown)

 public:
  // Each feature query gives S_OK with the feature (one reference), S_FALSE with null when
  // the point has none.
  virtual long GetPreviousSlavePoint(KOVISpecObject*& point) = 0;
  virtual long GetCurrentMasterExtRef(KOVISpecObject*& reference) = 0;
  virtual long GetNextMasterExtRef(KOVISpecObject*& reference) = 0;
  // The third master reference: the imported route curve of the master route.
  virtual long GetMasterCrvExtRef(KOVISpecObject*& reference) = 0;
  // The fourth: the imported section of the master route.
  virtual long GetMasterSectionExtRef(KOVISpecObject*& reference) = 0;
  // The parallel point whose previous slave point this one is.
  virtual long GetNextSlavePoint(KOVISpecObject*& point) = 0;
  virtual long GetOffset(double& offset) = 0;
  virtual long GetFirstMode(int& mode) = 0;
  virtual long GetSecondMode(int& mode) = 0;

  // A null point or reference removes it.
  virtual long SetPreviousSlavePoint(KOVISpecObject* point) = 0;
  virtual long SetNextMasterExtRef(KOVISpecObject* reference) = 0;
  virtual long GetCoordinates(double& x, double& y, double& z) = 0;
  virtual long SetCoordinates(const double& x, const double& y, const double& z) = 0;
};
KOV_DECLARE_VAR(KOVIL3gParallelPoint);
