// The flexible variant of the route adapter: control points of the flexible curve read and
// edited through the route interface, each added or replaced point getting its local-slack
// record, the slack of an import and its copy between points, and directions along the curve.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FlexiblePipe.h"
#include "KOVAL3dRouteFlexible.h"
#include "KOVDictionary.h"
#include "KOVIGraphicProperties.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVMathConstants.h"
#include "KOVMathTransformation.h"
#include "KOVTevSpecServices.h"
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
using Record = std::pair<std::string, double>;

// A flexible pipe that lets the tests call what the port import calls after an import.
class ExposedPipe : public KOVSamples::FlexiblePipe {
 public:
  using KOVAL3dRoute::ManageStraightDistForFlexibleRoute;
};

// The cast picks the KOVIL3dRoute base before the pointer narrows to KOVBaseUnknown, because that
// is the interface BindClasses registers this creator under.
KOVBaseUnknown* MakeExposedPipe() {
  return static_cast<KOVIL3dRoute*>(new ExposedPipe);
}

// The point's local-slack record, or nothing when it has none.
std::optional<Record> RecordOf(const KOVISpecObject_var& point) {
  KOVBaseUnknown* found = nullptr;
  // The returned status is not looked at: found, preset to null, is the sole test, so a lookup
  // that fails and a point without the extension both come out as no record.
  KOVTevSpecServices::GetApplExtension(point, KOVUnicodeString(KOVL3dFlexPointExtension), found);
  if (!found)
    return std::nullopt;
  KOVBaseUnknown_var extension = Held(found);
  KOVUnicodeString type;
  double length = 0.0;
  KOVTevSpecServices::GetExtStringValue(extension, "GdxCrvSegmentType", type);
  KOVTevSpecServices::GetExtDoubleValue(extension, "GdxCrvSegmentLength", length);
  return Record{type.ToUtf8(), length};
}

// A failed ASSERT_EQ leaves only the function it stands in, so when the record cannot be written
// the calling test still runs on. Such assertions also need a void function, which is why this
// helper returns nothing.
void GiveRecord(const KOVISpecObject_var& point, double length) {
  ASSERT_EQ(S_OK, KOVL3dFlexCurveServices::SetFlexPointAttr(point, "LocalSlack", length));
}

// Scene shared by the suites below. Hose, or a direct assignment, fills occurrence, and NewPoint
// builds its points in that occurrence, so a test sets up its route before it makes points.
class FlexibleRoute : public KOVTest::RouteScene {
 protected:
  // The base class binds its own classes first; this adds the test pipe under the name that Hose
  // writes into the spec's type. The two strings have to stay equal, or the hoses would not be
  // ExposedPipe objects.
  void BindClasses() override {
    RouteScene::BindClasses();
    KOVFillDictionary("KOVTestExposedFlexibleRoute", IID_KOVIL3dRoute, &MakeExposedPipe);
  }
  // Builds a bent pipe that rises to (500, 200) and comes down to (1000, 0), so the directions at
  // its three points all differ. Each call replaces occurrence, and points made afterwards belong
  // to the newest hose. Asking for fewer than three points still gives three.
  KOVIL3dRoute_var Hose(int points = 3, bool insulated = false) {
    std::vector<KOVMathPoint> run = {{0, 0, 0}, {500, 200, 0}, {1000, 0, 0}};
    // Extra points run on along x from the third one: Hose(6) adds x = 1100, 1200 and 1300 for i =
    // 4, 5 and 6.
    for (int i = 4; i <= points; ++i)
      run.push_back(KOVMathPoint(1000.0 + 100.0 * (i - 3), 0, 0));
    RouteSpec spec = Spec(run);
    spec.type = "KOVTestExposedFlexibleRoute";
    spec.insulated = insulated;
    occurrence = Flexible(spec);
    return KOVIL3dRoute_var(occurrence);
  }
  // Gives null when the route is not an ExposedPipe, so the caller asserts on the result before
  // using it.
  ExposedPipe* Exposed(KOVIL3dRoute* route) { return dynamic_cast<ExposedPipe*>(route); }
  KOVISpecObject_var NewPoint(const KOVMathPoint& at, const std::string& name) {
    return KOVStandIn::Builder::Point(occurrence, at, name);
  }
  // IsFlexibleRoute is called for the curve it hands out, not for its answer; the curve feature is
  // then asked for its spline interface, through which tangents are set.
  KOVIRPFSpline_var Spline(KOVIL3dRoute* route) {
    KOVISpecObject_var curve;
    route->IsFlexibleRoute(curve);
    return KOVIRPFSpline_var(curve);
  }
  KOVIPLMNavOccurrence_var occurrence;
};

// A record of length zero is not the same as no record: RecordOf gives an empty optional for a
// point without one, and that compares unequal to this value.
const Record kNoSlack{"LocalSlack", 0.0};

// ------------------------------------------------------------------------------------- reads

TEST_F(FlexibleRoute, ReadsTheControlPoints) {
  KOVIL3dRoute_var route = Hose();
  int count = 0;
  EXPECT_EQ(S_OK, route->GetNumberOfPoints(count));
  EXPECT_EQ(3, count);
  EXPECT_EQ((Strings{"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3"}), NamesOf(route));
  // The address of a local char serves as a pointer that is certainly not null, so the null found
  // after the failed call must have been written by GetPoint. The pointer is compared and not
  // dereferenced here.
  char marker = 0;
  auto* point = reinterpret_cast<KOVISpecObject*>(&marker);
  EXPECT_EQ(E_INVALIDARG, route->GetPoint(4, point));
  EXPECT_EQ(nullptr, point);  // no stale pointer on failure
}

// A flexible pipe class over a route without a flexible curve.
TEST_F(FlexibleRoute, WithoutACurveEveryPointOperationFails) {
  RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}});
  spec.type = "KOVPipingFlexibleRoute";
  spec.insulated = true;
  // The spec names a flexible class but the route is built by the rigid builder, so the adapter is
  // the flexible one, as the cast below confirms, with no curve behind it.
  occurrence = Rigid(spec);
  KOVIL3dRoute_var route = occurrence;
  ASSERT_NE(nullptr, dynamic_cast<KOVAL3dRouteFlexible*>(route.get()));
  // Starts at a value other than zero, so the 0 expected below shows that the failing call resets
  // its output.
  int count = 5;
  KOVListValKOVISpecObject_var points;
  KOVISpecObject_var point = NewPoint({1, 0, 0}, "P");
  KOVMathDirection direction;
  EXPECT_EQ(E_FAIL, route->GetNumberOfPoints(count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(E_FAIL, route->GetAllPoints(points));
  EXPECT_EQ(E_FAIL, route->AddPoint(point, -1, nullptr, 0, nullptr, 0));
  EXPECT_EQ(E_FAIL, route->AddPoints(List({point}), 1, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(E_FAIL, route->RemovePoint(1, nullptr, 0, 0, nullptr, nullptr, 0));
  EXPECT_EQ(E_FAIL, route->RemovePoints(KOVRawCollint{1}, nullptr, 0));
  EXPECT_EQ(E_FAIL, route->GetAlignmentDirection(nullptr, 1, direction));
  // The insulation hears of a replacement before the curve is looked at.
  EXPECT_EQ(E_FAIL, route->ReplacePoint(point, 1, occurrence, 0, 0));
  // The journal entry holds the index and the name of the new point. The spec is insulated so that
  // there is a listener to record it; the point itself still gets no slack record.
  EXPECT_EQ((std::vector<Strings>{{"1", "P"}}), JournalOf("KOVIL3dInsulatedRoute::PointReplaced"));
  EXPECT_FALSE(RecordOf(point));
}

// ------------------------------------------------------------------------------------- edits

TEST_F(FlexibleRoute, AddPointAppendsOrTakesTheIndex) {
  KOVIL3dRoute_var route = Hose();
  KOVISpecObject_var last = NewPoint({1500, 0, 0}, "Last");
  KOVISpecObject_var first = NewPoint({-100, 0, 0}, "First");
  KOVISpecObject_var third = NewPoint({200, 100, 0}, "Third");
  KOVISpecObject_var front = NewPoint({-200, 0, 0}, "Front");
  EXPECT_EQ(E_FAIL, route->AddPoint(nullptr, -1, nullptr, 0, nullptr, 0));
  // The indices below count the points as they stand at each call. Last makes four points; First
  // at 1 makes five; Third at 3 then lands after First and Pipe.Point.1; Front at 0 makes seven.
  EXPECT_EQ(S_OK, route->AddPoint(last, -1, occurrence, 0, nullptr, 0));
  // The new point becomes the point at the index, as the points of AddPoints do; 1 puts it
  // before the first point, and so does 0.
  EXPECT_EQ(S_OK, route->AddPoint(first, 1, occurrence, 0, nullptr, 0));
  EXPECT_EQ(S_OK, route->AddPoint(third, 3, occurrence, 0, nullptr, 0));
  EXPECT_EQ(S_OK, route->AddPoint(front, 0, occurrence, 0, nullptr, 0));
  KOVISpecObject_var refused = NewPoint({9, 9, 9}, "Refused");
  // With seven points on the curve the highest index accepted is 8, the count plus one, so 9 is
  // refused.
  EXPECT_EQ(E_INVALIDARG, route->AddPoint(refused, 9, occurrence, 0, nullptr, 0));
  EXPECT_FALSE(RecordOf(refused));  // a point the curve did not take gets no record
  EXPECT_EQ(
      (Strings{"Front", "First", "Pipe.Point.1", "Third", "Pipe.Point.2", "Pipe.Point.3", "Last"}),
      NamesOf(route));
  EXPECT_EQ(kNoSlack, RecordOf(last));
  EXPECT_EQ(kNoSlack, RecordOf(third));
  // Point 3 is now Pipe.Point.1, which was on the hose from the start: adding neighbours gives no
  // record to points already there.
  EXPECT_FALSE(RecordOf(PointAt(route, 3)));
}

// One placement with its outcome. The result serves twice: as the expected return value, and
// through SUCCEEDED to tell whether the points should carry a record.
struct AddPointsCase {
  std::string name;
  int placement;
  long result;
  Strings order;
};

class FlexibleAddPoints : public FlexibleRoute,
                          public ::testing::WithParamInterface<AddPointsCase> {};

TEST_P(FlexibleAddPoints, OfThreePointsAtIndexTwo) {
  const AddPointsCase& c = GetParam();
  KOVIL3dRoute_var route = Hose();
  KOVListValKOVISpecObject_var points =
      List({NewPoint({1, 0, 0}, "A"), NewPoint({2, 0, 0}, "B"), NewPoint({3, 0, 0}, "C")});
  EXPECT_EQ(c.result, route->AddPoints(points, 2, c.placement, occurrence, 1, nullptr, 0));
  EXPECT_EQ(c.order, NamesOf(route));
  // The two sides must agree for each point: after a success the zero record is there, and after
  // the refused placement the comparison is false, as it is for a point with no record.
  for (const KOVISpecObject_var& point : points)
    EXPECT_EQ(SUCCEEDED(c.result), RecordOf(point) == kNoSlack);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, FlexibleAddPoints,
    ::testing::Values(
        // C, then B, then A inserted before point 2.
        AddPointsCase{"BeforeTheIndex",
                      -1,
                      S_OK,
                      {"Pipe.Point.1", "A", "B", "C", "Pipe.Point.2", "Pipe.Point.3"}},
        // A added after 2, B after 3, C after 4.
        AddPointsCase{"AfterTheIndex",
                      0,
                      S_OK,
                      {"Pipe.Point.1", "Pipe.Point.2", "A", "B", "C", "Pipe.Point.3"}},
        AddPointsCase{
            "OtherPlacement", 1, E_FAIL, {"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3"}}),
    KOVTest::CaseName());

// -1 and the count + 1 append, 0 with placement 0 puts the points at the front, and any other
// index outside 0 to count + 1 is refused before it is used.
TEST_F(FlexibleRoute, AdditionsTakeIndicesFromZeroToOneAfterTheLast) {
  const Strings before{"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3"};
  // The extremes would overflow in arithmetic such as index + 1 or index - 1 if that came before
  // the range check. -2 and 5 are the nearest refused values for three points, just past -1 and 4.
  for (int index : {INT_MAX, INT_MIN, -2, 5}) {
    SCOPED_TRACE(index);
    KOVIL3dRoute_var route = Hose();
    KOVISpecObject_var point = NewPoint({1, 0, 0}, "A");
    EXPECT_EQ(E_INVALIDARG, route->AddPoint(point, index, occurrence, 0, nullptr, 0));
    for (int placement : {-1, 0})
      EXPECT_EQ(E_INVALIDARG,
                route->AddPoints(List({point}), index, placement, occurrence, 0, nullptr, 0));
    EXPECT_EQ(before, NamesOf(route));
    EXPECT_FALSE(RecordOf(point));
  }
  // Follows the count through the calls: three points take index 4 as an append, four then take 5
  // with placement 0, and -1 appends D and E to the six there even though its placement is -1. F
  // and G go in front, which makes ten.
  KOVIL3dRoute_var route = Hose();
  EXPECT_EQ(S_OK, route->AddPoint(NewPoint({1, 0, 0}, "Appended"), 4, occurrence, 0, nullptr, 0));
  EXPECT_EQ(S_OK, route->AddPoints(List({NewPoint({2, 0, 0}, "B"), NewPoint({3, 0, 0}, "C")}), 5, 0,
                                   occurrence, 0, nullptr, 0));
  EXPECT_EQ(S_OK, route->AddPoints(List({NewPoint({4, 0, 0}, "D"), NewPoint({5, 0, 0}, "E")}), -1,
                                   -1, occurrence, 0, nullptr, 0));
  EXPECT_EQ(S_OK, route->AddPoints(List({NewPoint({6, 0, 0}, "F"), NewPoint({7, 0, 0}, "G")}), 0, 0,
                                   occurrence, 0, nullptr, 0));
  EXPECT_EQ((Strings{"F", "G", "Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3", "Appended", "B", "C",
                     "D", "E"}),
            NamesOf(route));
}

// A slack record that cannot be written fails the call; every point is still added, and the
// others get their records.
TEST_F(FlexibleRoute, AddPointsWhoseSlackRecordCannotBeWrittenFails) {
  // A returned failure and a raised error have to end the same way for the caller, so both kinds
  // run against a fresh hose.
  for (FaultKind kind : {FaultKind::Fail, FaultKind::Raise}) {
    SCOPED_TRACE(kind == FaultKind::Fail ? "fails" : "raises");
    KOVIL3dRoute_var route = Hose();
    KOVListValKOVISpecObject_var points =
        List({NewPoint({1, 0, 0}, "A"), NewPoint({2, 0, 0}, "B"), NewPoint({3, 0, 0}, "C")});
    // The 1 lets the first write through: A gets its length, B's write meets the fault and C's
    // goes through again. B's own record is left unchecked below.
    KOVStandIn::ArmFaultAfter("KOVTevSpecServices::SetExtDoubleValue", 1, kind);
    EXPECT_EQ(E_FAIL, route->AddPoints(points, 3, 0, occurrence, 0, nullptr, 0));
    KOVStandIn::DisarmAllFaults();
    EXPECT_EQ((Strings{"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3", "A", "B", "C"}),
              NamesOf(route));
    // These lists count from 1, so the entries checked are A and C, on either side of the point
    // whose write failed.
    EXPECT_EQ(kNoSlack, RecordOf(points[1]));
    EXPECT_EQ(kNoSlack, RecordOf(points[3]));
  }
}

// A point the curve does not take ends the additions, and the points already put on it come
// off again: the route is left as it was, with no records written.
TEST_F(FlexibleRoute, AddPointsThatCannotAllGoOnTheCurveLeaveItAsItWas) {
  using KOVStandIn::FaultPhase;
  // A fault at entry stops the addition at its start, while one on return reports failure as the
  // call ends, when the point may already be on the curve. Taking back only the additions that
  // reported success would miss the second case.
  for (FaultKind kind : {FaultKind::Fail, FaultKind::Raise})
    for (FaultPhase phase : {FaultPhase::AtEntry, FaultPhase::OnReturn}) {
      SCOPED_TRACE(std::string(kind == FaultKind::Fail ? "fails" : "raises") +
                   (phase == FaultPhase::OnReturn ? " on return" : ""));
      KOVIL3dRoute_var route = Hose();
      KOVListValKOVISpecObject_var points =
          List({NewPoint({1, 0, 0}, "A"), NewPoint({2, 0, 0}, "B"), NewPoint({3, 0, 0}, "C")});
      // A goes on and the addition of B fails. The fault fires once, so it cannot hit a later
      // addition.
      KOVStandIn::ArmFaultAfter("KOVIRPFSpline::AddControlPoint", 1, kind,
                                KOVStandIn::FaultCount::Once, phase);
      EXPECT_EQ(E_FAIL, route->AddPoints(points, 1, 0, occurrence, 0, nullptr, 0));
      // The fault is disarmed before the route is read, so the checks look at what AddPoints left
      // behind with nothing else interfering.
      KOVStandIn::DisarmAllFaults();
      EXPECT_EQ((Strings{"Pipe.Point.1", "Pipe.Point.2", "Pipe.Point.3"}), NamesOf(route));
      for (const KOVISpecObject_var& point : points)
        EXPECT_FALSE(RecordOf(point));
    }
}

// A removal that raises fails the call, whatever the removals before it answered.
TEST_F(FlexibleRoute, RemovePointsWhoseRemovalRaisesFails) {
  KOVIL3dRoute_var route = Hose();
  // Removal starts at the highest index: point 3 goes, then the removal of point 2 raises. The
  // first removal is not taken back, unlike in AddPoints, so points 1 and 2 are left.
  KOVStandIn::ArmFaultAfter("KOVIRPFSpline::RemoveControlPoint", 1, FaultKind::Raise);
  EXPECT_EQ(E_FAIL, route->RemovePoints(KOVRawCollint{2, 3}, nullptr, 0));
  EXPECT_EQ((Strings{"Pipe.Point.1", "Pipe.Point.2"}), NamesOf(route));
}

struct RemoveCase {
  std::string name;
  KOVRawCollint indices;
  long result;
  Strings left;  // the numbers of the points left
};

class FlexibleRemovePoints : public FlexibleRoute,
                             public ::testing::WithParamInterface<RemoveCase> {};

// Going downwards keeps the remaining indices valid. For {2, 5, 3} the order 5, 3, 2 leaves 1, 4
// and 6; going upwards, index 3 would name old point 4 once 2 was gone, and index 5 would lie past
// the end.
TEST_P(FlexibleRemovePoints, FromTheHighestIndexDown) {
  const RemoveCase& c = GetParam();
  KOVIL3dRoute_var route = Hose(6);
  EXPECT_EQ(c.result, route->RemovePoints(c.indices, occurrence, 0));
  Strings left;
  // Strips the common prefix, so the expected lists can be written as bare point numbers.
  for (const std::string& name : NamesOf(route))
    left.push_back(name.substr(std::string("Pipe.Point.").size()));
  EXPECT_EQ(c.left, left);
}

// In the {2, 9} case 9 is tried first and refused, so point 2 is not reached and all six points
// stay. An empty list is an error here and not a success with nothing to do.
INSTANTIATE_TEST_SUITE_P(
    Indices, FlexibleRemovePoints,
    ::testing::Values(
        RemoveCase{"AnyOrder", {2, 5, 3}, S_OK, {"1", "4", "6"}},
        // The same index twice names one point, which goes once.
        RemoveCase{"RepeatedIndex", {2, 2}, S_OK, {"1", "3", "4", "5", "6"}},
        RemoveCase{"FirstFailureStops", {2, 9}, E_INVALIDARG, {"1", "2", "3", "4", "5", "6"}},
        RemoveCase{"Nothing", {}, E_FAIL, {"1", "2", "3", "4", "5", "6"}}),
    KOVTest::CaseName());

TEST_F(FlexibleRoute, RemovePointTakesOutOneControlPoint) {
  // The hose is insulated so that a removal notice would show in the journal. The empty journal
  // below means that removing a flexible control point sends none, whereas replacing one does.
  KOVIL3dRoute_var route = Hose(3, true);
  EXPECT_EQ(S_OK, route->RemovePoint(2, occurrence, 0, 0, nullptr, nullptr, 0));
  EXPECT_EQ((Strings{"Pipe.Point.1", "Pipe.Point.3"}), NamesOf(route));
  EXPECT_TRUE(JournalOf("KOVIL3dInsulatedRoute::PointRemoved").empty());
}

TEST_F(FlexibleRoute, ReplacePointGivesTheNewPointNoSlackAndLeavesTheOldOne) {
  KOVIL3dRoute_var route = Hose(3, true);
  // Taken before the replacement, because afterwards index 2 names the new point.
  KOVISpecObject_var old = PointAt(route, 2);
  KOVISpecObject_var replacement = NewPoint({500, 300, 0}, "New");
  EXPECT_EQ(E_FAIL, route->ReplacePoint(nullptr, 2, occurrence, 0, 0));
  EXPECT_EQ(S_OK, route->ReplacePoint(replacement, 2, occurrence, 0, 0));
  EXPECT_EQ((Strings{"Pipe.Point.1", "New", "Pipe.Point.3"}), NamesOf(route));
  EXPECT_EQ(kNoSlack, RecordOf(replacement));
  // Exactly one notice: the call with a null point above fails without telling the insulation
  // anything.
  EXPECT_EQ((std::vector<Strings>{{"2", "New"}}),
            JournalOf("KOVIL3dInsulatedRoute::PointReplaced"));
  // Starts at 0, so the 1 below must come from GetShowFlag: the replaced point stays visible.
  int shown = 0;
  KOVIGraphicProperties_var(old)->GetShowFlag(shown);
  EXPECT_EQ(1, shown);

  KOVISpecObject_var outside = NewPoint({0, 0, 0}, "Outside");
  EXPECT_EQ(E_INVALIDARG, route->ReplacePoint(outside, 7, occurrence, 0, 0));
  EXPECT_FALSE(RecordOf(outside));
}

// ------------------------------------------------------------------------------ local slack

TEST_F(FlexibleRoute, SetFlexPointAttrWritesTheRecordOnce) {
  // The returned route is not needed; the call fills occurrence, which NewPoint builds in.
  Hose();
  KOVISpecObject_var point = NewPoint({0, 0, 0}, "P");
  EXPECT_EQ(E_FAIL, KOVL3dFlexCurveServices::SetFlexPointAttr(nullptr, "LocalSlack", 1.0));
  EXPECT_EQ(E_FAIL, KOVL3dFlexCurveServices::SetFlexPointAttr(point, "", 1.0));
  EXPECT_EQ(S_OK, KOVL3dFlexCurveServices::SetFlexPointAttr(point, "LocalSlack", 25.0));
  EXPECT_EQ((Record{"LocalSlack", 25.0}), RecordOf(point));
  // Writing again changes the length in the record the point already has, from 25 to 30, and is no
  // error.
  EXPECT_EQ(S_OK, KOVL3dFlexCurveServices::SetFlexPointAttr(point, "LocalSlack", 30.0));
  EXPECT_EQ((Record{"LocalSlack", 30.0}), RecordOf(point));

  // A point with a segment type of its own keeps it; it is still marked for rebuild.
  KOVISpecObject_var own = NewPoint({0, 0, 0}, "Own");
  own->SetString("GdxCrvSegmentType", "Fixed");
  // Clears what the setup may have logged, so that the journal read below holds only what the
  // refused call did. The 0 in its entry is the flag passed to SetUpToDate.
  KOVStandIn::ClearJournal();
  EXPECT_EQ(E_FAIL, KOVL3dFlexCurveServices::SetFlexPointAttr(own, "LocalSlack", 5.0));
  EXPECT_FALSE(RecordOf(own));
  EXPECT_EQ((std::vector<Strings>{{"Own", "0"}}), JournalOf("KOVISpecObject::SetUpToDate"));

  // The fault lasts to the end of the enclosing scope, here the rest of the test. It shows that a
  // length that cannot be written is reported even when the point already has a record.
  ScopedFault fault("KOVTevSpecServices::SetExtDoubleValue", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, KOVL3dFlexCurveServices::SetFlexPointAttr(point, "LocalSlack", 1.0));
}

TEST_F(FlexibleRoute, StraightDistanceMarksEveryNewPointButTheLast) {
  KOVIL3dRoute_var route = Hose(5);
  ExposedPipe* pipe = Exposed(route);
  ASSERT_NE(nullptr, pipe);
  // Of the new indices 4 and 5 only 4 is marked, with a length of -1; the last index of the list
  // gets no record.
  EXPECT_EQ(S_OK, pipe->ManageStraightDistForFlexibleRoute(KOVRawCollint{4, 5}));
  EXPECT_EQ((Record{"LocalSlack", -1.0}), RecordOf(PointAt(route, 4)));
  EXPECT_FALSE(RecordOf(PointAt(route, 5)));

  // A single index is also the last one, so nothing is marked, and the call still succeeds.
  EXPECT_EQ(S_OK, pipe->ManageStraightDistForFlexibleRoute(KOVRawCollint{2}));
  EXPECT_FALSE(RecordOf(PointAt(route, 2)));
  // The hose has five points numbered from 1, so 6 and 0 name none and both calls fail.
  EXPECT_EQ(E_FAIL, pipe->ManageStraightDistForFlexibleRoute(KOVRawCollint{6, 7}));
  EXPECT_EQ(E_FAIL, pipe->ManageStraightDistForFlexibleRoute(KOVRawCollint{0, 1}));

  // A port point's record goes on the point it stands on.
  KOVISpecObject_var underlying = NewPoint({1100, 0, 0}, "PortOrigin");
  KOVISpecObject_var portPoint = KOVStandIn::Builder::PortPoint(occurrence, underlying);
  ASSERT_EQ(S_OK, route->ReplacePoint(portPoint, 3, nullptr, 0, 0));
  EXPECT_EQ(S_OK, pipe->ManageStraightDistForFlexibleRoute(KOVRawCollint{3, 4}));
  // The -1 can be told apart from the zero record that a replacement writes, so it must come from
  // the marking call.
  EXPECT_EQ((Record{"LocalSlack", -1.0}), RecordOf(underlying));
}

TEST_F(FlexibleRoute, LocalSlackIsCopiedBetweenPoints) {
  KOVIL3dRoute_var route = Hose();
  KOVISpecObject_var source = NewPoint({0, 0, 0}, "Source");
  KOVISpecObject_var plain = NewPoint({0, 0, 0}, "Plain");
  KOVISpecObject_var recorded = NewPoint({0, 0, 0}, "Recorded");
  // The two lengths differ so that the copy onto a point that already has a record is seen to
  // overwrite it: 7 becomes 120.
  GiveRecord(source, 120.0);
  GiveRecord(recorded, 7.0);

  // Two null points mean nothing to copy and count as success; just one null is an invalid
  // argument, whichever side it is on.
  EXPECT_EQ(S_OK, route->UpdateLocalSlackOnFlexCurve(NULL_var, NULL_var));
  EXPECT_EQ(E_INVALIDARG, route->UpdateLocalSlackOnFlexCurve(source, NULL_var));
  EXPECT_EQ(E_INVALIDARG, route->UpdateLocalSlackOnFlexCurve(NULL_var, plain));
  EXPECT_EQ(S_OK, route->UpdateLocalSlackOnFlexCurve(source, plain));
  EXPECT_EQ((Record{"LocalSlack", 120.0}), RecordOf(plain));
  EXPECT_EQ(S_OK, route->UpdateLocalSlackOnFlexCurve(source, recorded));
  EXPECT_EQ((Record{"LocalSlack", 120.0}), RecordOf(recorded));

  // Through port points, to and from the points they stand on.
  KOVISpecObject_var onPort = NewPoint({0, 0, 0}, "OnPort");
  KOVISpecObject_var portPoint = KOVStandIn::Builder::PortPoint(occurrence, onPort);
  EXPECT_EQ(S_OK, route->UpdateLocalSlackOnFlexCurve(source, portPoint));
  EXPECT_EQ((Record{"LocalSlack", 120.0}), RecordOf(onPort));
  EXPECT_FALSE(RecordOf(portPoint));

  KOVISpecObject_var bare = NewPoint({0, 0, 0}, "Bare");
  // A source without a record gives S_FALSE, which SUCCEEDED still accepts, and the target keeps
  // its 120 instead of being cleared.
  EXPECT_EQ(S_FALSE, route->UpdateLocalSlackOnFlexCurve(bare, recorded));
  EXPECT_EQ((Record{"LocalSlack", 120.0}), RecordOf(recorded));

  {
    // The inner block ends this fault before the next is armed, so the lookup of the record and
    // the reading of its length are tested one at a time.
    ScopedFault fault("KOVTevSpecServices::GetApplExtension", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, route->UpdateLocalSlackOnFlexCurve(source, plain));
  }
  ScopedFault fault("KOVTevSpecServices::GetExtDoubleValue", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, route->UpdateLocalSlackOnFlexCurve(source, plain));
}

// ------------------------------------------------------------------------------- directions

TEST_F(FlexibleRoute, AlignmentFollowsTheCurveOutOfBothEnds) {
  KOVIL3dRoute_var route = Hose();
  KOVMathDirection direction;
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(nullptr, 1, direction));
  // At the first point the direction leads out of the pipe, so it is the first segment (500, 200,
  // 0) reversed. At the last it is the final segment as it runs, (1000, 0, 0) minus (500, 200, 0).
  EXPECT_EQ(KOVMathDirection(-500, -200, 0), direction);
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(occurrence, 3, direction));
  EXPECT_EQ(KOVMathDirection(500, -200, 0), direction);
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(occurrence, 2, direction));
  // At the middle point the direction is that of the line from point 1 to point 3, (1000, 0, 0),
  // not of either segment beside it.
  EXPECT_EQ(KOVMathDirection(1, 0, 0), direction);
  for (int index : {0, 4})
    EXPECT_EQ(E_FAIL, route->GetAlignmentDirection(occurrence, index, direction));

  // An imposed tangent wins, turned the other way when inverted.
  KOVIRPFSpline_var spline = Spline(route);
  // The imposed vector (0, 3, 0) is inverted and comes back as the direction (0, -1, 0), in place
  // of the x direction found above.
  ASSERT_EQ(S_OK, spline->SetTangent(2, KOVStandIn::Builder::Direction(occurrence, {0, 3, 0})));
  ASSERT_EQ(S_OK, spline->InvertTangent(2));
  int state = 0;
  spline->GetTangentState(2, state);
  EXPECT_EQ(1, state);
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(occurrence, 2, direction));
  EXPECT_EQ(KOVMathDirection(0, -1, 0), direction);

  ScopedFault fault("KOVGmoUtilitiesBody::GetTangent", FaultKind::Raise);
  EXPECT_EQ(E_FAIL, route->GetAlignmentDirection(occurrence, 2, direction));
  // The adapter turns the raised error into E_FAIL and also clears it, so no pending error is left
  // for the next caller to find.
  EXPECT_EQ(nullptr, KOVError::KOVGetLastError());
}

TEST_F(FlexibleRoute, AlignmentTurnsWithTheContext) {
  RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}});
  // A quarter turn about z: a pipe that runs along x in its own axes runs along y in the context.
  // Passing a null context gives the direction in the pipe's own axes.
  spec.position = KOVMathTransformation::Rotation({0, 0, 0}, {0, 0, 1}, KOVPIBY2);
  occurrence = Flexible(spec);
  KOVIL3dRoute_var route = occurrence;
  KOVMathDirection direction;
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(occurrence, 2, direction));
  // Compared with a tolerance because the cosine of a rounded half pi is not exactly zero; the
  // unrotated answer below can be compared exactly.
  EXPECT_NEAR(0.0, direction.GetX(), 1e-12);
  EXPECT_NEAR(1.0, direction.GetY(), 1e-12);
  ASSERT_EQ(S_OK, route->GetAlignmentDirection(nullptr, 2, direction));
  EXPECT_EQ(KOVMathDirection(1, 0, 0), direction);
}

TEST_F(FlexibleRoute, TangentAtAPointOfTheCurve) {
  KOVIL3dRoute_var route = Hose();
  KOVISpecObject_var curve;
  route->IsFlexibleRoute(curve);
  KOVMathDirection direction;
  EXPECT_EQ(E_INVALIDARG,
            KOVL3dGeometryServices::GetTangentAtPoint(NULL_var, PointAt(route, 1), direction));
  EXPECT_EQ(E_INVALIDARG, KOVL3dGeometryServices::GetTangentAtPoint(curve, NULL_var, direction));
  // Between control points: along the curve's chord there.
  ASSERT_EQ(S_OK, KOVL3dGeometryServices::GetTangentAtPoint(curve, NewPoint({750, 101, 0}, "On"),
                                                            direction));
  EXPECT_EQ(KOVMathDirection(500, -200, 0), direction);
  // A feature without a body has no tangent.
  KOVISpecObject_var loose = KOVStandIn::Builder::Direction(occurrence, {1, 0, 0});
  EXPECT_EQ(E_FAIL, KOVL3dGeometryServices::GetTangentAtPoint(
                        KOVStandIn::Builder::GeometricalSet(occurrence, "Set"), loose, direction));
  // The modeler's errors reach the caller.
  ScopedFault fault("KOVGmoUtilitiesBody::GetTangent", FaultKind::Raise);
  try {
    KOVL3dGeometryServices::GetTangentAtPoint(curve, PointAt(route, 2), direction);
    // Reached only when nothing was raised; without it a swallowed error would let the test pass.
    ADD_FAILURE() << "the error did not pass";
  } catch (KOVError* error) {
    Flush(error);
  }
}

TEST_F(FlexibleRoute, ScenesRelease) {
  // The fixture checks that all of it is released once the test is over.
  RouteSpec spec = Spec({{0, 0, 0}, {500, 200, 0}, {1000, 0, 0}});
  spec.insulated = true;
  // The hose is held by a local variable and not by the fixture's member, so this reference and
  // those below end with the test body. Return values are ignored because the calls are made just
  // for the references they take and drop.
  KOVIPLMNavOccurrence_var hose = builder.FlexibleRoute(root, spec);
  KOVIL3dRoute_var route = hose;
  KOVISpecObject_var added = KOVStandIn::Builder::Point(hose, {1500, 0, 0});
  route->AddPoint(added, -1, hose, 0, nullptr, 0);
  route->ReplacePoint(KOVStandIn::Builder::Point(hose, {500, 300, 0}), 2, hose, 0, 0);
  route->UpdateLocalSlackOnFlexCurve(added, KOVStandIn::Builder::Point(hose, {0, 0, 0}));
  KOVIRPFSpline_var spline = Spline(route);
  spline->SetTangent(1, KOVStandIn::Builder::Direction(hose, {1, 0, 0}));
  KOVMathDirection direction;
  route->GetAlignmentDirection(hose, 1, direction);
  // The hose has four points by now, three from the spec and one added, so both indices exist.
  route->RemovePoints(KOVRawCollint{1, 3}, hose, 0);
}

}  // namespace
