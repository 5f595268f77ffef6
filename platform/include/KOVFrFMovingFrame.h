#pragma once
// The moving frame of a sweep: a frame along a guide curve, one function of the curve's
// parameter (0 at its start, 1 at its end). Its third direction is the curve's tangent; its
// first turns about the tangent no more than the curve makes it (a rotation-minimising frame).
// Made by a topological circle sweep over the guide, with a law for the circle's radius.
#include "KOVBaseUnknown.h"
#include "KOVBody.h"
#include "KOVGeoFactory.h"
#include "KOVMathAxis.h"
#include "KOVTopData.h"

// A law of the geometric modeler: a value along a parameter range.
class KOV_PLATFORM_API KOVLaw : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVLaw, KOVBaseUnknown)

 public:
  KOVLaw(double start, double end, double value) : _start(start), _end(end), _value(value) {}
  double GetStart() const { return _start; }
  double GetEnd() const { return _end; }
  double GetValue() const { return _value; }

 protected:
  ~KOVLaw() override = default;

 private:
  double _start, _end, _value;
};

class KOV_PLATFORM_API KOVFrFMovingFrame : public KOVBaseUnknown {
 public:
  // The frame at the parameter (0 to 1): origin on the curve, directions unit. E_FAIL outside.
  virtual long GetAxis(double parameter, KOVMathAxis& axis) = 0;
};

class KOV_PLATFORM_API KOVFrFTopologicalCircleSweep : public KOVBaseUnknown {
 public:
  // The sweep's moving frame (one reference), or null.
  virtual KOVFrFMovingFrame* GetMovingFrame() = 0;
};

// A constant law over the range (one reference), made in the factory; null without one.
KOV_PLATFORM_API KOVLaw* KOVCreateConstantLaw(KOVGeoFactory* factory, double start, double end,
                                              double value);
// The circle sweep of the radius law along the guide, a wire body (one reference); null for
// a missing input or a guide that is no wire.
KOV_PLATFORM_API KOVFrFTopologicalCircleSweep* KOVXQDCreateFrFTopologicalCircleSweep(
    KOVGeoFactory* factory, KOVTopData* data, KOVBody* guide, KOVLaw* radius);
