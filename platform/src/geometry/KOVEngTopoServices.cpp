#include "KOVEngTopoServices.h"

#include "KOVIGeometricalElement.h"
#include "control/Faults.h"
#include "geometry/Body.h"

KOVTopData::KOVTopData(KOVSoftwareConfiguration* configuration, KOVTopJournal* journal)
    : _configuration(configuration), _journal(journal) {
  if (_configuration)
    _configuration->AddRef();
}

KOVTopData::~KOVTopData() {
  if (_configuration)
    _configuration->Release();
}

long KOVEngTopoServices::GetSpecBody(const KOVISpecObject_var& feature, KOVBody_var& body) {
  body = NULL_var;
  KOVStandIn::StandInCall standInCall("KOVEngTopoServices::GetSpecBody");
  if (standInCall.Fails())
    return E_FAIL;
  KOVIGeometricalElement_var element = feature;
  if (!element)
    return E_FAIL;
  KOVBody* result = nullptr;
  element->GetBodyResult(result);
  body.Attach(result);
  return body ? S_OK : E_FAIL;
}

long KOVEngTopoServices::GetVolume(KOVBody* body, KOVTopData*, double& volume) {
  KOVStandIn::StandInCall standInCall("KOVEngTopoServices::GetVolume");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Body* model = KOVStandIn::Body::FromInterface(body);
  if (!model)
    return E_INVALIDARG;
  volume = model->Volume();
  return S_OK;
}
