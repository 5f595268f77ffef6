#pragma once
// A point translated from another element along a vector of its part's frame.
#include "KOVIRPFTranslate.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {

class Translation : public KOVImplementsOn<PointBase, KOVIRPFTranslate> {
  KOV_DECLARE_CLASS(Translation, Feature)

 public:
  Translation(Feature* element, const KOVMathVector& vector);
  long Coordinates(KOVMathPoint& coordinates) override;
  long GetElement(KOVISpecObject*& element) override;
  long GetVector(KOVMathVector& vector) override;

 private:
  KOVMathVector _vector;
};

}  // namespace KOVStandIn
