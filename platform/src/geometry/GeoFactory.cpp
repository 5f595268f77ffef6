// The geometric container of a part, answered by the part's feature container through an
// extension, and the body utilities that read wires.
#include "KOVDictionary.h"
#include "KOVError.h"
#include "KOVGmoUtilitiesBody.h"
#include "KOVMathLine.h"
#include "KOVTolerance.h"
#include "control/Faults.h"
#include "geometry/Body.h"

namespace KOVStandIn {
namespace {

class GeoFactory : public KOVImplements<KOVGeoFactory> {
  KOV_DECLARE_CLASS(GeoFactory, KOVBaseUnknown)

 public:
  double GetResolution(int) override { return KOVGetDefaultTolerance().GetResolution(); }
};

KOVBaseUnknown* MakeGeoFactory() {
  return new GeoFactory;
}

struct Registration {
  Registration() { KOVFillDictionary("PartContainer", IID_KOVGeoFactory, MakeGeoFactory); }
} registration;

}  // namespace
}  // namespace KOVStandIn

namespace {
[[noreturn]] void Raise() {
  KOVThrow(new KOVError("NoTangent", "KOVHostStandIn"));
}
}  // namespace

// At a path point (within the resolution) the wire's own tangent there; elsewhere the
// direction of the nearest segment.
KOVMathDirection KOVGmoUtilitiesBody::GetTangent(KOVBody* wire, KOVBody* point, KOVGeoFactory*,
                                                 KOVMathPoint& scratch) {
  using KOVStandIn::Body;
  KOVStandIn::StandInCall standInCall("KOVGmoUtilitiesBody::GetTangent");
  if (standInCall.Fails())
    Raise();
  Body* curve = Body::FromInterface(wire);
  Body* at = Body::FromInterface(point);
  if (!curve || !at || !at->FirstVertex() || curve->Path().size() < 2)
    Raise();
  const KOVMathPoint target = at->FirstVertex()->Coordinates();
  const std::vector<KOVMathPoint>& path = curve->Path();
  const double resolution = KOVGetDefaultTolerance().GetResolution();
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i].DistanceTo(target) <= resolution) {
      scratch = path[i];
      return KOVMathDirection(curve->Tangents()[i]);
    }
  double best = -1.0;
  KOVMathVector direction(1, 0, 0);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const KOVMathLine segment(path[i - 1], path[i]);
    double t = 0.0;
    segment.GetParam(target, t);
    const KOVMathPoint foot = segment.EvalPoint(t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t));
    const double distance = foot.DistanceTo(target);
    if (best < 0.0 || distance < best) {
      best = distance;
      scratch = foot;
      direction = path[i] - path[i - 1];
    }
  }
  return KOVMathDirection(direction);
}
