// The geometric container of a part and the body utilities that read wires.
#include "geometry/GeoFactory.h"

#include <algorithm>

#include "KOVDictionary.h"
#include "KOVError.h"
#include "KOVGmoUtilitiesBody.h"
#include "KOVIGeometricalElement.h"
#include "KOVTolerance.h"
#include "control/Faults.h"
#include "geometry/Body.h"
#include "specs/Feature.h"

namespace KOVStandIn {
namespace {

KOVBaseUnknown* MakeGeoFactory() {
  return static_cast<KOVGeoFactory*>(new GeoFactory);
}

// The constructor of this static object enters the creator in the dictionary when the module is
// initialised, before any explicit call.
struct Registration {
  Registration() { KOVFillDictionary("PartContainer", IID_KOVGeoFactory, MakeGeoFactory); }
} registration;

}  // namespace

// The handle is a shared cell holding this pointer. Whoever keeps a copy can outlive the factory
// and still read the cell.
GeoFactory::GeoFactory() : _handle(std::make_shared<GeoFactory*>(this)) {}

// The cell is cleared before the kept bodies are released, so a body destroyed here or surviving
// through another reference no longer reads a factory that is going away.
GeoFactory::~GeoFactory() {
  *_handle = nullptr;
  for (Body* body : _kept)
    static_cast<KOVBody*>(body)->Release();
}

double GeoFactory::GetResolution(int) {
  return KOVGetDefaultTolerance().GetResolution();
}

KOVPoint* GeoFactory::CreateCartesianPoint(const KOVMathPoint& coordinates) {
  KOVStandIn::StandInCall standInCall("KOVGeoFactory::CreateCartesianPoint");
  if (standInCall.Fails())
    return nullptr;
  return new GeomPoint(coordinates);
}

long GeoFactory::Remove(KOVBaseUnknown* object, int) {
  KOVStandIn::StandInCall standInCall("KOVGeoFactory::Remove");
  if (standInCall.Fails())
    return E_FAIL;
  return Drop(object) ? S_OK : E_FAIL;
}

// Goes from the feature to its container and asks that for its factory interface. The final cast
// gives null for a null interface and for one implemented by another class.
GeoFactory* GeoFactory::Of(KOVBaseUnknown* feature) {
  Feature* model = Feature::FromInterface(feature);
  KOVBaseUnknown* container = model ? model->Container() : nullptr;
  KOVGeoFactory_var factory = container;
  return FromInterface(factory.get());
}

// Each call adds one entry and one reference, so a body kept twice must be dropped twice.
void GeoFactory::Keep(Body* body) {
  static_cast<KOVBody*>(body)->AddRef();
  body->SetContainer(this);
  _kept.push_back(body);
}

bool GeoFactory::Drop(KOVBaseUnknown* body) {
  auto it = std::find(_kept.begin(), _kept.end(), Body::FromInterface(body));
  if (!body || it == _kept.end())
    return false;
  Body* kept = *it;
  // The entry goes before the reference, because Release may destroy the body and the list must
  // not hold a dead pointer.
  _kept.erase(it);
  static_cast<KOVBody*>(kept)->Release();
  return true;
}

}  // namespace KOVStandIn

namespace {
// Ends GetTangent both on an injected failure and on unusable input; being noreturn, it lets the
// code after the checks rely on non-null pointers.
[[noreturn]] void Raise() {
  KOVThrow(new KOVError("NoTangent", "KOVHostStandIn"));
}
}  // namespace

// At a corner that carries the curve's own tangent (within the resolution), that tangent;
// elsewhere the tangent at the wire's nearest place.
KOVMathDirection KOVGmoUtilitiesBody::GetTangent(KOVBody* wire, KOVBody* point, KOVGeoFactory*,
                                                 KOVMathPoint& scratch) {
  using KOVStandIn::Body;
  KOVStandIn::StandInCall standInCall("KOVGmoUtilitiesBody::GetTangent");
  if (standInCall.Fails())
    Raise();
  Body* curve = Body::FromInterface(wire);
  Body* at = Body::FromInterface(point);
  const KOVStandIn::CurveShape* shape = curve ? curve->Shape() : nullptr;
  if (!shape || !at || !at->FirstVertex() || shape->Corners().size() < 2)
    Raise();
  const KOVMathPoint target = at->FirstVertex()->Coordinates();
  const std::vector<KOVMathPoint>& corners = shape->Corners();
  const std::vector<KOVMathVector>& tangents = curve->Tangents();
  const double resolution = KOVGetDefaultTolerance().GetResolution();
  // The loop stops at the shorter list, so a wire made without tangents goes straight to the
  // nearest place.
  for (std::size_t i = 0; i < corners.size() && i < tangents.size(); ++i)
    if (corners[i].DistanceTo(target) <= resolution) {
      scratch = corners[i];
      return KOVMathDirection(tangents[i]);
    }
  // The place carries its piece, so at a sharp corner without its own tangent the result is the
  // direction of the incoming segment.
  const KOVStandIn::CurveShape::Place place = shape->Nearest(target);
  scratch = place.foot;
  return KOVMathDirection(shape->TangentAt(place));
}

KOVGeoFactory_var KOVGmoUtilitiesBody::GetGeoFactory(KOVBaseUnknown* feature) {
  KOVStandIn::StandInCall standInCall("KOVGmoUtilitiesBody::GetGeoFactory");
  if (standInCall.Fails())
    return KOVGeoFactory_var();
  return KOVGeoFactory_var(KOVStandIn::GeoFactory::Of(feature));
}

KOVBody_var KOVGmoUtilitiesBody::GetFirstBody(KOVBaseUnknown* feature) {
  KOVStandIn::StandInCall standInCall("KOVGmoUtilitiesBody::GetFirstBody");
  if (standInCall.Fails())
    return KOVBody_var();
  KOVIGeometricalElement_var element = feature;
  KOVBody_var body;
  if (element) {
    // Starts as null and is attached whatever the call returns, so an element without a result
    // yields an empty body. Attach takes over the reference received.
    KOVBody* result = nullptr;
    element->GetBodyResult(result);
    body.Attach(result);
  }
  return body;
}

int KOVGmoUtilitiesBody::GetGeometryType(KOVBaseUnknown* feature, int, unsigned char* found) {
  // Cleared before the first return, so the flag is defined on every path.
  if (found)
    *found = 0;
  KOVStandIn::StandInCall standInCall("KOVGmoUtilitiesBody::GetGeometryType");
  if (standInCall.Fails())
    return 0;
  KOVStandIn::Feature* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model)
    return 0;
  int kind = 0;
  // The attribute wins when it can be read, even over the Direction type. A stored 0 is returned
  // as 0 and reported as not found.
  if (FAILED(model->GetInteger(KOVStandIn::kGeometryTypeAttribute, kind)))
    kind = model->HasType("Direction") ? 2 : 0;
  if (found)
    *found = kind != 0 ? 1 : 0;
  return kind;
}
