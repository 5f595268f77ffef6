// Parallel points of a slave route: each rests on copies of the master's point, next point,
// route curve and section imported into the slave's part, and chains to the point before it.
// A creation that fails leaves the model as it found it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVTevProdServices.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace {

using KOVTest::Held;

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;

// The source of an imported copy, or null when it is none.
KOVBaseUnknown_var SourceOf(KOVBaseUnknown* copy) {
  // All three start null because the result code of the call is not looked at. A call that finds
  // nothing and leaves them alone gives a null source.
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  KOVTevProdServices::GetImportFeatureSourceShallow(copy, product, source, sourceProduct, 1, 0,
                                                    nullptr);
  Held(product);  // released here: only the source is wanted
  Held(sourceProduct);
  return Held(source);
}

// Takes the getter as a member pointer, so one helper reads the current master, next master, curve
// and previous point links alike. A getter that leaves the raw pointer null gives a null handle,
// which the tests compare with NULL_var.
KOVISpecObject_var Linked(long (KOVIL3gParallelPoint::*get)(KOVISpecObject*&),
                          const KOVIL3gParallelPoint_var& point) {
  KOVISpecObject* raw = nullptr;
  ((*point).*get)(raw);
  return Held(raw);
}

// The three values come back as a vector so that one EXPECT_EQ compares them together, exactly and
// without a tolerance. The handle must not be null.
std::vector<double> Coordinates(const KOVBaseUnknown_var& point) {
  double x = 0, y = 0, z = 0;
  KOVIL3gParallelPoint_var(point.get())->GetCoordinates(x, y, z);
  return {x, y, z};
}

// Sets up two routes of the same shape and the inputs of a creation that succeeds. The tests
// change these fields first and then call Create, which reads them as they stand at that moment.
class ParallelRoute : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    KOVStandIn::RouteSpec masterSpec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    masterSpec.name = "Master";
    master = Rigid(masterSpec);
    masterRoute = master;
    KOVStandIn::RouteSpec slaveSpec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    slaveSpec.name = "Slave";
    // The slave's frame lies 500 above the master's.
    slaveSpec.position = KOVMathTransformation(KOVMathVector(0, 0, 500));
    slave = Rigid(slaveSpec);
    slaveRoute = slave;
    // The arguments are the offset, the first mode and the second mode, read back later as 100, 1
    // and 2.
    data.SetAlgoDetailsForParallelPoint(100.0, 1, 2);
    // Fills masterPoints with points 1, 2, 3 and nextMasters with 2, 3, so nextMasters[i] follows
    // masterPoints[i] and the last master has no partner. The wanted places are (100, 100, 0),
    // (200, 100, 0) and (300, 100, 0), none of them a route point, so a creation that copied the
    // route's own places would show.
    for (int i = 1; i <= 3; ++i) {
      masterPoints.Append(PointAt(masterRoute, i));
      if (i > 1)
        nextMasters.Append(PointAt(masterRoute, i));
      at.emplace_back(100.0 * i, 100.0, 0.0);
    }
  }

  // The list holds pointers into the vector, not points of its own, so the vector must neither
  // grow nor go away while the list is in use. The loop variable has to be a reference, or each
  // pointer would be left pointing at a dead copy.
  KOVListPtrKOVMathPoint CoordinateList() {
    KOVListPtrKOVMathPoint list;
    for (KOVMathPoint& point : at)
      list.Append(&point);
    return list;
  }
  // Adds to whatever the caller already has in the list. A null previous point means the chain
  // starts with the first new point. A raised KOVError passes through to the caller.
  long Create(KOVListValKOVBaseUnknown_var& created, KOVISpecObject* previous = nullptr) {
    KOVListPtrKOVMathPoint list = CoordinateList();
    return slaveRoute->CreateParallelRoutePtsWithLink(masterRoute, &data, previous, list,
                                                      masterPoints, nextMasters, created);
  }
  // Parallel points under the slave's geometric route and children of its "External
  // References" set (-1 without the set).
  int ParallelPointCount() {
    KOVIDescendants_var geometry = Builder::GeomRouteOf(slave);
    KOVListValKOVBaseUnknown_var points;
    geometry->GetDirectChildren("L3gParallelPoint", points);
    return points.Size();
  }
  int ExternalReferenceCount() {
    KOVIDescendants_var set = Builder::ExternalReferences(slave);
    // Kept apart from 0, which would mean an empty set left behind. The tests of a failed first
    // creation rely on the difference.
    if (set == NULL_var)
      return -1;
    KOVListValKOVBaseUnknown_var children;
    // No type name is given, so curve, section and point copies are counted together.
    set->GetDirectChildren(nullptr, children);
    return children.Size();
  }

  KOVIPLMNavOccurrence_var master, slave;
  KOVIL3dRoute_var masterRoute, slaveRoute;
  KOVL3gParallelPointData data;
  // These lists are read from index 1, while the vector of places below starts at 0:
  // masterPoints[1] belongs with at[0].
  KOVListValKOVBaseUnknown_var masterPoints, nextMasters;
  std::vector<KOVMathPoint> at;
};

TEST_F(ParallelRoute, PointsRestOnImportedMasterFeaturesAndChain) {
  KOVListValKOVBaseUnknown_var created;
  ASSERT_EQ(S_OK, Create(created));
  ASSERT_EQ(3, created.Size());
  EXPECT_EQ(3, ParallelPointCount());
  int count = 0;
  slaveRoute->GetNumberOfPoints(count);
  EXPECT_EQ(3, count) << "the creation inserts nothing into the route";

  // The master's own curve is fetched once, as the source expected behind the curve link of each
  // new point.
  KOVISpecObject_var masterGeometry = Builder::GeomRouteOf(master);
  KOVISpecObject* rawCurve = nullptr;
  KOVIL3gGeomRoute_var(masterGeometry.get())->GetRouteCurve(rawCurve);
  KOVISpecObject_var masterCurve = Held(rawCurve);

  // Holds the point of the pass before, and is null in the first pass, where no previous point is
  // expected.
  KOVISpecObject_var before;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    KOVIL3gParallelPoint_var point = created[i];
    ASSERT_NE(NULL_var, point);
    EXPECT_EQ(std::vector<double>({100.0 * i, 100.0, 0.0}), Coordinates(created[i]));
    double offset = 0;
    int first = 0, second = 0;
    point->GetOffset(offset);
    point->GetFirstMode(first);
    point->GetSecondMode(second);
    EXPECT_EQ(100.0, offset);
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, second);

    KOVISpecObject_var current = Linked(&KOVIL3gParallelPoint::GetCurrentMasterExtRef, point);
    EXPECT_EQ(1, KOVComCmp(SourceOf(current), masterPoints[i]));
    KOVISpecObject_var next = Linked(&KOVIL3gParallelPoint::GetNextMasterExtRef, point);
    // With three masters and two next masters, only points 1 and 2 have a next link. Reading
    // nextMasters[3] would go past the end of the list.
    if (i < 3) {
      EXPECT_EQ(1, KOVComCmp(SourceOf(next), nextMasters[i]));
    } else {
      EXPECT_EQ(NULL_var, next) << "the last point has no next master";
    }
    EXPECT_EQ(1, KOVComCmp(SourceOf(Linked(&KOVIL3gParallelPoint::GetMasterCrvExtRef, point)),
                           masterCurve));
    KOVISpecObject_var previous = Linked(&KOVIL3gParallelPoint::GetPreviousSlavePoint, point);
    // KOVComCmp is expected to give 0 for the first point, where both sides are null. That alone
    // would also fit two different objects, so the null check below settles it.
    EXPECT_EQ(i == 1 ? 0 : 1, KOVComCmp(previous, before));
    if (i == 1) {
      EXPECT_EQ(NULL_var, previous);
    }
    before = point;

    // The master's place in the slave's frame, and the way to the next master point.
    std::vector<double> masterAt, z;
    // Both vectors are new in each pass, so the empty direction expected for point 3 cannot hide a
    // value left from point 2.
    ASSERT_TRUE(Builder::ParallelPointRecord(created[i], masterAt, z));
    // The slave's frame is 500 higher, so a master point at height 0 reads 0 - 500 = -500 there.
    const std::vector<std::vector<double>> masters = {
        {0, 0, -500}, {1000, 0, -500}, {1000, 1000, -500}};
    // Each is the unit vector to the next master: (1000, 0, 0) - (0, 0, 0) gives (1, 0, 0). Point
    // 3 has no next master and so no direction.
    const std::vector<std::vector<double>> directions = {{1, 0, 0}, {0, 1, 0}, {}};
    EXPECT_EQ(masters[i - 1], masterAt);
    EXPECT_EQ(directions[i - 1], z);
  }
  // Curve, section and three master points: five copies.
  EXPECT_EQ(5, ExternalReferenceCount());
}

// The given point is a plain slave point, not a parallel one. It takes the place of the null link
// that the first new point has otherwise.
TEST_F(ParallelRoute, AGivenPreviousSlaveStartsTheChain) {
  KOVISpecObject_var previous = Builder::Point(slave, {0, 0, 0}, "Previous");
  KOVListValKOVBaseUnknown_var created;
  ASSERT_EQ(S_OK, Create(created, previous));
  EXPECT_EQ(1, KOVComCmp(Linked(&KOVIL3gParallelPoint::GetPreviousSlavePoint,
                                KOVIL3gParallelPoint_var(created[1].get())),
                         previous));
}

TEST_F(ParallelRoute, SecondFormTakesTheSlavePointsOwnCoordinates) {
  KOVListValKOVBaseUnknown_var first;
  ASSERT_EQ(S_OK, Create(first));
  // An existing parallel point and two plain slave points.
  KOVListValKOVBaseUnknown_var oldPoints;
  // Its place is (200, 100, 0), from the second entry of the fixture's places. The plain points
  // bring (1000, 0, 0) and (1000, 1000, 0), all in the slave's own frame, so the shift of 500 does
  // not appear.
  oldPoints.Append(first[2]);
  oldPoints.Append(PointAt(slaveRoute, 2));
  oldPoints.Append(PointAt(slaveRoute, 3));
  KOVListValKOVBaseUnknown_var created;
  ASSERT_EQ(S_OK, slaveRoute->CreateParallelRoutePtsWithLink(masterRoute, &data, nullptr, oldPoints,
                                                             masterPoints, nextMasters, created));
  ASSERT_EQ(3, created.Size());
  EXPECT_EQ(std::vector<double>({200, 100, 0}), Coordinates(created[1]));
  EXPECT_EQ(std::vector<double>({1000, 0, 0}), Coordinates(created[2]));
  EXPECT_EQ(std::vector<double>({1000, 1000, 0}), Coordinates(created[3]));
  // The same master features are imported once.
  EXPECT_EQ(5, ExternalReferenceCount());
}

TEST_F(ParallelRoute, EveryPointHasANextMasterWhenAsManyAreGiven) {
  nextMasters.Append(PointAt(masterRoute, 2));
  KOVListValKOVBaseUnknown_var created;
  ASSERT_EQ(S_OK, Create(created));
  std::vector<double> masterAt, z;
  ASSERT_TRUE(Builder::ParallelPointRecord(created[3], masterAt, z));
  EXPECT_EQ(std::vector<double>({0, -1, 0}), z) << "(1000, 1000) back to (1000, 0), normalised";
  // Or (0, 0, 0) to (0, 0, 5): straight up.
  KOVIL3gGeomRoute_var(Builder::GeomRouteOf(master))
      ->AddPoint(Builder::Point(master, {0, 0, 5}), 4, 1);
  // One master with one next master is again a pair of equal counts. The difference (0, 0, 5) has
  // length 5 and is normalised to (0, 0, 1).
  KOVListValKOVBaseUnknown_var one, next;
  one.Append(PointAt(masterRoute, 1));
  next.Append(PointAt(masterRoute, 4));
  KOVListPtrKOVMathPoint single;
  single.Append(&at[0]);
  KOVListValKOVBaseUnknown_var upward;
  ASSERT_EQ(S_OK, slaveRoute->CreateParallelRoutePtsWithLink(masterRoute, &data, nullptr, single,
                                                             one, next, upward));
  ASSERT_TRUE(Builder::ParallelPointRecord(upward[1], masterAt, z));
  EXPECT_EQ(std::vector<double>({0, 0, 1}), z);
}

// The defaults describe a call that would succeed, so a case upsets just one thing. The cases are
// filled by position, so the order of the fields matters and a new one belongs at the end.
struct RejectCase {
  std::string name;
  long expected;
  int masters = 3;      // master points given
  int nextMasters = 2;  // next master points given
  double offset = 100.0;
  int firstMode = 1, secondMode = 2;
  bool noMaster = false, noRecord = false;
};

class ParallelRouteRejects : public ParallelRoute,
                             public ::testing::WithParamInterface<RejectCase> {};

TEST_P(ParallelRouteRejects, BeforeAnyPointIsMade) {
  const RejectCase& c = GetParam();
  KOVListValKOVBaseUnknown_var givenMasters, givenNext;
  // The index wraps within the route's three points: four next masters are points 2, 3, 1, 2. A
  // wrong count is thus made of existing points, and the count alone is what is wrong.
  for (int i = 1; i <= c.masters; ++i)
    givenMasters.Append(PointAt(masterRoute, 1 + (i - 1) % 3));
  for (int i = 1; i <= c.nextMasters; ++i)
    givenNext.Append(PointAt(masterRoute, 1 + i % 3));
  KOVL3gParallelPointData record;
  record.SetAlgoDetailsForParallelPoint(c.offset, c.firstMode, c.secondMode);
  KOVListPtrKOVMathPoint list = CoordinateList();
  KOVListValKOVBaseUnknown_var created;
  EXPECT_EQ(c.expected,
            slaveRoute->CreateParallelRoutePtsWithLink(c.noMaster ? nullptr : masterRoute.get(),
                                                       c.noRecord ? nullptr : &record, nullptr,
                                                       list, givenMasters, givenNext, created));
  EXPECT_EQ(0, created.Size());
  EXPECT_EQ(0, ParallelPointCount());
  // Not even an empty reference set may be there after a rejected call.
  EXPECT_EQ(-1, ExternalReferenceCount());
}

// Null arguments give E_INVALIDARG and bad values E_FAIL. For three masters, one and four next
// masters are refused, while two and three are accepted in the tests above.
INSTANTIATE_TEST_SUITE_P(
    , ParallelRouteRejects,
    ::testing::Values(RejectCase{"NoMaster", E_INVALIDARG, 3, 2, 100.0, 1, 2, true},
                      RejectCase{"NoRecord", E_INVALIDARG, 3, 2, 100.0, 1, 2, false, true},
                      RejectCase{"FewerMasters", E_FAIL, 2},
                      RejectCase{"MoreNextMasters", E_FAIL, 3, 4},
                      RejectCase{"TwoNextMastersShort", E_FAIL, 3, 1},
                      RejectCase{"NegativeOffset", E_FAIL, 3, 2, -0.5},
                      RejectCase{"FirstModeZero", E_FAIL, 3, 2, 100.0, 0},
                      RejectCase{"FirstModeThree", E_FAIL, 3, 2, 100.0, 3},
                      RejectCase{"SecondModeZero", E_FAIL, 3, 2, 100.0, 1, 0},
                      RejectCase{"SecondModeFour", E_FAIL, 3, 2, 100.0, 1, 4}),
    KOVTest::CaseName());

// These are the edges next to refused values: offset 0 beside -0.5, first mode 2 beside 3, second
// mode 3 beside 4.
TEST_F(ParallelRoute, AZeroOffsetAndTheOuterModesAreAccepted) {
  data.SetAlgoDetailsForParallelPoint(0.0, 2, 3);
  KOVListValKOVBaseUnknown_var created;
  EXPECT_EQ(S_OK, Create(created));
  EXPECT_EQ(3, created.Size());
}

struct UndoCase {
  std::string name;
  std::string call;  // armed once, after it has gone through that many times
  int passes;
  FaultKind kind;
};

class ParallelRouteUndo : public ParallelRoute, public ::testing::WithParamInterface<UndoCase> {};

// Runs one creation that succeeds and a second that fails part of the way, then expects the model
// and the caller's list to be just as the first one left them.
TEST_P(ParallelRouteUndo, AFailedCreationRemovesWhatItMade) {
  const UndoCase& c = GetParam();
  // An earlier creation's points and copies are the model's and stay.
  KOVListValKOVBaseUnknown_var earlier;
  ASSERT_EQ(S_OK, Create(earlier));
  // A second master is needed because features of the first are already imported and would be
  // reused, leaving no new copies to remove.
  KOVStandIn::RouteSpec otherSpec = Spec({{0, 0, 0}, {0, 2000, 0}, {0, 2000, 2000}});
  otherSpec.name = "OtherMaster";
  KOVIPLMNavOccurrence_var other = Rigid(otherSpec);
  masterRoute = other;
  masterPoints.RemoveAll();
  nextMasters.RemoveAll();
  for (int i = 1; i <= 3; ++i) {
    masterPoints.Append(PointAt(masterRoute, i));
    if (i > 1)
      nextMasters.Append(PointAt(masterRoute, i));
  }

  KOVListValKOVBaseUnknown_var created;
  created.Append(earlier[1]);  // what the caller had in the list stays
  // Armed only after the earlier creation, so that the fault strikes the second one.
  KOVStandIn::ArmFaultAfter(c.call, c.passes, c.kind);
  long rc = S_OK;
  // A fault of the Raise kind leaves Create as a thrown KOVError pointer. It is turned into a code
  // so that one expectation below serves both kinds.
  try {
    rc = Create(created);
  } catch (KOVError* error) {
    rc = E_UNEXPECTED;
    Flush(error);
  }
  EXPECT_EQ(c.kind == FaultKind::Raise ? E_UNEXPECTED : E_FAIL, rc);
  // Shows that the armed fault was really reached, so the failure is not due to something else.
  EXPECT_EQ(1, KOVStandIn::FaultHits(c.call));
  ASSERT_EQ(1, created.Size());
  EXPECT_EQ(1, KOVComCmp(created[1], earlier[1]));
  // Three points and five copies are what the earlier creation made. More would be leftovers of
  // the failed one, fewer would mean that it removed too much.
  EXPECT_EQ(3, ParallelPointCount());
  EXPECT_EQ(5, ExternalReferenceCount());
  for (int i = 1; i <= 3; ++i)
    EXPECT_NE(NULL_var, Linked(&KOVIL3gParallelPoint::GetCurrentMasterExtRef,
                               KOVIL3gParallelPoint_var(earlier[i].get())));
}

// The call after the given number of passes is the one that fails: with 2 passes, two points exist
// when the third fails. The case with 5 passes needs a sixth import although only five copies
// result, so it relies on import being called again for a feature already copied.
INSTANTIATE_TEST_SUITE_P(
    , ParallelRouteUndo,
    ::testing::Values(
        UndoCase{"ThirdPointNotMade", "KOVIL3gFactory::CreateParallelPoint", 2, FaultKind::Fail},
        UndoCase{"ThirdPointRaises", "KOVIL3gFactory::CreateParallelPoint", 2, FaultKind::Raise},
        UndoCase{"NextMasterNotImported", "KOVTevProdServices::Import", 5, FaultKind::Fail},
        UndoCase{"SectionNotImported", "KOVTevProdServices::Import", 1, FaultKind::Fail}),
    KOVTest::CaseName());

TEST_F(ParallelRoute, AFailureInTheFirstCreationLeavesNoReferenceSetBehind) {
  // Two master points in one place give no direction for the point between them.
  masterPoints.RemoveAll();
  nextMasters.RemoveAll();
  for (int i = 1; i <= 3; ++i)
    masterPoints.Append(PointAt(masterRoute, i));
  // Point 1 still gets a direction, from master 1 to master 2. Point 2 has itself as next master,
  // a difference of length zero, so the failure comes from the data and needs no armed fault.
  nextMasters.Append(PointAt(masterRoute, 2));
  nextMasters.Append(PointAt(masterRoute, 2));
  KOVListValKOVBaseUnknown_var created;
  EXPECT_EQ(E_FAIL, Create(created));
  EXPECT_EQ(0, created.Size());
  EXPECT_EQ(0, ParallelPointCount());
  // The set did not exist before this creation, so undoing it must take the set away too.
  EXPECT_EQ(-1, ExternalReferenceCount());
}

TEST_F(ParallelRoute, ScenesRelease) {
  // The fixture checks that all of it is released once the test is over.
  KOVIPLMNavOccurrence_var m = builder.RigidRoute(root, Spec({{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var s = builder.RigidRoute(root, Spec({{0, 100, 0}, {1000, 100, 0}}));
  KOVIL3dRoute_var mr = m, sr = s;
  KOVListValKOVBaseUnknown_var ms, ns, created, failed;
  ms.Append(PointAt(mr, 1));
  ms.Append(PointAt(mr, 2));
  ns.Append(PointAt(mr, 2));
  KOVListValKOVBaseUnknown_var olds;
  olds.Append(PointAt(sr, 1));
  olds.Append(PointAt(sr, 2));
  KOVL3gParallelPointData record;
  record.SetAlgoDetailsForParallelPoint(100.0, 1, 1);
  // The result codes are not checked here, since only the release of the objects matters. One
  // creation runs through and the next is made to fail, so both ways out are covered.
  sr->CreateParallelRoutePtsWithLink(mr, &record, nullptr, olds, ms, ns, created);
  // One pass lets the first point be made before the second fails, so there is something to undo.
  KOVStandIn::ArmFaultAfter("KOVIL3gFactory::CreateParallelPoint", 1, FaultKind::Fail);
  sr->CreateParallelRoutePtsWithLink(mr, &record, nullptr, olds, ms, ns, failed);
  KOVStandIn::DisarmAllFaults();
}

}  // namespace
