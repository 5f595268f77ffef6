// The flexible-curve services: the curve feature and its build parameters, the build status,
// the legacy data a curve and its product keep, the default material data; and the flex-point
// records, imposed tangents and the smallest bend radius of a built curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFSpline.h"
#include "KOVIVrqParm.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVMathDirection.h"
#include "KOVTevSpecServices.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using KOVTest::Held;
using KOVTest::Near;
using Services = KOVL3dFlexCurveServices;

// Fixture with one part, the hose, that holds the curves and points of the tests and also the
// material and operating attributes that the legacy data are read from.
class FlexCurves : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    hose = builder.Part(root, "Hose", "Hose.1");
  }
  // A curve through the points in the hose's part.
  KOVISpecObject_var Curve(const std::vector<KOVMathPoint>& points = {{0, 0, 0}, {1000, 0, 0}},
                           short level = 1) {
    // The level is the one the curve is built with. The default 1 gives a configured curve; with 0
    // the version query below finds none and fails.
    return Builder::FlexCurve(hose, points, level);
  }
  // The return code is dropped on purpose of the -1.0 start value: an attribute that is absent or
  // holds nothing reads as -1, which the data test below uses to mean unwritten.
  static double Real(const KOVISpecObject_var& curve, const char* name) {
    double value = -1.0;
    curve->GetDouble(name, value);
    return value;
  }
  static std::string Text(const KOVISpecObject_var& curve, const char* name) {
    KOVUnicodeString value;
    curve->GetString(name, value);
    return value.ToUtf8();
  }
  KOVIPLMNavOccurrence_var hose;
};

// ------------------------------------------------------------------------------ the feature

TEST_F(FlexCurves, CreateFlexCurveMakesAConfiguredCurveOfAlgorithmOne) {
  // Starts null and is passed by reference, so the test can see whether the service handed out a
  // curve.
  KOVISpecObject* raw = nullptr;
  EXPECT_EQ(E_INVALIDARG, Services::CreateFlexCurve(nullptr, raw));
  KOVIPrtPart_var part = Builder::PartOf(hose);
  ASSERT_NE(NULL_var, part);
  ASSERT_EQ(S_OK, Services::CreateFlexCurve(part, raw));
  // The service returns a counted pointer, so it goes into Held before the checks; an assertion
  // that ends the test early then still releases it. The father fetched below is treated the same
  // way.
  KOVISpecObject_var curve = Held(raw);
  ASSERT_NE(NULL_var, curve);
  EXPECT_EQ(1, curve->IsSubTypeOf("KOVGdxFlexCurve"));
  EXPECT_NE(NULL_var, KOVIRPFSpline_var(curve));
  KOVISpecObject_var father = Held(curve->GetFather());
  EXPECT_EQ(1, KOVComCmp(father, Builder::PartOf(hose)));
  int algorithm = 0;
  // The attribute is read directly because GetFlexibleAlgoBuild alone would prove nothing: it
  // answers 1 for a curve with no value as well, while this read fails when the attribute is
  // unset.
  EXPECT_EQ(S_OK, Services::GetFlexCurveAttr(curve, "GdxCrvBuildAlgorithm", algorithm));
  EXPECT_EQ(1, algorithm);
  EXPECT_EQ(1, Services::GetFlexibleAlgoBuild(curve));
  short version = -1;
  EXPECT_EQ(S_OK, Services::GetVersionOfFlexCurve(curve, version));
  EXPECT_EQ(1, version);
}

TEST_F(FlexCurves, CreateFlexCurveGivesTheInstantiationsFailure) {
  // Makes the creation itself fail rather than the argument check. The pointer must stay null, so
  // a caller has nothing to release after a failure.
  ScopedFault fault("KOVOsmSUHandler::Instanciate", FaultKind::Fail);
  KOVISpecObject* raw = nullptr;
  EXPECT_EQ(E_FAIL, Services::CreateFlexCurve(KOVIPrtPart_var(Builder::PartOf(hose)), raw));
  EXPECT_EQ(nullptr, raw);
}

TEST_F(FlexCurves, VersionIsTheLevelTheCurveIsBuiltWith) {
  short version = -1;
  EXPECT_EQ(S_OK, Services::GetVersionOfFlexCurve(Curve({{0, 0, 0}, {1, 0, 0}}, 3), version));
  EXPECT_EQ(3, version);
  // Put back to -1 after the successful read, so that the check after the failing call shows that
  // the output was not written.
  version = -1;
  EXPECT_EQ(E_FAIL, Services::GetVersionOfFlexCurve(Curve({{0, 0, 0}, {1, 0, 0}}, 0), version));
  EXPECT_EQ(-1, version);
  EXPECT_EQ(E_INVALIDARG, Services::GetVersionOfFlexCurve(KOVISpecObject_var(), version));
}

TEST_F(FlexCurves, SetFlexCurveBindsTheCurveToAGeometricRoute) {
  KOVIPLMNavOccurrence_var route = Rigid(Spec({{0, 0, 0}, {1000, 0, 0}}));
  KOVISpecObject_var geometry = Builder::GeomRouteOf(route);
  KOVISpecObject_var curve = Curve();
  EXPECT_EQ(E_INVALIDARG, Services::SetFlexCurve(geometry, KOVISpecObject_var()));
  EXPECT_EQ(E_INVALIDARG, Services::SetFlexCurve(KOVISpecObject_var(), curve));
  // A curve in the place of the geometric route is a valid object of the wrong kind, so it gives
  // E_FAIL, where a missing argument gives E_INVALIDARG.
  EXPECT_EQ(E_FAIL, Services::SetFlexCurve(curve, curve));
  ASSERT_EQ(S_OK, Services::SetFlexCurve(geometry, curve));
  KOVISpecObject* flexible = nullptr;
  // Read back through the route's own interface and not through the services, so the binding is
  // checked independently of the code that made it.
  EXPECT_EQ(S_OK, KOVIL3gGeomRoute_var(geometry)->GetFlexibleCurve(flexible));
  EXPECT_EQ(1, KOVComCmp(Held(flexible), curve));
}

// ----------------------------------------------------------------------------- attributes

TEST_F(FlexCurves, AttributesAreReadOnlyWhenTheyHoldAValue) {
  KOVISpecObject_var curve = Curve();
  int value = 7;
  // The curve has this attribute, but nothing has been stored in it. That fails just like an
  // unknown name, and in both cases the caller's value stays at 7.
  EXPECT_EQ(E_FAIL, Services::GetFlexCurveAttr(curve, "GdxCrvFlexIndex", value));  // unset
  EXPECT_EQ(E_FAIL, Services::GetFlexCurveAttr(curve, "NoSuchAttribute", value));
  EXPECT_EQ(7, value);
  EXPECT_EQ(E_INVALIDARG, Services::GetFlexCurveAttr(curve, "", value));
  EXPECT_EQ(E_INVALIDARG, Services::GetFlexCurveAttr(KOVISpecObject_var(), "A", value));
  // A feature without attribute access.
  EXPECT_EQ(E_FAIL, Services::GetFlexCurveAttr(Builder::Point(hose, {0, 0, 0}), "A", value));

  EXPECT_EQ(S_OK, Services::SetFlexCurveAttr(curve, "GdxCrvFlexIndex", 4));
  EXPECT_EQ(S_OK, Services::GetFlexCurveAttr(curve, "GdxCrvFlexIndex", value));
  EXPECT_EQ(4, value);
  // Writing does not add an attribute the curve lacks. Only SetFlexCrvAccuracyAttr does that, as
  // its own test below shows.
  EXPECT_EQ(E_FAIL, Services::SetFlexCurveAttr(curve, "NoSuchAttribute", 4));
  curve->SetDouble("GdxCrvSlackOUT", 12.5);
  curve->SetString("GdxCrvBuildMethod", "Slack");
  double real = 0.0;
  KOVUnicodeString text;
  // The type of the output picks the overload: a double here, a string on the next line and an
  // integer above.
  EXPECT_EQ(S_OK, Services::GetFlexCurveAttr(curve, "GdxCrvSlackOUT", real));
  EXPECT_EQ(S_OK, Services::GetFlexCurveAttr(curve, "GdxCrvBuildMethod", text));
  EXPECT_DOUBLE_EQ(12.5, real);
  EXPECT_EQ("Slack", text.ToUtf8());
}

TEST_F(FlexCurves, SetFlexibleAlgoBuildStoresTwoOrOne) {
  KOVISpecObject_var curve = Curve();
  EXPECT_EQ(1, Services::GetFlexibleAlgoBuild(curve));  // no value yet
  // Algorithm 2 is stored as asked, while 5 falls back to 1 and still gives S_OK. A caller who
  // needs to know what was stored has to read it back.
  for (const auto& [asked, stored] : std::vector<std::pair<int, int>>{{2, 2}, {1, 1}, {5, 1}}) {
    EXPECT_EQ(S_OK, Services::SetFlexibleAlgoBuild(curve, asked));
    EXPECT_EQ(stored, Services::GetFlexibleAlgoBuild(curve)) << asked;
  }
  EXPECT_EQ(E_INVALIDARG, Services::SetFlexibleAlgoBuild(KOVISpecObject_var(), 2));
  EXPECT_EQ(1, Services::GetFlexibleAlgoBuild(KOVISpecObject_var()));
  // Without the attribute there is nowhere to store the choice, so setting fails, but reading
  // still answers with the default 1.
  Builder::RemoveFlexCurveAttribute(curve, "GdxCrvBuildAlgorithm");
  EXPECT_EQ(E_FAIL, Services::SetFlexibleAlgoBuild(curve, 2));
  EXPECT_EQ(1, Services::GetFlexibleAlgoBuild(curve));
}

struct StatusCase {
  const char* name;
  // What the curve is made to report about its build; the two fields after these are what the
  // service must derive from the pair.
  int status, detail;
  unsigned char built;
  int error;
};

// Runs one body over the status and detail pairs of StatusCase.
class BuildStatus : public FlexCurves, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(BuildStatus, GivesBuiltAndError) {
  KOVISpecObject_var curve = Curve();
  Builder::SetFlexBuildStatus(curve, GetParam().status, GetParam().detail);
  unsigned char built = 9;
  GdxFlexCurveAlgoError error = GdxFlexCurveBuiltWithWarning;
  EXPECT_EQ(S_OK, Services::GetFlexAlgoBuildErrorStatus(curve, built, error));
  EXPECT_EQ(GetParam().built, built);
  EXPECT_EQ(GetParam().error, static_cast<int>(error));
}

// Detail 0 means built without error, even beside status 1. With another detail the status
// decides: 101 is built with error value 101, 1 is not built with error value 1, and 7 is not
// built but carries error value 0. Not built therefore does not imply an error value.
INSTANTIATE_TEST_SUITE_P(FlexCurves, BuildStatus,
                         ::testing::Values(StatusCase{"Warning", 101, 2, 1, 101},
                                           StatusCase{"Error", 1, 5, 0, 1},
                                           StatusCase{"OtherStatus", 7, 3, 0, 0},
                                           StatusCase{"NoDetail", 1, 0, 1, 0},
                                           StatusCase{"Clean", 0, 0, 1, 0}),
                         KOVTest::CaseName());

TEST_F(FlexCurves, BuildStatusOfWhatIsNoFlexibleCurve) {
  unsigned char built = 9;
  GdxFlexCurveAlgoError error = GdxFlexCurveBuildError;
  EXPECT_EQ(E_INVALIDARG,
            Services::GetFlexAlgoBuildErrorStatus(KOVISpecObject_var(), built, error));
  // Even for a missing curve the outputs are reset to built and no error, so they look like a good
  // build. The return code has to be checked before they are read.
  EXPECT_EQ(1, built);
  EXPECT_EQ(GdxFlexCurveNoError, error);
  KOVISpecObject_var curve = Curve();
  {
    // The inner block ends the fault before the next check, so that the refused interface below is
    // tested on its own.
    ScopedFault fault("KOVIFlexCurveParameter::GetBuildStatus", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Services::GetFlexAlgoBuildErrorStatus(curve, built, error));
  }
  KOVStandIn::Refuse(curve, IID_KOVIFlexCurveParameter);
  EXPECT_EQ(E_FAIL, Services::GetFlexAlgoBuildErrorStatus(curve, built, error));
}

// ------------------------------------------------------------------- data and its output

TEST_F(FlexCurves, SetFlexCurveDataWritesTheMethodAndItsInput) {
  struct Case {
    const char* method;
    double minimumBendRadius, slack, length;
  };
  // The value is 300, the minimum bend radius asked 120; -1 is a parameter left unwritten.
  for (const Case& c : {Case{"Bend", 300, -1, -1}, Case{"Slack", 120, 300, -1},
                        Case{"Length", 120, -1, 300}, Case{"Other", 120, -1, -1}}) {
    // A new curve for each method, since a slack or length written in one round would otherwise
    // still be there in the next.
    KOVISpecObject_var curve = Curve();
    // The first number goes where the method directs it. For Slack, 300 is stored as the slack and
    // 120 as the minimum bend radius. For Bend, 300 is itself the bend radius and 120 is not
    // stored. An unknown method keeps its name and the 120, and the 300 is dropped.
    EXPECT_EQ(S_OK, Services::SetFlexCurveData(curve, c.method, 300.0, 120.0)) << c.method;
    EXPECT_EQ(c.method, Text(curve, "GdxCrvBuildMethod"));
    EXPECT_DOUBLE_EQ(c.minimumBendRadius, Real(curve, "GdxCrvMinBendRadius")) << c.method;
    EXPECT_DOUBLE_EQ(c.slack, Real(curve, "GdxCrvSlack")) << c.method;
    EXPECT_DOUBLE_EQ(c.length, Real(curve, "GdxCrvLength")) << c.method;
  }
  EXPECT_EQ(E_FAIL, Services::SetFlexCurveData(KOVISpecObject_var(), "Bend", 1.0, 1.0));
  EXPECT_EQ(E_FAIL, Services::SetFlexCurveData(Curve(), "", 1.0, 1.0));
  // A curve without any of the parameters has nothing written.
  KOVISpecObject_var bare = Curve();
  // These are the three attributes that the Slack method writes to. With all of them gone the call
  // has stored nothing and fails.
  for (const char* name : {"GdxCrvBuildMethod", "GdxCrvMinBendRadius", "GdxCrvSlack"})
    Builder::RemoveFlexCurveAttribute(bare, name);
  EXPECT_EQ(E_FAIL, Services::SetFlexCurveData(bare, "Slack", 1.0, 1.0));
}

TEST_F(FlexCurves, GetFlexCurveOutputReadsWhatTheCurveHas) {
  KOVISpecObject_var curve = Curve();
  ASSERT_EQ(S_OK, Services::SetFlexCurveData(curve, "Length", 2000.0, 180.0));
  // The two OUT values are written by hand in place of a build. They differ from the 2000 and 180
  // given as input, so the checks show which attribute each output is read from.
  curve->SetDouble("GdxCrvSlackOUT", 35.0);
  curve->SetDouble("GdxCrvLengthOUT", 2001.5);
  KOVUnicodeString method;
  double slack = -1.0, length = -1.0, radius = -1.0;
  EXPECT_EQ(S_OK, Services::GetFlexCurveOutput(curve, method, slack, length, radius));
  EXPECT_EQ("Length", method.ToUtf8());
  EXPECT_DOUBLE_EQ(35.0, slack);
  EXPECT_DOUBLE_EQ(2001.5, length);
  EXPECT_DOUBLE_EQ(180.0, radius);

  // One missing attribute does not fail the call; its output keeps the value the caller gave it.
  // Only when the other three are removed as well does the call give E_FAIL.
  Builder::RemoveFlexCurveAttribute(curve, "GdxCrvSlackOUT");
  slack = -1.0;
  EXPECT_EQ(S_OK, Services::GetFlexCurveOutput(curve, method, slack, length, radius));
  EXPECT_DOUBLE_EQ(-1.0, slack);
  for (const char* name : {"GdxCrvBuildMethod", "GdxCrvLengthOUT", "GdxCrvMinBendRadius"})
    Builder::RemoveFlexCurveAttribute(curve, name);
  EXPECT_EQ(E_FAIL, Services::GetFlexCurveOutput(curve, method, slack, length, radius));
  EXPECT_EQ(E_FAIL,
            Services::GetFlexCurveOutput(KOVISpecObject_var(), method, slack, length, radius));
}

// ---------------------------------------------------------------------------- legacy data

TEST_F(FlexCurves, LegacyDataOfACurveWithoutItsOwnComeFromTheMaterial) {
  struct Case {
    const char* material;
    int index;
  };
  for (const Case& c : {Case{"HQ_FLEX_Index5", 5}, Case{"HQ_FLEX_Index1", 1},
                        Case{"HQ_FLEX_Index6", 6}, Case{"Steel", 0}}) {
    KOVISpecObject_var curve = Curve();
    // The curve must have no index of its own, so that the one reported can come only from the
    // material of the hose.
    Builder::RemoveFlexCurveAttribute(curve, "GdxCrvFlexIndex");
    Builder::SetAttribute(hose, "V_MaterialName", c.material);
    int accuracy = 0, index = 0;
    double temperature = 0.0, pressure = -1.0;
    // The index is taken from the material name: HQ_FLEX_Index5 gives 5, and Steel gives 0. The
    // accuracy falls back to 3, the temperature to 273 and the pressure to 0, as neither the curve
    // nor the hose has a value yet.
    EXPECT_EQ(S_OK, Services::GetZ9FLEXCurveData(curve, accuracy, index, temperature, pressure));
    EXPECT_EQ(3, accuracy) << c.material;
    EXPECT_EQ(c.index, index) << c.material;
    EXPECT_DOUBLE_EQ(273.0, temperature);
    EXPECT_DOUBLE_EQ(0.0, pressure);
  }
  // Set only after the loop, because the rounds above depend on the hose having neither attribute.
  // Once present, they take the place of 273 and 0.
  Builder::SetLengthAttribute(hose, "V_OperatingTemperature", 350.0);
  Builder::SetLengthAttribute(hose, "V_OperatingPressure", 6.5);
  int accuracy = 0, index = 0;
  double temperature = 0.0, pressure = 0.0;
  EXPECT_EQ(S_OK, Services::GetZ9FLEXCurveData(Curve(), accuracy, index, temperature, pressure));
  EXPECT_DOUBLE_EQ(350.0, temperature);
  EXPECT_DOUBLE_EQ(6.5, pressure);
  EXPECT_EQ(E_FAIL, Services::GetZ9FLEXCurveData(KOVISpecObject_var(), accuracy, index, temperature,
                                                 pressure));
}

TEST_F(FlexCurves, LegacyDataWrittenAreReadBack) {
  Builder::SetAttribute(hose, "V_MaterialName", "HQ_FLEX_Index5");
  // The hose gets a temperature attribute but no pressure attribute, so that the write below meets
  // one that exists and one that does not.
  Builder::SetLengthAttribute(hose, "V_OperatingTemperature", 300.0);
  KOVISpecObject_var curve = Curve();
  // Accuracy 2 and index 4 are kept with the curve, while the temperature goes to the hose, where
  // 320 replaces 300.
  ASSERT_EQ(S_OK, Services::SetZ9FLEXCurveData(curve, 2, 4, 320.0, 1.5));
  EXPECT_EQ(320.0, Builder::AttributeLength(hose, "V_OperatingTemperature"));
  EXPECT_FALSE(Builder::AttributeLength(hose, "V_OperatingPressure"));  // absent: not made
  int accuracy = 0, index = 0;
  double temperature = 0.0, pressure = -1.0;
  EXPECT_EQ(S_OK, Services::GetZ9FLEXCurveData(curve, accuracy, index, temperature, pressure));
  // With an accuracy of its own, the curve's index stands and the material is not read.
  EXPECT_EQ(2, accuracy);
  EXPECT_EQ(4, index);
  EXPECT_DOUBLE_EQ(320.0, temperature);
  // The pressure of 1.5 was lost without an error, as the hose has no attribute to hold it, and
  // the read gives the default 0.
  EXPECT_DOUBLE_EQ(0.0, pressure);
  // An accuracy of 0 is the flexibility index.
  ASSERT_EQ(S_OK, Services::SetFlexCrvAccuracyAttr(curve, "GdxCrvAccuracy", 0));
  EXPECT_EQ(S_OK, Services::GetZ9FLEXCurveData(curve, accuracy, index, temperature, pressure));
  EXPECT_EQ(4, accuracy);
  EXPECT_EQ(E_FAIL, Services::SetZ9FLEXCurveData(KOVISpecObject_var(), 1, 1, 1.0, 1.0));
}

TEST_F(FlexCurves, AccuracyIsAddedToACurveWithoutIt) {
  KOVISpecObject_var curve = Curve();
  EXPECT_EQ(E_INVALIDARG, Services::SetFlexCrvAccuracyAttr(KOVISpecObject_var(), "A", 1));
  EXPECT_EQ(E_INVALIDARG, Services::SetFlexCrvAccuracyAttr(curve, "", 1));
  EXPECT_EQ(E_FAIL, Services::SetFlexCrvAccuracyAttr(Builder::Point(hose, {0, 0, 0}), "A", 1));
  // The first call has to add the attribute and the second finds it in place and overwrites it, so
  // the value read back is 2 and not 6.
  EXPECT_EQ(S_OK, Services::SetFlexCrvAccuracyAttr(curve, "GdxCrvAccuracy", 6));
  EXPECT_EQ(S_OK, Services::SetFlexCrvAccuracyAttr(curve, "GdxCrvAccuracy", 2));  // now keyed
  int accuracy = 0;
  EXPECT_EQ(S_OK, Services::GetFlexCurveAttr(curve, "GdxCrvAccuracy", accuracy));
  EXPECT_EQ(2, accuracy);
  // The name is new to the curve, so the attribute has to be added first, and that step now fails.
  // With GdxCrvAccuracy the call would not come this way.
  ScopedFault fault("KOVISpecAttrAccess::AddAttribute", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Services::SetFlexCrvAccuracyAttr(curve, "OtherAccuracy", 1));
}

TEST_F(FlexCurves, DefaultMaterialsDataByFlexibilityIndex) {
  double v[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(S_OK, Services::GetDefaultMaterialsData(2, v[0], v[1], v[2], v[3], v[4], v[5]));
  EXPECT_EQ((std::vector<double>{2.1e12, 4.2e9, 7.5e13, 0.4, 1300.0, 9e-05}),
            std::vector<double>(v, v + 6));
  EXPECT_EQ(S_OK, Services::GetDefaultMaterialsData(4, v[0], v[1], v[2], v[3], v[4], v[5]));
  EXPECT_DOUBLE_EQ(1.05e7, v[1]);
  // An index without a material still gives S_OK, with six zeros. The array holds the values of
  // index 4 from the call before, so the zeros were really written. A caller cannot tell from the
  // return code that there are no data.
  for (int index : {0, 7, -1}) {
    EXPECT_EQ(S_OK, Services::GetDefaultMaterialsData(index, v[0], v[1], v[2], v[3], v[4], v[5]));
    EXPECT_EQ(std::vector<double>(6, 0.0), std::vector<double>(v, v + 6)) << index;
  }
}

// ------------------------------------------------------------------------ flex points

TEST_F(FlexCurves, FlexPointRecordIsReadBack) {
  KOVISpecObject_var point = Builder::Point(hose, {0, 0, 0});
  KOVUnicodeString type("untouched");
  double length = -2.0;
  // S_FALSE means that the point simply has no record, which is no error; type and length stay as
  // the caller set them.
  EXPECT_EQ(S_FALSE, Services::GetFlexPointAttr(point, type, length));
  EXPECT_EQ("untouched", type.ToUtf8());
  EXPECT_DOUBLE_EQ(-2.0, length);
  EXPECT_EQ(E_INVALIDARG, Services::GetFlexPointAttr(nullptr, type, length));
  ASSERT_EQ(S_OK, Services::SetLocalSlackAttrValue(point, 12.5));
  EXPECT_EQ(S_OK, Services::GetFlexPointAttr(point, type, length));
  EXPECT_EQ("LocalSlack", type.ToUtf8());
  EXPECT_DOUBLE_EQ(12.5, length);
  EXPECT_EQ(E_FAIL, Services::SetLocalSlackAttrValue(nullptr, 1.0));

  // A record without its type.
  KOVISpecObject_var untyped = Builder::Point(hose, {1, 0, 0});
  KOVBaseUnknown* raw = nullptr;
  // The record is made by hand with a length but no type, which LocalSlack never leaves behind.
  // Such a record gives E_FAIL and not S_FALSE, as it exists but cannot be read in full.
  KOVTevSpecServices::AddApplExtension(untyped, KOVL3dFlexPointExtension, raw);
  KOVTevSpecServices::SetExtDoubleValue(Held(raw), "GdxCrvSegmentLength", 3.0);
  EXPECT_EQ(E_FAIL, Services::GetFlexPointAttr(untyped, type, length));
}

TEST_F(FlexCurves, LocalSlackOfAPortPointGoesOnTheUnderlyingPoint) {
  KOVIPLMNavOccurrence_var route = Flexible(Spec({{0, 0, 0}, {500, 0, 0}}));
  KOVISpecObject_var underlying = Builder::Point(route, {0, 0, 0}, "Under");
  KOVISpecObject_var portPoint = Builder::PortPoint(route, underlying);
  // Called on the port point, but stored on the point beneath it.
  ASSERT_EQ(S_OK, Services::SetLocalSlackAttrValue(portPoint, 4.0));
  KOVUnicodeString type;
  double length = 0.0;
  EXPECT_EQ(S_OK, Services::GetFlexPointAttr(underlying, type, length));
  EXPECT_EQ("LocalSlack", type.ToUtf8());
  EXPECT_DOUBLE_EQ(4.0, length);
  // Reading does not follow the port point to its underlying point as writing does, so a reader
  // has to go to the underlying point itself.
  EXPECT_EQ(S_FALSE, Services::GetFlexPointAttr(portPoint, type, length));
}

// --------------------------------------------------------------------------- tangents

TEST_F(FlexCurves, ImposedTangentsAreReadAndRemoved) {
  KOVIPLMNavOccurrence_var route = Flexible(Spec({{0, 0, 0}, {500, 0, 0}}));
  KOVISpecObject* raw = nullptr;
  KOVIL3gGeomRoute_var(Builder::GeomRouteOf(route))->GetFlexibleCurve(raw);
  KOVISpecObject_var curve = Held(raw);
  KOVIRPFSpline_var spline = curve;
  // The direction (0,3,4) has length 5, so the tangent read back below is the unit vector
  // (0,0.6,0.8).
  ASSERT_EQ(S_OK, spline->SetTangent(2, Builder::Direction(route, {0, 3, 4})));

  const KOVMathDirection untouched(KOVMathVector(0, 0, 1));
  KOVMathDirection direction = untouched;
  // The curve has two points, so 3 is out of range. The call still gives S_OK and leaves the
  // direction alone, while a point without a tangent gives S_FALSE. S_OK by itself does not prove
  // that a tangent was found.
  EXPECT_EQ(S_OK, Services::GetTangentDirection(curve, 3, direction));  // past the points
  EXPECT_TRUE(Near(untouched, direction));
  EXPECT_EQ(S_FALSE, Services::GetTangentDirection(curve, 1, direction));  // none imposed
  EXPECT_TRUE(Near(untouched, direction));
  EXPECT_EQ(S_OK, Services::GetTangentDirection(curve, 2, direction));
  EXPECT_TRUE(Near(KOVMathVector(0, 0.6, 0.8), direction));

  EXPECT_EQ(S_OK, Services::RemoveTangentDirection(curve, 2));
  // The direction still holds the tangent read before the removal, so it is reset for the
  // untouched check to mean something.
  direction = untouched;
  EXPECT_EQ(S_FALSE, Services::GetTangentDirection(curve, 2, direction));
  EXPECT_TRUE(Near(untouched, direction));
  EXPECT_EQ(S_OK, Services::RemoveTangentDirection(curve, 0));  // outside: nothing done
  KOVISpecObject_var point = Builder::Point(hose, {0, 0, 0});
  EXPECT_EQ(E_FAIL, Services::GetTangentDirection(point, 1, direction));
  EXPECT_EQ(E_FAIL, Services::RemoveTangentDirection(point, 1));
}

TEST_F(FlexCurves, RirPointIsThePointOfAPointFeature) {
  KOVISpecObject_var point = Builder::Point(hose, {10, 20, 30});
  KOVPoint_var geometric = Services::GetRIRPoint(point);
  ASSERT_NE(NULL_var, geometric);
  EXPECT_TRUE(Near(KOVMathPoint(10, 20, 30), geometric->GetMathPoint()));
  KOVISpecObject_var none;
  // A missing feature gives a null result and no error, for the point and for the body alike, so
  // callers have to test what they get.
  EXPECT_EQ(NULL_var, Services::GetRIRPoint(none));
  EXPECT_EQ(NULL_var, Services::GetRIRBody(none));
}

// ------------------------------------------------------------------ minimum bend radius

TEST_F(FlexCurves, MinimumBendRadiusOfABuiltBend) {
  // One right-angled corner at (1000,0,0), with legs of 1000 on both sides, long enough for the
  // arcs of 250 to fit.
  KOVISpecObject_var curve = Curve({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  ASSERT_EQ(S_OK, Services::SetFlexCurveData(curve, "Bend", 250.0, 0.0));
  double radius = 0.0;
  EXPECT_EQ(S_OK, Services::ComputeMinimumBendRadius(curve, radius));
  // The radius goes in as 250 and comes out as 0.25: the result is a thousandth of the unit used
  // for the input and the coordinates.
  EXPECT_NEAR(0.25, radius, 1e-12);
  // Two bends of one radius; the curve without configuration is measured all the same.
  KOVISpecObject_var twice = Curve({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}}, 0);
  ASSERT_EQ(S_OK, Services::SetFlexCurveData(twice, "Bend", 400.0, 0.0));
  EXPECT_EQ(S_OK, Services::ComputeMinimumBendRadius(twice, radius));
  EXPECT_NEAR(0.4, radius, 1e-12);
}

TEST_F(FlexCurves, MinimumBendRadiusOfWhatDoesNotBend) {
  double radius = 0.0;
  EXPECT_EQ(E_INVALIDARG, Services::ComputeMinimumBendRadius(nullptr, radius));
  // The output is set to this very large radius even when the argument is refused, so a caller
  // that compares it with a minimum sees a curve that does not bend.
  EXPECT_DOUBLE_EQ(1.0e12, radius);
  // The three points lie on one line, so the bend method has no corner to round, although it was
  // given a radius of 250.
  KOVISpecObject_var straight = Curve({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  ASSERT_EQ(S_OK, Services::SetFlexCurveData(straight, "Bend", 250.0, 0.0));
  radius = 0.0;
  EXPECT_EQ(E_FAIL, Services::ComputeMinimumBendRadius(straight, radius));
  EXPECT_DOUBLE_EQ(1.0e12, radius);
  // Built point to point (no bend method): sharp corners have no curvature to measure.
  radius = 0.0;
  EXPECT_EQ(E_FAIL, Services::ComputeMinimumBendRadius(
                        Curve({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}), radius));
  EXPECT_DOUBLE_EQ(1.0e12, radius);
  EXPECT_EQ(E_FAIL, Services::ComputeMinimumBendRadius(Curve({}), radius));
}

// An operator that raises is dropped and counts as having measured nothing.
TEST_F(FlexCurves, MinimumBendRadiusWhenTheModelerFails) {
  KOVISpecObject_var curve = Curve({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  ASSERT_EQ(S_OK, Services::SetFlexCurveData(curve, "Bend", 250.0, 0.0));
  // Two modeler calls, each first raising and then failing, make four rounds with the same
  // outcome. The curve is the one that gives 0.25 when nothing goes wrong, so the failure comes
  // from the fault.
  for (const char* call : {"KOVMaxCurveCurvature::Run", "KOVPointInCurve::Run"}) {
    for (FaultKind kind : {FaultKind::Raise, FaultKind::Fail}) {
      // Lives for one round only, so the faults do not add up and each call is tested alone.
      ScopedFault fault(call, kind);
      double radius = 0.0;
      EXPECT_EQ(E_FAIL, Services::ComputeMinimumBendRadius(curve, radius)) << call;
      EXPECT_DOUBLE_EQ(1.0e12, radius) << call;
    }
  }
  // The faults of the loop have ended by now. Here the check for exact topology fails instead, and
  // the measurement is given up in the same way.
  ScopedFault inexact("KOVXQDTopTools::IsAZRTExactTopology", FaultKind::Fail);
  double radius = 0.0;
  EXPECT_EQ(E_FAIL, Services::ComputeMinimumBendRadius(curve, radius));
}

}  // namespace
