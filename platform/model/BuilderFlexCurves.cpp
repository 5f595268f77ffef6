// The builder's flexible-curve features.
#include "control/Faults.h"
#include "flex/ControlPoints.h"
#include "layout/FlexCurve.h"
#include "model/Builder.h"

namespace KOVStandIn {

// Needs an occurrence with a part; without one nothing is created and the handle is empty.
KOVISpecObject_var Builder::FlexCurve(KOVBaseUnknown* occurrence,
                                      const std::vector<KOVMathPoint>& controlPoints, short level) {
  const KOVStandIn::StandInScope standInScope;
  Feature* part = Feature::FromInterface(PartOf(occurrence));
  if (!part)
    return KOVISpecObject_var();
  auto* curve = new KOVStandIn::FlexCurve(KOVUnicodeString("FlexCurve"));
  part->Append(curve);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(curve));
  // Drops the reference from new once the part and the handle hold the curve; the raw pointer
  // stays usable below because of them.
  curve->Release();
  // Each point is made in the same occurrence and appended in the order given, which sets the
  // order along the curve.
  for (const KOVMathPoint& local : controlPoints)
    curve->AppendControlPoint(Point(occurrence, local, "ControlPoint"));
  // A level of 0 or less skips the configuration and leaves the curve as constructed.
  if (level > 0)
    curve->Configure(level);
  return handle;
}

bool Builder::SetFlexBuildStatus(const KOVISpecObject_var& curve, int status, int detail) {
  KOVStandIn::FlexCurve* model = KOVStandIn::FlexCurve::FromInterface(curve);
  if (!model)
    return false;
  model->SetBuildStatus(status, detail);
  return true;
}

bool Builder::RemoveFlexCurveAttribute(const KOVISpecObject_var& curve, const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  KOVStandIn::FlexCurve* model = KOVStandIn::FlexCurve::FromInterface(curve);
  if (!model)
    return false;
  // Takes away both the declaration and the attribute itself, so neither is left without the
  // other.
  model->Undeclare(name);
  model->RemoveAttribute(name.c_str());
  return true;
}

}  // namespace KOVStandIn

namespace KOVStandIn {

KOVBaseUnknown_var Builder::FlexibleRouteReference(const KOVISpecObject_var& curve) {
  return KOVStandIn::FlexibleRouteReferenceOver(curve);
}

}  // namespace KOVStandIn
