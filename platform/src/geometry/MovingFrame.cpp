// The moving frame of the circle sweep: the guide's tangent as third direction and a normal
// carried along it, turned at each change of the tangent by the rotation that takes the old
// tangent onto the new one. On a path of lines and planar arcs that rotation is exact from
// piece end to piece end.
#include <cmath>

#include "KOVFrFMovingFrame.h"
#include "control/Faults.h"
#include "geometry/Body.h"

namespace {
using KOVStandIn::CurveShape;

KOVMathVector Unit(KOVMathVector v) {
  return v.Normalize() ? v : KOVMathVector(1, 0, 0);
}

// v turned by the rotation that takes the unit a onto the unit b (about a x b).
KOVMathVector Turned(const KOVMathVector& v, const KOVMathVector& a, const KOVMathVector& b) {
  KOVMathVector axis = a ^ b;
  const double sine = axis.Norm();
  const double cosine = a * b;
  if (sine < 1e-12)
    return v;
  axis.Normalize();
  return cosine * v + sine * (axis ^ v) + ((1.0 - cosine) * (axis * v)) * axis;
}

class MovingFrame : public KOVFrFMovingFrame {
 public:
  explicit MovingFrame(const CurveShape& shape) : _shape(shape) {
    const KOVMathVector start = _shape.TangentAtLength(0.0);
    const KOVMathVector up =
        std::fabs(start.GetZ()) > 1.0 - 1e-9 ? KOVMathVector(0, 1, 0) : KOVMathVector(0, 0, 1);
    _normal = Unit(up - (up * start) * start);
  }
  long GetAxis(double parameter, KOVMathAxis& axis) override {
    KOVStandIn::StandInCall standInCall("KOVFrFMovingFrame::GetAxis");
    if (standInCall.Fails())
      return E_FAIL;
    if (parameter < 0.0 || parameter > 1.0)
      return E_FAIL;
    const double along = parameter * _shape.Length();
    KOVMathVector tangent = _shape.TangentAtLength(0.0), normal = _normal;
    for (double end : _shape.PieceEnds()) {
      const double at = end < along ? end : along;
      const KOVMathVector next = _shape.TangentAtLength(at);
      normal = Unit(Turned(normal, tangent, next));
      tangent = next;
      if (end >= along)
        break;
    }
    axis = KOVMathAxis(_shape.PointAt(along), normal, tangent ^ normal, tangent);
    return S_OK;
  }

 private:
  CurveShape _shape;
  KOVMathVector _normal;
};

class CircleSweep : public KOVFrFTopologicalCircleSweep {
 public:
  explicit CircleSweep(const CurveShape& shape) : _shape(shape) {}
  KOVFrFMovingFrame* GetMovingFrame() override {
    KOVStandIn::StandInCall standInCall("KOVFrFTopologicalCircleSweep::GetMovingFrame");
    if (standInCall.Fails())
      return nullptr;
    return new MovingFrame(_shape);
  }

 private:
  CurveShape _shape;
};
}  // namespace

KOVLaw* KOVCreateConstantLaw(KOVGeoFactory* factory, double start, double end, double value) {
  KOVStandIn::StandInCall standInCall("KOVCreateConstantLaw");
  if (standInCall.Fails() || !factory)
    return nullptr;
  return new KOVLaw(start, end, value);
}

KOVFrFTopologicalCircleSweep* KOVXQDCreateFrFTopologicalCircleSweep(KOVGeoFactory* factory,
                                                                    KOVTopData* data,
                                                                    KOVBody* guide,
                                                                    KOVLaw* radius) {
  KOVStandIn::StandInCall standInCall("KOVXQDCreateFrFTopologicalCircleSweep");
  if (standInCall.Fails())
    return nullptr;
  const KOVStandIn::Body* body = KOVStandIn::Body::FromInterface(guide);
  if (!factory || !data || !radius || !body || !body->Shape() || body->Shape()->Empty())
    return nullptr;
  return new CircleSweep(*body->Shape());
}
