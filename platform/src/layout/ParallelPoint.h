#pragma once
// The stand-in's parallel point: it keeps its own coordinates (the modeler's offset
// construction from the master is not reproduced) and links the features of the record it
// was made from. The previous slave point is the link "PrevSlavePtParallelRoute".
#include <functional>

#include "KOVIL3gParallelPoint.h"
#include "KOVL3gParallelPointData.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {

class ParallelPoint : public KOVImplementsOn<PointBase, KOVIL3gParallelPoint> {
  KOV_DECLARE_CLASS(ParallelPoint, Feature)

 public:
  ParallelPoint(const KOVMathPoint& coordinates, const KOVL3gParallelPointData& data);

  long Coordinates(KOVMathPoint& coordinates) override;

  long GetPreviousSlavePoint(KOVISpecObject*& point) override;
  long GetCurrentMasterExtRef(KOVISpecObject*& reference) override;
  long GetNextMasterExtRef(KOVISpecObject*& reference) override;
  long GetMasterCrvExtRef(KOVISpecObject*& reference) override;
  long GetMasterSectionExtRef(KOVISpecObject*& reference) override;
  long GetNextSlavePoint(KOVISpecObject*& point) override;
  long GetOffset(double& offset) override;
  long GetFirstMode(int& mode) override;
  long GetSecondMode(int& mode) override;
  long SetPreviousSlavePoint(KOVISpecObject* point) override;
  long SetNextMasterExtRef(KOVISpecObject* reference) override;
  long GetCoordinates(double& x, double& y, double& z) override;
  long SetCoordinates(const double& x, const double& y, const double& z) override;

  static constexpr const char* PreviousSlaveLink = "PrevSlavePtParallelRoute";

  // The record's master coordinates and Z direction, as given.
  const KOVRawColldouble& MasterCoordinates() const { return _masterCoordinates; }
  const KOVRawColldouble& ZDirection() const { return _zDirection; }

  // A new point of the same record whose links go to what relink gives for each linked
  // feature (by link name); a link relink gives null for is left out.
  ParallelPoint* CopyWith(const std::function<Feature*(const char*, Feature*)>& relink) const;

 private:
  long Linked(const char* name, KOVISpecObject*& feature);
  long Relink(const char* name, KOVISpecObject* feature);

  KOVMathPoint _coordinates;
  double _offset = 0.0;
  int _firstMode = 0;
  int _secondMode = 0;
  KOVRawColldouble _masterCoordinates;
  KOVRawColldouble _zDirection;
};

}  // namespace KOVStandIn
