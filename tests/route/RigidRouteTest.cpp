// The rigid variant of the route adapter: point reads and edits on the geometric route with
// their insulation notices, bend angles, straight lengths, manufacturing points, the bends a
// duct cannot have, and directions.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "KOVAL3dRouteRigid.h"
#include "KOVIGraphicProperties.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVL3dGeometryServices.h"
#include "KOVMathConstants.h"
#include "KOVMathTransformation.h"
#include "RigidPipe.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

namespace {

using KOVTest::Held;
using KOVTest::List;

using KOVStandIn::FaultKind;
using KOVStandIn::RouteSpec;
using KOVStandIn::ScopedFault;
using Strings = std::vector<std::string>;

// Fixture for the rigid adapter. Route() builds a scene and remembers its occurrence, and
// NewPoint() and the tests' Geometry(occurrence) calls work on whichever occurrence was built
// last. A test that builds a second route therefore has to create its points after that call, or
// they land in the earlier part.
class RigidRoute : public KOVTest::RouteScene {
 protected:
  // A corner route: 1000 along X, then 1000 along Y.
  KOVIL3dRoute_var Corner(bool insulated = false) {
    // The single bend is at index 2, a right angle with the default radius of 150; points 1 and 3
    // are ends.
    return Route({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}}, insulated);
  }
  // Has to run before NewPoint(), which needs the occurrence set here. The insulated flag decides
  // whether there is an insulation whose PointAdded, PointRemoved and PointReplaced notices show
  // up in the journal.
  KOVIL3dRoute_var Route(std::vector<KOVMathPoint> points, bool insulated = false,
                         double bendRadius = 150.0) {
    RouteSpec spec = Spec(std::move(points), bendRadius);
    spec.insulated = insulated;
    occurrence = Rigid(spec);
    return KOVIL3dRoute_var(occurrence);
  }
  // Creates the point feature in the part without putting it on the route; the edit under test
  // does that. A refused edit therefore leaves the route's names as they were, although the
  // feature exists.
  KOVISpecObject_var NewPoint(const KOVMathPoint& at, const std::string& name) {
    return KOVStandIn::Builder::Point(occurrence, at, name);
  }
  // Null until Route() has run and replaced by each later call.
  KOVIPLMNavOccurrence_var occurrence;
};

// ------------------------------------------------------------------------------------- reads

TEST_F(RigidRoute, ReadsThePointsOfTheGeometricRoute) {
  KOVIL3dRoute_var route = Corner();
  int count = 0;
  EXPECT_EQ(S_OK, route->GetNumberOfPoints(count));
  EXPECT_EQ(3, count);
  // Route indices start at 1, and the builder's default names carry the same number, so later
  // tests can read the order of points from the names.
  EXPECT_EQ((Strings{"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3"}), NamesOf(route));

  KOVISpecObject_var second = PointAt(route, 2);
  ASSERT_NE(nullptr, second.get());
  // Taken while this test already holds the point, so the difference after GetPoint is what the
  // call itself added.
  const unsigned long before = KOVStandIn::RefCount(second);
  KOVISpecObject* point = nullptr;
  ASSERT_EQ(S_OK, route->GetPoint(2, point));
  EXPECT_EQ(1, KOVComCmp(point, second));
  EXPECT_EQ(before + 1, KOVStandIn::RefCount(second));  // the caller's reference
  // GetPoint hands out a raw pointer with a reference of its own. Without this release the point
  // would outlive the test and the fixture's release check would see it.
  point->Release();

  // Set on the geometric route directly, to show that the adapter reads the point's own value:
  // index 2 gives 75 while the default stays 150, and the end point at index 3 gives 0.
  Geometry(occurrence)->SetBendRadius(2, 75.0);
  double radius = -1.0;
  EXPECT_EQ(S_OK, route->GetDefaultRadius(radius));
  EXPECT_EQ(150.0, radius);
  EXPECT_EQ(S_OK, route->GetPointRadius(2, radius));
  EXPECT_EQ(75.0, radius);
  EXPECT_EQ(S_OK, route->GetPointRadius(3, radius));
  EXPECT_EQ(0.0, radius);
}

// A failed read clears the caller's pointer instead of leaving what it held.
TEST_F(RigidRoute, FailedGetPointLeavesNoStalePointer) {
  KOVIL3dRoute_var route = Corner();
  // Its address serves as a non-null stale pointer. It is compared but not dereferenced, so the
  // cast does no harm.
  char marker = 0;
  // The nearest indices outside 1 to 3, on either side.
  for (int index : {0, 4}) {
    auto* point = reinterpret_cast<KOVISpecObject*>(&marker);
    EXPECT_EQ(E_INVALIDARG, route->GetPoint(index, point));
    EXPECT_EQ(nullptr, point);
  }
  // Index 1 is valid, so this failure comes from the geometric route and is passed on as E_FAIL,
  // where a bad index gives E_INVALIDARG.
  ScopedFault fault("KOVIL3gGeomRoute::GetPoint", FaultKind::Fail);
  auto* point = reinterpret_cast<KOVISpecObject*>(&marker);
  EXPECT_EQ(E_FAIL, route->GetPoint(1, point));
  EXPECT_EQ(nullptr, point);
}

// A point that cannot be read fails the whole listing, so that no caller takes the list's
// positions for the route's indices; the readings built on the list fail with it.
TEST_F(RigidRoute, APointThatCannotBeReadFailsTheListing) {
  KOVIL3dRoute_var route = Corner();
  KOVListValKOVISpecObject_var points;
  KOVRawColldouble angles;
  // The number of point reads let through before one fails, so the failure falls on point 1, 2 and
  // 3 in turn.
  for (const int passes : {0, 1, 2}) {
    SCOPED_TRACE(passes);
    // Failing once lets the remaining reads succeed, which is why the list still ends up with two
    // points. With passes at 0 it holds points 2 and 3, so its position 1 is route index 2: the
    // shift a caller must be warned of by the E_FAIL.
    KOVStandIn::ArmFaultAfter("KOVIL3gGeomRoute::GetPoint", passes, FaultKind::Fail,
                              KOVStandIn::FaultCount::Once);
    EXPECT_EQ(E_FAIL, route->GetAllPoints(points));
    EXPECT_EQ(2, points.Size());
    // The one-time fault was used up by the listing, so it is armed again for each reading.
    KOVStandIn::ArmFaultAfter("KOVIL3gGeomRoute::GetPoint", passes, FaultKind::Fail,
                              KOVStandIn::FaultCount::Once);
    EXPECT_EQ(E_FAIL, route->GetNodeBendAngles(angles));
    KOVStandIn::ArmFaultAfter("KOVIL3gGeomRoute::GetPoint", passes, FaultKind::Fail,
                              KOVStandIn::FaultCount::Once);
    EXPECT_EQ(E_FAIL, route->GetSegmentStraightLengths(angles));
    KOVStandIn::DisarmFault("KOVIL3gGeomRoute::GetPoint");
  }
  // The same list variable still holds two points from the last failure; a count of 3 shows that
  // the listing starts afresh instead of appending.
  EXPECT_EQ(S_OK, route->GetAllPoints(points));
  EXPECT_EQ(3, points.Size());
}

// ------------------------------------------------------------------------------------- edits

TEST_F(RigidRoute, AddPointTellsTheInsulationOnlyOfAnAddedPoint) {
  KOVIL3dRoute_var route = Corner(true);
  KOVListPtrKOVBaseUnknown related;
  related.Append(occurrence.get());
  // A null point is refused before anything is added, even with a valid index and an insulated
  // context.
  EXPECT_EQ(E_FAIL, route->AddPoint(nullptr, 2, occurrence, 1, &related, 1));

  {
    // The inner scope ends the fault before the next calls, which have to reach the real geometric
    // route.
    ScopedFault fault("KOVIL3gGeomRoute::AddPoint", FaultKind::Fail);
    EXPECT_EQ(E_FAIL,
              route->AddPoint(NewPoint({500, 0, 0}, "Lost"), 2, occurrence, 1, &related, 1));
  }
  // With three points, 4 is the last index accepted, so 9 is refused.
  EXPECT_EQ(E_INVALIDARG,
            route->AddPoint(NewPoint({0, 0, 0}, "Far"), 9, occurrence, 1, nullptr, 1));
  EXPECT_TRUE(JournalOf("KOVIL3dInsulatedRoute::PointAdded").empty());

  // Mid takes index 2 and the former second point moves to 3. The notice starts with the index at
  // which the new point now stands.
  EXPECT_EQ(S_OK, route->AddPoint(NewPoint({500, 0, 0}, "Mid"), 2, occurrence, 1, &related, 1));
  EXPECT_EQ((Strings{"Pipe.Point.1", "Mid", "Pipe.Point.2", "Pipe.Point.3"}), NamesOf(route));
  EXPECT_EQ((std::vector<Strings>{{"2", "1", "1"}}),
            JournalOf("KOVIL3dInsulatedRoute::PointAdded"));

  // Without an insulated context the point is added and nobody is told.
  KOVStandIn::ClearJournal();
  EXPECT_EQ(S_OK, route->AddPoint(NewPoint({1000, 500, 0}, "Quiet"), 4, nullptr, 0, nullptr, 1));
  EXPECT_TRUE(JournalOf("KOVIL3dInsulatedRoute::PointAdded").empty());
}

// One AddPoints call on the three-point corner route with two new points, A and B, and the order
// and notices expected from it.
struct AddPointsCase {
  std::string name;
  int index;
  // With 0 the points go behind the one at index, with 1 they take its position and push it back.
  // Index 1 with 0 and index 2 with 1 thus give the same order: Point.1, A, B, Point.2, Point.3.
  int placement;
  Strings order;
  Strings notices;  // indices the insulation is told of
};

class AddPoints : public RigidRoute, public ::testing::WithParamInterface<AddPointsCase> {};

// Checks the order on the route and the notices separately, since the adapter derives the indices
// it reports and does not read them back from the names.
TEST_P(AddPoints, PlacesThePointsAndTellsTheInsulation) {
  const AddPointsCase& c = GetParam();
  KOVIL3dRoute_var route = Corner(true);
  KOVListValKOVISpecObject_var points = List({NewPoint({1, 0, 0}, "A"), NewPoint({2, 0, 0}, "B")});
  EXPECT_EQ(S_OK, route->AddPoints(points, c.index, c.placement, occurrence, 1, nullptr, 0));
  EXPECT_EQ(c.order, NamesOf(route));
  Strings notices;
  // One notice is expected for each point added, in list order. Just the first field, the index,
  // is compared here.
  for (const Strings& notice : JournalOf("KOVIL3dInsulatedRoute::PointAdded"))
    notices.push_back(notice[0]);
  EXPECT_EQ(c.notices, notices);
}

// Adding behind the last point is an append and is reported as -1 for both points, without a real
// position. Behind inner point 1, A lands at 2 and B at 3, and those are the indices reported.
INSTANTIATE_TEST_SUITE_P(
    Placements, AddPoints,
    ::testing::Values(AddPointsCase{"AfterTheLastAppends",
                                    3,
                                    0,
                                    {"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3", "A", "B"},
                                    {"-1", "-1"}},
                      AddPointsCase{"AfterAnInnerPoint",
                                    1,
                                    0,
                                    {"Pipe.Point.1", "A", "B", "Pipe.Point.2", "Pipe.Point.3"},
                                    {"2", "3"}},
                      AddPointsCase{"AtThePosition",
                                    2,
                                    1,
                                    {"Pipe.Point.1", "A", "B", "Pipe.Point.2", "Pipe.Point.3"},
                                    {"3", "4"}}),
    KOVTest::CaseName());

// -1 and the count + 1 append, and any other index outside 0 to count + 1 is refused before it
// is used, with nobody told.
TEST_F(RigidRoute, AdditionsTakeIndicesFromZeroToOneAfterTheLast) {
  const Strings before{"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3"};
  // -2 and 5 lie just outside the accepted range of a three-point route. INT_MAX and INT_MIN would
  // overflow in a signed index + 1 or index - 1, so the range check has to come before such
  // arithmetic.
  for (int index : {INT_MAX, INT_MIN, -2, 5}) {
    SCOPED_TRACE(index);
    KOVIL3dRoute_var route = Corner(true);
    KOVISpecObject_var point = NewPoint({1, 0, 0}, "A");
    EXPECT_EQ(E_INVALIDARG, route->AddPoint(point, index, occurrence, 1, nullptr, 0));
    // The range does not depend on the placement, so a bad index is refused for each of these
    // values.
    for (int placement : {-1, 0, 1})
      EXPECT_EQ(E_INVALIDARG,
                route->AddPoints(List({point}), index, placement, occurrence, 1, nullptr, 0));
    EXPECT_EQ(before, NamesOf(route));
    EXPECT_TRUE(JournalOf("KOVIL3dInsulatedRoute::PointAdded").empty());
  }
  KOVIL3dRoute_var route = Corner(true);
  KOVStandIn::ClearJournal();
  // The route has three points, so 4 is count + 1 and appends A and B, making five.
  EXPECT_EQ(S_OK, route->AddPoints(List({NewPoint({1, 0, 0}, "A"), NewPoint({2, 0, 0}, "B")}), 4, 0,
                                   occurrence, 1, nullptr, 0));
  // The count is now five, so 6 appends C. With a null context there is no notice for it, which is
  // why the journal below has three entries for four added points.
  EXPECT_EQ(S_OK, route->AddPoint(NewPoint({3, 0, 0}, "C"), 6, nullptr, 0, nullptr, 0));
  // Index 0 with placement 0 means behind nothing, that is at the front: D becomes point 1 and is
  // reported with index 1.
  EXPECT_EQ(S_OK,
            route->AddPoints(List({NewPoint({4, 0, 0}, "D")}), 0, 0, occurrence, 1, nullptr, 0));
  EXPECT_EQ((Strings{"D", "Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3", "A", "B", "C"}),
            NamesOf(route));
  // The last field is -1 because no related list is passed here; the AddPoint test above passes a
  // list of one and sees 1 in its place.
  EXPECT_EQ((std::vector<Strings>{{"-1", "1", "-1"}, {"-1", "1", "-1"}, {"1", "1", "-1"}}),
            JournalOf("KOVIL3dInsulatedRoute::PointAdded"));
}

TEST_F(RigidRoute, AddPointsOfNothingOrFailingTellsNobody) {
  KOVIL3dRoute_var route = Corner(true);
  // The index is valid, so it is the empty list that makes this fail.
  EXPECT_EQ(E_FAIL,
            route->AddPoints(KOVListValKOVISpecObject_var(), 1, 0, occurrence, 1, nullptr, 0));
  // The notices depend on the geometric route having taken the points: when it refuses the group,
  // the route keeps its three points and nothing is reported.
  ScopedFault fault("KOVIL3gGeomRoute::AddPoints", FaultKind::Fail);
  EXPECT_EQ(E_FAIL,
            route->AddPoints(List({NewPoint({1, 0, 0}, "A")}), 1, 0, occurrence, 1, nullptr, 0));
  EXPECT_TRUE(JournalOf("KOVIL3dInsulatedRoute::PointAdded").empty());
  EXPECT_EQ(3u, NamesOf(route).size());
}

TEST_F(RigidRoute, RemovePointTellsTheInsulationFirstRemovePointsNot) {
  // Four points in a straight line, so that enough remain for a single removal followed by a group
  // removal.
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}}, true);
  EXPECT_EQ(S_OK, route->RemovePoint(2, occurrence, 4, 0, nullptr, nullptr, 1));
  // The notice carries the removed index and 4, which is both the argument after the context and
  // the number of points before the removal.
  EXPECT_EQ((std::vector<Strings>{{"2", "4"}}), JournalOf("KOVIL3dInsulatedRoute::PointRemoved"));
  EXPECT_EQ((Strings{"Pipe.Point.1", "Pipe.Point.3", "Pipe.Point.4"}), NamesOf(route));

  KOVStandIn::ClearJournal();
  // Both indices refer to the three points left by the first removal: 3 is Pipe.Point.4 and 1 is
  // Pipe.Point.1. Going from high to low, removing the first does not shift the second.
  EXPECT_EQ(S_OK, route->RemovePoints(KOVRawCollint{3, 1}, occurrence, 1));
  EXPECT_EQ((Strings{"Pipe.Point.3"}), NamesOf(route));
  EXPECT_TRUE(JournalOf("KOVIL3dInsulatedRoute::PointRemoved").empty());
}

TEST_F(RigidRoute, ReplacePointHidesTheOldPointCutsItsLinkAndTellsTheInsulation) {
  KOVIL3dRoute_var route = Corner(true);
  // The old point is a port point on a pump's point imported into the route's part.
  KOVIPLMNavOccurrence_var pump = builder.Part(root, "KOVEquipment", "Pump");
  KOVISpecObject_var copy =
      KOVStandIn::Builder::Import(KOVStandIn::Builder::Point(pump, {1000, 0, 0}), pump, occurrence);
  ASSERT_NE(nullptr, copy.get());
  KOVISpecObject_var old = KOVStandIn::Builder::PortPoint(occurrence, copy);
  // Put in place through the geometric route, so that the adapter's ReplacePoint runs just for the
  // replacement under test and the journal holds that one notice.
  ASSERT_EQ(S_OK, Geometry(occurrence)->ReplacePoint(old, 2, 1));
  // Fetched while the link is intact. A cut copy no longer answers to this interface, so asking
  // for it after the replacement would give null and leave nothing to query.
  KOVIMechanicalImportInternal_var import = copy;
  // Confirms the link is there beforehand; otherwise the 0 expected below would prove nothing.
  ASSERT_EQ(1, import->IsContextualImport());

  EXPECT_EQ(E_FAIL, route->ReplacePoint(nullptr, 2, occurrence, 1, 0));
  EXPECT_EQ(S_OK, route->ReplacePoint(NewPoint({1000, 0, 0}, "New"), 2, occurrence, 1, 0));
  EXPECT_EQ((Strings{"Pipe.Point.1", "New", "Pipe.Point.3"}), NamesOf(route));
  // Starts at 1, so a read that leaves it untouched cannot pass for a hidden point.
  int shown = 1;
  KOVIGraphicProperties_var(old)->GetShowFlag(shown);
  EXPECT_EQ(0, shown);
  EXPECT_EQ(0, import->IsContextualImport());
  // The notice names the replaced index and the new point.
  EXPECT_EQ((std::vector<Strings>{{"2", "New"}}),
            JournalOf("KOVIL3dInsulatedRoute::PointReplaced"));
}

// A point on a curve takes its curve and reference point out of their imports with it, unless
// another point on the same curve still needs them. The replacement cuts them itself, even when
// the cut of the old point's own link left the curve in place (a refused first cut).
TEST_F(RigidRoute, ReplacePointCutsTheCurveOfAPointAloneOnIt) {
  // Sets who else uses the curve and whether the first link cut fails; the expected outcome
  // depends on the first alone.
  struct Case {
    const char* name;
    bool shared;
    bool firstCutRefused;
  };
  for (const Case& c : {Case{"alone on its curve", false, false},
                        Case{"alone, the point's own cut refused", false, true},
                        Case{"shared curve", true, false}}) {
    SCOPED_TRACE(c.name);
    const bool shared = c.shared;
    KOVIL3dRoute_var route = Corner();
    KOVIPLMNavOccurrence_var pump = builder.Part(root, "KOVEquipment", "Pump");
    KOVISpecObject_var curve = KOVStandIn::Builder::Import(
        KOVStandIn::Builder::PolylineCurve(pump, {{900, 0, 0}, {1100, 0, 0}}), pump, occurrence);
    KOVISpecObject_var reference = KOVStandIn::Builder::Import(
        KOVStandIn::Builder::Point(pump, {900, 0, 0}), pump, occurrence);
    ASSERT_NE(nullptr, curve.get());
    ASSERT_NE(nullptr, reference.get());
    KOVISpecObject_var old = KOVStandIn::Builder::PointOnCurve(occurrence, curve, reference, 0.1);
    KOVISpecObject_var other;
    // The second point stays in the part and uses the same curve and reference. Cutting either
    // import would take away geometry it is still built on.
    if (shared)
      other = KOVStandIn::Builder::PointOnCurve(occurrence, curve, reference, 0.05);
    ASSERT_EQ(S_OK, Geometry(occurrence)->ReplacePoint(old, 2, 1));

    // Armed for one call, so it hits the first cut and lets later ones through. The replacement is
    // still expected to return S_OK and to have both imports cut.
    if (c.firstCutRefused)
      KOVStandIn::ArmFault("KOVIMechanicalImportInternal::BreakImportLink", FaultKind::Fail,
                           KOVStandIn::FaultCount::Once);
    EXPECT_EQ(S_OK, route->ReplacePoint(NewPoint({1000, 0, 0}, "New"), 2, occurrence, 1, 0));
    // Clears a fault that may not have been used, so it cannot reach the next round of the loop.
    KOVStandIn::DisarmAllFaults();
    // A cut copy is no import any more.
    EXPECT_EQ(shared, KOVIMechanicalImportInternal_var(curve) != NULL_var);
    EXPECT_EQ(shared, KOVIMechanicalImportInternal_var(reference) != NULL_var);
  }
}

TEST_F(RigidRoute, ReplaceComputedPointByARealOneKeepsItsRadius) {
  KOVIL3dRoute_var route = Corner();
  KOVIL3gGeomRoute_var geometry = Geometry(occurrence);
  // Not a computed point: nothing changes.
  EXPECT_EQ(E_INVALIDARG, route->ReplaceComputedPtByRealPt(2));
  // The result tells the two refusals apart: an ordinary point gives E_INVALIDARG, an index with
  // no point E_FAIL.
  EXPECT_EQ(E_FAIL, route->ReplaceComputedPtByRealPt(9));

  KOVISpecObject_var computed = KOVStandIn::Builder::ComputedPoint(occurrence, {1000, 400, 0});
  // Goes in at index 3 between the corner and the former last point, which moves to 4.
  ASSERT_EQ(S_OK, geometry->AddPoint(computed, 3, 1));
  // Differs from the default of 150, so a radius carried over can be told from one that was merely
  // reset.
  ASSERT_EQ(S_OK, geometry->SetBendRadius(3, 60.0));
  // Drops what the setup recorded, so the single update counted at the end belongs to the
  // replacement.
  KOVStandIn::ClearJournal();
  EXPECT_EQ(S_OK, route->ReplaceComputedPtByRealPt(3));

  // The real point stands at the index, where the computed point was, with its radius.
  KOVISpecObject_var real = PointAt(route, 3);
  ASSERT_NE(nullptr, real.get());
  // A different object at the same index and coordinates: the feature was replaced, not converted
  // in place.
  EXPECT_EQ(0, KOVComCmp(real, computed));
  EXPECT_EQ(1, real->IsSubTypeOf("PointCoord"));
  KOVMathPoint at;
  KOVL3dGeometryServices::GetMathPoint(real, at);
  EXPECT_EQ(KOVMathPoint(1000, 400, 0), at);
  double radius = 0.0;
  geometry->GetBendRadius(3, radius);
  EXPECT_EQ(60.0, radius);
  EXPECT_EQ(1u, JournalOf("KOVTevSpecUpdate::UpdateSP").size());
}

// ------------------------------------------------------------------------------------- bends

TEST_F(RigidRoute, TwoPointRouteHasNoBend) {
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {300, 400, 0}});
  KOVRawColldouble angles, lengths;
  EXPECT_EQ(S_OK, route->GetNodeBendAngles(angles));
  // Angles come one per point, with 0 at both ends, and lengths one per segment. The segment is
  // sqrt(300² + 400²) = 500 long and loses nothing, as neither end has a bend.
  EXPECT_EQ((KOVRawColldouble{0.0, 0.0}), angles);
  EXPECT_EQ(S_OK, route->GetSegmentStraightLengths(lengths));
  EXPECT_EQ((KOVRawColldouble{500.0}), lengths);
  KOVRawCollint indices;
  EXPECT_EQ(S_FALSE, route->GetNonManufacturableBendPointIndex(indices));
  KOVMathDirection direction;
  // At the first point the direction leads out of the route, away from point 2: (-300, -400, 0) /
  // 500 = (-0.6, -0.8, 0).
  EXPECT_EQ(S_OK, route->GetAlignmentDirection(nullptr, 1, direction));
  EXPECT_NEAR(-0.6, direction.GetX(), 1e-12);
  EXPECT_NEAR(-0.8, direction.GetY(), 1e-12);
}

TEST_F(RigidRoute, RightAngleCornerTakesItsRadiusFromBothSegments) {
  KOVIL3dRoute_var route = Route({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, false, 50.0);
  KOVRawColldouble angles, lengths;
  EXPECT_EQ(S_OK, route->GetNodeBendAngles(angles));
  ASSERT_EQ(3, angles.Size());
  EXPECT_EQ(0.0, angles[1]);
  EXPECT_NEAR(KOVPIBY2, angles[2], 1e-12);
  EXPECT_EQ(0.0, angles[3]);
  EXPECT_EQ(S_OK, route->GetSegmentStraightLengths(lengths));
  ASSERT_EQ(2, lengths.Size());
  // A bend takes radius * tan(angle / 2) from each neighbouring segment. Here that is 50 *
  // tan(45°) = 50, leaving 100 - 50 = 50 on both sides.
  EXPECT_NEAR(50.0, lengths[1], 1e-9);
  EXPECT_NEAR(50.0, lengths[2], 1e-9);

  // Bends that overlap give a negative straight length, reported as computed.
  Geometry(occurrence)->SetBendRadius(2, 150.0);
  EXPECT_EQ(S_OK, route->GetSegmentStraightLengths(lengths));
  EXPECT_NEAR(-50.0, lengths[1], 1e-9);
}

TEST_F(RigidRoute, BendDataNeedsTwoPoints) {
  KOVIL3dRoute_var route = Route({{0, 0, 0}});
  // Both lists start with an entry, so an empty list afterwards shows that a failing call clears
  // old values too.
  KOVRawColldouble angles{1.0}, lengths{1.0};
  KOVListValKOVISpecObject_var points;
  EXPECT_EQ(E_FAIL, route->GetNodeBendAngles(angles));
  EXPECT_EQ(0, angles.Size());
  EXPECT_EQ(E_FAIL, route->GetSegmentStraightLengths(lengths));
  EXPECT_EQ(0, lengths.Size());
  EXPECT_EQ(E_FAIL, route->GetOnlyManufacturingPoints(points));
}

// A route and the numbers of the points expected to remain, in route order.
struct ManufacturingCase {
  std::string name;
  std::vector<KOVMathPoint> points;
  Strings kept;
};

class ManufacturingPoints : public RigidRoute,
                            public ::testing::WithParamInterface<ManufacturingCase> {};

TEST_P(ManufacturingPoints, DropDuplicatesAndPointsOnAStraightRun) {
  const ManufacturingCase& c = GetParam();
  KOVIL3dRoute_var route = Route(c.points);
  KOVListValKOVISpecObject_var points;
  // A leftover null entry: it must be gone from the result, since the call replaces the list's
  // content.
  points.Append(KOVISpecObject_var());
  EXPECT_EQ(S_OK, route->GetOnlyManufacturingPoints(points));
  Strings kept;
  // Cuts the common prefix, so Pipe.Point.4 is compared as 4, its index on the full route.
  for (const std::string& name : Names(points))
    kept.push_back(name.substr(std::string("Pipe.Point.").size()));
  EXPECT_EQ(c.kept, kept);
}

// Points 0.0005 apart count as one and the earlier stays, even when the later is the route's end.
// A middle point in line with its neighbours goes, also when the run reverses there: in 0, 100, 50
// along X the point at 100 is dropped. In the seven-point run just the ends and the corner at (30,
// 0, 0) remain.
INSTANTIATE_TEST_SUITE_P(
    Rules, ManufacturingPoints,
    ::testing::Values(
        ManufacturingCase{"CoincidentSecondDropped",
                          {{0, 0, 0}, {100, 0, 0}, {100, 0.0005, 0}, {100, 100, 0}},
                          {"1", "2", "4"}},
        ManufacturingCase{"CollinearMiddleDropped",
                          {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 100, 0}},
                          {"1", "3", "4"}},
        ManufacturingCase{
            "RunsOfCollinearPoints",
            {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {30, 20, 0}, {30, 30, 0}},
            {"1", "4", "7"}},
        ManufacturingCase{"DoublingBackDropped",
                          {{0, 0, 0}, {100, 0, 0}, {50, 0, 0}, {50, 100, 0}},
                          {"1", "3", "4"}},
        ManufacturingCase{"LastCoincidingDropped",
                          {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 100.0005, 0}},
                          {"1", "2", "3"}},
        ManufacturingCase{
            "FirstAlwaysKept", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {100, 0, 0}}, {"1", "4"}}),
    KOVTest::CaseName());

// -------------------------------------------------------------------------- duct bends

class DuctBends : public RigidRoute {
 protected:
  // Builds a 300 by 200 section with the diameter set to 0, in place of the round default. The
  // type decides how the bend check answers, as the cases below show. Like Route(), it replaces
  // the fixture's occurrence.
  KOVIL3dRoute_var Duct(std::vector<KOVMathPoint> points, const std::string& type) {
    RouteSpec spec = Spec(std::move(points));
    spec.section.diameter = 0.0;
    spec.section.firstSize = 300.0;
    spec.section.secondSize = 200.0;
    spec.section.type = type;
    occurrence = Rigid(spec);
    return KOVIL3dRoute_var(occurrence);
  }
};

TEST_F(DuctBends, FindsTheBendsThatDoNotFitTheirSegments) {
  // The corner at point 3 deflects by 90 degrees with a 6 mm segment after it: its setback (2)
  // and the minimum straight (5) do not fit. The run doubles back at point 5.
  KOVIL3dRoute_var route = Duct(
      {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {200, 6, 0}, {300, 6, 0}, {250, 6, 0}, {250, 100, 0}},
      "2");
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, route->GetNonManufacturableBendPointIndex(indices));
  // The short segment needs 2 + 5 = 7 but has 6, which rules out the corners at both its ends, 3
  // and 4. Point 2 lies on a straight run and has no bend, and the corner at point 6 has segments
  // of 50 and 94 beside it, long enough to fit.
  EXPECT_EQ((KOVRawCollint{3, 4, 5}), indices);

  KOVIL3dRoute_var good = Duct({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, "2");
  // The call refuses a list that already has entries, so it must be emptied before it is used
  // again.
  indices.RemoveAll();
  // S_OK with an empty list means the bends were checked and fit; S_FALSE, seen in the cases
  // below, means there was nothing to check.
  EXPECT_EQ(S_OK, good->GetNonManufacturableBendPointIndex(indices));
  EXPECT_EQ(0, indices.Size());
}

// One setup and the result code expected from the duct bend check.
struct DuctCase {
  std::string name;
  std::string sectionType;  // empty: a round section
  std::string fault;        // armed call; empty: none
  // True passes a list that already has an entry.
  bool listGiven;
  // How many points of the three-point corner run are used; 2 leaves a straight route without an
  // inner point.
  int points;
  long result;
};

class DuctAnswers : public DuctBends, public ::testing::WithParamInterface<DuctCase> {};

TEST_P(DuctAnswers, ByRouteAndSection) {
  const DuctCase& c = GetParam();
  std::vector<KOVMathPoint> run = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
  run.resize(static_cast<std::size_t>(c.points));
  KOVIL3dRoute_var route = c.sectionType.empty() ? Route(run) : Duct(run, c.sectionType);
  // Armed after the route is built, so that the fault meets the check and not the setup.
  if (!c.fault.empty())
    KOVStandIn::ArmFault(c.fault, FaultKind::Fail);
  KOVRawCollint indices;
  if (c.listGiven)
    indices.Append(2);
  EXPECT_EQ(c.result, route->GetNonManufacturableBendPointIndex(indices));
}

// Each case departs in one respect from a three-point duct of type 2 that can be checked. No inner
// bend, a round section and type 1 give S_FALSE, as the check does not apply. A filled list, type
// 7 and a failing component are errors and give E_FAIL.
INSTANTIATE_TEST_SUITE_P(Cases, DuctAnswers,
                         ::testing::Values(DuctCase{"ListMustComeEmpty", "2", "", true, 3, E_FAIL},
                                           DuctCase{"NoInnerBend", "2", "", false, 2, S_FALSE},
                                           DuctCase{"RoundSection", "", "", false, 3, S_FALSE},
                                           DuctCase{"SectionTypeOne", "1", "", false, 3, S_FALSE},
                                           DuctCase{"SectionTypeSeven", "7", "", false, 3, E_FAIL},
                                           DuctCase{"ComponentFails", "2",
                                                    "KOVITevDuctOrientAlgo::Compute", false, 3,
                                                    E_FAIL}),
                         KOVTest::CaseName());

// -------------------------------------------------------------------------- directions

TEST_F(RigidRoute, AlignmentPointsOutAtTheEndsAndOnInside) {
  KOVIL3dRoute_var route = Corner();
  KOVMathDirection direction;
  // Inside the route the direction leads on to the next point, so at the corner it is already that
  // of the second segment. At the last point there is no next one, and the last segment's
  // direction is carried on outwards, giving the same (0, 1, 0).
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(nullptr, 2, direction));
  EXPECT_EQ(KOVMathVector(0, 1, 0), direction);
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(nullptr, 3, direction));
  EXPECT_EQ(KOVMathVector(0, 1, 0), direction);
  for (int index : {0, 4})
    EXPECT_EQ(E_FAIL, route->GetAlignmentDirection(nullptr, index, direction));

  // In a context turned by a quarter about Z, the direction turns with it.
  RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}});
  // At point 1 the outward direction is (-1, 0, 0) in the route's own axes; a quarter turn about Z
  // makes it (0, -1, 0).
  spec.position = KOVMathTransformation::Rotation({0, 0, 0}, {0, 0, 1}, KOVPIBY2);
  KOVIPLMNavOccurrence_var turned = Rigid(spec);
  KOVIL3dRoute_var other = turned;
  ASSERT_EQ(S_OK, other->GetAlignmentDirection(turned, 1, direction));
  EXPECT_NEAR(0.0, direction.GetX(), 1e-12);
  EXPECT_NEAR(-1.0, direction.GetY(), 1e-12);

  // Starts outside the expected value, so the 0 read below must have been written by the call.
  int mode = -1;
  KOVMathVector orientation;
  ASSERT_EQ(S_OK, other->GetRouteOrientation(turned, mode, orientation));
  EXPECT_EQ(0, mode);
  // The orientation lies along the axis of rotation, so the turned context leaves it unchanged.
  EXPECT_NEAR(1.0, orientation.GetZ(), 1e-12);
  // An orientation across the axis does show the turn: (1, 0, 0) comes back as (0, 1, 0).
  Geometry(turned)->SetOrientation(KOVMathVector(1, 0, 0));
  ASSERT_EQ(S_OK, other->GetRouteOrientation(turned, mode, orientation));
  EXPECT_NEAR(1.0, orientation.GetY(), 1e-12);
  ScopedFault fault("KOVIL3gGeomRoute::GetOrientation", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, other->GetRouteOrientation(turned, mode, orientation));
}

// ------------------------------------------------------------------------------------ faults

// A concrete class whose geometric-route lookup raises: every rigid operation flushes the
// error and fails.
class RaisingPipe : public KOVSamples::RigidPipe {
 public:
  // Raises instead of returning a code, so the operations have to catch the error themselves to be
  // able to return E_FAIL.
  long GetGeomRoute(KOVISpecObject_var&) override {
    KOVThrow(new KOVError("BrokenGeometry", "KOVTest"));
  }
};

TEST_F(RigidRoute, RaisedGeometryLookupFailsEveryOperation) {
  KOVIL3dRoute_var route = Held(new RaisingPipe);
  KOVListValKOVISpecObject_var points;
  KOVRawColldouble values;
  KOVRawCollint indices;
  int count = 0, mode = 0;
  double radius = 0.0;
  KOVMathDirection direction;
  KOVMathVector orientation;
  KOVISpecObject* point = nullptr;
  // A real point from another route's part. A null point or an empty list would give E_FAIL by
  // itself and hide whether the lookup was reached.
  KOVISpecObject_var some = KOVStandIn::Builder::Point(Rigid(Spec({{0, 0, 0}})), {1, 0, 0});
  // The calls run in the order listed on the same object, so an error left pending by one would
  // still be there for the next.
  const long results[] = {
      route->GetNumberOfPoints(count),
      route->GetPoint(1, point),
      route->GetAllPoints(points),
      route->GetDefaultRadius(radius),
      route->GetPointRadius(1, radius),
      route->AddPoint(some, 1, nullptr, 0, nullptr, 0),
      route->AddPoints(KOVListValKOVISpecObject_var{some}, 1, 0, nullptr, 0, nullptr, 0),
      route->RemovePoint(1, nullptr, 0, 0, nullptr, nullptr, 0),
      route->RemovePoints(KOVRawCollint{1}, nullptr, 0),
      route->ReplacePoint(some, 1, nullptr, 0, 0),
      route->ReplaceComputedPtByRealPt(1),
      route->GetOnlyManufacturingPoints(points),
      route->GetNodeBendAngles(values),
      route->GetSegmentStraightLengths(values),
      route->GetNonManufacturableBendPointIndex(indices),
      route->GetAlignmentDirection(nullptr, 1, direction),
      route->GetRouteOrientation(nullptr, mode, orientation),
  };
  for (long rc : results)
    EXPECT_EQ(E_FAIL, rc);
  EXPECT_EQ(nullptr, point);
  // No error may remain pending after the calls, or later code asking for the last error would
  // take it for its own.
  EXPECT_EQ(nullptr, KOVError::KOVGetLastError());
}

// Runs reads and edits without checking their results; what counts is that none of them keeps a
// reference.
TEST_F(RigidRoute, ScenesRelease) {
  // The fixture checks that all of it is released once the test is over.
  RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {1000, 1000, 6}});
  spec.insulated = true;
  spec.section.diameter = 0.0;
  spec.section.type = "2";
  // Built into a local handle, so the pipe is let go with the test's other locals.
  KOVIPLMNavOccurrence_var pipe = builder.RigidRoute(root, spec);
  KOVIL3dRoute_var route = pipe;
  KOVListValKOVISpecObject_var points;
  KOVRawColldouble values;
  KOVRawCollint indices;
  route->GetOnlyManufacturingPoints(points);
  route->GetSegmentStraightLengths(values);
  route->GetNonManufacturableBendPointIndex(indices);
  route->AddPoint(KOVStandIn::Builder::Point(pipe, {500, 0, 0}), 2, pipe, 0, nullptr, 1);
  // The point added before has moved the corner from index 2 to 3, so this replaces the corner.
  route->ReplacePoint(KOVStandIn::Builder::Point(pipe, {1000, 500, 0}), 3, pipe, 1, 0);
  KOVIL3gGeomRoute_var(KOVStandIn::Builder::GeomRouteOf(pipe))
      ->AddPoint(KOVStandIn::Builder::ComputedPoint(pipe, {1000, 800, 0}), 4, 1);
  // Index 4 is where the computed point was just inserted; any other point there would be refused
  // and the replacement path left out.
  route->ReplaceComputedPtByRealPt(4);
}

}  // namespace
