/*
 * Creates a service object that checks whether a sweep is usable and finds the guide it runs
 * along. The factory hands out a new object on each successful call, and the object keeps no
 * state, so its methods can be called in any order. Both methods clear their output before
 * anything can fail.
 */
#include "KOVL3gServicesFactory.h"

#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/Sweep.h"

namespace {
class GeometricServices : public KOVImplements<KOVIL3gGeometricServices> {
  KOV_DECLARE_CLASS(GeometricServices, KOVBaseUnknown)

 public:
  long IsSweepValid(KOVBaseUnknown* sweep, unsigned char& valid) override {
    valid = 0;
    KOVStandIn::StandInCall standInCall("KOVIL3gGeometricServices::IsSweepValid");
    if (standInCall.Fails())
      return E_FAIL;
    KOVStandIn::Sweep* model = KOVStandIn::Sweep::FromInterface(sweep);
    // An object that is no sweep is an answer, not an error: valid stays 0 with S_OK.
    if (!model)
      return S_OK;
    auto* guide = dynamic_cast<KOVStandIn::Curve*>(model->Link("Guide"));
    KOVStandIn::GeomRoute* route = model->Route();
    // The null checks come first because the later terms use both pointers. A guide of one point
    // or a section of zero area leaves valid at 0.
    if (guide && route && guide->Points().size() >= 2 &&
        KOVStandIn::SectionOf(static_cast<KOVIL3gGeomRoute*>(route)).Area() > 0.0)
      valid = 1;
    return S_OK;
  }

  long GetRelatedFeature(KOVBaseUnknown* sweep, KOVBaseUnknown*& feature, int mode) override {
    feature = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIL3gGeometricServices::GetRelatedFeature");
    if (standInCall.Fails())
      return E_FAIL;
    KOVStandIn::Sweep* model = KOVStandIn::Sweep::FromInterface(sweep);
    // Mode 1, the guide, is the one relation served here.
    if (!model || mode != 1)
      return E_INVALIDARG;
    KOVStandIn::Feature* guide = model->Link("Guide");
    if (!guide)
      return E_FAIL;
    feature = static_cast<KOVISpecObject*>(guide);
    // The guide belongs to the model, so the caller gets a reference of its own to release.
    feature->AddRef();
    return S_OK;
  }
};
}  // namespace

long KOVL3gServicesFactory::CreateKOVIL3gGeometricServices(KOVIL3gGeometricServices*& services) {
  services = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3gServicesFactory::CreateKOVIL3gGeometricServices");
  if (standInCall.Fails())
    return E_FAIL;
  services = new GeometricServices;
  return standInCall.Done(S_OK, services);
}
