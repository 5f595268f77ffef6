// What the stand-in keeps indexed for speed must answer as a full search would: imports found
// again by their source only while the copy is still linked and in its set, and a route curve
// whose rebuild waits for its next read still reads as the edits left it.
#include <gtest/gtest.h>

#include "KOVIDescendants.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVTevGeometryServices.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Scene.h"

namespace {

using KOVStandIn::Builder;

class StandInIndex : public KOVTest::Scene {};

TEST_F(StandInIndex, AnImportIsFoundAgainOnlyWhileItsCopyIsLinkedAndInItsSet) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVIPLMNavOccurrence_var source = builder.Part(root, "Source", "A");
  KOVIPLMNavOccurrence_var target = builder.Part(root, "Target", "B");
  KOVISpecObject_var point = Builder::Point(source, KOVMathPoint(1, 2, 3));

  KOVISpecObject_var first = Builder::Import(point, source, target);
  ASSERT_NE(nullptr, first.get());
  EXPECT_EQ(1, KOVComCmp(first, Builder::Import(point, source, target)));
  KOVIDescendants_var set(Builder::ExternalReferences(target).get());
  ASSERT_NE(nullptr, set.get());

  // Out of the set it is no longer found; put back after a newer copy, the newer one comes
  // first in the set and answers.
  ASSERT_EQ(S_OK, set->Remove(first));
  KOVISpecObject_var second = Builder::Import(point, source, target);
  EXPECT_EQ(0, KOVComCmp(first, second));
  ASSERT_EQ(S_OK, set->Append(first));
  EXPECT_EQ(1, KOVComCmp(second, Builder::Import(point, source, target)));

  // A cut copy does not answer; the other one still does.
  ASSERT_EQ(S_OK, KOVIMechanicalImportInternal_var(second.get())->BreakImportLink());
  EXPECT_EQ(1, KOVComCmp(first, Builder::Import(point, source, target)));

  // A copy gone altogether is not met again.
  ASSERT_EQ(S_OK, set->Remove(first));
  first = KOVISpecObject_var();
  KOVISpecObject_var third = Builder::Import(point, source, target);
  ASSERT_NE(nullptr, third.get());
  EXPECT_EQ(0, KOVComCmp(third, second));
  EXPECT_EQ(1, KOVComCmp(third, Builder::Import(point, source, target)));
}

class RouteCurve : public StandInIndex {
 protected:
  void SetUp() override {
    StandInIndex::SetUp();
    KOVStandIn::RouteSpec spec;
    spec.points = {{0, 0, 0}, {1000, 0, 0}};
    route = builder.RigidRoute(builder.Root("Plant"), spec);
    geometry = KOVIL3gGeomRoute_var(Builder::GeomRouteOf(route).get());
    KOVISpecObject* raw = nullptr;
    geometry->GetRouteCurve(raw);
    curve.Attach(raw);
  }
  void TearDown() override {
    curve = KOVISpecObject_var();
    geometry = KOVIL3gGeomRoute_var();
    route = KOVIPLMNavOccurrence_var();
    model.Clear();
    StandInIndex::TearDown();
  }
  KOVISpecObject_var At(double x) { return Builder::Point(route, KOVMathPoint(x, 0, 0)); }
  double CurveEnd() {
    KOVMathPoint start, end;
    EXPECT_EQ(S_OK, KOVTevGeometryServices::GetCurveExtremities(curve, start, end));
    return end.GetX();
  }

  KOVIPLMNavOccurrence_var route;
  KOVIL3gGeomRoute_var geometry;
  KOVISpecObject_var curve;
};

TEST_F(RouteCurve, ARebuildingEditShowsAtTheNextReadAndAQuietOneAfterItDoesNot) {
  ASSERT_EQ(S_OK, geometry->AddPoint(At(2000), 3, 1));
  EXPECT_DOUBLE_EQ(2000.0, CurveEnd());
  // Two rebuilding edits and a quiet one before any read: the curve is the route as the last
  // rebuilding edit left it.
  ASSERT_EQ(S_OK, geometry->AddPoint(At(3000), 4, 1));
  ASSERT_EQ(S_OK, geometry->AddPoint(At(3500), 5, 1));
  ASSERT_EQ(S_OK, geometry->AddPoint(At(4000), 6, 0));
  EXPECT_DOUBLE_EQ(3500.0, CurveEnd());
  ASSERT_EQ(S_OK, geometry->RemovePoints(KOVRawCollint{5, 6}, 1));
  EXPECT_DOUBLE_EQ(3000.0, CurveEnd());
  ASSERT_EQ(S_OK, geometry->RemovePoint(4, 0));
  EXPECT_DOUBLE_EQ(3000.0, CurveEnd());
  ASSERT_EQ(S_OK, geometry->Refresh());
  EXPECT_DOUBLE_EQ(2000.0, CurveEnd());
}

TEST_F(RouteCurve, ACurveThatOutlivesItsRouteKeepsItsLastRebuild) {
  ASSERT_EQ(S_OK, geometry->AddPoint(At(2000), 3, 1));
  geometry = KOVIL3gGeomRoute_var();
  route = KOVIPLMNavOccurrence_var();
  model.Clear();
  EXPECT_DOUBLE_EQ(1000.0, CurveEnd());
}

TEST_F(RouteCurve, RemovingManyIndicesKeepsTheOthersInOrderWithTheirRadiiAndIndex) {
  KOVListValKOVISpecObject_var added;
  for (double x : {2000.0, 3000.0, 4000.0})
    added.Append(At(x));
  ASSERT_EQ(S_OK, geometry->AddPoints(added, -1, 1));  // 0, 1000, 2000, 3000, 4000
  ASSERT_EQ(S_OK, geometry->SetBendRadius(3, 50.0));
  // Out of range: nothing is removed.
  EXPECT_EQ(E_INVALIDARG, geometry->RemovePoints(KOVRawCollint{2, 9}, 1));
  // An index given twice is removed once.
  ASSERT_EQ(S_OK, geometry->RemovePoints(KOVRawCollint{4, 2, 4}, 1));
  int count = 0;
  geometry->GetNumberOfPoints(count);
  ASSERT_EQ(3, count);
  double radius = 0.0;
  ASSERT_EQ(S_OK, geometry->GetBendRadius(2, radius));
  EXPECT_DOUBLE_EQ(50.0, radius);
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, geometry->GetIndicesOfPoint(added[3], indices));
  ASSERT_EQ(1, indices.Size());
  EXPECT_EQ(3, indices[1]);
  EXPECT_DOUBLE_EQ(4000.0, CurveEnd());
}

}  // namespace
