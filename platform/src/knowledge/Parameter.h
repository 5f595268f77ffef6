#pragma once
// Knowledge parameters of the stand-in.
#include <optional>

#include "KOVIType.h"
#include "KOVIVrqInst.h"
#include "KOVIVrqParm.h"
#include "control/Faults.h"

namespace KOVStandIn {

// A knowledge type, named as the knowledge layer names it.
class ParameterType : public KOVImplements<KOVIType> {
  KOV_DECLARE_CLASS(ParameterType, KOVBaseUnknown)

 public:
  explicit ParameterType(const KOVUnicodeString& name) : _name(name) {}
  KOVUnicodeString GetTypeName() override { return _name; }

  // The knowledge type of a parameter type name: "STRING" is "String", "REAL" "Real",
  // "INTEGER" "Integer", "BOOLEAN" "Boolean"; magnitudes ("LENGTH", "ANGLE") keep their name.
  // Null for an empty type name.
  static KOVIType* OfTypeName(const KOVUnicodeString& typeName);

 private:
  KOVUnicodeString _name;
};

// A parameter is its own knowledge value, as parameters are on the knowledge layer.
class Parameter : public KOVImplements<KOVIVrqParm, KOVIVrqInst> {
  KOV_DECLARE_CLASS(Parameter, KOVBaseUnknown)

 public:
  Parameter(const KOVUnicodeString& name, const KOVUnicodeString& typeName);

  KOVUnicodeString GetName() override {
    KOVStandIn::StandInCall standInCall("KOVIVrqParm::GetName");
    if (standInCall.Fails())
      return KOVUnicodeString();
    return _name;
  }
  void SetName(const KOVUnicodeString& name) override;
  KOVUnicodeString GetTypeName() override { return _type; }
  double Value() override;
  KOVUnicodeString Show() override;
  int HasValue() override;
  long Valuate(double value) override;
  long Valuate(const KOVUnicodeString& value) override;
  long ValuateFrom(KOVIVrqParm* other) override;
  long Unset() override;
  int IsValuated() override { return HasValue(); }
  long GetType(KOVIType*& type) override;

 private:
  bool IsText() const;

  KOVUnicodeString _name;
  KOVUnicodeString _type;
  std::optional<double> _number;
  std::optional<KOVUnicodeString> _text;
};

}  // namespace KOVStandIn
