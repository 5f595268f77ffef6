#pragma once
// The tolerances of the platform's geometry: the model resolution (smallest length told
// apart, mm), a small epsilon for relative and near-zero tests, and the angular tolerance.
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVTolerance {
 public:
  KOVTolerance() = default;
  KOVTolerance(double resolution, double epsilon, double angularTolerance)
      : _resolution(resolution), _epsilon(epsilon), _angular(angularTolerance) {}

  double GetResolution() const { return _resolution; }
  double GetEpsilon() const { return _epsilon; }
  double GetAngularTolerance() const { return _angular; }

  // Two lengths closer than this are the same length.
  double EpsilonForLengthTest() const { return _resolution; }
  // Relative difference under which two values are the same.
  double EpsilonForRelativeTest() const { return _epsilon; }
  // Two angles (radians) closer than this are the same angle.
  double EpsilonForAngleTest() const { return _angular; }

 private:
  double _resolution = 0.001;
  double _epsilon = 1e-13;
  double _angular = 1e-9;
};

// The tolerance of the session's documents.
KOV_PLATFORM_API const KOVTolerance& KOVGetDefaultTolerance();
