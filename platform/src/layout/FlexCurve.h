#pragma once
// The flexible-curve feature ("KOVGdxFlexCurve" of the catalogue "KOVVemlornModeler.feat"): a
// spline through a flexible route's control points that the platform builds from a few
// parameters. Its attributes are declared by its type and reached by key; values live on the
// feature like any other attribute. The stand-in's build: with the method "Bend" and a
// minimum bend radius above 0 (mm), every inner control point is rounded by an arc of that
// radius (where it fits); otherwise the curve runs straight from point to point. The build
// status is what the builder last set, (0, 0) otherwise.
#include <map>
#include <string>

#include "KOVIAlgorithmConfiguration.h"
#include "KOVIFlexCurveParameter.h"
#include "KOVIRPFProceduralView.h"
#include "KOVISpecAttrAccess.h"
#include "layout/GeomRoute.h"

namespace KOVStandIn {

class FlexCurve : public KOVImplementsOn<Spline, KOVIFlexCurveParameter, KOVIAlgorithmConfiguration,
                                         KOVISpecAttrAccess, KOVIRPFProceduralView> {
  KOV_DECLARE_CLASS(FlexCurve, Spline)

 public:
  enum class Kind { Integer, Real, Text };

  explicit FlexCurve(const KOVUnicodeString& name);

  // KOVIFlexCurveParameter
  long GetBuildStatus(int& status, int& detail) override;
  // KOVIAlgorithmConfiguration
  long SetCurrentConfiguration() override;
  // KOVISpecAttrAccess
  KOVBaseUnknown* GetAttrKey(const char* name) override;
  int TestAttributeValue(KOVBaseUnknown* key) override;
  long GetIntegerValue(KOVBaseUnknown* key, int& value) override;
  long GetRealValue(KOVBaseUnknown* key, double& value) override;
  long GetStringValue(KOVBaseUnknown* key, KOVUnicodeString& value) override;
  long SetIntegerValue(KOVBaseUnknown* key, int value) override;
  long GetParameter(KOVBaseUnknown* key, KOVIVrqParm*& parameter) override;
  long AddAttribute(const char* name, int typeCode) override;
  // KOVIRPFProceduralView: a curve made in a part is in its build order already; a parent
  // moves it there.
  long InsertInProceduralView(KOVBaseUnknown* parent, int mode, KOVISpecObject* reference) override;

  Body* MakeBody() override;

  // Model side.
  // The kind of a declared attribute; false when the curve has none of that name.
  bool Declared(const std::string& name, Kind& kind) const;
  // A curve of an earlier generation: it has no such attribute.
  void Undeclare(const std::string& name) { _declared.erase(name); }
  void SetBuildStatus(int status, int detail) {
    _status = status;
    _detail = detail;
  }
  // Configured curves keep a software configuration at their level.
  bool Configured() const { return _configured; }
  short Level() const { return _level; }
  void Configure(short level) {
    _configured = true;
    _level = level;
  }

  static FlexCurve* FromInterface(KOVBaseUnknown* object);

 private:
  std::map<std::string, Kind> _declared;
  int _status = 0, _detail = 0;
  bool _configured = false;
  short _level = 0;
};

}  // namespace KOVStandIn
