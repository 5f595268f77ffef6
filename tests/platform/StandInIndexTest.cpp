// What the stand-in keeps indexed for speed must answer as a full search would: imports found
// again by their source only while the copy is still linked and in its set, a feature's
// imports listed from its side, and a route curve whose rebuild waits for its next read still
// reads as the edits left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVTevGeometryServices.h"
#include "KOVTevProdServices.h"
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

// The copies a feature gave, listed from the feature's side: the linked ones taken from its
// occurrence, in whatever part, in the order they were made.
TEST_F(StandInIndex, TheImportsOfAFeatureAreListedFromItsSide) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVIPLMNavOccurrence_var source = builder.Part(root, "Source", "A");
  KOVIPLMNavOccurrence_var b = builder.Part(root, "Target", "B");
  KOVIPLMNavOccurrence_var c = builder.Part(root, "Target", "C");
  KOVISpecObject_var point = Builder::Point(source, KOVMathPoint(1, 2, 3));
  KOVISpecObject_var other = Builder::Point(source, KOVMathPoint(4, 5, 6));
  KOVISpecObject_var inB = Builder::Import(point, source, b);
  KOVISpecObject_var inC = Builder::Import(point, source, c);
  KOVISpecObject_var otherInB = Builder::Import(other, source, b);
  const auto listed = [&](KOVBaseUnknown* occurrence) {
    KOVListValKOVBaseUnknown_var copies;
    EXPECT_EQ(S_OK, KOVTevProdServices::ListImportsOfFeature(point, occurrence, copies));
    std::vector<KOVBaseUnknown*> out;
    for (const KOVBaseUnknown_var& copy : copies)
      out.push_back(copy->GetImpl());
    return out;
  };
  EXPECT_EQ((std::vector<KOVBaseUnknown*>{inB->GetImpl(), inC->GetImpl()}), listed(source));
  EXPECT_EQ(std::vector<KOVBaseUnknown*>{}, listed(b));  // not the occurrence that holds it
  ASSERT_EQ(S_OK, KOVIMechanicalImportInternal_var(inB.get())->BreakImportLink());
  EXPECT_EQ(std::vector<KOVBaseUnknown*>{inC->GetImpl()}, listed(source));

  KOVListValKOVBaseUnknown_var none;
  EXPECT_EQ(E_INVALIDARG, KOVTevProdServices::ListImportsOfFeature(nullptr, source, none));
  EXPECT_EQ(E_INVALIDARG, KOVTevProdServices::ListImportsOfFeature(point, nullptr, none));
  EXPECT_EQ(0, none.Size());
}

// A long list of children taken out one by one keeps the others in order, answers positions and
// lists as a plain list would, and takes a child put back at its end.
TEST_F(StandInIndex, ChildrenTakenOutOfALongListKeepTheirOrder) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVIPLMNavOccurrence_var part = builder.Part(root, "Holder", "A");
  KOVIPLMNavOccurrence_var source = builder.Part(root, "Source", "B");
  // The set an import makes, emptied.
  KOVISpecObject_var copy = Builder::Import(Builder::Point(source, {}), source, part);
  KOVIDescendants_var set(Builder::ExternalReferences(part).get());
  ASSERT_NE(nullptr, set.get());
  ASSERT_EQ(S_OK, set->Remove(copy));
  std::vector<KOVISpecObject_var> points;
  for (int i = 0; i < 40; ++i) {
    points.push_back(Builder::Point(part, KOVMathPoint(i, 0, 0)));
    ASSERT_EQ(S_OK, set->Append(points.back()));
  }
  const auto listed = [&] {
    KOVListValKOVBaseUnknown_var children;
    set->GetDirectChildren(nullptr, children);
    std::vector<int> at;
    for (const KOVBaseUnknown_var& child : children)
      for (std::size_t i = 0; i < points.size(); ++i)
        if (KOVComCmp(child, points[i]))
          at.push_back(static_cast<int>(i));
    return at;
  };
  std::vector<int> expected;
  for (int i = 0; i < 40; ++i)
    if (i % 3 != 1)
      expected.push_back(i);
  // Every third taken out; taken out again, it is no longer there.
  for (int i = 1; i < 40; i += 3) {
    ASSERT_EQ(S_OK, set->Remove(points[static_cast<std::size_t>(i)]));
    EXPECT_EQ(E_FAIL, set->Remove(points[static_cast<std::size_t>(i)]));
  }
  EXPECT_EQ(expected, listed());
  EXPECT_EQ(0, set->GetPosition(points[1]));
  EXPECT_EQ(2, set->GetPosition(points[2]));
  EXPECT_EQ(static_cast<int>(expected.size()), set->GetPosition(points[39]));
  // Put back, a child comes last; taken out again after a read, the list stays right.
  ASSERT_EQ(S_OK, set->Append(points[1]));
  expected.push_back(1);
  EXPECT_EQ(expected, listed());
  for (int i : {0, 2, 3}) {
    ASSERT_EQ(S_OK, set->Remove(points[static_cast<std::size_t>(i)]));
    expected.erase(std::find(expected.begin(), expected.end(), i));
  }
  EXPECT_EQ(expected, listed());
  EXPECT_EQ(1, set->GetPosition(points[5]));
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
