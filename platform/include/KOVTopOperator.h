#pragma once
// An operator of the geometric modeler: made by its creation function for one computation,
// run once, read, and released.
#include "KOVBaseUnknown.h"
#include "KOVBody.h"
#include "KOVGeoFactory.h"
#include "KOVMathPoint.h"
#include "KOVPoint.h"
#include "KOVTopData.h"
#include "KOVVertex.h"
#include "KOVWire.h"

class KOV_PLATFORM_API KOVTopOperator : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVTopOperator, KOVBaseUnknown)

 public:
  // 0 when the computation succeeded, another value when it failed. A failure of the modeler
  // itself raises a platform error.
  virtual int Run() = 0;

 protected:
  KOVTopOperator() = default;
  ~KOVTopOperator() override = default;
};

// Makes a vertex body on a geometric point; the body is made in the factory and stays there
// until it is removed.
class KOV_PLATFORM_API KOVTopVertex : public KOVTopOperator {
 public:
  // After a successful run: the body and its vertex (one reference each), else null (also
  // when the read fails).
  virtual KOVBody* GetResult() = 0;
  virtual KOVVertex* GetVertex() = 0;
};

// The length along a wire from a start vertex to an end vertex, each taken at its nearest
// place on the wire: negative when the end comes before the start.
class KOV_PLATFORM_API KOVLengthFromBodyOnWire : public KOVTopOperator {
 public:
  // After a successful run (mm); 0 when the read fails. The two arguments choose no variant
  // here and are passed 0.
  virtual double GetLength(int mode, int option) = 0;
};

// The point of a wire body at a fraction (0 to 1) of its length from its start.
class KOV_PLATFORM_API KOVComputePointOnWire : public KOVTopOperator {
 public:
  // After a successful run; a failed read leaves the point as it is.
  virtual void GetComputedPoint(KOVMathPoint& point) = 0;
};

// Each made with one reference; null when the inputs are missing or of the wrong kind.
KOV_PLATFORM_API KOVTopVertex* KOVXQDCreateTopVertex(KOVGeoFactory* factory, KOVTopData* data,
                                                     KOVPoint* point);
KOV_PLATFORM_API KOVLengthFromBodyOnWire* KOVZRTCreateLengthFromBodyOnWire(
    KOVGeoFactory* factory, KOVVertex* start, KOVVertex* end, KOVWire* wire, int skill);
KOV_PLATFORM_API KOVLengthFromBodyOnWire* KOVXQDCreateLengthFromBodyOnWire(
    KOVGeoFactory* factory, KOVVertex* start, KOVVertex* end, KOVWire* wire, int skill);
KOV_PLATFORM_API KOVComputePointOnWire* KOVXQDCreateComputePointOnWire(KOVGeoFactory* factory,
                                                                       KOVTopData* data,
                                                                       KOVBody* wire,
                                                                       double fraction);
