// Geometry services along curves and around bends: lengths between points and positions of
// points along a bent route curve (checked against hand values), the point at a fraction of a
// curve, tangents at a coordinate point, and the beta angle of bends in and out of a plane.
// The bent route of most tests runs (0, 0, 0) - (500, 0, 0) - (500, 500, 0) with a bend of
// radius 100 at its corner: 400 straight, a 157.08 arc about (400, 100, 0) from (400, 0, 0) to
// (500, 100, 0), 400 straight; 957.08 in all.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "KOVError.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVMathConstants.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "model/Builder.h"

#include "support/CaseName.h"
#include "support/PlantScene.h"
#include "support/Values.h"

namespace {

using GS = KOVL3dGeometryServices;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

constexpr double kArc = 100.0 * KOVPIBY2;       // the quarter arc of radius 100
constexpr double kWhole = 800.0 + kArc;         // 957.08
constexpr double kToCorner = 400.0 + kArc / 2;  // the corner's nearest place: the arc's middle
const double kHalf = 100.0 * std::sqrt(0.5);

using KOVTest::Near;

class CurveServices : public KOVTest::PlantScene {
 protected:
  void SetUp() override {
    PlantScene::SetUp();
    KOVStandIn::RouteSpec spec;
    spec.points = {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}};
    spec.position = KOVMathTransformation(KOVMathVector(1000, 0, 0));
    route = B().RigidRoute(Root(), spec);
    geometry = KOVIL3gGeomRoute_var(KOVStandIn::Builder::GeomRouteOf(route).get());
    ASSERT_EQ(S_OK, geometry->SetBendRadius(2, 100.0));
    KOVISpecObject* raw = nullptr;
    geometry->GetRouteCurve(raw);
    curve.Attach(raw);
    for (int i = 1; i <= 3; ++i) {
      geometry->GetPoint(i, raw);
      points.emplace_back();
      points.back().Attach(raw);
    }
    noBody = KOVStandIn::Builder::GeometricalSet(route, "Set");
  }
  void TearDown() override {
    // Every raised error was flushed where it was caught.
    EXPECT_EQ(nullptr, KOVError::KOVGetLastError());
    PlantScene::TearDown();
  }
  // Temporary bodies made in the route's part and removed again.
  static int Made() {
    return KOVStandIn::CallCount("KOVXQDCreateTopVertex") +
           KOVStandIn::CallCount("KOVEngTopoServices::CreatePointFromCoord");
  }
  static int Removed() {
    return KOVStandIn::CallCount("KOVGeoFactory::Remove") +
           KOVStandIn::CallCount("KOVEngTopoServices::RemoveBody");
  }

 public:  // read by the cases of the error table
  KOVIPLMNavOccurrence_var route;
  KOVIL3gGeomRoute_var geometry;
  KOVISpecObject_var curve, noBody;
  std::vector<KOVISpecObject_var> points;
};

// ---------------------------------------------------------------------------------- lengths

TEST_F(CurveServices, LengthsAlongTheBentRouteAreTheHandValues) {
  double length = -1.0;
  ASSERT_EQ(S_OK, GS::GetCurvLenBetweenPts(curve, points[0], points[2], length));
  EXPECT_NEAR(kWhole, length, 1e-9);
  EXPECT_NEAR(957.08, length, 0.005);
  ASSERT_EQ(S_OK, GS::GetCurvLenBetweenPts(curve, points[2], points[1], length));
  EXPECT_NEAR(kWhole - kToCorner, length, 1e-9);

  // From the wire's start, or from a start point: signed.
  double position = -1.0;
  ASSERT_EQ(S_OK, GS::GetElecPositionPointOnCurve(points[2], curve, position));
  EXPECT_NEAR(kWhole, position, 1e-9);
  ASSERT_EQ(S_OK, GS::GetElecPositionPointOnCurve(points[0], curve, position, nullptr, points[2]));
  EXPECT_NEAR(-kWhole, position, 1e-9);
  // The point moved by a transformation first: (0, 0, 0) to (450, 0, 0).
  KOVMathTransformation along(KOVMathVector(450, 0, 0));
  ASSERT_EQ(S_OK, GS::GetElecPositionPointOnCurve(points[0], curve, position, &along));
  EXPECT_NEAR(400.0 + 100.0 * std::atan2(50.0, 100.0), position, 1e-9);
  ASSERT_EQ(S_OK, GS::GetPointPositionOnCurve(points[1], curve, position));
  EXPECT_NEAR(kToCorner, position, 1e-9);

  // A bare point, from the wire's start or from a start object: never negative.
  ASSERT_EQ(S_OK, GS::GetPointPositionOnCurve(KOVMathPoint(500, 500, 0), curve,
                                              KOVISpecObject_var(), position));
  EXPECT_NEAR(kWhole, position, 1e-9);
  ASSERT_EQ(S_OK, GS::GetPointPositionOnCurve(KOVMathPoint(0, 0, 0), curve, points[2], position));
  EXPECT_NEAR(kWhole, position, 1e-9);
  // A start object without a point counts from the origin, the route's start.
  ASSERT_EQ(S_OK, GS::GetPointPositionOnCurve(KOVMathPoint(500, 300, 0), curve, noBody, position));
  EXPECT_NEAR(kWhole - 200.0, position, 1e-9);
  EXPECT_EQ(Made(), Removed());
}

TEST_F(CurveServices, AStartPointInAnotherProductIsCarriedIntoTheCurvesFrame) {
  // The other product's point lands on the route's last point, (1500, 500, 0) globally.
  KOVIPLMNavOccurrence_var other =
      B().Part(Root(), "Equipment", "Pump", KOVMathTransformation(KOVMathVector(1400, 400, 0)));
  KOVISpecObject_var start = KOVStandIn::Builder::Point(other, KOVMathPoint(100, 100, 0));
  double position = 0.0;
  ASSERT_EQ(S_OK,
            GS::GetPointPositionOnCurve(points[0], curve, position, nullptr, start, route, other));
  EXPECT_NEAR(-kWhole, position, 1e-9);
  EXPECT_EQ(1, KOVStandIn::CallCount("KOVEngTopoServices::RemoveBody"));
  // Without both contexts the start point is read in the curve's frame as it stands: (100,
  // 100, 0) is nearest to (100, 0, 0).
  ASSERT_EQ(S_OK, GS::GetPointPositionOnCurve(points[1], curve, position, nullptr, start, route));
  EXPECT_NEAR(kToCorner - 100.0, position, 1e-9);
  EXPECT_EQ(Made(), Removed());
}

TEST_F(CurveServices, PointsAtAFractionOfTheCurve) {
  KOVMathPoint point;
  ASSERT_EQ(S_OK, GS::GetMathPointOnCurveFromLength(curve, 0.0, point));
  EXPECT_TRUE(Near(KOVMathPoint(0, 0, 0), point));
  ASSERT_EQ(S_OK, GS::GetMathPointOnCurveFromLength(curve, 1.0, point));
  EXPECT_TRUE(Near(KOVMathPoint(500, 500, 0), point));
  ASSERT_EQ(S_OK, GS::GetMathPointOnCurveFromLength(curve, 0.5, point));
  EXPECT_TRUE(Near(KOVMathPoint(400 + kHalf, 100 - kHalf, 0), point));
  ASSERT_EQ(S_OK, GS::GetMathPointOnCurveFromLength(curve, 200.0 / kWhole, point));
  EXPECT_TRUE(Near(KOVMathPoint(200, 0, 0), point));
}

TEST_F(CurveServices, TangentsAtCoordinatePointsFollowTheArc) {
  KOVMathDirection direction;
  ASSERT_EQ(S_OK,
            GS::GetTangentAtPoint(KOVBaseUnknown_var(curve), KOVMathPoint(500, 0, 0), direction));
  EXPECT_TRUE(Near(KOVMathVector(std::sqrt(0.5), std::sqrt(0.5), 0), direction));
  ASSERT_EQ(S_OK,
            GS::GetTangentAtPoint(KOVBaseUnknown_var(curve), KOVMathPoint(250, 10, 0), direction));
  EXPECT_TRUE(Near(KOVMathVector(1, 0, 0), direction));
  EXPECT_EQ(Made(), Removed());
}

// ---------------------------------------------------------------------------------- errors

struct ErrorCase {
  std::string name;
  std::function<long(CurveServices&, double&)> call;
  const char* fault;  // armed for the call, or null
  FaultKind kind;
  long rc;
  double value;  // the length or position the call leaves: 7 untouched
};

class CurveServiceErrors : public CurveServices, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CurveServiceErrors, GiveThePartsResults) {
  const ErrorCase& c = GetParam();
  std::optional<ScopedFault> fault;
  if (c.fault)
    fault.emplace(c.fault, c.kind);
  double value = 7.0;
  EXPECT_EQ(c.rc, c.call(*this, value));
  EXPECT_NEAR(c.value, value, 1e-9);
  if (c.fault) {
    EXPECT_LE(1, KOVStandIn::FaultHits(c.fault));
  }
}

ErrorCase Case(std::string name, std::function<long(CurveServices&, double&)> call, long rc,
               double value, const char* fault = nullptr, FaultKind kind = FaultKind::Fail) {
  return ErrorCase{std::move(name), std::move(call), fault, kind, rc, value};
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CurveServiceErrors,
    ::testing::Values(
        // Between two points: E_INVALIDARG for a missing input, else the failing service's code.
        Case(
            "BetweenNoCurve",
            [](CurveServices& s, double& v) {
              return GS::GetCurvLenBetweenPts(KOVISpecObject_var(), s.points[0], s.points[2], v);
            },
            E_INVALIDARG, 7.0),
        Case(
            "BetweenNoPoint",
            [](CurveServices& s, double& v) {
              return GS::GetCurvLenBetweenPts(s.curve, s.points[0], KOVBaseUnknown_var(), v);
            },
            E_INVALIDARG, 7.0),
        Case(
            "BetweenCurveWithoutBody",
            [](CurveServices& s, double& v) {
              return GS::GetCurvLenBetweenPts(s.noBody, s.points[0], s.points[2], v);
            },
            E_FAIL, 7.0),
        Case(
            "BetweenPointBodyFails",
            [](CurveServices& s, double& v) {
              return GS::GetCurvLenBetweenPts(s.curve, s.points[0], s.points[2], v);
            },
            E_FAIL, 7.0, "KOVEngTopoServices::GetBody"),
        Case(
            "BetweenPointWithoutBody",
            [](CurveServices& s, double& v) {
              return GS::GetCurvLenBetweenPts(s.curve, s.points[0], s.noBody, v);
            },
            E_FAIL, 7.0),
        // The position of an electrical point: E_FAIL and 0.
        Case(
            "ElecNoPoint",
            [](CurveServices& s, double& v) {
              return GS::GetElecPositionPointOnCurve(KOVISpecObject_var(), s.curve, v);
            },
            E_FAIL, 0.0),
        Case(
            "ElecCurveWithoutWire",
            [](CurveServices& s, double& v) {
              return GS::GetElecPositionPointOnCurve(s.points[0], s.noBody, v);
            },
            E_FAIL, 0.0),
        Case(
            "ElecPointWithoutBody",
            [](CurveServices& s, double& v) {
              return GS::GetElecPositionPointOnCurve(s.noBody, s.curve, v);
            },
            E_FAIL, 0.0),
        Case(
            "ElecLengthRaises",
            [](CurveServices& s, double& v) {
              return GS::GetElecPositionPointOnCurve(s.points[2], s.curve, v);
            },
            E_FAIL, 0.0, "KOVLengthFromBodyOnWire::Run", FaultKind::Raise),
        // A measure whose run fails gives no length and is a failure, not a success.
        Case(
            "ElecLengthFails",
            [](CurveServices& s, double& v) {
              return GS::GetElecPositionPointOnCurve(s.points[2], s.curve, v);
            },
            E_FAIL, 0.0, "KOVLengthFromBodyOnWire::Run"),
        Case(
            "ElecNoLengthOperator",
            [](CurveServices& s, double& v) {
              return GS::GetElecPositionPointOnCurve(s.points[2], s.curve, v);
            },
            E_FAIL, 0.0, "KOVZRTCreateLengthFromBodyOnWire"),
        // With features and contexts: a null point or curve is S_OK with 0.
        Case(
            "PositionNoPoint",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVISpecObject_var(), s.curve, v);
            },
            S_OK, 0.0),
        Case(
            "PositionNoCurve",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(s.points[0], KOVISpecObject_var(), v);
            },
            S_OK, 0.0),
        Case(
            "PositionCurveWithoutWire",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(s.points[0], s.noBody, v);
            },
            E_FAIL, 0.0),
        Case(
            "PositionLengthFails",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(s.points[0], s.curve, v);
            },
            E_FAIL, 0.0, "KOVLengthFromBodyOnWire::Run"),
        Case(
            "PositionStartContextWithoutMovable",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(s.points[0], s.curve, v, nullptr, s.points[2],
                                                 s.route, s.noBody);
            },
            E_FAIL, 0.0),
        Case(
            "PositionContextPositionFails",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(s.points[0], s.curve, v, nullptr, s.points[2],
                                                 s.route, s.route);
            },
            E_FAIL, 0.0, "KOVIFluMovable::GetPosition"),
        Case(
            "PositionNoPointBody",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(s.points[0], s.curve, v, nullptr, s.points[2],
                                                 s.route, s.route);
            },
            E_FAIL, 0.0, "KOVEngTopoServices::CreatePointFromCoord"),
        // The length is had, but the point body cannot be removed.
        Case(
            "PositionRemovalFails",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(s.points[0], s.curve, v, nullptr, s.points[2],
                                                 s.route, s.route);
            },
            E_FAIL, -kWhole, "KOVEngTopoServices::RemoveBody"),
        // A bare point: E_INVALIDARG for no curve, E_FAIL for a missing piece or a raised
        // error, the position untouched.
        Case(
            "BareNoCurve",
            [](CurveServices&, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), nullptr, KOVISpecObject_var(), v);
            },
            E_INVALIDARG, 7.0),
        Case(
            "BareCurveWithoutWire",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), s.noBody, KOVISpecObject_var(), v);
            },
            E_FAIL, 7.0),
        Case(
            "BareWireReadRaises",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), s.curve, KOVISpecObject_var(), v);
            },
            E_FAIL, 7.0, "KOVIGeometricalElement::GetBodyResult", FaultKind::Raise),
        Case(
            "BareNoVertex",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), s.curve, KOVISpecObject_var(), v);
            },
            E_FAIL, 7.0, "KOVGeoFactory::CreateCartesianPoint"),
        Case(
            "BareVertexRaises",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), s.curve, KOVISpecObject_var(), v);
            },
            E_FAIL, 7.0, "KOVTopVertex::Run", FaultKind::Raise),
        Case(
            "BareNoLengthOperator",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), s.curve, s.points[2], v);
            },
            E_FAIL, 7.0, "KOVXQDCreateLengthFromBodyOnWire"),
        Case(
            "BareLengthRaises",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), s.curve, s.points[2], v);
            },
            E_FAIL, 7.0, "KOVLengthFromBodyOnWire::Run", FaultKind::Raise),
        Case(
            "BareLengthFails",
            [](CurveServices& s, double& v) {
              return GS::GetPointPositionOnCurve(KOVMathPoint(), s.curve, s.points[2], v);
            },
            E_FAIL, 7.0, "KOVLengthFromBodyOnWire::Run")),
    KOVTest::CaseName());

TEST_F(CurveServices, APointAtAFractionNeedsACurveWithABodyAndAFractionFrom0To1) {
  const KOVMathPoint untouched(7, 7, 7);
  KOVMathPoint point = untouched;
  EXPECT_EQ(E_INVALIDARG, GS::GetMathPointOnCurveFromLength(curve, 1.0001, point));
  EXPECT_EQ(E_INVALIDARG, GS::GetMathPointOnCurveFromLength(curve, -0.0001, point));
  EXPECT_EQ(E_INVALIDARG, GS::GetMathPointOnCurveFromLength(KOVISpecObject_var(), 0.5, point));
  EXPECT_EQ(E_FAIL, GS::GetMathPointOnCurveFromLength(noBody, 0.5, point));
  for (const char* call :
       {"KOVBody::GetContainer", "KOVXQDCreateComputePointOnWire", "KOVComputePointOnWire::Run"}) {
    for (FaultKind kind : {FaultKind::Fail, FaultKind::Raise}) {
      SCOPED_TRACE(call);
      ScopedFault fault(call, kind);
      EXPECT_EQ(E_FAIL, GS::GetMathPointOnCurveFromLength(curve, 0.5, point));
      EXPECT_EQ(1, KOVStandIn::FaultHits(call));
    }
  }
  EXPECT_EQ(untouched, point);
}

TEST_F(CurveServices, ATangentAtACoordinatePointNeedsACurveFeatureWithABody) {
  KOVMathDirection direction(0, 0, 1);
  EXPECT_EQ(E_INVALIDARG, GS::GetTangentAtPoint(KOVBaseUnknown_var(), KOVMathPoint(), direction));
  EXPECT_EQ(E_FAIL, GS::GetTangentAtPoint(KOVStandIn::Builder::GeometricPoint(KOVMathPoint()),
                                          KOVMathPoint(), direction));
  {
    ScopedFault fault("KOVGmoUtilitiesBody::GetGeoFactory", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, GS::GetTangentAtPoint(KOVBaseUnknown_var(curve), KOVMathPoint(), direction));
  }
  // A curve without a body: the vertex body made for the call goes again.
  EXPECT_EQ(E_FAIL, GS::GetTangentAtPoint(KOVBaseUnknown_var(noBody), KOVMathPoint(), direction));
  EXPECT_EQ(1, KOVStandIn::CallCount("KOVGeoFactory::Remove"));
  // A raised error passes to the caller once the vertex body is removed.
  {
    ScopedFault fault("KOVGmoUtilitiesBody::GetTangent", FaultKind::Raise);
    bool raised = false;
    try {
      GS::GetTangentAtPoint(KOVBaseUnknown_var(curve), KOVMathPoint(), direction);
    } catch (KOVError* error) {
      raised = true;
      KOVXHContextCxx::CatchBlockProlog(error);
      Flush(error);
    }
    EXPECT_TRUE(raised);
  }
  EXPECT_EQ(2, KOVStandIn::CallCount("KOVGeoFactory::Remove"));
  EXPECT_TRUE(Near(KOVMathVector(0, 0, 1), direction));
  EXPECT_EQ(Made(), Removed());
}

// ---------------------------------------------------------------------------------- beta angle

struct BetaCase {
  std::string name;
  KOVMathPoint corner, previous, next;
  std::optional<KOVMathPoint> reference;
  double beta;  // degrees, by hand
  KOVMathVector referenceVector;
  KOVMathVector nextDirection;
};

class BetaAngle : public CurveServices, public ::testing::WithParamInterface<BetaCase> {};

TEST_P(BetaAngle, IsTheBendPlanesTurnFromTheReference) {
  const BetaCase& c = GetParam();
  KOVMathPoint reference = c.reference.value_or(KOVMathPoint());
  double beta = -1.0;
  KOVMathVector referenceVector, nextDirection;
  ASSERT_EQ(S_OK, GS::CalculateBetaAngle(c.corner, c.previous, c.next, beta,
                                         c.reference ? &reference : nullptr, &referenceVector,
                                         &nextDirection));
  EXPECT_NEAR(c.beta, beta, 1e-9);
  EXPECT_TRUE(Near(c.referenceVector, referenceVector));
  EXPECT_TRUE(Near(c.nextDirection, nextDirection));
  // The optional outputs are optional.
  double again = -1.0;
  ASSERT_EQ(S_OK, GS::CalculateBetaAngle(c.corner, c.previous, c.next, again));
  if (!c.reference) {
    EXPECT_NEAR(c.beta, again, 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bends, BetaAngle,
    ::testing::Values(
        // A horizontal bend: its normal is vertical like the reference.
        BetaCase{"InTheHorizontalPlane",
                 {0, 0, 0},
                 {-100, 0, 0},
                 {0, 100, 0},
                 std::nullopt,
                 0.0,
                 {0, 1, 0},
                 {0, 1, 0}},
        // A bend up, out of the horizontal plane.
        BetaCase{"Vertical",
                 {0, 0, 0},
                 {-100, 0, 0},
                 {0, 0, 100},
                 std::nullopt,
                 90.0,
                 {0, 1, 0},
                 {0, 0, 1}},
        // A vertical incoming leg measures from X.
        BetaCase{"FromAVerticalLegTowardX",
                 {0, 0, 0},
                 {0, 0, -100},
                 {100, 0, 0},
                 std::nullopt,
                 90.0,
                 {0, -1, 0},
                 {1, 0, 0}},
        BetaCase{"FromAVerticalLegTowardY",
                 {0, 0, 0},
                 {0, 0, -100},
                 {0, 100, 0},
                 std::nullopt,
                 180.0,
                 {0, -1, 0},
                 {0, 1, 0}},
        // The second bend of a route turning out of the plane of its first one.
        BetaCase{"SecondBendOutOfPlane",
                 {1000, 1000, 0},
                 {1000, 0, 0},
                 {1000, 1000, 1000},
                 std::nullopt,
                 90.0,
                 {-1, 0, 0},
                 {0, 0, 1}},
        // Three points on one line: no bend plane.
        BetaCase{"Straight",
                 {0, 0, 0},
                 {-100, 0, 0},
                 {100, 0, 0},
                 std::nullopt,
                 0.0,
                 {0, 1, 0},
                 {1, 0, 0}},
        // A reference point on the incoming leg's line falls back on the default.
        BetaCase{"ReferenceOnTheLeg",
                 {0, 0, 0},
                 {-100, 0, 0},
                 {0, 0, 100},
                 KOVMathPoint(-50, 0, 0),
                 90.0,
                 {0, 1, 0},
                 {0, 0, 1}},
        // A reference point above the corner: the plane through it, B and A is vertical.
        BetaCase{"ReferenceAbove",
                 {0, 0, 0},
                 {-100, 0, 0},
                 {0, 100, 0},
                 KOVMathPoint(0, 0, 50),
                 90.0,
                 {0, 0, 50},
                 {0, 1, 0}}),
    KOVTest::CaseName());

TEST_F(CurveServices, ABetaAngleThatRaisesIsAFailure) {
  ScopedFault fault("KOVMathPlane::Set", FaultKind::Raise);
  double beta = -1.0;
  KOVMathVector untouched(7, 7, 7);
  KOVMathVector referenceVector = untouched;
  EXPECT_EQ(E_FAIL, GS::CalculateBetaAngle({0, 0, 0}, {-100, 0, 0}, {0, 0, 100}, beta, nullptr,
                                           &referenceVector));
  EXPECT_EQ(untouched, referenceVector);
  EXPECT_LE(1, KOVStandIn::FaultHits("KOVMathPlane::Set"));
}

}  // namespace
