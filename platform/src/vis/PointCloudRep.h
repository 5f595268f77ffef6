#pragma once
// The stand-in's 3D representation: points in the object's frame and child representations,
// each placed in that frame by its transformation.
#include <utility>
#include <vector>

#include "KOV3DRep.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "imports/Imports.h"

namespace KOVStandIn {

class PointCloudRep : public KOV3DRep {
  KOV_DECLARE_CLASS(PointCloudRep, KOV3DRep)

 public:
  PointCloudRep() = default;

  void AddPoint(const KOVMathPoint& point) { _points.push_back(point); }
  // Takes over the caller's reference on the child.
  void AddChild(PointCloudRep* child, const KOVMathTransformation& placement);
  bool IsEmpty() const { return _points.empty() && _children.empty(); }
  KOV3DRep* GetChild(int index) const override;
  // The occurrence the representation shows (not held).
  void SetModel(const OccurrenceHandle& model) { _model = model; }

  // Every point, carried to the frame the transformation maps this representation into.
  template <class Visit>
  void ForEachPoint(const KOVMathTransformation& transformation, Visit&& visit) const {
    for (const KOVMathPoint& point : _points)
      visit(transformation * point);
    for (const auto& [child, placement] : _children)
      child->ForEachPoint(transformation * placement, visit);
  }

 protected:
  ~PointCloudRep() override;

 private:
  KOVBaseUnknown* ModelObject() const override;

  OccurrenceHandle _model;
  std::vector<KOVMathPoint> _points;
  std::vector<std::pair<PointCloudRep*, KOVMathTransformation>> _children;  // one reference each
};

}  // namespace KOVStandIn
