#pragma once
// Operators of the geometric modeler on one curve: whether a point lies on it, and its
// largest curvature over a range of its parameter.
#include "KOVCurve.h"
#include "KOVGeoFactory.h"
#include "KOVPoint.h"
#include "KOVSoftwareConfiguration.h"
#include "KOVTopOperator.h"

class KOV_PLATFORM_API KOVPointInCurve : public KOVTopOperator {
 public:
  // After a run: S_OK with the point's parameter on the curve when it lies on it (within the
  // tolerance), S_FALSE when it does not.
  virtual long GetParam(double& parameter) = 0;
};

class KOV_PLATFORM_API KOVMaxCurveCurvature : public KOVTopOperator {
 public:
  // After a run: the largest curvature (1/mm) over the range; 0 for a straight curve.
  virtual double GetMaxCurvature() = 0;
};

// Each made with one reference; null when the inputs are missing or of the wrong kind.
KOV_PLATFORM_API KOVPointInCurve* KOVXQDCreateInclusion(KOVGeoFactory* factory,
                                                        KOVSoftwareConfiguration* configuration,
                                                        KOVPoint* point, KOVCurve* curve,
                                                        double tolerance, int skill);
KOV_PLATFORM_API KOVMaxCurveCurvature* KOVXQDCreateMaxCurveCurvature(
    KOVGeoFactory* factory, KOVSoftwareConfiguration* configuration, KOVCurve* curve,
    const KOVCrvLimits& limits);

class KOV_PLATFORM_API KOVXQDTopTools {
 public:
  // 1 when the body's topology is exact (the modeler's own bodies are; a body marked
  // approximate is not).
  static int IsAZRTExactTopology(KOVBody* body);
};
