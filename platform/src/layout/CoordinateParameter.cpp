// The X, Y and Z parameters of a point by coordinates: each reads and writes one coordinate of
// its point (millimetres), which it holds while it lives.
#include "KOVIParmAsStored.h"
#include "KOVIVrqParm.h"
#include "control/Faults.h"
#include "layout/PointFeature.h"

namespace KOVStandIn {
namespace {

class CoordinateParameter : public KOVImplements<KOVIVrqParm, KOVIParmAsStored> {
  KOV_DECLARE_CLASS(CoordinateParameter, KOVBaseUnknown)

 public:
  CoordinateParameter(PointFeature* point, int axis) : _point(point), _axis(axis) {
    _point->AddRef();
  }

  KOVUnicodeString GetName() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::GetName");
    if (standInCall.Fails())
      return KOVUnicodeString();
    static const char* const names[] = {"X", "Y", "Z"};
    return KOVUnicodeString(names[_axis]);
  }
  // The name goes with the coordinate.
  void SetName(const KOVUnicodeString&) override {}
  KOVUnicodeString GetTypeName() override { return KOVUnicodeString("LENGTH"); }
  // The knowledge view of a length is metres; the stored value is millimetres.
  double Value() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Value");
    if (standInCall.Fails())
      return 0.0;
    return _point->Coordinate(_axis) / 1000.0;
  }
  KOVUnicodeString Show() override {
    return KOVUnicodeString(std::to_string(_point->Coordinate(_axis)) + "mm");
  }
  int HasValue() override { return 1; }
  long Valuate(double metres) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
    if (standInCall.Fails())
      return E_FAIL;
    _point->SetCoordinate(_axis, metres * 1000.0);
    return S_OK;
  }
  long Valuate(const KOVUnicodeString&) override { return E_FAIL; }
  long ValuateFrom(KOVIVrqParm* other) override { return other ? Valuate(other->Value()) : E_FAIL; }
  // A coordinate always has a value.
  long Unset() override { return E_FAIL; }

  long ValuateStored(double value) override {
    KOVStandIn::StandInCall standInCall("KOVIParmAsStored::ValuateStored");
    if (standInCall.Fails())
      return E_FAIL;
    _point->SetCoordinate(_axis, value);
    return S_OK;
  }

 protected:
  ~CoordinateParameter() override { _point->Release(); }

 private:
  PointFeature* _point;
  int _axis;
};

}  // namespace

void PointFeature::SetCoordinate(int axis, double value) {
  double c[3] = {_coordinates[0], _coordinates[1], _coordinates[2]};
  c[axis] = value;
  _coordinates = KOVMathPoint(c[0], c[1], c[2]);
}

long PointFeature::GetCoordinateParameters(KOVIVrqParm*& x, KOVIVrqParm*& y, KOVIVrqParm*& z) {
  x = y = z = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFPointCoord::GetCoordinateParameters");
  if (standInCall.Fails())
    return E_FAIL;
  x = new CoordinateParameter(this, 0);
  y = new CoordinateParameter(this, 1);
  z = new CoordinateParameter(this, 2);
  return standInCall.Done(S_OK, x, y, z);
}

}  // namespace KOVStandIn
