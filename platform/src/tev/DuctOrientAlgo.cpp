// The duct orientation component. Its rule for a bend: the bend at an inner point deflects the
// run by the angle between its two segments and takes, from each of them, the setback
// outer radius x tan(angle / 2). It cannot be made when the run doubles back there, or when
// one of its two segments is shorter than the setbacks of the bends at both of its ends plus
// the minimum straight on that side (before the bend on the incoming segment, after it on the
// outgoing one). Points where the run goes straight on are no bends. The reference vector is
// kept for the section's orientation and plays no part in the rule.
#include <cmath>

#include "KOVDictionary.h"
#include "KOVITevDuctOrientAlgo.h"
#include "KOVMathConstants.h"
#include "control/Faults.h"

namespace KOVStandIn {
namespace {

class DuctOrientAlgo : public KOVImplements<KOVITevDuctOrientAlgo> {
  KOV_DECLARE_CLASS(DuctOrientAlgo, KOVBaseUnknown)

 public:
  long SetPoints(const KOVListValKOVMathPoint& points) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::SetPoints");
    if (standInCall.Fails())
      return E_FAIL;
    _points.assign(points.begin(), points.end());
    return standInCall.Done(S_OK);
  }
  long SetReferenceVector(const KOVMathVector& reference, int) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::SetReferenceVector");
    if (standInCall.Fails())
      return E_FAIL;
    _reference = reference;
    return standInCall.Done(S_OK);
  }
  long SetBendRadii(double inner, double outer) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::SetBendRadii");
    if (standInCall.Fails())
      return E_FAIL;
    _inner = inner;
    _outer = outer;
    return standInCall.Done(S_OK);
  }
  long SetMinimumStraights(double before, double after) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::SetMinimumStraights");
    if (standInCall.Fails())
      return E_FAIL;
    _before = before;
    _after = after;
    return standInCall.Done(S_OK);
  }
  long SetHalfHeights(double start, double end) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::SetHalfHeights");
    if (standInCall.Fails())
      return E_FAIL;
    _halfHeights = {start, end};
    return standInCall.Done(S_OK);
  }
  long SetHalfWidths(double start, double end) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::SetHalfWidths");
    if (standInCall.Fails())
      return E_FAIL;
    _halfWidths = {start, end};
    return standInCall.Done(S_OK);
  }
  long GetOrientationAtPoint(int index, KOVMathVector& orientation) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::GetOrientationAtPoint");
    if (standInCall.Fails())
      return E_FAIL;
    if (!_computed || index < 1 || index > static_cast<int>(_orientations.size()))
      return E_FAIL;
    orientation = _orientations[static_cast<std::size_t>(index - 1)];
    return S_OK;
  }
  long Compute() override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::Compute");
    if (standInCall.Fails())
      return E_FAIL;
    _result.RemoveAll();
    const std::size_t n = _points.size();
    std::vector<double> setback(n, 0.0);
    std::vector<bool> reversed(n, false), bend(n, false);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double angle = (_points[i] - _points[i - 1]).GetAngleTo(_points[i + 1] - _points[i]);
      bend[i] = angle > 1e-9;
      reversed[i] = angle >= KOVPI - 1e-6;
      if (bend[i] && !reversed[i])
        setback[i] = std::max(_inner, _outer) * std::tan(angle / 2.0);
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
      if (!bend[i])
        continue;
      const double incoming = _points[i].DistanceTo(_points[i - 1]);
      const double outgoing = _points[i + 1].DistanceTo(_points[i]);
      if (reversed[i] || incoming < setback[i - 1] + setback[i] + _before ||
          outgoing < setback[i] + setback[i + 1] + _after)
        _result.Append(static_cast<int>(i + 1));
    }
    Orient();
    _computed = true;
    return S_OK;
  }
  long GetNonManufacturablePointIndices(KOVRawCollint& indices) override {
    KOVStandIn::StandInCall standInCall("KOVITevDuctOrientAlgo::GetNonManufacturablePointIndices");
    if (standInCall.Fails() || !_computed)
      return E_FAIL;
    indices.Append(_result);
    return S_OK;
  }

 private:
  // v turned by the rotation that takes the unit a onto the unit b.
  static KOVMathVector Turned(const KOVMathVector& v, const KOVMathVector& a,
                              const KOVMathVector& b) {
    KOVMathVector axis = a ^ b;
    const double sine = axis.Norm();
    const double cosine = a * b;
    if (sine < 1e-12)
      return v;
    axis.Normalize();
    return cosine * v + sine * (axis ^ v) + ((1.0 - cosine) * (axis * v)) * axis;
  }
  static KOVMathVector Unit(KOVMathVector v) { return v.Normalize() ? v : KOVMathVector(0, 0, 1); }
  // The segment leaving point i (from 0), the last one at the last point.
  KOVMathVector Leg(std::size_t i) const {
    const std::size_t from = i + 1 < _points.size() ? i : i - 1;
    return Unit(_points[from + 1] - _points[from]);
  }
  void Orient() {
    _orientations.assign(_points.size(), _reference);
    if (_points.size() < 2)
      return;
    KOVMathVector leg = Leg(0);
    KOVMathVector up = _reference - (_reference * leg) * leg;
    if (!up.Normalize())
      up = Unit(KOVMathVector(0, 0, 1) - leg.GetZ() * leg);
    for (std::size_t i = 0; i < _points.size(); ++i) {
      const KOVMathVector next = Leg(i);
      up = Unit(Turned(up, leg, next));
      leg = next;
      _orientations[i] = up;
    }
  }

  std::vector<KOVMathPoint> _points;
  KOVMathVector _reference{0, 0, 1};
  double _inner = 0.0, _outer = 0.0, _before = 0.0, _after = 0.0;
  KOVRawCollint _result;
  std::vector<double> _halfHeights, _halfWidths;
  std::vector<KOVMathVector> _orientations;
  bool _computed = false;
};

KOVBaseUnknown* MakeDuctOrientAlgo() {
  return static_cast<KOVITevDuctOrientAlgo*>(new DuctOrientAlgo);
}

struct Registration {
  Registration() { KOVFillDictionary("KOVTevDuctOrientAlgo", MakeDuctOrientAlgo); }
} registration;

}  // namespace
}  // namespace KOVStandIn
