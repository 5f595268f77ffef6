#pragma once
// The planes of an axis system, made features on demand, and the direction features a shape
// factory makes from planes. Both stand in no tree: they live as long as they are held.
#include "KOVIFeaturize.h"
#include "KOVIRPFDirection.h"
#include "KOVMathAxis.h"
#include "specs/Feature.h"

namespace KOVStandIn {

// A plane through the origin, normal to the direction ("NX", "NY", "NZ" on its feature).
class AxisPlane : public KOVImplements<KOVIFeaturize> {
  KOV_DECLARE_CLASS(AxisPlane, KOVBaseUnknown)

 public:
  AxisPlane(const KOVMathPoint& origin, const KOVMathVector& normal)
      : _origin(origin), _normal(normal) {}
  long Featurize(int mode, KOVISpecObject*& feature) override;

  // The plane number (1 to 3) of the axis, normal to its direction of that number.
  static long Of(const KOVMathAxis& axis, int number, KOVBaseUnknown*& plane);

 private:
  KOVMathPoint _origin;
  KOVMathVector _normal;
};

// A direction: its components as "X", "Y", "Z".
class DirectionFeature : public KOVImplementsOn<Feature, KOVIRPFDirection> {
  KOV_DECLARE_CLASS(DirectionFeature, Feature)

 public:
  explicit DirectionFeature(const KOVMathVector& components);
  long GetComponents(double& x, double& y, double& z) override;
  long SetComponents(double x, double y, double z) override;
};

}  // namespace KOVStandIn
