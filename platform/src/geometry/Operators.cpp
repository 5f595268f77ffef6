// The geometric modeler's operators the stand-in offers: a vertex body on a point, the length
// along a wire between two vertices, the point at a fraction of a wire.
#include "KOVError.h"
#include "KOVTopOperator.h"
#include "control/Faults.h"
#include "geometry/Body.h"
#include "geometry/GeoFactory.h"

namespace {
using KOVStandIn::Body;
using KOVStandIn::GeoFactory;
using KOVStandIn::Vertex;
using KOVStandIn::WireDomain;

Vertex* VertexOf(KOVVertex* vertex) {
  return vertex ? dynamic_cast<Vertex*>(vertex->GetImpl()) : nullptr;
}

// A run that fails or raises as it is armed to; true when it goes on.
bool Proceeds(KOVStandIn::StandInCall& call) {
  return !call.Fails();
}

class TopVertex : public KOVTopVertex {
 public:
  // The body goes to the factory while it exists.
  TopVertex(const std::shared_ptr<GeoFactory*>& factory, KOVPoint* point)
      : _factory(factory), _point(point) {}
  int Run() override {
    KOVStandIn::StandInCall standInCall("KOVTopVertex::Run");
    if (!Proceeds(standInCall) || _result || !*_factory)
      return 1;
    Body* body = Body::MakePoint(_point->GetMathPoint());
    (*_factory)->Keep(body);
    _result.Attach(body);
    return 0;
  }
  KOVBody* GetResult() override {
    KOVStandIn::StandInCall standInCall("KOVTopVertex::GetResult");
    if (standInCall.Fails())
      return nullptr;
    return Handed(_result.get());
  }
  KOVVertex* GetVertex() override {
    KOVStandIn::StandInCall standInCall("KOVTopVertex::GetVertex");
    if (standInCall.Fails())
      return nullptr;
    Body* body = Body::FromInterface(_result);
    return Handed(body ? static_cast<KOVVertex*>(body->FirstVertex()) : nullptr);
  }

 private:
  template <class T>
  static T* Handed(T* object) {
    if (object)
      object->AddRef();
    return object;
  }
  std::shared_ptr<GeoFactory*> _factory;
  KOVPoint_var _point;
  KOVBody_var _result;
};

class LengthOnWire : public KOVLengthFromBodyOnWire {
 public:
  LengthOnWire(const KOVMathPoint& start, const KOVMathPoint& end, WireDomain* wire)
      : _start(start), _end(end), _wire(static_cast<KOVWire*>(wire)) {}
  int Run() override {
    KOVStandIn::StandInCall standInCall("KOVLengthFromBodyOnWire::Run");
    if (!Proceeds(standInCall))
      return 1;
    const KOVStandIn::CurveShape& shape = WireDomain::FromInterface(_wire)->Shape();
    _length = shape.Nearest(_end).along - shape.Nearest(_start).along;
    return 0;
  }
  double GetLength(int, int) override {
    KOVStandIn::StandInCall standInCall("KOVLengthFromBodyOnWire::GetLength");
    if (standInCall.Fails())
      return 0.0;
    return _length;
  }

 private:
  KOVMathPoint _start, _end;
  KOVWire_var _wire;
  double _length = 0.0;
};

class PointOnWire : public KOVComputePointOnWire {
 public:
  PointOnWire(KOVBody* wire, double fraction) : _wire(wire), _fraction(fraction) {}
  int Run() override {
    KOVStandIn::StandInCall standInCall("KOVComputePointOnWire::Run");
    if (!Proceeds(standInCall))
      return 1;
    const Body* body = Body::FromInterface(_wire);
    const KOVStandIn::CurveShape* shape = body ? body->Shape() : nullptr;
    if (!shape || shape->Empty() || _fraction < 0.0 || _fraction > 1.0)
      return 1;
    _point = shape->PointAt(_fraction * shape->Length());
    return 0;
  }
  void GetComputedPoint(KOVMathPoint& point) override {
    KOVStandIn::StandInCall standInCall("KOVComputePointOnWire::GetComputedPoint");
    if (standInCall.Fails())
      return;
    point = _point;
  }

 private:
  KOVBody_var _wire;
  double _fraction;
  KOVMathPoint _point;
};

KOVLengthFromBodyOnWire* LengthOperator(KOVGeoFactory* factory, KOVVertex* start, KOVVertex* end,
                                        KOVWire* wire) {
  Vertex* from = VertexOf(start);
  Vertex* to = VertexOf(end);
  WireDomain* domain = WireDomain::FromInterface(wire);
  if (!factory || !from || !to || !domain)
    return nullptr;
  return new LengthOnWire(from->Coordinates(), to->Coordinates(), domain);
}
}  // namespace

KOVTopVertex* KOVXQDCreateTopVertex(KOVGeoFactory* factory, KOVTopData*, KOVPoint* point) {
  KOVStandIn::StandInCall standInCall("KOVXQDCreateTopVertex");
  if (standInCall.Fails())
    return nullptr;
  GeoFactory* model = GeoFactory::FromInterface(factory);
  if (!model || !point)
    return nullptr;
  return new TopVertex(model->Handle(), point);
}

// Both modelers' length operators measure alike here.
KOVLengthFromBodyOnWire* KOVZRTCreateLengthFromBodyOnWire(KOVGeoFactory* factory, KOVVertex* start,
                                                          KOVVertex* end, KOVWire* wire, int) {
  KOVStandIn::StandInCall standInCall("KOVZRTCreateLengthFromBodyOnWire");
  if (standInCall.Fails())
    return nullptr;
  return LengthOperator(factory, start, end, wire);
}

KOVLengthFromBodyOnWire* KOVXQDCreateLengthFromBodyOnWire(KOVGeoFactory* factory, KOVVertex* start,
                                                          KOVVertex* end, KOVWire* wire, int) {
  KOVStandIn::StandInCall standInCall("KOVXQDCreateLengthFromBodyOnWire");
  if (standInCall.Fails())
    return nullptr;
  return LengthOperator(factory, start, end, wire);
}

KOVComputePointOnWire* KOVXQDCreateComputePointOnWire(KOVGeoFactory* factory, KOVTopData*,
                                                      KOVBody* wire, double fraction) {
  KOVStandIn::StandInCall standInCall("KOVXQDCreateComputePointOnWire");
  if (standInCall.Fails())
    return nullptr;
  if (!factory || !Body::FromInterface(wire))
    return nullptr;
  return new PointOnWire(wire, fraction);
}
