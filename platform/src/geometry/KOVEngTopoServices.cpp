/*
 * Answers topology requests by translating interface pointers into the modeler's own Body and
 * GeoFactory objects and reading what these hold. Every service first opens a StandInCall, which
 * can make it fail before it does any work. Services that return a body empty the output even
 * before that, so a failed call leaves no old body behind. Temporary points made by
 * CreatePointFromCoord stay referenced by their factory until RemoveBody or the factory's end.
 */
#include "KOVEngTopoServices.h"

#include <cmath>

#include "KOVIGeometricalElement.h"
#include "KOVIMfBRep.h"
#include "control/Faults.h"
#include "geometry/Body.h"
#include "geometry/GeoFactory.h"

// Holds a reference on the configuration, given back by the destructor. The journal is stored
// without one, so its lifetime stays with the caller.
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
  // Success depends on whether a body arrived, not on the status of GetBodyResult.
  return body ? S_OK : E_FAIL;
}

long KOVEngTopoServices::GetVolume(KOVBody* body, KOVTopData*, double& volume) {
  KOVStandIn::StandInCall standInCall("KOVEngTopoServices::GetVolume");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Body* model = KOVStandIn::Body::FromInterface(body);
  if (!model)
    return E_INVALIDARG;
  // Reads the measure stored in the body; nothing is computed here, and the output stays untouched
  // on the failing paths.
  volume = model->Volume();
  return S_OK;
}

long KOVEngTopoServices::GetBody(const KOVBaseUnknown_var& object, KOVBody_var& body) {
  body = NULL_var;
  KOVStandIn::StandInCall standInCall("KOVEngTopoServices::GetBody");
  if (standInCall.Fails())
    return E_FAIL;
  if (!object)
    return E_INVALIDARG;
  KOVBody* result = nullptr;
  if (KOVIGeometricalElement_var element = object)
    element->GetBodyResult(result);
  // The B-rep reference is tried only when the object is no geometrical element or gave no body,
  // so a feature's own result comes first.
  if (!result)
    if (KOVIMfBRep_var reference = object)
      reference->GetBody(result);
  body.Attach(result);
  return body ? S_OK : E_FAIL;
}

long KOVEngTopoServices::GetCurvilinearDistance(KOVBody* curve, KOVBody* first, KOVBody* second,
                                                double& length) {
  KOVStandIn::StandInCall standInCall("KOVEngTopoServices::GetCurvilinearDistance");
  if (standInCall.Fails())
    return E_FAIL;
  using KOVStandIn::Body;
  Body* wire = Body::FromInterface(curve);
  Body* from = Body::FromInterface(first);
  Body* to = Body::FromInterface(second);
  if (!wire || !from || !to)
    return E_INVALIDARG;
  // Arguments that are not modeler bodies were refused above as invalid; here the bodies are real
  // but lack a curve or a vertex to measure.
  if (!wire->Shape() || !from->FirstVertex() || !to->FirstVertex())
    return E_FAIL;
  const KOVStandIn::CurveShape& shape = *wire->Shape();
  // Each point is projected onto the wire, so points off the curve count by their foot. Feet at
  // lengths 30 and 80 give 50 in either order.
  length = std::fabs(shape.Nearest(to->FirstVertex()->Coordinates()).along -
                     shape.Nearest(from->FirstVertex()->Coordinates()).along);
  return S_OK;
}

long KOVEngTopoServices::CreatePointFromCoord(KOVGeoFactory* factory,
                                              const KOVMathPoint& coordinates, KOVBody_var& body) {
  body = NULL_var;
  KOVStandIn::StandInCall standInCall("KOVEngTopoServices::CreatePointFromCoord");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::GeoFactory* model = KOVStandIn::GeoFactory::FromInterface(factory);
  if (!model)
    return E_INVALIDARG;
  KOVStandIn::Body* made = KOVStandIn::Body::MakePoint(coordinates);
  // The body now has two references, so it outlives the caller's release until the factory drops
  // it.
  model->Keep(made);
  body.Attach(made);  // the creation's reference goes to the caller, the factory keeps its own
  return standInCall.Done(S_OK, body);
}

long KOVEngTopoServices::RemoveBody(KOVGeoFactory* factory, KOVBody* body) {
  KOVStandIn::StandInCall standInCall("KOVEngTopoServices::RemoveBody");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::GeoFactory* model = KOVStandIn::GeoFactory::FromInterface(factory);
  // Gives up only the factory's reference; a caller still holding one keeps the body alive. A body
  // not kept by this factory, including one already removed, gives E_FAIL.
  return model && model->Drop(body) ? S_OK : E_FAIL;
}
