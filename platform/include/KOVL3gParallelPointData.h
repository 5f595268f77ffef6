#pragma once
// The values a parallel point is made from: the algorithm details (an offset of 0.0 or more
// and two mode integers), the imported master references, the previous slave point, the
// sections, and the master point's coordinates and the direction to the next master point
// in the slave route part's frame. A value; it holds a reference on each feature.
#include "KOVISpecObject.h"
#include "KOVPlatformExport.h"
#include "KOVRawColldouble.h"

class KOV_PLATFORM_API KOVL3gParallelPointData {
 public:
  KOVL3gParallelPointData() = default;

  long SetAlgoDetailsForParallelPoint(double offset, int firstMode, int secondMode);
  // E_FAIL while the details were never set.
  long GetAlgoDetailsForParallelPoint(double& offset, int& firstMode, int& secondMode) const;

  // Setters take null to clear. Getters give S_OK with the feature (one reference), S_FALSE
  // with null when none is set.
  long SetCurrentMasterExtRefForParallelPoint(KOVISpecObject* reference);
  long GetCurrentMasterExtRefForParallelPoint(KOVISpecObject*& reference) const;
  long SetNextMasterExtRefForParallelPoint(KOVISpecObject* reference);
  long GetNextMasterExtRefForParallelPoint(KOVISpecObject*& reference) const;
  long SetPreviousSlaveForParallelPoint(KOVISpecObject* point);
  long GetPreviousSlaveForParallelPoint(KOVISpecObject*& point) const;
  long SetMasterCrvExtRefForParallelPoint(KOVISpecObject* reference);
  long GetMasterCrvExtRefForParallelPoint(KOVISpecObject*& reference) const;
  long SetSectionsForParallelPoint(KOVISpecObject* masterSection, KOVISpecObject* slaveSection);
  long GetSectionsForParallelPoint(KOVISpecObject*& masterSection,
                                   KOVISpecObject*& slaveSection) const;

  // Three coordinates; E_INVALIDARG for another count.
  long SetMasterCoordsInSlaveContextForParallelPoint(const KOVRawColldouble& coordinates);
  long GetMasterCoordsInSlaveContextForParallelPoint(KOVRawColldouble& coordinates) const;
  // Three components, or none when there is no next master point.
  long SetZDirInSlaveContextForParallelPoint(const KOVRawColldouble& direction);
  long GetZDirInSlaveContextForParallelPoint(KOVRawColldouble& direction) const;

 private:
  bool _hasAlgoDetails = false;
  double _offset = 0.0;
  int _firstMode = 0;
  int _secondMode = 0;
  KOVISpecObject_var _currentMaster;
  KOVISpecObject_var _nextMaster;
  KOVISpecObject_var _previousSlave;
  KOVISpecObject_var _masterCurve;
  KOVISpecObject_var _masterSection;
  KOVISpecObject_var _slaveSection;
  KOVRawColldouble _masterCoordinates;
  KOVRawColldouble _zDirection;
};
