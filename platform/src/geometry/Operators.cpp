// The geometric modeler's operators the stand-in offers: a vertex body on a point, the length
// along a wire between two vertices, the point at a fraction of a wire.
#include <algorithm>

#include "KOVCurveOperators.h"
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

// Looks behind the interface at the implementation. Null comes back both for a null vertex and for
// one implemented by another class, so LengthOperator needs one test for the two cases.
Vertex* VertexOf(KOVVertex* vertex) {
  return vertex ? dynamic_cast<Vertex*>(vertex->GetImpl()) : nullptr;
}

// A run that fails or raises as it is armed to; true when it goes on.
bool Proceeds(KOVStandIn::StandInCall& call) {
  return !call.Fails();
}

// Makes its body in Run and hands it out afterwards; until a Run has succeeded, GetResult and
// GetVertex both answer null.
class TopVertex : public KOVTopVertex {
 public:
  // The body goes to the factory while it exists.
  TopVertex(const std::shared_ptr<GeoFactory*>& factory, KOVPoint* point)
      : _factory(factory), _point(point) {}
  int Run() override {
    KOVStandIn::StandInCall standInCall("KOVTopVertex::Run");
    // A second Run fails because _result already holds a body, so one operator makes at most one.
    // The factory is read through the shared slot at this moment, not at creation: if the slot has
    // become null in between, Run returns 1 and makes nothing.
    if (!Proceeds(standInCall) || _result || !*_factory)
      return 1;
    Body* body = Body::MakePoint(_point->GetMathPoint());
    (*_factory)->Keep(body);
    // Attach takes over the reference the new body came with and adds none; GetResult adds one for
    // each caller.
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
    // _result is empty before a successful Run, which makes body null here and the answer null
    // too.
    return Handed(body ? static_cast<KOVVertex*>(body->FirstVertex()) : nullptr);
  }

 private:
  // Adds the reference that the caller must release; a null object passes through as null.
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

// Copies the two end points at creation but holds the wire itself, so a vertex moved later does
// not change the result, while the wire's shape is read only when Run is called.
class LengthOnWire : public KOVLengthFromBodyOnWire {
 public:
  LengthOnWire(const KOVMathPoint& start, const KOVMathPoint& end, WireDomain* wire)
      : _start(start), _end(end), _wire(static_cast<KOVWire*>(wire)) {}
  int Run() override {
    KOVStandIn::StandInCall standInCall("KOVLengthFromBodyOnWire::Run");
    if (!Proceeds(standInCall))
      return 1;
    // The wire is used without a null test because LengthOperator refuses to create this operator
    // when the wire is not a WireDomain.
    const KOVStandIn::CurveShape& shape = WireDomain::FromInterface(_wire)->Shape();
    // Each point is taken to its nearest place on the wire and the two positions are subtracted,
    // so the length is signed: a start at 2 and an end at 7 give 5, the same vertices swapped give
    // -5.
    _length = shape.Nearest(_end).along - shape.Nearest(_start).along;
    return 0;
  }
  // Reads 0.0 until Run has measured; both integer arguments are ignored.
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
    // A fraction out of range is refused here and not at creation, so an operator made with 1.5
    // exists but its Run returns 1. Both 0 and 1 are accepted, and the null test must come before
    // Empty.
    if (!shape || shape->Empty() || _fraction < 0.0 || _fraction > 1.0)
      return 1;
    // The fraction becomes a distance along the wire: 0.25 on a wire 200 long asks for the point
    // at 50.
    _point = shape->PointAt(_fraction * shape->Length());
    return 0;
  }
  // On a failure the caller's point keeps its old value; there is no return code to tell so.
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

// Does the argument checks for both creators below. LengthOnWire::Run relies on them, so a new
// creator should come through here as well.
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

// Gives the operator the factory's shared handle and not its pointer, which lets TopVertex::Run
// notice a factory that is gone. The operator returned has not run yet.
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
  // Each creator opens the call under its own name, so one can be armed to fail while the other
  // still works.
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
  // Only the kind of body is checked here; an empty shape or a bad fraction shows up when the
  // operator runs.
  if (!factory || !Body::FromInterface(wire))
    return nullptr;
  return new PointOnWire(wire, fraction);
}

namespace {
using KOVStandIn::PieceCurve;

class Inclusion : public KOVPointInCurve {
 public:
  Inclusion(const KOVMathPoint& point, PieceCurve* curve, double tolerance)
      : _point(point), _curve(static_cast<KOVCurve*>(curve)), _tolerance(tolerance) {}
  int Run() override {
    KOVStandIn::StandInCall standInCall("KOVPointInCurve::Run");
    if (!Proceeds(standInCall))
      return 1;
    const PieceCurve* curve = PieceCurve::FromInterface(_curve);
    // A point off the piece is no failure: Run still returns 0, and the miss is kept in _found for
    // GetParam.
    _found = curve->Shape().OnPiece(curve->Piece(), _point, _tolerance, _parameter);
    return 0;
  }
  long GetParam(double& parameter) override {
    KOVStandIn::StandInCall standInCall("KOVPointInCurve::GetParam");
    if (standInCall.Fails())
      return E_FAIL;
    // S_FALSE passes a SUCCEEDED test, so a caller must compare with S_OK before it uses the
    // parameter, which is left untouched here.
    if (!_found)
      return S_FALSE;
    parameter = _parameter;
    return S_OK;
  }

 private:
  KOVMathPoint _point;
  KOVCurve_var _curve;
  double _tolerance;
  bool _found = false;
  double _parameter = 0.0;
};

// A piece's curvature is the same all along it: a range that meets the piece measures it.
class MaxCurvature : public KOVMaxCurveCurvature {
 public:
  MaxCurvature(PieceCurve* curve, const KOVCrvLimits& limits)
      : _curve(static_cast<KOVCurve*>(curve)), _limits(limits) {}
  int Run() override {
    KOVStandIn::StandInCall standInCall("KOVMaxCurveCurvature::Run");
    if (!Proceeds(standInCall))
      return 1;
    const PieceCurve* curve = PieceCurve::FromInterface(_curve);
    const double length = curve->Shape().PieceLength(curve->Piece());
    // The limits may come in either order; sorting them lets the test below treat (30, -5) as the
    // range from -5 to 30.
    const double low = std::min(_limits.GetLow(), _limits.GetHigh());
    const double high = std::max(_limits.GetLow(), _limits.GetHigh());
    // Touching an end counts as meeting. On a piece 50 long, the range 50 to 80 meets it, while 60
    // to 80 and -10 to -1 do not and give a curvature of 0.0 with Run still succeeding.
    const bool meets = high >= 0.0 && low <= length;
    _curvature = meets ? curve->Shape().PieceCurvature(curve->Piece()) : 0.0;
    return 0;
  }
  double GetMaxCurvature() override {
    KOVStandIn::StandInCall standInCall("KOVMaxCurveCurvature::GetMaxCurvature");
    if (standInCall.Fails())
      return 0.0;
    return _curvature;
  }

 private:
  KOVCurve_var _curve;
  KOVCrvLimits _limits;
  double _curvature = 0.0;
};
}  // namespace

KOVPointInCurve* KOVXQDCreateInclusion(KOVGeoFactory* factory, KOVSoftwareConfiguration*,
                                       KOVPoint* point, KOVCurve* curve, double tolerance, int) {
  KOVStandIn::StandInCall standInCall("KOVXQDCreateInclusion");
  if (standInCall.Fails())
    return nullptr;
  PieceCurve* piece = PieceCurve::FromInterface(curve);
  if (!factory || !point || !piece)
    return nullptr;
  // The point's coordinates are copied now, so moving the point afterwards does not affect the
  // operator; the curve is held and read in Run.
  return new Inclusion(point->GetMathPoint(), piece, tolerance);
}

KOVMaxCurveCurvature* KOVXQDCreateMaxCurveCurvature(KOVGeoFactory* factory,
                                                    KOVSoftwareConfiguration*, KOVCurve* curve,
                                                    const KOVCrvLimits& limits) {
  KOVStandIn::StandInCall standInCall("KOVXQDCreateMaxCurveCurvature");
  if (standInCall.Fails())
    return nullptr;
  PieceCurve* piece = PieceCurve::FromInterface(curve);
  if (!factory || !piece)
    return nullptr;
  // The operator copies the limits, so the caller's object need not outlive this call.
  return new MaxCurvature(piece, limits);
}

// Goes by the implementation alone: 1 when the object is a Body of this modeler, 0 when it is not
// or when the call is armed to fail.
int KOVXQDTopTools::IsAZRTExactTopology(KOVBody* body) {
  KOVStandIn::StandInCall standInCall("KOVXQDTopTools::IsAZRTExactTopology");
  if (standInCall.Fails())
    return 0;
  return Body::FromInterface(body) ? 1 : 0;
}
