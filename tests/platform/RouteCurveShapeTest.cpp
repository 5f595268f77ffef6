// The route curve is the centreline of a rigid route: straight segments joined at each inner
// node by an arc of the node's bend radius, a sharp corner where the node has none. What the
// modeler measures on it (lengths along its wire, points at a fraction, nearest places,
// tangents, points on it at an offset) follows the arcs. Lengths are checked against hand
// values: a quarter bend of radius r takes r from each leg and adds r * pi / 2 of arc.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KOVEngTopoServices.h"
#include "KOVGmoUtilitiesBody.h"
#include "KOVIGeometricalElement.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVITevPointServices.h"
#include "KOVMathConstants.h"
#include "KOVSoftwareConfiguration.h"
#include "KOVTevGeometryServices.h"
#include "KOVTevServicesFactory.h"
#include "KOVTopOperator.h"
#include "model/Builder.h"
#include "support/CaseName.h"
#include "support/Scene.h"

namespace {

constexpr double kQuarterArc100 = 100.0 * KOVPIBY2;  // 157.0796...

class BentRouteCurve : public KOVTest::Scene {
 protected:
  // A route through the points with the bend radii set at its inner nodes (index from 2).
  void Route(std::vector<KOVMathPoint> points, const std::vector<double>& radii = {}) {
    KOVStandIn::RouteSpec spec;
    spec.points = std::move(points);
    route = builder.RigidRoute(root, spec);
    geometry = KOVIL3gGeomRoute_var(KOVStandIn::Builder::GeomRouteOf(route).get());
    for (std::size_t i = 0; i < radii.size(); ++i)
      ASSERT_EQ(S_OK, geometry->SetBendRadius(static_cast<int>(i) + 2, radii[i]));
  }
  KOVISpecObject_var Curve() {
    KOVISpecObject* raw = nullptr;
    geometry->GetRouteCurve(raw);
    KOVISpecObject_var curve;
    curve.Attach(raw);
    return curve;
  }
  KOVBody_var Wire() {
    KOVBody* raw = nullptr;
    KOVIGeometricalElement_var(Curve().get())->GetBodyResult(raw);
    KOVBody_var body;
    body.Attach(raw);
    return body;
  }
  // The whole length of the route curve, measured from the wire's first extremity to its last.
  double Length() {
    KOVBody_var wire = Wire();
    KOVGeoFactory* factory = nullptr;
    EXPECT_EQ(S_OK, wire->GetContainer(factory));
    KOVGeoFactory_var heldFactory;
    heldFactory.Attach(factory);
    KOVTopObject* domain = nullptr;
    wire->GetSubElement(1, domain);
    KOVTopObject_var heldDomain;
    heldDomain.Attach(domain);
    KOVWire_var asWire(domain);
    KOVVertex* first = nullptr;
    KOVVertex* last = nullptr;
    EXPECT_EQ(S_OK, asWire->GetExtremities(first, &last, nullptr));
    KOVVertex_var heldFirst, heldLast;
    heldFirst.Attach(first);
    heldLast.Attach(last);
    KOVSmartPtr<KOVLengthFromBodyOnWire> length;
    length.Attach(KOVZRTCreateLengthFromBodyOnWire(factory, first, last, asWire, 0));
    EXPECT_EQ(0, length->Run());
    return length->GetLength(0, 0);
  }
  KOVMathPoint AtFraction(double fraction) {
    KOVBody_var wire = Wire();
    KOVGeoFactory* factory = nullptr;
    wire->GetContainer(factory);
    KOVGeoFactory_var heldFactory;
    heldFactory.Attach(factory);
    KOVSmartPtr<KOVSoftwareConfiguration> configuration;
    configuration.Attach(new KOVSoftwareConfiguration);
    KOVTopData data(configuration);
    KOVSmartPtr<KOVComputePointOnWire> compute;
    compute.Attach(KOVXQDCreateComputePointOnWire(factory, &data, wire, fraction));
    KOVMathPoint point;
    EXPECT_EQ(0, compute->Run());
    compute->GetComputedPoint(point);
    return point;
  }

  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVIPLMNavOccurrence_var route;
  KOVIL3gGeomRoute_var geometry;
};

::testing::AssertionResult Near(const KOVMathPoint& expected, const KOVMathPoint& actual,
                                double tolerance = 1e-6) {
  if (expected.DistanceTo(actual) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected (" << expected.GetX() << ", " << expected.GetY() << ", " << expected.GetZ()
         << ") got (" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ")";
}

TEST_F(BentRouteCurve, AQuarterBendTakesItsRadiusFromEachLegAndAddsItsArc) {
  Route({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, {100.0});
  // 400 + 400 straight and a 157.08 arc.
  EXPECT_NEAR(800.0 + kQuarterArc100, Length(), 1e-9);
  EXPECT_NEAR(957.08, Length(), 0.005);
  // The arc runs from (400, 0, 0) to (500, 100, 0) about (400, 100, 0); half way along the
  // curve is the middle of the arc.
  EXPECT_TRUE(Near({0, 0, 0}, AtFraction(0.0)));
  EXPECT_TRUE(Near({500, 500, 0}, AtFraction(1.0)));
  const double half = 100.0 * std::sqrt(0.5);
  EXPECT_TRUE(Near({400 + half, 100 - half, 0}, AtFraction(0.5)));
  EXPECT_TRUE(Near({400, 0, 0}, AtFraction(400.0 / Length())));
}

struct ShapeCase {
  const char* name;
  std::vector<KOVMathPoint> points;
  std::vector<double> radii;
  double length;  // by hand
};

class BentRouteCurveLengths : public BentRouteCurve,
                              public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(BentRouteCurveLengths, MatchTheHandValue) {
  Route(GetParam().points, GetParam().radii);
  EXPECT_NEAR(GetParam().length, Length(), 1e-9);
}

const double kQuarterArc300 = 300.0 * KOVPIBY2;
const double kEighthArc100 = 100.0 * KOVPI / 4.0;
// Setback of a 45-degree bend of radius 100: 100 tan(22.5 deg).
const double kSetback45 = 100.0 * std::tan(KOVPI / 8.0);

INSTANTIATE_TEST_SUITE_P(
    Shapes, BentRouteCurveLengths,
    ::testing::Values(
        // A node without a radius stays a sharp corner.
        ShapeCase{"Sharp", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, {}, 1000.0},
        ShapeCase{"ZeroRadius", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, {0.0}, 1000.0},
        // Two bends on one 500 segment, each taking 100 of it.
        ShapeCase{"TwoBends",
                  {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {1000, 500, 0}},
                  {100.0, 100.0},
                  400.0 + 300.0 + 400.0 + 2 * kQuarterArc100},
        // The second bend would need 300 of the 200 the first leaves: it stays sharp.
        ShapeCase{"SecondBendDoesNotFit",
                  {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {1000, 500, 0}},
                  {300.0, 300.0},
                  200.0 + kQuarterArc300 + 200.0 + 500.0},
        // A radius longer than a leg leaves the corner sharp.
        ShapeCase{"BendLongerThanALeg", {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, {1000.0}, 1000.0},
        // Out of the plane of the first bend, and at 45 degrees.
        ShapeCase{"OutOfPlane",
                  {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {500, 500, 500}},
                  {100.0, 100.0},
                  400.0 + 300.0 + 400.0 + 2 * kQuarterArc100},
        ShapeCase{"FortyFive",
                  {{0, 0, 0}, {500, 0, 0}, {1000, 500, 0}},
                  {100.0},
                  500.0 - kSetback45 + 500.0 * std::sqrt(2.0) - kSetback45 + kEighthArc100},
        // A straight run through an inner node has no bend, whatever its radius.
        ShapeCase{"Straight", {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}, {100.0}, 1000.0}),
    KOVTest::CaseName());

TEST_F(BentRouteCurve, ARadiusShowsAtTheCurvesNextRead) {
  Route({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}});
  EXPECT_NEAR(1000.0, Length(), 1e-9);
  ASSERT_EQ(S_OK, geometry->SetBendRadius(2, 100.0));
  EXPECT_NEAR(800.0 + kQuarterArc100, Length(), 1e-9);
  // An edit that asks for no rebuild leaves the bend as it was.
  KOVISpecObject_var far = KOVStandIn::Builder::Point(route, KOVMathPoint(500, 1000, 0));
  ASSERT_EQ(S_OK, geometry->AddPoint(far, -1, 0));
  EXPECT_NEAR(800.0 + kQuarterArc100, Length(), 1e-9);
  ASSERT_EQ(S_OK, geometry->Refresh());
  EXPECT_NEAR(1300.0 + kQuarterArc100, Length(), 1e-9);
}

TEST_F(BentRouteCurve, AnImportedCurveKeepsItsSourcesBends) {
  Route({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, {100.0});
  KOVIPLMNavOccurrence_var other =
      builder.Part(root, "Equipment", "Pump", KOVMathTransformation(KOVMathVector(0, 0, 1000)));
  KOVISpecObject_var copy = KOVStandIn::Builder::Import(Curve(), route, other);
  ASSERT_NE(nullptr, copy.get());
  KOVBody* raw = nullptr;
  KOVIGeometricalElement_var(copy.get())->GetBodyResult(raw);
  KOVBody_var body;
  body.Attach(raw);
  KOVBody_var start, end;
  KOVGeoFactory_var factory = KOVGmoUtilitiesBody::GetGeoFactory(copy);
  ASSERT_EQ(S_OK, KOVEngTopoServices::CreatePointFromCoord(factory, {0, 0, -1000}, start));
  ASSERT_EQ(S_OK, KOVEngTopoServices::CreatePointFromCoord(factory, {500, 500, -1000}, end));
  double length = 0.0;
  ASSERT_EQ(S_OK, KOVEngTopoServices::GetCurvilinearDistance(body, start, end, length));
  EXPECT_NEAR(800.0 + kQuarterArc100, length, 1e-9);
  EXPECT_EQ(S_OK, KOVEngTopoServices::RemoveBody(factory, start));
  EXPECT_EQ(S_OK, KOVEngTopoServices::RemoveBody(factory, end));
  EXPECT_EQ(E_FAIL, KOVEngTopoServices::RemoveBody(factory, end));
}

TEST_F(BentRouteCurve, PlacesOnTheCurveFollowTheArc) {
  Route({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}, {100.0});
  KOVISpecObject_var curve = Curve();
  const double half = 100.0 * std::sqrt(0.5);
  const KOVMathPoint middle(400 + half, 100 - half, 0);

  // The corner itself projects onto the middle of the arc.
  KOVMathPoint projection;
  ASSERT_EQ(S_OK,
            KOVTevGeometryServices::GetPointProjectionOnCurve({500, 0, 0}, curve, projection));
  EXPECT_TRUE(Near(middle, projection));

  // The tangent there is half way between the legs.
  KOVBody_var wire = Wire();
  KOVBody_var corner;
  ASSERT_EQ(S_OK, KOVEngTopoServices::CreatePointFromCoord(
                      KOVGmoUtilitiesBody::GetGeoFactory(curve), {500, 0, 0}, corner));
  KOVMathPoint scratch;
  const KOVMathDirection tangent = KOVGmoUtilitiesBody::GetTangent(wire, corner, nullptr, scratch);
  EXPECT_TRUE(Near(middle, scratch));
  EXPECT_NEAR(0.0,
              (KOVMathVector(tangent) - KOVMathVector(std::sqrt(0.5), std::sqrt(0.5), 0)).Norm(),
              1e-9);
  EXPECT_EQ(S_OK,
            KOVEngTopoServices::RemoveBody(KOVGmoUtilitiesBody::GetGeoFactory(curve), corner));

  // 500 along the curve from its start is 100 into the arc: one radian of it.
  KOVISpecObject_var start = KOVStandIn::Builder::Point(route, KOVMathPoint(0, 0, 0));
  KOVISpecObject_var onCurve = KOVStandIn::Builder::PointOnCurve(route, curve, start, 0.5);
  KOVITevPointServices* raw = nullptr;
  ASSERT_EQ(S_OK, KOVTevServicesFactory::CreateKOVITevPointServices(raw));
  KOVSmartPtr<KOVITevPointServices> services;
  services.Attach(raw);
  KOVMathPoint coordinates;
  ASSERT_EQ(S_OK, services->GetCoordinates(onCurve, coordinates));
  EXPECT_TRUE(Near({400 + 100 * std::sin(1.0), 100 - 100 * std::cos(1.0), 0}, coordinates));
}

}  // namespace
