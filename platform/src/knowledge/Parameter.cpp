/*
 * Keeps a parameter's value in one of two optional slots, text for the type name "STRING" and a
 * number for other type names. Writers choose the slot from the type, which is fixed at
 * construction, while readers look at which slot is filled. The dictionary functions at the end
 * build a parameter from a type name and valuate it at once, except Create, which returns it
 * without a value.
 */
#include "knowledge/Parameter.h"

#include "KOVParmDictionary.h"
#include "control/Faults.h"

namespace KOVStandIn {

Parameter::Parameter(const KOVUnicodeString& name, const KOVUnicodeString& typeName)
    : _name(name), _type(typeName) {}

bool Parameter::IsText() const {
  return _type == KOVUnicodeString("STRING");
}

double Parameter::Value() {
  KOVStandIn::StandInCall standInCall("KOVIVrqParm::Value");
  if (standInCall.Fails())
    return 0.0;
  // An unset parameter and a text one both read 0.0 here, so a zero alone does not show that a
  // number was stored.
  return _number.value_or(0.0);
}

KOVUnicodeString Parameter::Show() {
  KOVStandIn::StandInCall standInCall("KOVIVrqParm::Show");
  if (standInCall.Fails())
    return KOVUnicodeString();
  if (_text)
    return *_text;
  // "%g" keeps six significant digits, so 0.1234567 shows as 0.123457 while Value still returns
  // the full number.
  if (_number)
    return KOVUnicodeString::FromNum(*_number, "%g");
  return KOVUnicodeString();
}

int Parameter::HasValue() {
  KOVStandIn::StandInCall standInCall("KOVIVrqParm::HasValue");
  if (standInCall.Fails())
    return 0;
  return (_number || _text) ? 1 : 0;
}

long Parameter::Valuate(double value) {
  KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
  if (standInCall.Fails())
    return E_FAIL;
  if (IsText()) {
    _text = KOVUnicodeString::FromNum(value, "%g");
  } else {
    _number = value;
  }
  return standInCall.Done(S_OK);
}

long Parameter::Valuate(const KOVUnicodeString& value) {
  KOVStandIn::StandInCall standInCall("KOVIVrqParm::Valuate");
  if (standInCall.Fails())
    return E_FAIL;
  if (IsText()) {
    _text = value;
    return standInCall.Done(S_OK);
  }
  // The text is converted into a local first, so a failed conversion leaves the stored number as
  // it was.
  double number = 0.0;
  if (!value.ConvertToNum(&number, "%le"))
    return E_FAIL;
  _number = number;
  return standInCall.Done(S_OK);
}

long Parameter::ValuateFrom(KOVIVrqParm* other) {
  KOVStandIn::StandInCall standInCall("KOVIVrqParm::ValuateFrom");
  if (standInCall.Fails())
    return E_FAIL;
  if (!other || !other->HasValue())
    return E_FAIL;
  // The receiver's type picks the overload: from a source holding 2.5, a text parameter stores
  // "2.5" and a numeric one 2.5. A null or unset source has already been refused, with the old
  // value kept.
  return standInCall.Done(IsText() ? Valuate(other->Show()) : Valuate(other->Value()));
}

// A successful call makes a new type object; an empty type name gives null and E_FAIL.
long Parameter::GetType(KOVIType*& type) {
  type = ParameterType::OfTypeName(_type);
  return type ? S_OK : E_FAIL;
}

KOVIType* ParameterType::OfTypeName(const KOVUnicodeString& typeName) {
  if (typeName.IsNull())
    return nullptr;
  static const char* const basic[][2] = {
      {"STRING", "String"}, {"REAL", "Real"}, {"INTEGER", "Integer"}, {"BOOLEAN", "Boolean"}};
  for (const auto& [parameterType, knowledgeName] : basic)
    if (typeName == KOVUnicodeString(parameterType))
      return new ParameterType(KOVUnicodeString(knowledgeName));
  return new ParameterType(typeName);
}

// Clears both slots whatever the type, and also succeeds when nothing was set.
long Parameter::Unset() {
  _number.reset();
  _text.reset();
  return S_OK;
}

void Parameter::SetName(const KOVUnicodeString& name) {
  KOVStandIn::StandInCall standInCall("KOVIVrqParm::SetName");
  if (standInCall.Fails())
    return;
  _name = name;
}

}  // namespace KOVStandIn

namespace {
KOVIVrqParm* Make(const char* type, const KOVUnicodeString& name) {
  return new KOVStandIn::Parameter(name, KOVUnicodeString(type));
}
}  // namespace

KOVIVrqParm* KOVParmDictionary::CreateLength(const KOVUnicodeString& name, double metres) {
  // The valuation is the creation's own work.
  const KOVStandIn::StandInScope standInScope;
  // The length is stored in metres as given: 0.25 reads back as 0.25.
  KOVIVrqParm* parameter = Make("LENGTH", name);
  parameter->Valuate(metres);
  return parameter;
}

KOVIVrqParm* KOVParmDictionary::CreateReal(const KOVUnicodeString& name, double value) {
  // The valuation is the creation's own work.
  const KOVStandIn::StandInScope standInScope;
  KOVIVrqParm* parameter = Make("REAL", name);
  parameter->Valuate(value);
  return parameter;
}

KOVIVrqParm* KOVParmDictionary::CreateInteger(const KOVUnicodeString& name, int value) {
  // The valuation is the creation's own work.
  const KOVStandIn::StandInScope standInScope;
  KOVIVrqParm* parameter = Make("INTEGER", name);
  parameter->Valuate(static_cast<double>(value));
  return parameter;
}

KOVIVrqParm* KOVParmDictionary::CreateString(const KOVUnicodeString& name,
                                             const KOVUnicodeString& value) {
  // The valuation is the creation's own work.
  const KOVStandIn::StandInScope standInScope;
  KOVIVrqParm* parameter = Make("STRING", name);
  parameter->Valuate(value);
  return parameter;
}

KOVIVrqParm* KOVParmDictionary::CreateBoolean(const KOVUnicodeString& name, bool value) {
  // The valuation is the creation's own work.
  const KOVStandIn::StandInScope standInScope;
  KOVIVrqParm* parameter = Make("BOOLEAN", name);
  // A boolean lives in the number slot, so true reads as 1.0 and shows as "1".
  parameter->Valuate(value ? 1.0 : 0.0);
  return parameter;
}

KOVIVrqParm* KOVParmDictionary::Create(const KOVUnicodeString& name,
                                       const KOVUnicodeString& typeName) {
  // HasValue stays 0 and Show gives an empty string until the caller valuates it.
  return new KOVStandIn::Parameter(name, typeName);
}
