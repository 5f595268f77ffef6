// The stand-in's product tree and geometric route, as the library reaches them through the
// platform's interfaces.
#include <gtest/gtest.h>

#include <climits>

#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gRoundSection.h"
#include "KOVIL3gSketchSection.h"
#include "KOVIPrtContainer.h"
#include "KOVIRPFSpline.h"
#include "KOVIStructureAnalyse.h"
#include "KOVTevServicesFactory.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Scene.h"

namespace {

// The fixture checks that every scene is released once its test is over.
class RouteModel : public KOVTest::Scene {};

TEST_F(RouteModel, RigidRouteIsReachedThroughItsInterfaces) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVStandIn::RouteSpec spec;
  spec.points = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
  spec.position = KOVMathTransformation(KOVMathVector(0, 0, 500));
  KOVIPLMNavOccurrence_var route = builder.RigidRoute(root, spec);
  ASSERT_NE(nullptr, route.get());

  KOVIL3gGeomRoute_var geometry = KOVStandIn::Builder::GeomRouteOf(route);
  ASSERT_NE(nullptr, geometry.get());
  int count = 0;
  geometry->GetNumberOfPoints(count);
  EXPECT_EQ(3, count);
  KOVMathPoint corner;
  EXPECT_EQ(S_OK, geometry->GetPointData(2, corner));
  EXPECT_EQ(KOVMathPoint(1000, 0, 0), corner);
  double radius = 0;
  geometry->GetStraightLengthRadius(2, radius);
  EXPECT_EQ(150.0, radius);
  KOVISpecObject* flexible = nullptr;
  EXPECT_EQ(S_FALSE, geometry->GetFlexibleCurve(flexible));
  EXPECT_EQ(nullptr, flexible);

  // A round section answers its diameter and no sketch.
  KOVIL3gRoundSection_var round = geometry;
  KOVIL3gSketchSection_var sketch = geometry;
  EXPECT_NE(nullptr, round.get());
  EXPECT_EQ(nullptr, sketch.get());

  // Points are in the route's frame; the occurrence carries them to global coordinates.
  KOVIFluMovable_var movable = route;
  KOVMathTransformation position;
  ASSERT_EQ(S_OK, movable->GetPosition(position, 1));
  EXPECT_EQ(KOVMathPoint(1000, 0, 500), position * corner);

  // The geometric route's container is the route part's.
  KOVISpecObject_var feature = geometry;
  KOVBaseUnknown* container = nullptr;
  ASSERT_EQ(S_OK, feature->GetFeatContainer(container));
  KOVIPrtContainer_var part = container;
  container->Release();
  ASSERT_NE(nullptr, part.get());
  KOVISpecObject* partFeature = nullptr;
  part->GetPart(partFeature);
  KOVIDescendants_var children = partFeature;
  partFeature->Release();
  KOVListValKOVBaseUnknown_var routes;
  children->GetAllChildren("KOVL3gGeomRoute", routes);
  ASSERT_EQ(1, routes.Size());
  EXPECT_EQ(1, KOVComCmp(routes[1], geometry));
}

TEST_F(RouteModel, EditsAndLinksKeepTheModelConsistent) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVStandIn::RouteSpec spec;
  spec.points = {{0, 0, 0}, {1000, 0, 0}};
  KOVIPLMNavOccurrence_var route = builder.RigidRoute(root, spec);
  KOVIL3gGeomRoute_var geometry = KOVStandIn::Builder::GeomRouteOf(route);
  KOVISpecObject_var middle = KOVStandIn::Builder::Point(route, KOVMathPoint(500, 0, 0));
  EXPECT_EQ(S_OK, geometry->AddPoint(middle, 2, 1));
  EXPECT_EQ(E_INVALIDARG, geometry->AddPoint(middle, 5, 1));
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, geometry->GetIndicesOfPoint(middle, indices));
  ASSERT_EQ(1, indices.Size());
  EXPECT_EQ(2, indices[1]);

  // Removing the same index twice removes it once.
  KOVRawCollint twice;
  twice.Append(1);
  twice.Append(1);
  EXPECT_EQ(S_OK, geometry->RemovePoints(twice, 1));
  int count = 0;
  geometry->GetNumberOfPoints(count);
  EXPECT_EQ(2, count);

  // A link is seen from its target, and deleting the target cuts it.
  KOVISpecObject_var other = KOVStandIn::Builder::Point(route, KOVMathPoint(0, 0, 100));
  other->SetSpecObject("Reference", middle);
  KOVIStructureAnalyse_var analyse = middle;
  KOVListValKOVBaseUnknown_var pointing;
  analyse->GetPointingFeatures(pointing);
  ASSERT_EQ(1, pointing.Size());
  EXPECT_EQ(1, KOVComCmp(pointing[1], other));

  KOVITevLifeCycleServices* lifeCycle = nullptr;
  ASSERT_EQ(S_OK, KOVTevServicesFactory::CreateKOVITevLifeCycleServices(lifeCycle));
  EXPECT_EQ(S_OK, lifeCycle->DeleteFeature(middle));
  lifeCycle->Release();
  KOVISpecObject* target = nullptr;
  EXPECT_EQ(S_FALSE, other->GetSpecObject("Reference", target));
  EXPECT_EQ(nullptr, target);
  // The route still holds the deleted point until it is removed from it.
  geometry->GetNumberOfPoints(count);
  EXPECT_EQ(2, count);

  // A point under the geometric route is refused while the route holds it.
  KOVISpecObject* raw = nullptr;
  geometry->GetPoint(2, raw);
  KOVISpecObject_var own;
  own.Attach(raw);
  ASSERT_EQ(S_OK, KOVTevServicesFactory::CreateKOVITevLifeCycleServices(lifeCycle));
  EXPECT_EQ(E_FAIL, lifeCycle->DeleteFeature(own));
  ASSERT_EQ(S_OK, geometry->RemovePoint(2, 1));
  EXPECT_EQ(S_OK, lifeCycle->DeleteFeature(own));
  lifeCycle->Release();
}

TEST_F(RouteModel, FlexibleRouteHasAFlexibleCurve) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVStandIn::RouteSpec spec;
  spec.points = {{0, 0, 0}, {500, 200, 0}, {1000, 0, 0}};
  spec.section = {0.0, 300.0, 150.0, "Rectangular"};
  KOVIPLMNavOccurrence_var route = builder.FlexibleRoute(root, spec);
  KOVIL3gGeomRoute_var geometry = KOVStandIn::Builder::GeomRouteOf(route);
  KOVISpecObject* curve = nullptr;
  ASSERT_EQ(S_OK, geometry->GetFlexibleCurve(curve));
  ASSERT_NE(nullptr, curve);
  EXPECT_EQ(1, curve->IsSubTypeOf("Spline"));
  // Positions outside the curve are refused before they are used, the extreme ones too.
  KOVIRPFSpline_var spline(curve);
  KOVISpecObject_var point = KOVStandIn::Builder::Point(route, KOVMathPoint(1, 0, 0));
  for (int position : {INT_MAX, INT_MIN}) {
    EXPECT_EQ(E_INVALIDARG, spline->AddControlPoint(point, position)) << position;
    EXPECT_EQ(E_INVALIDARG, spline->InsertControlPoint(point, position)) << position;
    EXPECT_EQ(E_INVALIDARG, geometry->AddPoint(point, position, 1)) << position;
  }
  EXPECT_EQ(S_OK, spline->AddControlPoint(point, 3));  // after the last
  int count = 0;
  spline->GetNumberOfControlPoints(count);
  EXPECT_EQ(4, count);
  curve->Release();
  KOVIL3gSketchSection_var sketch = geometry;
  ASSERT_NE(nullptr, sketch.get());
  double first = 0;
  sketch->GetFirstSize(first);
  EXPECT_EQ(300.0, first);
}

}  // namespace
