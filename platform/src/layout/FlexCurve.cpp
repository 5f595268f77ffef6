/*
 * Gives a flexible spline feature attributes that callers reach by key or through a live
 * parameter. A caller asks the curve for a key by name, then hands the key back to the value
 * methods, which accept it only on the curve that made it. The map of declared names and kinds
 * decides which names give a key and what may be written, while the values stay on the feature.
 * The body is built from the path and two of those values. The two service classes at the end
 * create such a curve inside a part and turn its stored level back into a configuration object.
 */
#include "layout/FlexCurve.h"

#include <cmath>

#include "KOVMfAlgoConfigServices.h"
#include "KOVOsmSUHandler.h"
#include "control/Faults.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

// The key of one attribute of one curve.
class AttrKey : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(AttrKey, KOVBaseUnknown)

 public:
  AttrKey(FlexCurve* curve, const std::string& name) : _curve(curve), _name(name) {}
  FlexCurve* Curve() const { return _curve; }
  const std::string& Name() const { return _name; }

  // Null for a null key and for an object of another class, so a foreign key is refused instead of
  // being misread.
  static AttrKey* Of(KOVBaseUnknown* key) {
    return key ? dynamic_cast<AttrKey*>(key->GetImpl()) : nullptr;
  }

 private:
  // A plain pointer without a reference: a key does not keep its curve alive. KeyOn compares it
  // with the curve being asked.
  FlexCurve* _curve;  // keys are read while their curve is
  std::string _name;
};

// A live view of one declared attribute: reads and writes go to the curve.
class FlexParameter : public KOVImplements<KOVIVrqParm> {
  KOV_DECLARE_CLASS(FlexParameter, KOVBaseUnknown)

 public:
  FlexParameter(FlexCurve* curve, const std::string& name, FlexCurve::Kind kind)
      : _curve(static_cast<KOVISpecObject*>(curve)), _name(name), _kind(kind) {}

  KOVUnicodeString GetName() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::GetName");
    if (standInCall.Fails())
      return KOVUnicodeString();
    return KOVUnicodeString(_name);
  }
  // The name is what each read and write looks up on the curve, so it stays as constructed and a
  // new one is ignored.
  void SetName(const KOVUnicodeString&) override {}
  KOVUnicodeString GetTypeName() override {
    return KOVUnicodeString(_kind == FlexCurve::Kind::Integer ? "INTEGER"
                            : _kind == FlexCurve::Kind::Real  ? "REAL"
                                                              : "STRING");
  }
  // The result codes of the reads are not looked at: the initial 0 is the answer if a read leaves
  // it untouched. HasValue() tells a real 0 from a missing value.
  double Value() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Value");
    if (standInCall.Fails())
      return 0.0;
    if (_kind == FlexCurve::Kind::Integer) {
      int number = 0;
      _curve->GetInteger(_name.c_str(), number);
      return number;
    }
    double real = 0.0;
    _curve->GetDouble(_name.c_str(), real);
    return real;
  }
  KOVUnicodeString Show() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Show");
    if (standInCall.Fails())
      return KOVUnicodeString();
    if (_kind == FlexCurve::Kind::Text) {
      KOVUnicodeString text;
      _curve->GetString(_name.c_str(), text);
      return text;
    }
    // Without this test an attribute with no value would show as "0". Numbers are shown with "%g",
    // six significant digits: 1234.5678 shows as 1234.57.
    if (!_curve->HasAttribute(_name.c_str()))
      return KOVUnicodeString();
    return KOVUnicodeString::FromNum(Value(), "%g");
  }
  int HasValue() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::HasValue");
    if (standInCall.Fails())
      return 0;
    return _curve->HasAttribute(_name.c_str()) ? 1 : 0;
  }
  long Valuate(double value) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
    if (standInCall.Fails())
      return E_FAIL;
    return standInCall.Done(Write(value));
  }
  long Valuate(const KOVUnicodeString& value) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
    if (standInCall.Fails())
      return E_FAIL;
    if (_kind == FlexCurve::Kind::Text)
      return standInCall.Done(_curve->SetString(_name.c_str(), value));
    double number = 0.0;
    // Text that is no number is refused before Write, so the curve keeps its old value.
    if (!value.ConvertToNum(&number, "%le"))
      return E_FAIL;
    return standInCall.Done(Write(number));
  }
  // The kind of this parameter, not that of the other, picks the conversion. A Real 12.75 copied
  // into an Integer parameter arrives through Value() and is stored as 12; a Text parameter takes
  // what Show() gives.
  long ValuateFrom(KOVIVrqParm* other) override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::ValuateFrom");
    if (standInCall.Fails())
      return E_FAIL;
    if (!other || !other->HasValue())
      return E_FAIL;
    return standInCall.Done(_kind == FlexCurve::Kind::Text
                                ? _curve->SetString(_name.c_str(), other->Show())
                                : Write(other->Value()));
  }
  long Unset() override {
    _curve->RemoveAttribute(_name.c_str());
    return S_OK;
  }

 private:
  // Fits a number to the declared kind. An Integer drops its fraction toward zero, so 2.9 gives 2
  // and -2.9 gives -2; a Text attribute stores the "%g" form, the same form Show() gives for
  // numbers.
  long Write(double value) {
    if (_kind == FlexCurve::Kind::Integer)
      return _curve->SetInteger(_name.c_str(), static_cast<int>(std::trunc(value)));
    if (_kind == FlexCurve::Kind::Real)
      return _curve->SetDouble(_name.c_str(), value);
    return _curve->SetString(_name.c_str(), KOVUnicodeString::FromNum(value, "%g"));
  }

  KOVISpecObject_var _curve;
  std::string _name;
  FlexCurve::Kind _kind;
};

// The key's attribute on the curve answering it, or null for a key of another curve.
AttrKey* KeyOn(FlexCurve* curve, KOVBaseUnknown* key) {
  // Of() has already turned a null key or a foreign object into null, so callers need to test only
  // this one result.
  AttrKey* own = AttrKey::Of(key);
  return own && own->Curve() == curve ? own : nullptr;
}

}  // namespace

// Only names and kinds are recorded here; no value is set. A name missing from this list gets no
// key until AddAttribute declares it.
FlexCurve::FlexCurve(const KOVUnicodeString& name)
    : KOVImplementsOn(std::vector<std::string>{"KOVGdxFlexCurve", "Spline", "Curve"}, name),
      _declared{{"GdxCrvBuildAlgorithm", Kind::Integer},
                {"GdxCrvBuildMethod", Kind::Text},
                {"GdxCrvMinBendRadius", Kind::Real},
                {"GdxCrvSlack", Kind::Real},
                {"GdxCrvLength", Kind::Real},
                {"GdxCrvSlackOUT", Kind::Real},
                {"GdxCrvLengthOUT", Kind::Real},
                {"GdxCrvFlexIndex", Kind::Integer}} {}

FlexCurve* FlexCurve::FromInterface(KOVBaseUnknown* object) {
  return object ? dynamic_cast<FlexCurve*>(object->GetImpl()) : nullptr;
}

// On false the caller's kind is left as it was, which is why callers give it a starting value.
bool FlexCurve::Declared(const std::string& name, Kind& kind) const {
  auto it = _declared.find(name);
  if (it == _declared.end())
    return false;
  kind = it->second;
  return true;
}

long FlexCurve::GetBuildStatus(int& status, int& detail) {
  KOVStandIn::StandInCall standInCall("KOVIFlexCurveParameter::GetBuildStatus");
  if (standInCall.Fails())
    return E_FAIL;
  status = _status;
  detail = _detail;
  return S_OK;
}

long FlexCurve::SetCurrentConfiguration() {
  KOVStandIn::StandInCall standInCall("KOVIAlgorithmConfiguration::SetCurrentConfiguration");
  if (standInCall.Fails())
    return E_FAIL;
  // The configuration object is needed only to read the current level. The curve keeps that
  // number, and KOVMfAlgoConfigServices::GetConfiguration makes a new object from it on request.
  KOVSmartPtr<KOVSoftwareConfiguration> current;
  current.Attach(new KOVSoftwareConfiguration);
  Configure(current->GetModificationLevel(KOVGdxFlexCurveModif));
  return S_OK;
}

KOVBaseUnknown* FlexCurve::GetAttrKey(const char* name) {
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::GetAttrKey");
  if (standInCall.Fails() || !name)
    return nullptr;
  Kind kind = Kind::Text;
  if (!Declared(name, kind))
    return nullptr;
  // Each call makes a new key, and the reference from its creation goes to the caller.
  return new AttrKey(this, name);
}

// 0 stands for a key of another curve as well as for an attribute without a value.
int FlexCurve::TestAttributeValue(KOVBaseUnknown* key) {
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::TestAttributeValue");
  if (standInCall.Fails())
    return 0;
  AttrKey* own = KeyOn(this, key);
  return own && HasAttribute(own->Name().c_str()) ? 1 : 0;
}

// The three getters check whose key it is but not the declared kind; the outcome for another kind
// is that of the feature's own read. SetIntegerValue does check the kind.
long FlexCurve::GetIntegerValue(KOVBaseUnknown* key, int& value) {
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::GetIntegerValue");
  if (standInCall.Fails())
    return E_FAIL;
  AttrKey* own = KeyOn(this, key);
  return own ? GetInteger(own->Name().c_str(), value) : E_INVALIDARG;
}

long FlexCurve::GetRealValue(KOVBaseUnknown* key, double& value) {
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::GetRealValue");
  if (standInCall.Fails())
    return E_FAIL;
  AttrKey* own = KeyOn(this, key);
  return own ? GetDouble(own->Name().c_str(), value) : E_INVALIDARG;
}

long FlexCurve::GetStringValue(KOVBaseUnknown* key, KOVUnicodeString& value) {
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::GetStringValue");
  if (standInCall.Fails())
    return E_FAIL;
  AttrKey* own = KeyOn(this, key);
  return own ? GetString(own->Name().c_str(), value) : E_INVALIDARG;
}

long FlexCurve::SetIntegerValue(KOVBaseUnknown* key, int value) {
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::SetIntegerValue");
  if (standInCall.Fails())
    return E_FAIL;
  AttrKey* own = KeyOn(this, key);
  Kind kind = Kind::Text;
  // The name is looked up again because Undeclare may have removed it after the key was made. A
  // key to a Real or Text attribute is refused here.
  if (!own || !Declared(own->Name(), kind) || kind != Kind::Integer)
    return E_INVALIDARG;
  return standInCall.Done(SetInteger(own->Name().c_str(), value));
}

long FlexCurve::GetParameter(KOVBaseUnknown* key, KOVIVrqParm*& parameter) {
  // Cleared before anything can fail, so a caller never finds an old pointer after an error.
  parameter = nullptr;
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::GetParameter");
  if (standInCall.Fails())
    return E_FAIL;
  AttrKey* own = KeyOn(this, key);
  Kind kind = Kind::Text;
  if (!own || !Declared(own->Name(), kind))
    return E_INVALIDARG;
  parameter = new FlexParameter(this, own->Name(), kind);
  return standInCall.Done(S_OK, parameter);
}

long FlexCurve::AddAttribute(const char* name, int typeCode) {
  KOVStandIn::StandInCall standInCall("KOVISpecAttrAccess::AddAttribute");
  if (standInCall.Fails())
    return E_FAIL;
  Kind kind = Kind::Text;
  // The null test has to come before Declared, which builds a std::string from the name. Only
  // integer attributes can be added, and a name already declared is refused, so its kind cannot
  // change here.
  if (!name || !*name || typeCode != KOVSpecAttrIntegerType || Declared(name, kind))
    return E_FAIL;
  _declared[name] = Kind::Integer;
  return standInCall.Done(S_OK);
}

// The tests run in a fixed order: any reference gives E_NOTIMPL, even with a wrong mode, and then
// only mode 1 is accepted. A null parent moves nothing and just asks whether the curve already has
// a father.
long FlexCurve::InsertInProceduralView(KOVBaseUnknown* parent, int mode,
                                       KOVISpecObject* reference) {
  KOVStandIn::StandInCall standInCall("KOVIRPFProceduralView::InsertInProceduralView");
  if (standInCall.Fails())
    return E_FAIL;
  if (reference)
    return E_NOTIMPL;
  if (mode != 1)
    return E_INVALIDARG;
  if (!parent)
    return Father() ? S_OK : E_FAIL;
  Feature* father = Feature::FromInterface(parent);
  if (!father)
    return E_INVALIDARG;
  return standInCall.Done(father->Append(this));
}

Body* FlexCurve::MakeBody() {
  std::vector<KOVMathPoint> path;
  std::vector<KOVMathVector> tangents;
  Path(path, tangents);
  KOVUnicodeString method;
  double radius = 0.0;
  std::vector<double> radii;
  // The radii stay empty unless all the conditions hold. With a radius of 25 and four path points
  // they become {25, 25, 25, 25}, one for each point, ends included.
  if (SUCCEEDED(GetString("GdxCrvBuildMethod", method)) && method == KOVUnicodeString("Bend") &&
      SUCCEEDED(GetDouble("GdxCrvMinBendRadius", radius)) && radius > 0.0)
    radii.assign(path.size(), radius);
  return Body::MakeWire(CurveShape::Through(path, radii), tangents);
}

}  // namespace KOVStandIn

KOVOsmSUHandler::KOVOsmSUHandler(const KOVUnicodeString& type, const KOVUnicodeString&,
                                 const KOVUnicodeString& catalogue)
    : _type(type), _catalogue(catalogue) {}

long KOVOsmSUHandler::Instanciate(KOVBaseUnknown*& feature, KOVBaseUnknown* container,
                                  const KOVUnicodeString& name) {
  // Null on every failing path; it is set only once the curve is in its part.
  feature = nullptr;
  KOVStandIn::StandInCall standInCall("KOVOsmSUHandler::Instanciate");
  if (standInCall.Fails())
    return E_FAIL;
  // The one start-up the stand-in's catalogues offer.
  if (_type != KOVUnicodeString("KOVGdxFlexCurve") ||
      _catalogue != KOVUnicodeString("KOVVemlornModeler.feat"))
    return E_FAIL;
  auto* parts =
      container ? dynamic_cast<KOVStandIn::PartContainer*>(container->GetImpl()) : nullptr;
  KOVStandIn::Feature* part = parts ? parts->Part() : nullptr;
  if (!part)
    return E_FAIL;
  // The part takes the curve in through Append, and the reference from creation goes to the caller
  // with the feature.
  auto* curve = new KOVStandIn::FlexCurve(name);
  part->Append(curve);
  feature = static_cast<KOVISpecObject*>(curve);
  return standInCall.Done(S_OK, feature);
}

long KOVMfAlgoConfigServices::GetConfiguration(KOVBaseUnknown* feature,
                                               KOVSoftwareConfiguration*& configuration) {
  configuration = nullptr;
  KOVStandIn::StandInCall standInCall("KOVMfAlgoConfigServices::GetConfiguration");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::FlexCurve* curve = KOVStandIn::FlexCurve::FromInterface(feature);
  // A curve whose Configure was never called has no level to report, so this fails instead of
  // giving level 0.
  if (!curve || !curve->Configured())
    return E_FAIL;
  configuration = new KOVSoftwareConfiguration;
  configuration->SetModificationLevel(KOVGdxFlexCurveModif, curve->Level());
  return standInCall.Done(S_OK, configuration);
}
