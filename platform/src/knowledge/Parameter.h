#pragma once
// Knowledge parameters of the stand-in.
#include <optional>

#include "KOVIVrqParm.h"

namespace KOVStandIn {

class Parameter : public KOVImplements<KOVIVrqParm> {
  KOV_DECLARE_CLASS(Parameter, KOVBaseUnknown)

 public:
  Parameter(const KOVUnicodeString& name, const KOVUnicodeString& typeName);

  KOVUnicodeString GetName() override { return _name; }
  KOVUnicodeString GetTypeName() override { return _type; }
  double Value() override;
  KOVUnicodeString Show() override;
  int HasValue() override;
  long Valuate(double value) override;
  long Valuate(const KOVUnicodeString& value) override;
  long ValuateFrom(KOVIVrqParm* other) override;
  long Unset() override;

 private:
  bool IsText() const;

  KOVUnicodeString _name;
  KOVUnicodeString _type;
  std::optional<double> _number;
  std::optional<KOVUnicodeString> _text;
};

}  // namespace KOVStandIn
