#include "KOVTevServicesFactory.h"

#include "KOVIMfFvertex.h"
#include "control/Faults.h"
#include "layout/PointFeature.h"

namespace {
class PointServices : public KOVImplements<KOVITevPointServices> {
  KOV_DECLARE_CLASS(PointServices, KOVBaseUnknown)

 public:
  long GetCoordinates(KOVISpecObject* point, KOVMathPoint& coordinates) override {
    if (KOVStandIn::CheckFault("KOVITevPointServices::GetCoordinates"))
      return E_FAIL;
    auto* feature = KOVStandIn::PointBase::FromInterface(point);
    return feature ? feature->Coordinates(coordinates) : E_FAIL;
  }
};

class LifeCycleServices : public KOVImplements<KOVITevLifeCycleServices> {
  KOV_DECLARE_CLASS(LifeCycleServices, KOVBaseUnknown)

 public:
  long DeleteFeature(KOVISpecObject* feature) override {
    if (KOVStandIn::CheckFault("KOVITevLifeCycleServices::DeleteFeature"))
      return E_FAIL;
    auto* model = KOVStandIn::Feature::FromInterface(feature);
    if (!model)
      return E_INVALIDARG;
    // A vertex reference goes with the feature whose vertex it is.
    if (KOVIMfFvertex_var vertex = feature)
      return E_FAIL;
    model->Detach();
    return S_OK;
  }
};
}  // namespace

long KOVTevServicesFactory::CreateKOVITevPointServices(KOVITevPointServices*& services) {
  services = nullptr;
  if (KOVStandIn::CheckFault("KOVTevServicesFactory::CreateKOVITevPointServices"))
    return E_FAIL;
  services = new PointServices;
  return S_OK;
}

long KOVTevServicesFactory::CreateKOVITevLifeCycleServices(KOVITevLifeCycleServices*& services) {
  services = nullptr;
  if (KOVStandIn::CheckFault("KOVTevServicesFactory::CreateKOVITevLifeCycleServices"))
    return E_FAIL;
  services = new LifeCycleServices;
  return S_OK;
}
