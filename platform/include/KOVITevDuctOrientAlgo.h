#pragma once
// The duct orientation component, made by its class name "KOVTevDuctOrientAlgo": given the
// points of a duct run, it orients the section along the run and finds the bends that cannot
// be made.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVRawCollint.h"

KOV_DECLARE_IID(KOVITevDuctOrientAlgo);

class KOV_PLATFORM_API KOVITevDuctOrientAlgo : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevDuctOrientAlgo, KOVBaseUnknown)

 public:
  // The run's points, in order (mm).
  virtual long SetPoints(const KOVListValKOVMathPoint& points) = 0;
  // The up direction the section is oriented from; mode 1: in global coordinates.
  virtual long SetReferenceVector(const KOVMathVector& reference, int mode) = 0;
  // The bend radius on the inner and the outer side of a bend (mm).
  virtual long SetBendRadii(double inner, double outer) = 0;
  // The shortest straight run kept before and after a bend (mm).
  virtual long SetMinimumStraights(double before, double after) = 0;
  // The section's half height and half width (outer, mm) at the start and the end of the run.
  virtual long SetHalfHeights(double start, double end) = 0;
  virtual long SetHalfWidths(double start, double end) = 0;
  virtual long Compute() = 0;
  // The section orientation at the point (from 1) after Compute: the reference vector, made
  // normal to the run where it starts, carried along the run and turned with it at each bend.
  // E_FAIL before Compute or outside the points.
  virtual long GetOrientationAtPoint(int index, KOVMathVector& orientation) = 0;
  // The indices (from 1, ascending) of the inner points whose bend cannot be made; E_FAIL
  // before Compute.
  virtual long GetNonManufacturablePointIndices(KOVRawCollint& indices) = 0;
};
KOV_DECLARE_VAR(KOVITevDuctOrientAlgo);
