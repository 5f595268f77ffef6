/*
 * Gives route points their coordinates and hands out the features they are linked to. A point that
 * rests on another feature stores no place for itself: its Coordinates passes the linked feature
 * to CoordinatesOf, which either asks the next point in turn or reads a port's axis origin.
 * Nothing is cached, so a changed link or length shows at the next call. Lengths are kept in
 * millimetres on a child feature, and the parameter class registered here converts them to and
 * from metres. Where a method opens a StandInCall, that call can make it fail before it touches
 * the links.
 */
#include "layout/PointFeature.h"

#include "KOVDictionary.h"
#include "KOVIL3dPort.h"
#include "KOVIVrqParm.h"
#include "control/Faults.h"

namespace KOVStandIn {
// Resolves chains: a port point resting on a directional point ends up asking that one's start
// point. A chain has to end in a point with its own coordinates or in a port.
long PointBase::CoordinatesOf(Feature* feature, KOVMathPoint& coordinates) {
  if (auto* point = dynamic_cast<PointBase*>(feature))
    return point->Coordinates(coordinates);
  // A port's axis system stands as the point at its origin.
  KOVIL3dPort_var port(static_cast<KOVISpecObject*>(feature));
  KOVMathAxis axis;
  // A null feature fails the cast above and also lands here, so an empty link ends in E_FAIL. The
  // caller's coordinates are left untouched in that case.
  if (!feature || port == NULL_var || FAILED(port->GetAxis(axis)))
    return E_FAIL;
  coordinates = axis.GetOrigin();
  return S_OK;
}

long PointBase::HandOut(Feature* feature, KOVISpecObject*& out) {
  out = feature;
  if (!out)
    return E_FAIL;
  // This reference belongs to the caller, who has to release it.
  out->AddRef();
  return S_OK;
}

// Gives null both for a null object and for one whose implementation is not a point, so callers
// need one test.
PointBase* PointBase::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<PointBase*>(object->GetImpl()) : nullptr;
}

PointFeature::PointFeature(const KOVMathPoint& coordinates, const KOVUnicodeString& name,
                           std::vector<std::string> types)
    : KOVImplementsOn(std::move(types), name), _coordinates(coordinates) {}

long PointFeature::Coordinates(KOVMathPoint& coordinates) {
  coordinates = _coordinates;
  return S_OK;
}

long PointFeature::SetCoordinates(const KOVMathPoint& coordinates) {
  _coordinates = coordinates;
  return S_OK;
}

PortPoint::PortPoint(Feature* underlying)
    : KOVImplementsOn(std::vector<std::string>{"L3gGeomPortPoint", "Point"},
                      KOVUnicodeString("PortPoint")) {
  SetLink("UnderlyingPoint", underlying);
}

// The flag and the offset do not shift the place; they are only stored and read back.
long PortPoint::Coordinates(KOVMathPoint& coordinates) {
  return CoordinatesOf(Link("UnderlyingPoint"), coordinates);
}

long PortPoint::GetUnderlyingPoint(KOVISpecObject*& point) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomPortPoint::GetUnderlyingPoint");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("UnderlyingPoint"), point);
}

long PortPoint::SetUnderlyingPoint(KOVISpecObject* point) {
  return SetSpecObject("UnderlyingPoint", point);
}

long PortPoint::GetOffset(double& offset, double& second, double& third) {
  // Zeroed before the call can fail, so the caller never reads unset values.
  offset = second = third = 0.0;
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomPortPoint::GetOffset");
  if (standInCall.Fails())
    return E_FAIL;
  offset = _offset;
  return S_OK;
}

namespace {

// The length of a directional point: a feature whose "Value" is millimetres. Bound to its class
// as a knowledge parameter (KOVIVrqParm), it is a "LENGTH" in metres.
class LengthFeature : public Feature {
  // The dictionary entry below names this class by string, so a rename has to change both.
  KOV_DECLARE_CLASS(LengthFeature, Feature)

 public:
  LengthFeature() : Feature({"Length", "Parameter"}, KOVUnicodeString("Length")) {}
};

// Holds no value of its own: each read or write goes to "Value" on the feature that Own() finds,
// so the parameter and the feature cannot drift apart.
class LengthParameter : public KOVImplements<KOVIVrqParm> {
  KOV_DECLARE_CLASS(LengthParameter, KOVBaseUnknown)

 public:
  KOVUnicodeString GetName() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::GetName");
    Feature* own = Own();
    return standInCall.Fails() || !own ? KOVUnicodeString() : own->GetName();
  }
  void SetName(const KOVUnicodeString& name) override {
    if (Feature* own = Own())
      own->SetName(name);
  }
  KOVUnicodeString GetTypeName() override { return KOVUnicodeString("LENGTH"); }
  // Millimetres to metres: a stored 250 reads as 0.25. A value that cannot be read gives 0.0.
  double Value() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Value");
    double millimetres = 0.0;
    Feature* own = Own();
    if (standInCall.Fails() || !own || FAILED(own->GetDouble("Value", millimetres)))
      return 0.0;
    return millimetres / 1000.0;
  }
  // Shows the stored millimetres, not metres, with the six decimals of std::to_string: 12.5
  // becomes "12.500000mm".
  KOVUnicodeString Show() override {
    double millimetres = 0.0;
    Feature* own = Own();
    if (!own || FAILED(own->GetDouble("Value", millimetres)))
      return KOVUnicodeString();
    return KOVUnicodeString(std::to_string(millimetres) + "mm");
  }
  int HasValue() override { return Own() ? 1 : 0; }
  // Inverse of Value(): 0.25 metres is stored as 250.
  long Valuate(double metres) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
    Feature* own = Own();
    if (standInCall.Fails() || !own)
      return E_FAIL;
    return own->SetDouble("Value", metres * 1000.0);
  }
  long Valuate(const KOVUnicodeString&) override { return E_FAIL; }
  // Value() and Valuate() both speak metres, so the number passes between parameters without
  // scaling here.
  long ValuateFrom(KOVIVrqParm* other) override { return other ? Valuate(other->Value()) : E_FAIL; }
  // A directional point always has a length.
  long Unset() override { return E_FAIL; }

 private:
  Feature* Own() { return Feature::FromInterface(GetImpl()); }
};

KOVBaseUnknown* MakeLengthParameter() {
  return static_cast<KOVIVrqParm*>(new LengthParameter);
}

// The constructor of the static object below makes the dictionary entry during static
// initialisation, so no code has to call it.
struct LengthRegistration {
  LengthRegistration() {
    KOVFillDictionary("LengthFeature", IID_KOVIVrqParm, &MakeLengthParameter);
  }
} lengthRegistration;

}  // namespace

DirectionalPoint::DirectionalPoint(Feature* start, const KOVMathVector& direction, double length)
    : KOVImplementsOn(std::vector<std::string>{"L3gGeomDirectionalPoint", "Point"},
                      KOVUnicodeString("DirectionalPoint")),
      _direction(direction),
      _length(new LengthFeature) {
  // With a unit vector the length is a true distance: direction (0, 0, 2) and length 50 put the
  // point 50 from the start, not 100.
  _direction.Normalize();
  SetLink("StartPoint", start);
  _length->SetDouble("Value", length);
  // Has to come before the Release, while the creation reference still keeps the feature alive.
  Append(_length);
  _length->Release();  // the directional point holds it as its child
}

// Start (100, 0, 0), direction (0, 1, 0) and length 250 give (100, 250, 0). A start that cannot be
// resolved passes its error on.
long DirectionalPoint::Coordinates(KOVMathPoint& coordinates) {
  KOVMathPoint start;
  const long rc = CoordinatesOf(Link("StartPoint"), start);
  if (FAILED(rc))
    return rc;
  double length = 0.0;
  GetLength(length);
  coordinates = start + length * _direction;
  return S_OK;
}

long DirectionalPoint::SetStartPoint(KOVISpecObject* start) {
  return SetSpecObject("StartPoint", start);
}

long DirectionalPoint::GetStartPoint(KOVISpecObject*& start) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomDirectionalPoint::GetStartPoint");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("StartPoint"), start);
}

// Takes millimetres, unlike the parameter's Valuate: 250 here reads as 0.25 through KOVIVrqParm.
long DirectionalPoint::SetLength(double length) {
  return _length->SetDouble("Value", length);
}

long DirectionalPoint::GetLengthParameter(KOVISpecObject*& parameter) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomDirectionalPoint::GetLengthParameter");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(_length, parameter);
}

long DirectionalPoint::GetLength(double& length) {
  return _length->GetDouble("Value", length);
}

long DirectionalPoint::GetDirectionElement(KOVISpecObject*& element) {
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomDirectionalPoint::GetDirectionElement");
  if (standInCall.Fails())
    return E_FAIL;
  return HandOut(Link("DirectionElement"), element);
}

long DirectionalPoint::SetDirectionElement(KOVISpecObject* element) {
  return SetSpecObject("DirectionElement", element);
}

// Appends to what the list already holds, in the order start, direction element, length, and skips
// empty links.
long DirectionalPoint::GetReferredFeatures(KOVListValKOVISpecObject_var& features) {
  for (Feature* feature : {Link("StartPoint"), Link("DirectionElement"), _length})
    if (feature)
      features.Append(KOVISpecObject_var(static_cast<KOVISpecObject*>(feature)));
  return S_OK;
}

ComputedPoint::ComputedPoint(const KOVMathPoint& coordinates)
    : KOVImplementsOn(coordinates, KOVUnicodeString("ComputedPoint"),
                      std::vector<std::string>{"L3gGeomComputedPoint", "Point"}) {}

// Having no base point is not an error here: S_FALSE passes SUCCEEDED, so callers have to test the
// pointer too.
long ComputedPoint::GetBasePoint(KOVISpecObject*& point) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIL3gGeomComputedPoint::GetBasePoint");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* base = Link("BasePoint");
  if (!base)
    return S_FALSE;
  point = base;
  point->AddRef();
  return S_OK;
}

EngPointCoord::EngPointCoord(const KOVMathPoint& coordinates)
    : KOVImplementsOn(coordinates, KOVUnicodeString("EngPointCoord"),
                      std::vector<std::string>{"L3gGeomEngPointCoord", "PointCoord", "Point"}) {}

// A reference wins over the point's own coordinates, which stay stored and count again once the
// link is empty. A reference that cannot be resolved gives an error, not the stored place.
long EngPointCoord::Coordinates(KOVMathPoint& coordinates) {
  if (Feature* reference = Link("Reference"))
    return CoordinatesOf(reference, coordinates);
  return PointFeature::Coordinates(coordinates);
}

long EngPointCoord::SetReference(KOVISpecObject* feature) {
  return SetSpecObject("Reference", feature);
}

long EngPointCoord::GetReference(KOVISpecObject*& feature) {
  return HandOut(Link("Reference"), feature);
}

}  // namespace KOVStandIn
