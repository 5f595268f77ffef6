// What a part move affects: the pipe and direction-change tests, the search in its four
// modes, the equipment test and the branch tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIPrdObject.h"
#include "KOVL3dAdjustNewOrientatationPartData.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVObject.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "support/CaseName.h"
#include "support/MoveScene.h"
#include "support/UpdatePartServicesProbe.h"

namespace {

using KOVStandIn::Builder;
using Probe = KOVL3dUpdatePartServicesProbe;

// An object that does not answer as a product gives "?" instead of failing, so an unexpected
// object shows up as a readable mismatch in the name lists the tests compare.
std::string NameOf(KOVBaseUnknown* object) {
  const KOVIPrdObject_var product(object);
  return product != NULL_var ? product->GetPartNumber().ToUtf8() : "?";
}

std::vector<std::string> Names(const KOVListValKOVBaseUnknown_var& list) {
  std::vector<std::string> names;
  for (const KOVBaseUnknown_var& object : list)
    names.push_back(NameOf(object));
  return names;
}

// A plain copy of one route record, so that a test can compare it without holding the record's
// objects. The tests expect side -1 where the move reaches the route at its last point, 1 at its
// first point, and 0 in a rotation.
struct RouteRecord {
  std::string route;
  int side = 0, nodeIndex = 0;
  bool withPoint = false;
  KOVMathPoint point;
};

// A null list reads as no records, because the loop condition tests the pointer before asking for
// the size. The platform lists count from 1, so the loop runs up to and including Size().
std::vector<RouteRecord> RouteRecords(const KOVListPtrKOVBaseUnknown* records) {
  std::vector<RouteRecord> read;
  for (int i = 1; records && i <= records->Size(); ++i) {
    auto* data = dynamic_cast<KOVL3dAdjustRouteData*>((*records)[i]);
    RouteRecord record;
    KOVBaseUnknown_var route;
    KOVMathVector move;
    // Stays null unless the record carries a point, which is how withPoint is told apart from a
    // point that happens to lie at the origin.
    KOVMathPoint* point = nullptr;
    data->GetRouteData(route, record.side, record.nodeIndex, move, &point);
    record.route = NameOf(route);
    if (point) {
      record.withPoint = true;
      // The point comes back as an object of the caller's own, so it is copied by value before it
      // is deleted.
      record.point = *point;
      delete point;
    }
    read.push_back(record);
  }
  return read;
}

// Reads the records of turned parts in the same way as RouteRecords. The axis and the vector are
// fetched because the call returns all three together, but the tests compare just the part names.
std::vector<std::string> PartRecords(const KOVListPtrKOVBaseUnknown* records) {
  std::vector<std::string> read;
  for (int i = 1; records && i <= records->Size(); ++i) {
    auto* data = dynamic_cast<KOVL3dAdjustNewOrientatationPartData*>((*records)[i]);
    KOVBaseUnknown_var part;
    KOVMathLine axis;
    KOVMathVector vector;
    data->GetPartData(part, axis, vector);
    read.push_back(NameOf(part));
  }
  return read;
}

// What a search gave; it owns the record lists it was given.
struct Search {
  long rc = 0;
  KOVListValKOVBaseUnknown_var affected;
  // Both lists start as null and are created by the search when it has something to record. Tests
  // rely on this: null means that nothing was recorded.
  KOVListPtrKOVBaseUnknown* routeRecords = nullptr;
  KOVListPtrKOVBaseUnknown* partRecords = nullptr;

  Search() = default;
  // A copy would release the same records a second time on destruction, so a Search is passed by
  // reference and each run gets a new one.
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  ~Search() {
    for (KOVListPtrKOVBaseUnknown* records : {routeRecords, partRecords}) {
      // The entries are released before their list goes, since deleting the list is not relied on
      // to release the pointers in it. A null list ends the loop at once, and deleting it does
      // nothing.
      for (int i = 1; records && i <= records->Size(); ++i)
        (*records)[i]->Release();
      delete records;
    }
  }
  std::vector<std::string> Affected() const { return Names(affected); }
};

class PartMoveSearch : public KOVTest::MoveScene {
 protected:
  // Starts the search at the scene's root with the defaults most tests want. As the tests use the
  // modes, 1 is a translation that asks each pipe whether it can take the move, 2 an inline move,
  // 3 a translation without that question, and 4 a rotation, which takes the axis and is given a
  // zero move.
  void Run(Search& search, KOVBaseUnknown* part, const KOVMathVector& move, int mode = 1,
           KOVMathVector axis = KOVMathVector(0, 0, 1),
           const KOVListValKOVBaseUnknown_var& excluded = KOVListValKOVBaseUnknown_var()) {
    search.rc = KOVL3dUpdatePartServices::GetAllAffectedObjects(
        KOVBaseUnknown_var(part), move, excluded, search.affected, search.routeRecords,
        search.partRecords, axis, KOVBaseUnknown_var(root), mode);
  }

  // A valve at (1000, 0, 0) between pipe A from the origin and pipe B of the length beyond.
  void ValveBetweenPipes(double lengthB = 1000.0) {
    // The valve's ports lie 50 to either side of its centre, so pipe A has to end at 950 and pipe
    // B has to start at 1050. Port 1 faces A and port 2 faces B. With the default length B ends at
    // 2050, with 500 it ends at 1550.
    valve = Inline("Valve", KOVMathPoint(1000, 0, 0));
    pipeA = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(950, 0, 0)});
    StandOn(pipeA, 2, valve, 1);
    pipeB = Pipe("B", {KOVMathPoint(1050, 0, 0), KOVMathPoint(1050 + lengthB, 0, 0)});
    StandOn(pipeB, 1, valve, 2);
  }

  // Empty until ValveBetweenPipes or the test itself fills them, so a test that uses them has to
  // build its scene first.
  KOVIPLMNavOccurrence_var valve, pipeA, pipeB;
};

// ------------------------------------------------------------------ pipe adjustability

struct AdjustableCase {
  std::string name;
  std::vector<KOVMathPoint> points;
  KOVMathVector move;
  // Where the walk over the segments starts: 1 at the first point, -1 at the last.
  int side;
  long rc;
  unsigned char adjustable;
  // Counts points from 1 at the start of the route, whichever end the walk starts from. It names
  // the end of the chosen segment that the walk reaches first: going forward over segment 2-3
  // gives 2, going backward over segment 1-2 also gives 2.
  int index;  // -1: left as the caller set it
};

class PipeAdjustable : public PartMoveSearch,
                       public ::testing::WithParamInterface<AdjustableCase> {};

TEST_P(PipeAdjustable, TheFirstSegmentThatCanTakeTheMoveTakesIt) {
  const AdjustableCase& c = GetParam();
  KOVIL3dRoute_var route = Pipe("P", c.points);
  // Neither 0 nor 1, so the comparison below also proves that the call wrote a result.
  unsigned char adjustable = 7;
  int index = -1;
  EXPECT_EQ(c.rc, Probe::IsPipeAdjustable(route.get(), c.move, adjustable, index,
                                          KOVBaseUnknown_var(), c.side, nullptr));
  EXPECT_EQ(c.adjustable, adjustable);
  EXPECT_EQ(c.index, index);
}

const KOVMathPoint kO(0, 0, 0);

// A segment along the move takes it if some length remains. Of 500, a move of 200 towards the far
// end leaves 300, while 600 would turn the segment round and is refused; -600 lengthens it and is
// accepted. Segments across the move are passed over: in AcrossThenAlong the 300 along Y is
// skipped and the 800 along X takes the 200. Finding no segment is still S_OK, with adjustable 0
// and the index left as it was.
INSTANTIATE_TEST_SUITE_P(
    Segments, PipeAdjustable,
    ::testing::Values(
        AdjustableCase{
            "ShorterMoveTowardsTheFarEnd", {kO, {500, 0, 0}}, {200, 0, 0}, 1, S_OK, 1, 1},
        AdjustableCase{
            "LongerMoveTowardsTheFarEnd", {kO, {500, 0, 0}}, {600, 0, 0}, 1, S_OK, 0, -1},
        AdjustableCase{
            "LongerMoveAwayFromTheFarEnd", {kO, {500, 0, 0}}, {-600, 0, 0}, 1, S_OK, 1, 1},
        AdjustableCase{
            "AcrossThenAlong", {kO, {0, 300, 0}, {800, 300, 0}}, {200, 0, 0}, 1, S_OK, 1, 2},
        AdjustableCase{"FromTheLastPoint",
                       {kO, {0, 300, 0}, {800, 300, 0}, {800, 300, 400}},
                       {0, 0, -100},
                       -1,
                       S_OK,
                       1,
                       4},
        AdjustableCase{"FromTheLastPointCountedFromTheStart",
                       {kO, {500, 0, 0}, {500, 300, 0}},
                       {100, 0, 0},
                       -1,
                       S_OK,
                       1,
                       2},
        AdjustableCase{"NoSegmentAlongTheMove", {kO, {500, 0, 0}}, {0, 100, 0}, 1, S_OK, 0, -1},
        AdjustableCase{"NoPoints", {}, {100, 0, 0}, 1, S_OK, 0, -1}),
    KOVTest::CaseName());

TEST_F(PartMoveSearch, TheSegmentFromAPortToItsOffsetPointIsNeverTaken) {
  // The part's port at its end, with its offset point 50 mm inside: the route runs from the
  // port point to the offset point, then on.
  KOVStandIn::PortSpec spec;
  spec.name = "Valve.P1";
  // In the part's own coordinates. With the part placed at 500 the port comes to 450 and its
  // offset point to 500, which are the first two points of the pipe below.
  spec.origin = KOVMathPoint(-50, 0, 0);
  spec.direction = KOVMathVector(-1, 0, 0);
  spec.geometryType = 3;
  spec.withOffset = true;
  spec.offset = KOVMathPoint(0, 0, 0);
  KOVIPLMNavOccurrence_var part =
      builder.ApplicationPart(root, "KOVValve", "Valve", "KOVPiping", {spec},
                              KOVMathTransformation(KOVMathVector(500, 0, 0)));
  KOVIPLMNavOccurrence_var pipe = Pipe("P", {{450, 0, 0}, {500, 0, 0}, {1500, 0, 0}});
  StandOn(pipe, 1, part, 1);
  KOVBaseUnknown* geometry = nullptr;
  KOVTevPortServices::GetPortGeometry(part, Builder::PortsOf(part)[1], geometry);
  KOVISpecObject* offset = nullptr;
  KOVIL3dPort_var(KOVTest::Held(geometry).get())->GetOffsetPoint(offset);
  // Puts the port's own offset point, imported from the part, in place of the pipe's second point.
  // The pipe then refers to that point instead of merely passing through the same position.
  Geometry(pipe)->ReplacePoint(Builder::Import(KOVTest::Held(offset), part, pipe), 2, 0);

  KOVIL3dRoute_var route(pipe);
  unsigned char adjustable = 0;
  int index = -1;
  EXPECT_EQ(S_OK, Probe::IsPipeAdjustable(route.get(), KOVMathVector(20, 0, 0), adjustable, index,
                                          KOVBaseUnknown_var(), 1, nullptr));
  EXPECT_EQ(1, adjustable);
  // The first segment is 50 long and runs along the move, so by length alone it could take the 20.
  // Index 2 shows that it was skipped because it leads to the offset point.
  EXPECT_EQ(2, index);
}

TEST_F(PartMoveSearch, TheContextsPositionPlacesThePipeBeforeItsSegmentsAreCompared) {
  // Seen through a context turned a quarter turn about Z, a pipe along X runs along Y.
  KOVIL3dRoute_var route = Pipe("P", {kO, {500, 0, 0}});
  // The angle is half of pi in radians. Only the position of this part matters here; no pipe is
  // connected to it.
  KOVIPLMNavOccurrence_var turned = builder.Part(
      root, "KOVValve", "Frame",
      KOVMathTransformation(KOVMathPoint(), KOVMathVector(0, 0, 1), 3.14159265358979323846 / 2));
  unsigned char adjustable = 7;
  int index = -1;
  EXPECT_EQ(S_OK, Probe::IsPipeAdjustable(route.get(), KOVMathVector(0, 200, 0), adjustable, index,
                                          KOVBaseUnknown_var(turned), 1, nullptr));
  EXPECT_EQ(1, adjustable);
  EXPECT_EQ(1, index);
  // The same pipe and move without a context. The pipe now lies along X, across the move, and is
  // refused, which shows that the context alone made the difference above.
  EXPECT_EQ(S_OK, Probe::IsPipeAdjustable(route.get(), KOVMathVector(0, 200, 0), adjustable, index,
                                          KOVBaseUnknown_var(), 1, nullptr));
  EXPECT_EQ(0, adjustable);
}

TEST_F(PartMoveSearch, WithAnAxisASegmentAlongTheMoveRefusesIt) {
  // With an axis the rule is reversed: a segment along the move, which would absorb it in the
  // tests above, now makes the call fail.
  KOVIL3dRoute_var straight = Pipe("P", {kO, {500, 0, 0}, {500, 800, 0}});
  KOVMathDirection axis(0, 1, 0);
  unsigned char adjustable = 7;
  int index = -1;
  // The first visited segment runs along the move: refused, whatever comes after.
  EXPECT_EQ(E_INVALIDARG,
            Probe::IsPipeAdjustable(straight.get(), KOVMathVector(100, 0, 0), adjustable, index,
                                    KOVBaseUnknown_var(), 1, &axis));
  EXPECT_EQ(0, adjustable);
  // Along the axis the segment is passed over; across both, it is taken.
  KOVIL3dRoute_var bent = Pipe("Q", {kO, {0, 500, 0}, {0, 500, 500}});
  // The first segment runs along Y like the axis and is passed over. The second runs along Z,
  // across both the axis and the move along X, so it is taken and the index is 2.
  EXPECT_EQ(S_OK, Probe::IsPipeAdjustable(bent.get(), KOVMathVector(100, 0, 0), adjustable, index,
                                          KOVBaseUnknown_var(), 1, &axis));
  EXPECT_EQ(1, adjustable);
  EXPECT_EQ(2, index);
  EXPECT_EQ(E_FAIL, Probe::IsPipeAdjustable(nullptr, KOVMathVector(100, 0, 0), adjustable, index,
                                            KOVBaseUnknown_var(), 1, nullptr));
  // Still the 1 from the call before: a missing route fails without touching the results.
  EXPECT_EQ(1, adjustable);
}

// ------------------------------------------------------------------ direction change

TEST_F(PartMoveSearch, AnElbowTurnsTheRunAtTheMeetingOfItsPortAxes) {
  // The elbow's ports are at (1950, 0, 0), facing back along X, and at (2000, 50, 0), facing along
  // Y. The two pipes end and start exactly there.
  KOVIPLMNavOccurrence_var elbow = Elbow("Elbow", KOVMathPoint(2000, 0, 0));
  KOVIPLMNavOccurrence_var run = Pipe("Run", {kO, {1950, 0, 0}});
  StandOn(run, 2, elbow, 1);
  KOVIPLMNavOccurrence_var rise = Pipe("Rise", {{2000, 50, 0}, {2000, 900, 0}});
  StandOn(rise, 1, elbow, 2);

  KOVBaseUnknown_var connected;
  double parameter = 0.0;
  KOVMathLine line;
  KOVMathVector alignment;
  // The move along X picks the connected pipe that lies along it, here Run. The line returned
  // belongs to the other port, and the alignment is the outward direction of the port on Run.
  ASSERT_EQ(S_OK, Probe::IsThePartChangingRouteDirection(
                      KOVBaseUnknown_var(elbow), KOVMathVector(1, 0, 0), KOVBaseUnknown_var(root),
                      connected, parameter, line, alignment));
  EXPECT_EQ("Run", NameOf(connected));
  // Measured along the returned line, from its origin at the second port: (2000, 50, 0) plus -50
  // times (0, 1, 0) gives (2000, 0, 0), where the two port axes meet.
  EXPECT_NEAR(-50.0, parameter, 1e-9);
  EXPECT_NEAR(0.0, line.GetOrigin().DistanceTo(KOVMathPoint(2000, 50, 0)), 1e-9);
  EXPECT_NEAR(1.0, line.GetDirection().GetY(), 1e-12);
  EXPECT_NEAR(-1.0, alignment.GetX(), 1e-12);
}

TEST_F(PartMoveSearch, StraightPartsAndTeesMovedAlongTheirRunDoNotTurnIt) {
  ValveBetweenPipes();
  KOVBaseUnknown_var connected;
  // A value the search would not produce here, so that the check below shows a refused part leaves
  // the results as they were.
  double parameter = 7.0;
  KOVMathLine line;
  KOVMathVector alignment;
  EXPECT_EQ(E_FAIL, Probe::IsThePartChangingRouteDirection(
                        KOVBaseUnknown_var(valve), KOVMathVector(1, 0, 0), KOVBaseUnknown_var(root),
                        connected, parameter, line, alignment));
  EXPECT_EQ(NULL_var, connected);
  EXPECT_DOUBLE_EQ(7.0, parameter);

  KOVIPLMNavOccurrence_var tee =
      PartAt("Tee", KOVMathPoint(0, 3000, 0),
             {{{-50, 0, 0}, {-1, 0, 0}}, {{50, 0, 0}, {1, 0, 0}}, {{0, 50, 0}, {0, 1, 0}}});
  std::vector<KOVIPLMNavOccurrence_var> legs;
  // One leg on each port gives the tee three connections, two along X and one along Y.
  for (int port = 1; port <= 3; ++port) {
    legs.push_back(Pipe("Leg", {{0, 0, 0}, {0, 0, 100}}));
    StandOn(legs.back(), 1, tee, port);
  }
  // A tee is refused with a different code from a straight part: E_INVALIDARG here, E_FAIL for the
  // valve above. An empty object shares the code of the tee, and a part with too few connections
  // that of the valve.
  EXPECT_EQ(E_INVALIDARG, Probe::IsThePartChangingRouteDirection(
                              KOVBaseUnknown_var(tee), KOVMathVector(1, 0, 0),
                              KOVBaseUnknown_var(root), connected, parameter, line, alignment));
  EXPECT_EQ(E_INVALIDARG, Probe::IsThePartChangingRouteDirection(
                              KOVBaseUnknown_var(), KOVMathVector(1, 0, 0),
                              KOVBaseUnknown_var(root), connected, parameter, line, alignment));
  // A part with fewer than two connections.
  KOVIPLMNavOccurrence_var lone = Inline("Lone", KOVMathPoint(0, -3000, 0));
  EXPECT_EQ(E_FAIL, Probe::IsThePartChangingRouteDirection(
                        KOVBaseUnknown_var(lone), KOVMathVector(1, 0, 0), KOVBaseUnknown_var(root),
                        connected, parameter, line, alignment));
}

// ------------------------------------------------------------------ the search

TEST_F(PartMoveSearch, PipesThatCanTakeTheMoveAbsorbIt) {
  ValveBetweenPipes();
  Search search;
  // The valve drags the end of A from 950 to 1150, which lengthens it, and the start of B from
  // 1050 to 1250, which leaves 800 of its 1000. Both pipes therefore get a record and stay out of
  // the affected list.
  Run(search, valve, KOVMathVector(200, 0, 0));
  EXPECT_EQ(S_OK, search.rc);
  EXPECT_EQ(std::vector<std::string>{"Valve"}, search.Affected());
  const std::vector<RouteRecord> records = RouteRecords(search.routeRecords);
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("A", records[0].route);
  EXPECT_EQ(-1, records[0].side);
  EXPECT_EQ(2, records[0].nodeIndex);
  EXPECT_EQ("B", records[1].route);
  EXPECT_EQ(1, records[1].side);
  EXPECT_EQ(1, records[1].nodeIndex);
  // No part had to turn, so this list was not even created.
  EXPECT_EQ(nullptr, search.partRecords);
}

TEST_F(PartMoveSearch, APlatformErrorInALevelFailsTheSearchWithWhatItGathered) {
  ValveBetweenPipes();
  // Armed after the scene is built, so that the error strikes when the search asks for connections
  // and not during the setup.
  KOVStandIn::ArmFault("KOVITevConnectable::ListConnectedObjects", KOVStandIn::FaultKind::Raise);
  Search search;
  Run(search, valve, KOVMathVector(200, 0, 0));
  EXPECT_EQ(E_FAIL, search.rc);
  // The moved part is listed before its connections are asked for, so it survives the error.
  EXPECT_EQ(std::vector<std::string>{"Valve"}, search.Affected());
  EXPECT_EQ(nullptr, search.routeRecords);
}

TEST_F(PartMoveSearch, APipeThatCannotTakeTheMoveIsCarriedAndTheWalkGoesOnBeyondIt) {
  // B is 500 long here and ends at 1550, where the first port of Next stands.
  ValveBetweenPipes(500.0);
  KOVIPLMNavOccurrence_var next = Inline("Next", KOVMathPoint(1600, 0, 0));
  StandOn(pipeB, 2, next, 1);
  KOVIPLMNavOccurrence_var pipeC = Pipe("C", {{1650, 0, 0}, {3000, 0, 0}});
  StandOn(pipeC, 1, next, 2);

  Search search;
  // B would need more than 500 to absorb 600, so it moves as a whole and takes Next along. C is
  // 1350 long and keeps 750, so the walk ends there with a record. A is only lengthened.
  Run(search, valve, KOVMathVector(600, 0, 0));
  EXPECT_EQ(S_OK, search.rc);
  EXPECT_EQ((std::vector<std::string>{"Valve", "B", "Next"}), search.Affected());
  const std::vector<RouteRecord> records = RouteRecords(search.routeRecords);
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("A", records[0].route);
  EXPECT_EQ("C", records[1].route);
  EXPECT_EQ(1, records[1].side);

  // Translation without the test records B as well.
  Search every;
  Run(every, valve, KOVMathVector(600, 0, 0), 3);
  EXPECT_EQ(std::vector<std::string>{"Valve"}, every.Affected());
  const std::vector<RouteRecord> all = RouteRecords(every.routeRecords);
  ASSERT_EQ(2u, all.size());
  EXPECT_EQ("B", all[1].route);
  // No segment was looked for, so the record names no point. B counts as settled by its record,
  // which is why neither B nor Next is in the affected list.
  EXPECT_EQ(0, all[1].nodeIndex);
}

TEST_F(PartMoveSearch, FlexibleRoutesAndEquipmentAreLeftAlone) {
  valve = Inline("Valve", KOVMathPoint(1000, 0, 0));
  KOVStandIn::RouteSpec flexible = Spec({{0, 0, 0}, {500, 200, 0}, {950, 0, 0}});
  flexible.name = "Hose";
  KOVIPLMNavOccurrence_var hose = Flexible(flexible);
  // The hose has three points and ends at the valve's first port.
  StandOn(hose, 3, valve, 1);
  KOVIPLMNavOccurrence_var pump = builder.EquipmentWithNozzles(root, "Pump", 1);
  ASSERT_TRUE(Builder::Join(valve, 2, pump, 1));

  Search search;
  Run(search, valve, KOVMathVector(200, 0, 0));
  // Meeting a hose or a pump is no error in a translation: the walk stops there, and the object is
  // neither listed nor recorded.
  EXPECT_EQ(S_OK, search.rc);
  EXPECT_EQ(std::vector<std::string>{"Valve"}, search.Affected());
  EXPECT_EQ(nullptr, search.routeRecords);

  // The search refuses to move a flexible route itself.
  Search refused;
  Run(refused, hose, KOVMathVector(200, 0, 0));
  EXPECT_EQ(E_INVALIDARG, refused.rc);
}

TEST_F(PartMoveSearch, ARotationWalksFromThePortsAcrossItsAxisAndListsThePartLast) {
  ValveBetweenPipes();
  KOVListValKOVBaseUnknown_var excluded;
  // Excluding the valve keeps the walk from coming back to it through the pipes. The search still
  // adds it, once and at the end.
  excluded.Append(KOVBaseUnknown_var(valve));
  Search about;
  // Both ports point along X, across the Z axis, so turning the valve swings both pipes. They are
  // listed as moved objects and recorded with side, point index and point left unset.
  Run(about, valve, KOVMathVector(), 4, KOVMathVector(0, 0, 1), excluded);
  EXPECT_EQ(S_OK, about.rc);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "Valve"}), about.Affected());
  const std::vector<RouteRecord> records = RouteRecords(about.routeRecords);
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ(0, records[0].side);
  EXPECT_EQ(0, records[0].nodeIndex);
  EXPECT_FALSE(records[1].withPoint);

  // About the run itself no port is across: only the part.
  Search along;
  Run(along, valve, KOVMathVector(), 4, KOVMathVector(1, 0, 0), excluded);
  EXPECT_EQ(S_OK, along.rc);
  EXPECT_EQ(std::vector<std::string>{"Valve"}, along.Affected());

  // Equipment met in a rotation refuses it; what was gathered stays.
  KOVIPLMNavOccurrence_var pump = builder.EquipmentWithNozzles(root, "Pump", 1);
  // Connected at the free end of A, so the walk meets the pump after it has passed the valve and
  // the pipe.
  ASSERT_NE(NULL_var, Builder::Connect(pipeA, PointAt(KOVIL3dRoute_var(pipeA), 1), pump,
                                       Builder::PortsOf(pump)[1]));
  Search refused;
  Run(refused, valve, KOVMathVector(), 4, KOVMathVector(0, 0, 1), excluded);
  EXPECT_EQ(E_INVALIDARG, refused.rc);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "Valve"}), refused.Affected());

  // An object without connections starts nothing.
  KOVBaseUnknown_var bare;
  bare.Attach(new KOVObject("Bare"));
  KOVListValKOVBaseUnknown_var start;
  // Called directly, the step that finds the starting objects fails for an object that has no
  // connections. The full search below treats that as nothing to follow: it succeeds and lists the
  // object alone.
  EXPECT_EQ(E_FAIL, Probe::GetStartOfNetworkForRotateAdjust(start, bare, KOVMathVector(0, 0, 1),
                                                            KOVBaseUnknown_var(root)));
  EXPECT_EQ(0, start.Size());
  Search alone;
  Run(alone, bare, KOVMathVector(), 4);
  EXPECT_EQ(S_OK, alone.rc);
  EXPECT_EQ(1, alone.affected.Size());
}

TEST_F(PartMoveSearch, AnInlineMoveTurnsThePartsThatChangeTheRunsDirection) {
  // With 900 pipe B ends at 1950, the first port of the elbow.
  ValveBetweenPipes(900.0);
  KOVIPLMNavOccurrence_var elbow = Elbow("Elbow", KOVMathPoint(2000, 0, 0));
  StandOn(pipeB, 2, elbow, 1);
  KOVIPLMNavOccurrence_var rise = Pipe("Rise", {{2000, 50, 0}, {2000, 900, 0}});
  StandOn(rise, 1, elbow, 2);

  Search search;
  Run(search, valve, KOVMathVector(0, 0, 200), 2);
  EXPECT_EQ(S_OK, search.rc);
  // The straight pipes run along the axis: carried; the elbow is turned, not moved.
  EXPECT_EQ((std::vector<std::string>{"Valve", "A", "B"}), search.Affected());
  const std::vector<RouteRecord> records = RouteRecords(search.routeRecords);
  ASSERT_EQ(1u, records.size());
  // B is both carried and recorded. The record holds the corner it has to keep, (2000, 0, 0),
  // where the elbow's port axes meet, because the elbow is turned to follow B instead of being
  // moved.
  EXPECT_EQ("B", records[0].route);
  EXPECT_EQ(-1, records[0].side);
  EXPECT_EQ(1, records[0].nodeIndex);
  ASSERT_TRUE(records[0].withPoint);
  EXPECT_NEAR(0.0, records[0].point.DistanceTo(KOVMathPoint(2000, 0, 0)), 1e-9);
  EXPECT_EQ(std::vector<std::string>{"Elbow"}, PartRecords(search.partRecords));

  // A turn whose line runs along the move refuses it.
  Search along;
  // Rise leaves the elbow along Y, the same direction as this move, so turning the elbow about
  // that line could not follow it.
  Run(along, valve, KOVMathVector(0, 200, 0), 2);
  EXPECT_EQ(E_INVALIDARG, along.rc);

  // The moved object must be an inline part.
  Search route, turning;
  // Two kinds of object are refused as the moved one: a route, and a part that itself turns the
  // run. For the elbow the refusal comes before anything is listed.
  Run(route, pipeA, KOVMathVector(0, 0, 200), 2);
  EXPECT_EQ(E_INVALIDARG, route.rc);
  Run(turning, elbow, KOVMathVector(0, 0, 200), 2);
  EXPECT_EQ(E_INVALIDARG, turning.rc);
  EXPECT_EQ(0, turning.affected.Size());
}

TEST_F(PartMoveSearch, AnInlineMoveLooksPastTheInsulationOfThePart) {
  // The third port, facing up along Z, is for the insulation. Without looking past it, the part
  // would seem to have three connections and could not pass as an inline part.
  KOVIPLMNavOccurrence_var part =
      PartAt("Valve", KOVMathPoint(1000, 0, 0),
             {{{-50, 0, 0}, {-1, 0, 0}}, {{50, 0, 0}, {1, 0, 0}}, {{0, 0, 50}, {0, 0, 1}}});
  KOVIPLMNavOccurrence_var left = Pipe("A", {{0, 0, 0}, {950, 0, 0}});
  StandOn(left, 2, part, 1);
  KOVIPLMNavOccurrence_var right = Pipe("B", {{1050, 0, 0}, {2000, 0, 0}});
  StandOn(right, 1, part, 2);
  builder.Insulate(root, part, 3);
  Search search;
  Run(search, part, KOVMathVector(0, 200, 0), 2);
  EXPECT_EQ(S_OK, search.rc);
  // The insulation is carried with the part and comes after the pipes.
  EXPECT_EQ((std::vector<std::string>{"Valve", "A", "B", "Insulation"}), search.Affected());
}

TEST_F(PartMoveSearch, AnObjectMetTwiceInOneLevelIsExaminedOnce) {
  // Two parts side by side both joined to the pipe between them and to a third part: the
  // third is reached twice from one level.
  KOVIPLMNavOccurrence_var first = Inline("First", KOVMathPoint(0, 0, 0));
  KOVIPLMNavOccurrence_var hub =
      PartAt("Hub", KOVMathPoint(500, 0, 0),
             {{{-50, 0, 0}, {-1, 0, 0}}, {{50, 0, 0}, {1, 0, 0}}, {{0, 50, 0}, {0, 1, 0}}});
  KOVIPLMNavOccurrence_var second = Inline("Second", KOVMathPoint(1000, 0, 0));
  ASSERT_TRUE(Builder::Join(first, 2, hub, 1));
  ASSERT_TRUE(Builder::Join(hub, 2, second, 1));
  KOVIPLMNavOccurrence_var out = Pipe("Out", {{500, 50, 0}, {500, 1000, 0}});
  StandOn(out, 1, hub, 3);
  KOVIPLMNavOccurrence_var third =
      PartAt("Third", KOVMathPoint(0, 3000, 0),
             {{{-50, 0, 0}, {-1, 0, 0}}, {{50, 0, 0}, {1, 0, 0}}, {{0, 50, 0}, {0, 1, 0}}});
  // Third stands far from the ports it is joined to. The walk follows connections, not positions,
  // so this does not matter.
  ASSERT_TRUE(Builder::Join(first, 1, third, 1));
  ASSERT_TRUE(Builder::Join(second, 2, third, 2));
  KOVIPLMNavOccurrence_var tail = Pipe("Tail", {{0, 3050, 0}, {0, 4000, 0}});
  StandOn(tail, 1, third, 3);
  // The middle part moves: first and second form one level, both lead to the third.
  Search search;
  // Out runs along Y and is 950 long, so it absorbs the 100. First and Second are joined to the
  // hub without a pipe between and have to follow. Each then leads to Third, which must be listed
  // once.
  Run(search, hub, KOVMathVector(0, 100, 0));
  EXPECT_EQ((std::vector<std::string>{"Hub", "First", "Second", "Third"}), search.Affected());
  // The pipe beside the third part is recorded once, so rewritten once.
  const std::vector<RouteRecord> records = RouteRecords(search.routeRecords);
  // Examining Third twice would record Tail twice and give three records.
  ASSERT_EQ(2u, records.size());
  EXPECT_EQ("Out", records[0].route);
  EXPECT_EQ("Tail", records[1].route);
}

// ------------------------------------------------------------------ equipment

struct EquipmentCase {
  std::string name;
  // The entry at each place is connected to the nozzle with the same number, counted from 1.
  std::vector<std::string> connected;  // "rigid:<application>", "flexible", "part"
  long rc;
  unsigned char allowed;
};

class EquipmentAllowed : public PartMoveSearch,
                         public ::testing::WithParamInterface<EquipmentCase> {};

TEST_P(EquipmentAllowed, EquipmentFollowsAMoveOnlyBetweenRigidRoutesOfOneApplication) {
  const EquipmentCase& c = GetParam();
  // As many nozzles as connected objects, so the case without objects has a pump with no nozzles
  // at all.
  KOVIPLMNavOccurrence_var pump =
      builder.EquipmentWithNozzles(root, "Pump", static_cast<int>(c.connected.size()), "");
  std::vector<KOVIPLMNavOccurrence_var> held;
  int nozzle = 0;
  for (const std::string& kind : c.connected) {
    // Raised before use because the ports count from 1.
    ++nozzle;
    const KOVBaseUnknown_var port = Builder::PortsOf(pump)[nozzle];
    if (kind == "part") {
      held.push_back(Inline("Part", KOVMathPoint(0, 0, 0)));
      ASSERT_TRUE(Builder::Join(pump, nozzle, held.back(), 1));
      continue;
    }
    KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {0, 100, 0}, {100, 100, 0}});
    if (kind == "flexible") {
      held.push_back(Flexible(spec));
    } else {
      // Drops the six characters of "rigid:", so "rigid:KOVHVAC" gives "KOVHVAC".
      spec.application = kind.substr(6);
      held.push_back(Rigid(spec));
    }
    ASSERT_NE(NULL_var,
              Builder::Connect(held.back(), PointAt(KOVIL3dRoute_var(held.back()), 1), pump, port));
  }
  KOVBaseUnknown_var equipment(pump);
  unsigned char allowed = 7;
  EXPECT_EQ(c.rc, KOVL3dUpdatePartServices::IsEquipementAllowedToAdjust(equipment, allowed));
  EXPECT_EQ(c.allowed, allowed);
}

// Equipment may follow with at most two connected objects, all of them rigid routes of one
// application. Three routes of the same application are refused by their number alone. A refusal
// is S_OK with 0; an object that is no route is an error, and it also sets 0.
INSTANTIATE_TEST_SUITE_P(
    Connections, EquipmentAllowed,
    ::testing::Values(
        EquipmentCase{"None", {}, S_OK, 1},
        EquipmentCase{"OneRigidRoute", {"rigid:KOVPiping"}, S_OK, 1},
        EquipmentCase{"TwoOfOneApplication", {"rigid:KOVPiping", "rigid:KOVPiping"}, S_OK, 1},
        EquipmentCase{"TwoApplications", {"rigid:KOVPiping", "rigid:KOVHVAC"}, S_OK, 0},
        EquipmentCase{"AFlexibleRoute", {"flexible"}, S_OK, 0},
        EquipmentCase{
            "ThreeObjects", {"rigid:KOVPiping", "rigid:KOVPiping", "rigid:KOVPiping"}, S_OK, 0},
        EquipmentCase{"NotARoute", {"part"}, E_FAIL, 0}),
    KOVTest::CaseName());

TEST_F(PartMoveSearch, AnEmptyEquipmentIsRefusedUntouched) {
  KOVBaseUnknown_var none;
  unsigned char allowed = 7;
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdatePartServices::IsEquipementAllowedToAdjust(none, allowed));
  // An empty object is turned away before the result is written, unlike the connected part in the
  // cases above, which fails with 0.
  EXPECT_EQ(7, allowed);
}

// ------------------------------------------------------------------ branches

class BranchTests : public PartMoveSearch {
 protected:
  void SetUp() override {
    PartMoveSearch::SetUp();
    KOVStandIn::RouteSpec mainSpec = Spec({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    mainSpec.name = "Main";
    KOVStandIn::BranchSpec branchSpec;
    branchSpec.name = "Branch";
    branchSpec.node = 1;
    // A share of the first main segment: 0.4 of 1000 is 400, which has to agree with the position
    // given to the branch below.
    branchSpec.offset = 0.4;
    branchSpec.points = {{0, 800, 0}};
    branchSpec.position = KOVMathTransformation(KOVMathVector(400, 0, 0));
    const KOVStandIn::BranchedRoute made =
        builder.MainRouteWithBranches(root, mainSpec, {branchSpec});
    main = made.main;
    branch = made.branches[0];
  }
  KOVIPLMNavOccurrence_var main, branch;
};

TEST_F(BranchTests, ABranchRouteIsABranchOfItsMainRouteUnlessTheMainRouteIsExcluded) {
  KOVBaseUnknown_var object(branch);
  unsigned char isBranch = 7;
  EXPECT_EQ(S_OK,
            Probe::CheckIfCurrentPartIsBranch(object, KOVBaseUnknown_var(main), isBranch, nullptr));
  EXPECT_EQ(1, isBranch);
  KOVListValKOVBaseUnknown_var excluded;
  // Excluding the main route is not an error: the call succeeds and answers no.
  excluded.Append(KOVBaseUnknown_var(main));
  EXPECT_EQ(S_OK, Probe::CheckIfCurrentPartIsBranch(object, KOVBaseUnknown_var(main), isBranch,
                                                    &excluded));
  EXPECT_EQ(0, isBranch);
  // The main route is no branch of its branch: it branches from nothing.
  KOVBaseUnknown_var mainObject(main);
  EXPECT_EQ(E_FAIL, Probe::CheckIfCurrentPartIsBranch(mainObject, KOVBaseUnknown_var(branch),
                                                      isBranch, nullptr));
  EXPECT_EQ(0, isBranch);
  KOVIPLMNavOccurrence_var part = Inline("Part", KOVMathPoint(0, 0, 0));
  // The second object has to be a route; with a plain part there the question is refused.
  EXPECT_EQ(E_INVALIDARG,
            Probe::CheckIfCurrentPartIsBranch(object, KOVBaseUnknown_var(part), isBranch, nullptr));
  KOVBaseUnknown_var empty;
  EXPECT_EQ(E_INVALIDARG,
            Probe::CheckIfCurrentPartIsBranch(empty, KOVBaseUnknown_var(main), isBranch, nullptr));
}

TEST_F(BranchTests, ABranchEndThatSlidPastTheNextMainPointNeedsANewReference) {
  KOVBaseUnknown_var object(branch);
  unsigned char needsChange = 7;
  int newIndex = -1;
  KOVListValKOVBaseUnknown_var points;
  // One entry is put in beforehand to show that the call appends to the list and does not clear
  // it.
  points.Append(KOVBaseUnknown_var(root));
  // The branch stands at 400, still between the first main point at 0 and the second at 1000, so
  // its reference holds and neither the index nor the list changes.
  EXPECT_EQ(S_OK, Probe::CheckIfRefPointNeedsToChange(object, KOVBaseUnknown_var(main), needsChange,
                                                      newIndex, points));
  EXPECT_EQ(0, needsChange);
  EXPECT_EQ(-1, newIndex);
  EXPECT_EQ(1, points.Size());

  // The branch moves along the main route past its second point.
  KOVIFluMovable_var(branch)->SetPosition(KOVMathTransformation(KOVMathVector(1100, 0, 0)), 1);
  EXPECT_EQ(S_OK, Probe::CheckIfRefPointNeedsToChange(object, KOVBaseUnknown_var(main), needsChange,
                                                      newIndex, points));
  EXPECT_EQ(1, needsChange);
  EXPECT_EQ(2, newIndex);
  ASSERT_EQ(2, points.Size());
  // Compares the objects behind the handles, since two handles to one object may hold different
  // interface pointers.
  EXPECT_EQ(Builder::BranchPointOnCurve(branch, main)->GetImpl(), points[2]->GetImpl());

  KOVBaseUnknown_var empty;
  EXPECT_EQ(E_INVALIDARG, Probe::CheckIfRefPointNeedsToChange(empty, KOVBaseUnknown_var(main),
                                                              needsChange, newIndex, points));
  // It was 1 after the call before, so an empty object does reset this result although the call
  // fails.
  EXPECT_EQ(0, needsChange);
}

TEST_F(PartMoveSearch, APartAtABranchPortOfTheRouteIsOneOfItsBranches) {
  KOVIPLMNavOccurrence_var route = Pipe("Main", {{0, 0, 0}, {2000, 0, 0}});
  KOVStandIn::BranchPlaneSpec plane;
  plane.origin = KOVMathPoint(1000, 0, 0);
  plane.reference = KOVMathPoint(0, 0, 0);
  plane.planePoint = KOVMathPoint(1000, 0, 0);
  const KOVStandIn::BranchPlaneFeatures features = Builder::BranchPlane(route, plane);
  // Checked first because the connection below needs the port that the branch plane made on the
  // route.
  ASSERT_NE(NULL_var, features.port);
  KOVIPLMNavOccurrence_var atBranch = Inline("AtBranch", KOVMathPoint(1000, 50, 0));
  ASSERT_NE(NULL_var,
            Builder::Connect(atBranch, Builder::PortsOf(atBranch)[1], route, features.port));
  KOVIPLMNavOccurrence_var atEnd = Inline("AtEnd", KOVMathPoint(-50, 0, 0));
  // The second port of AtEnd lies at the origin, on the route's first point. It is connected to
  // the same route as AtBranch, but at an end point and not at a branch port.
  ASSERT_NE(NULL_var, Builder::Connect(atEnd, Builder::PortsOf(atEnd)[2], route,
                                       PointAt(KOVIL3dRoute_var(route), 1)));

  unsigned char isBranch = 7;
  KOVBaseUnknown_var object(atBranch);
  EXPECT_EQ(S_OK, Probe::CheckIfCurrentPartIsBranch(object, KOVBaseUnknown_var(route), isBranch,
                                                    nullptr));
  EXPECT_EQ(1, isBranch);
  KOVBaseUnknown_var other(atEnd);
  // Being connected to the route is not enough to be a branch: the call succeeds and answers no
  // for the part at the end.
  EXPECT_EQ(S_OK,
            Probe::CheckIfCurrentPartIsBranch(other, KOVBaseUnknown_var(route), isBranch, nullptr));
  EXPECT_EQ(0, isBranch);
}

}  // namespace
