#pragma once
// Builds scenes in a Model for tests, benchmarks and examples.
#include <initializer_list>

#include "KOVListValKOVMathPoint.h"
#include "KOVMathPoint.h"
#include "model/Model.h"

namespace KOVStandIn {

class KOV_PLATFORM_API Builder {
 public:
  explicit Builder(Model& model) : _model(model) {}

  Model& GetModel() const { return _model; }

  // The points of a straight-segment run, in order (millimetres, global coordinates).
  static KOVListValKOVMathPoint RunPoints(std::initializer_list<KOVMathPoint> points);

 private:
  Model& _model;
};

}  // namespace KOVStandIn
