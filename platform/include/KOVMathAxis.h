/*
 * Stores a frame as four separate values; the inline accessors read or overwrite one at a time,
 * and none derives a direction from the others.
 */
#pragma once
// A frame: an origin and three directions, by default the global frame. The directions are
// kept exactly as given; callers give orthonormal frames.
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVMathAxis {
 public:
  KOVMathAxis() = default;
  KOVMathAxis(const KOVMathPoint& origin, const KOVMathVector& first, const KOVMathVector& second,
              const KOVMathVector& third)
      : _origin(origin), _first(first), _second(second), _third(third) {}

  // The reference shows later changes to this axis and must not outlive it; the overload below
  // copies into the caller's point instead.
  const KOVMathPoint& GetOrigin() const { return _origin; }
  void GetOrigin(KOVMathPoint& origin) const { origin = _origin; }
  void SetOrigin(const KOVMathPoint& origin) { _origin = origin; }

  const KOVMathVector& GetFirstDirection() const { return _first; }
  const KOVMathVector& GetSecondDirection() const { return _second; }
  const KOVMathVector& GetThirdDirection() const { return _third; }
  void GetFirstDirection(KOVMathVector& d) const { d = _first; }
  void GetSecondDirection(KOVMathVector& d) const { d = _second; }
  void GetThirdDirection(KOVMathVector& d) const { d = _third; }
  // Leaves the other two directions as they are, so between single calls the frame may not be
  // orthonormal.
  void SetFirstDirection(const KOVMathVector& d) { _first = d; }
  void SetSecondDirection(const KOVMathVector& d) { _second = d; }
  void SetThirdDirection(const KOVMathVector& d) { _third = d; }
  void SetDirections(const KOVMathVector& first, const KOVMathVector& second,
                     const KOVMathVector& third);

 private:
  KOVMathPoint _origin;
  // Used by the default constructor only; first ^ second gives (0, 0, 1), the third, so the
  // default frame is right-handed.
  KOVMathVector _first{1.0, 0.0, 0.0};
  KOVMathVector _second{0.0, 1.0, 0.0};
  KOVMathVector _third{0.0, 0.0, 1.0};
};
