// The fault sweep of the flexible-curve services: the making of a curve, its build data and
// legacy data (written and read back), and the minimum bend radius of a built curve.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "KOVIPrtPart.h"
#include "KOVL3dFlexCurveServices.h"
#include "support/Held.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

std::string Shown(double value) {
  std::ostringstream text;
  text.precision(12);
  text << value;
  return text.str();
}

// The curve's build and legacy parameters as they stand.
void CurveParameters(const KOVISpecObject_var& curve, Lines& lines) {
  for (const char* name : {"GdxCrvBuildMethod"}) {
    KOVUnicodeString text;
    lines.push_back(std::string(name) + " = " +
                    (SUCCEEDED(curve->GetString(name, text)) ? text.ToUtf8() : "<none>"));
  }
  for (const char* name : {"GdxCrvMinBendRadius", "GdxCrvSlack", "GdxCrvLength"}) {
    double value = 0.0;
    lines.push_back(std::string(name) + " = " +
                    (SUCCEEDED(curve->GetDouble(name, value)) ? Shown(value) : "<none>"));
  }
  for (const char* name : {"GdxCrvFlexIndex", "GdxCrvAccuracy", "GdxCrvBuildAlgorithm"}) {
    int value = 0;
    lines.push_back(std::string(name) + " = " +
                    (SUCCEEDED(curve->GetInteger(name, value)) ? std::to_string(value) : "<none>"));
  }
}

class CurveRequest : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    hose = builder.Part(root, "Hose", "Hose.1");
    Builder::SetAttribute(hose, "V_MaterialName", "HQ_FLEX_Index5");
    Builder::SetLengthAttribute(hose, "V_OperatingTemperature", 300.0);
    Builder::SetLengthAttribute(hose, "V_OperatingPressure", 2.0);
    curve = Builder::FlexCurve(hose, {At(0, 0, 0), At(1000, 0, 0), At(1000, 1000, 0)});
  }
  Lines Snapshot() override {
    Lines lines;
    Features(hose, lines);
    CurveParameters(curve, lines);
    Attributes(hose, "hose", {"V_OperatingTemperature", "V_OperatingPressure"}, lines);
    return lines;
  }
  // Each parameter is written on its own; one that cannot be is passed over.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 protected:
  KOVIPLMNavOccurrence_var hose;
  KOVISpecObject_var curve;
};

class CreateFlexCurve : public CurveRequest {
 public:
  long Call() override {
    KOVISpecObject* made = nullptr;
    const long rc =
        KOVL3dFlexCurveServices::CreateFlexCurve(KOVIPrtPart_var(Builder::PartOf(hose)), made);
    Held(made);
    return rc;
  }
};

class SetFlexCurveData : public CurveRequest {
 public:
  long Call() override {
    return KOVL3dFlexCurveServices::SetFlexCurveData(curve, "Slack", 300.0, 120.0);
  }
};

class SetZ9FLEXCurveData : public CurveRequest {
 public:
  long Call() override {
    return KOVL3dFlexCurveServices::SetZ9FLEXCurveData(curve, 2, 4, 320.0, 1.5);
  }
};

// The legacy data read back. Each read that fails leaves its default (or, for the accuracy
// and the flexibility index, the value the curve itself holds) and the query still answers. A
// material name that cannot be shown is no known material (index 0), and a value read gives
// no result of its own (a failed one reads 0).
class GetZ9FLEXCurveData : public CurveRequest {
 public:
  long Call() override {
    int accuracy = 0, index = 0;
    double temperature = 0.0, pressure = 0.0;
    const long rc =
        KOVL3dFlexCurveServices::GetZ9FLEXCurveData(curve, accuracy, index, temperature, pressure);
    answer = {"accuracy " + std::to_string(accuracy), "index " + std::to_string(index),
              "temperature " + Shown(temperature), "pressure " + Shown(pressure)};
    return rc;
  }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    if (given.size() != clean.size())
      return false;
    const Lines indices = {clean[0].substr(clean[0].find(' ') + 1),
                           clean[1].substr(clean[1].find(' ') + 1), "3", "0"};
    const std::vector<Lines> fallbacks = {indices, indices, {"273", "0"}, {"0"}};
    for (std::size_t i = 0; i < given.size(); ++i) {
      if (given[i] == clean[i])
        continue;
      const std::string label = clean[i].substr(0, clean[i].find(' ') + 1);
      bool known = false;
      for (const std::string& value : fallbacks[i])
        known = known || given[i] == label + value;
      if (!known)
        return false;
    }
    return true;
  }

 private:
  Lines answer;
};

class ComputeMinimumBendRadius : public CurveRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    CurveRequest::Build(builder, root);
    curve->SetString("GdxCrvBuildMethod", "Bend");
    curve->SetDouble("GdxCrvMinBendRadius", 250.0);
  }
  long Call() override {
    double radius = 0.0;
    const long rc = KOVL3dFlexCurveServices::ComputeMinimumBendRadius(curve, radius);
    answer = {Shown(radius)};
    return rc;
  }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }

 private:
  Lines answer;
};

}  // namespace

TEST_F(FaultSweep, CreateFlexCurve) {
  Sweep(Make<CreateFlexCurve>());
}
TEST_F(FaultSweep, SetFlexCurveData) {
  Sweep(Make<SetFlexCurveData>());
}
TEST_F(FaultSweep, SetZ9FLEXCurveData) {
  Sweep(Make<SetZ9FLEXCurveData>());
}
TEST_F(FaultSweep, GetZ9FLEXCurveData) {
  Sweep(Make<GetZ9FLEXCurveData>());
}
TEST_F(FaultSweep, ComputeMinimumBendRadius) {
  Sweep(Make<ComputeMinimumBendRadius>());
}

}  // namespace KOVSweep
