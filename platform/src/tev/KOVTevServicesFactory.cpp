/*
 * Hands out small stateless service objects and removes features from their model. A feature
 * interface is first turned into its model object, and whatever does not convert is refused.
 * Removal then comes down to detaching the feature, after checks for features that something else
 * still depends on.
 */
#include "KOVTevServicesFactory.h"

#include <algorithm>

#include "KOVIMfFvertex.h"
#include "KOVTevPartServices.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/PointFeature.h"

namespace {
// Keeps no state, so one object can serve any number of points.
class PointServices : public KOVImplements<KOVITevPointServices> {
  KOV_DECLARE_CLASS(PointServices, KOVBaseUnknown)

 public:
  long GetCoordinates(KOVISpecObject* point, KOVMathPoint& coordinates) override {
    KOVStandIn::StandInCall standInCall("KOVITevPointServices::GetCoordinates");
    if (standInCall.Fails())
      return E_FAIL;
    auto* feature = KOVStandIn::PointBase::FromInterface(point);
    // An object that is no point fails here, before any coordinates are read.
    return feature ? feature->Coordinates(coordinates) : E_FAIL;
  }
};

// All refusals come before Detach, so a failed deletion leaves the feature in place.
class LifeCycleServices : public KOVImplements<KOVITevLifeCycleServices> {
  KOV_DECLARE_CLASS(LifeCycleServices, KOVBaseUnknown)

 public:
  long DeleteFeature(KOVISpecObject* feature) override {
    KOVStandIn::StandInCall standInCall("KOVITevLifeCycleServices::DeleteFeature");
    if (standInCall.Fails())
      return E_FAIL;
    auto* model = KOVStandIn::Feature::FromInterface(feature);
    if (!model)
      return E_INVALIDARG;
    // A vertex reference goes with the feature whose vertex it is.
    if (KOVIMfFvertex_var vertex = feature)
      return E_FAIL;
    // A point under a geometric route that still holds it is taken off the route first: the
    // route's point list points to it.
    if (auto* route = dynamic_cast<KOVStandIn::GeomRoute*>(model->Father())) {
      // Only the direct father is checked. A child of the route that is not a point becomes null
      // in the cast, so it is not matched as one of the route's points.
      const auto& points = route->Points();
      if (std::find(points.begin(), points.end(), dynamic_cast<KOVStandIn::PointBase*>(model)) !=
          points.end())
        return E_FAIL;
    }
    model->Detach();
    return standInCall.Done(S_OK);
  }
};
}  // namespace

long KOVTevServicesFactory::CreateKOVITevPointServices(KOVITevPointServices*& services) {
  services = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevServicesFactory::CreateKOVITevPointServices");
  if (standInCall.Fails())
    return E_FAIL;
  // A new object is made at each call, so callers do not share one.
  services = new PointServices;
  return standInCall.Done(S_OK, services);
}

long KOVTevServicesFactory::CreateKOVITevLifeCycleServices(KOVITevLifeCycleServices*& services) {
  services = nullptr;
  KOVStandIn::StandInCall standInCall("KOVTevServicesFactory::CreateKOVITevLifeCycleServices");
  if (standInCall.Fails())
    return E_FAIL;
  services = new LifeCycleServices;
  return standInCall.Done(S_OK, services);
}

// Works on the feature directly, without a service object. A vertex reference is refused with
// E_FAIL, while an object that is no feature gives E_INVALIDARG.
long KOVTevPartServices::RemovePartFeature(KOVISpecObject* feature) {
  KOVStandIn::StandInCall standInCall("KOVTevPartServices::RemovePartFeature");
  if (standInCall.Fails())
    return E_FAIL;
  auto* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model)
    return E_INVALIDARG;
  if (KOVIMfFvertex_var vertex = feature)
    return E_FAIL;
  model->Detach();
  return standInCall.Done(S_OK);
}
