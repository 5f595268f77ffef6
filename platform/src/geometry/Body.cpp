/*
 * Builds the small topology that stands for a feature's geometry: a body holds one domain, and the
 * domain holds faces, wire edges or a single vertex. Faces are empty cells that exist to be
 * counted, while volumes are worked out as numbers when the body is made. ResultBody turns a
 * feature into a new body on each call and links it to the feature's factory; VertexReference uses
 * the same conversion to read a position. Parents own their children through the creation
 * reference, and getters add a further one for the caller.
 */
#include "geometry/Body.h"

#include <cmath>
#include <utility>

#include "KOVMathConstants.h"
#include "control/Faults.h"
#include "geometry/GeoFactory.h"
#include "geometry/ResultBody.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {
namespace {
long HandOut(KOVTopObject* element, KOVTopObject*& out) {
  out = element;
  // The parent keeps its own reference, so the caller gets a separate one to release.
  if (out)
    out->AddRef();
  return out ? S_OK : E_INVALIDARG;
}

void AddFaces(KOVTopObject* domain, int count) {
  // The domain takes over each new cell's creation reference, and ~TopCell gives it back.
  for (int i = 0; i < count; ++i)
    static_cast<TopCell*>(domain)->Add(new TopCell);
}
}  // namespace

// ---------------------------------------------------------------------------------- cells

long TopCell::GetSubElement(int index, KOVTopObject*& element) {
  KOVStandIn::StandInCall standInCall("KOVTopObject::GetSubElement");
  if (standInCall.Fails())
    return E_FAIL;
  element = nullptr;
  // Sub-elements are counted from 1, so 0 is refused and the last valid index equals the count.
  if (index < 1 || index > GetNbSubElements())
    return E_INVALIDARG;
  return HandOut(_elements[static_cast<std::size_t>(index - 1)], element);
}

TopCell::~TopCell() {
  for (KOVTopObject* element : _elements)
    element->Release();
}

Vertex::Vertex(const KOVMathPoint& coordinates) : _coordinates(coordinates) {}

long Vertex::GetSubElement(int, KOVTopObject*& element) {
  KOVStandIn::StandInCall standInCall("KOVTopObject::GetSubElement");
  if (standInCall.Fails())
    return E_FAIL;
  element = nullptr;
  // A vertex is a leaf, so every index is out of range.
  return E_INVALIDARG;
}

long Vertex::GetPoint(KOVBaseUnknown*& point) {
  KOVStandIn::StandInCall standInCall("KOVVertex::GetPoint");
  if (standInCall.Fails())
    return E_FAIL;
  point = static_cast<KOVPoint*>(new GeomPoint(_coordinates));
  return S_OK;
}

long Edge::GetSubElement(int, KOVTopObject*& element) {
  KOVStandIn::StandInCall standInCall("KOVTopObject::GetSubElement");
  if (standInCall.Fails())
    return E_FAIL;
  element = nullptr;
  // An edge lists no vertices; the ends of a wire come from WireDomain::GetExtremities.
  return E_INVALIDARG;
}

long Edge::GetCurve(KOVCurve*& curve) {
  curve = nullptr;
  KOVStandIn::StandInCall standInCall("KOVEdge::GetCurve");
  if (standInCall.Fails())
    return E_FAIL;
  curve = new PieceCurve(_shape, _piece);
  return standInCall.Done(S_OK, curve);
}

void PieceCurve::GetLimits(KOVCrvLimits& limits) {
  KOVStandIn::StandInCall standInCall("KOVCurve::GetLimits");
  if (standInCall.Fails())
    return;
  // Limits are measured from the start of the piece itself: a piece of length 250 gets 0 and 250
  // wherever it lies on the shape. When the call fails, the limits stay as the caller had them.
  limits = KOVCrvLimits(0.0, _shape->PieceLength(_piece));
}

WireDomain::WireDomain(std::shared_ptr<const CurveShape> shape)
    : _shape(std::move(shape)),
      _first(new Vertex(_shape->PointAt(0.0))),
      _last(new Vertex(_shape->PointAt(_shape->Length()))) {
  for (std::size_t i = 0; i < _shape->PieceCount(); ++i)
    _edges.push_back(new Edge(_shape, i));
}

WireDomain::~WireDomain() {
  for (KOVTopObject* edge : _edges)
    edge->Release();
  _first->Release();
  _last->Release();
}

WireDomain* WireDomain::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<WireDomain*>(object->GetImpl()) : nullptr;
}

long WireDomain::GetSubElement(int index, KOVTopObject*& element) {
  KOVStandIn::StandInCall standInCall("KOVTopObject::GetSubElement");
  if (standInCall.Fails())
    return E_FAIL;
  element = nullptr;
  if (index < 1 || index > GetNbSubElements())
    return E_INVALIDARG;
  return HandOut(_edges[static_cast<std::size_t>(index - 1)], element);
}

long WireDomain::GetExtremities(KOVVertex*& first, KOVVertex** last, int* closed) {
  first = nullptr;
  if (last)
    *last = nullptr;
  KOVStandIn::StandInCall standInCall("KOVWire::GetExtremities");
  if (standInCall.Fails())
    return E_FAIL;
  first = _first;
  first->AddRef();
  if (last) {
    *last = _last;
    (*last)->AddRef();
  }
  // The two ends are separate vertices even on a closed wire, so closure is judged by distance: a
  // gap of 1e-10 counts as closed, one of 1e-6 as open.
  if (closed)
    *closed = _first->Coordinates().DistanceTo(_last->Coordinates()) <= 1e-9 ? 1 : 0;
  return S_OK;
}

// ---------------------------------------------------------------------------------- bodies

double Body::Section::Area() const {
  // A positive diameter means a round section and wins over width and height: diameter 10 gives
  // about 78.54, while diameter 0 with 20 by 5 gives 100.
  return diameter > 0.0 ? KOVPI * diameter * diameter / 4.0 : width * height;
}

Body::Body(int dimension, double volume)
    : _dimension(dimension), _volume(volume), _domain(new TopCell) {}

Body::~Body() {
  _domain->Release();
}

Body* Body::MakePoint(const KOVMathPoint& coordinates) {
  auto* body = new Body(0, 0.0);
  // The body keeps a plain pointer to the vertex; the domain owns it, so it is valid as long as
  // the body is.
  body->_firstVertex = new Vertex(coordinates);
  static_cast<TopCell*>(body->_domain)->Add(body->_firstVertex);
  return body;
}

Body* Body::MakeTube(const std::vector<KOVMathPoint>& path, const Section& section) {
  double length = 0.0;
  for (std::size_t i = 1; i < path.size(); ++i)
    length += path[i].DistanceTo(path[i - 1]);
  // With a section area of 100 and segments of 100 and 50, the volume is 15000, and the three path
  // points give 3 + 1 = 4 faces. A path of one point or none has length 0 and no faces.
  auto* body = new Body(3, section.Area() * length);
  // A lateral face per segment and the two end caps.
  AddFaces(body->_domain, path.size() > 1 ? static_cast<int>(path.size()) + 1 : 0);
  return body;
}

Body* Body::MakeBox(const KOVMathPoint& corner, const KOVMathPoint& opposite) {
  const KOVMathVector d = opposite - corner;
  // The absolute value lets the two corners come in any order.
  auto* body = new Body(3, std::fabs(d.GetX() * d.GetY() * d.GetZ()));
  AddFaces(body->_domain, 6);
  return body;
}

Body* Body::MakeWire(const CurveShape& shape, const std::vector<KOVMathVector>& tangents) {
  auto* body = new Body(1, 0.0);
  // The constructor has already made a TopCell domain, which must be released before the wire
  // takes its place or it would leak.
  body->_domain->Release();
  // The shape is copied once, and the body and its wire then share that constant copy.
  body->_shape = std::make_shared<const CurveShape>(shape);
  body->_domain = new WireDomain(body->_shape);
  body->_tangents = tangents;
  return body;
}

long Body::GetContainer(KOVGeoFactory*& factory) {
  factory = nullptr;
  KOVStandIn::StandInCall standInCall("KOVBody::GetContainer");
  if (standInCall.Fails())
    return E_FAIL;
  // The factory is read through the shared handle at each call, and a handle that holds null
  // counts as having no container.
  GeoFactory* container = _container ? *_container : nullptr;
  if (!container)
    return E_FAIL;
  factory = container;
  factory->AddRef();
  return S_OK;
}

void Body::SetContainer(GeoFactory* factory) {
  _container = factory ? factory->Handle() : nullptr;
}

long Body::GetSubElement(int index, KOVTopObject*& element) {
  KOVStandIn::StandInCall standInCall("KOVTopObject::GetSubElement");
  if (standInCall.Fails())
    return E_FAIL;
  element = nullptr;
  return index == 1 ? HandOut(_domain, element) : E_INVALIDARG;
}

Body* Body::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<Body*>(object->GetImpl()) : nullptr;
}

// ---------------------------------------------------------------------------------- features

BoxFeature::BoxFeature(const KOVMathPoint& corner, const KOVMathPoint& opposite,
                       const KOVUnicodeString& name)
    : ShapedFeature({"Box", "Solid"}, name), _corner(corner), _opposite(opposite) {}

namespace {
// Tries a shaped feature first and then a point. An object that is neither gives null, as does a
// point whose coordinates cannot be had; otherwise the caller owns the new body.
Body* BodyOf(KOVBaseUnknown* object) {
  Feature* feature = Feature::FromInterface(object);
  if (auto* shaped = dynamic_cast<ShapedFeature*>(feature))
    return shaped->MakeBody();
  KOVMathPoint coordinates;
  if (auto* point = dynamic_cast<PointBase*>(feature))
    if (SUCCEEDED(point->Coordinates(coordinates)))
      return Body::MakePoint(coordinates);
  return nullptr;
}
}  // namespace

long ResultBody(KOVBaseUnknown* feature, KOVBody*& body) {
  body = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIGeometricalElement::GetBodyResult");
  if (standInCall.Fails())
    return E_FAIL;
  Body* made = BodyOf(feature);
  if (made)
    made->SetContainer(GeoFactory::Of(feature));
  body = made;
  // A feature without a body is not an error: it gives S_FALSE and a null body, so callers have to
  // test the pointer.
  return body ? S_OK : S_FALSE;
}

// ---------------------------------------------------------------------------------- B-rep

VertexReference::VertexReference(Feature* feature) : _feature(feature) {
  // The feature must not be null. This reference keeps it alive for as long as the vertex
  // reference exists.
  _feature->AddRef();
}

VertexReference::~VertexReference() {
  _feature->Release();
}

bool VertexReference::Coordinates(KOVMathPoint& coordinates) {
  // The position is worked out again from the feature at each call, so it follows later changes to
  // the feature.
  Body* body = BodyOf(static_cast<KOVISpecObject*>(_feature));
  if (!body)
    return false;
  Vertex* vertex = body->FirstVertex();
  // The vertex belongs to the body, so its coordinates are copied out before the body is released.
  if (vertex)
    coordinates = vertex->Coordinates();
  body->Release();
  return vertex != nullptr;
}

long VertexReference::GetBody(KOVBody*& body) {
  body = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIMfBRep::GetBody");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathPoint coordinates;
  if (!Coordinates(coordinates))
    return S_FALSE;
  body = Body::MakePoint(coordinates);
  return S_OK;
}

long VertexReference::GetFeature(KOVISpecObject*& feature) {
  KOVStandIn::StandInCall standInCall("KOVIMfBRep::GetFeature");
  if (standInCall.Fails())
    return E_FAIL;
  feature = _feature;
  feature->AddRef();
  return S_OK;
}

int VertexReference::Compare(KOVBaseUnknown* other) {
  KOVStandIn::StandInCall standInCall("KOVIMfBRep::Compare");
  if (standInCall.Fails())
    return 0;
  if (!other)
    return 0;
  if (other->GetImpl() == GetImpl())
    return 1;
  // Two vertex references are equal when they stand on the same feature, without comparing
  // positions. Failing that, the feature itself also counts as equal to its reference.
  if (auto* reference = dynamic_cast<VertexReference*>(other->GetImpl()))
    return reference->_feature == _feature ? 1 : 0;
  return Feature::FromInterface(other) == _feature ? 1 : 0;
}

long VertexReference::GetAccessedObject(KOVBaseUnknown*& geometry) {
  geometry = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIBRepAccess::GetAccessedObject");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathPoint coordinates;
  if (!Coordinates(coordinates))
    return E_FAIL;
  geometry = static_cast<KOVPoint*>(new GeomPoint(coordinates));
  return S_OK;
}

}  // namespace KOVStandIn
