// The builder's route points of other kinds.
#include "control/Faults.h"
#include "geometry/GeoFactory.h"
#include "geometry/Planes.h"
#include "layout/GeomRoute.h"
#include "model/Builder.h"

namespace KOVStandIn {
namespace {
// Aggregates the feature under the route's geometric route and hands out a handle on it.
KOVISpecObject_var UnderRoute(KOVBaseUnknown* routeOccurrence, Feature* feature) {
  Feature* geometry = Feature::FromInterface(Builder::GeomRouteOf(routeOccurrence));
  if (!geometry) {
    feature->Release();
    return KOVISpecObject_var();
  }
  geometry->Append(feature);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(feature));
  feature->Release();
  return handle;
}
}  // namespace

KOVISpecObject_var Builder::ComputedPoint(KOVBaseUnknown* routeOccurrence,
                                          const KOVMathPoint& local,
                                          const KOVISpecObject_var& base) {
  const KOVStandIn::StandInScope standInScope;
  auto* made = new KOVStandIn::ComputedPoint(local);
  if (Feature* from = Feature::FromInterface(base))
    made->SetLink("BasePoint", from);
  return UnderRoute(routeOccurrence, made);
}

KOVISpecObject_var Builder::PortPoint(KOVBaseUnknown* routeOccurrence,
                                      const KOVISpecObject_var& underlying) {
  const KOVStandIn::StandInScope standInScope;
  Feature* on = Feature::FromInterface(underlying);
  if (!on)
    return KOVISpecObject_var();
  return UnderRoute(routeOccurrence, new KOVStandIn::PortPoint(on));
}

KOVISpecObject_var Builder::Direction(KOVBaseUnknown* routeOccurrence,
                                      const KOVMathVector& direction) {
  const KOVStandIn::StandInScope standInScope;
  return UnderRoute(routeOccurrence, new DirectionFeature(direction));
}

namespace {
Spline* FlexibleCurveOf(KOVBaseUnknown* routeOccurrence) {
  GeomRoute* geometry = GeomRoute::FromInterface(Builder::GeomRouteOf(routeOccurrence));
  return geometry ? geometry->Flexible() : nullptr;
}
}  // namespace

void Builder::SetGeometryType(const KOVISpecObject_var& feature, int type) {
  const KOVStandIn::StandInScope standInScope;
  if (Feature* model = Feature::FromInterface(feature))
    model->SetInteger(kGeometryTypeAttribute, type);
}

void Builder::KeepTangent(KOVBaseUnknown* routeOccurrence, int index) {
  const KOVStandIn::StandInScope standInScope;
  if (Spline* spline = FlexibleCurveOf(routeOccurrence))
    spline->KeepTangent(index);
}

int Builder::TangentSense(KOVBaseUnknown* routeOccurrence, int index) {
  const KOVStandIn::StandInScope standInScope;
  Spline* spline = FlexibleCurveOf(routeOccurrence);
  return spline ? spline->TangentSense(index) : 0;
}

}  // namespace KOVStandIn
