// Moving a part with the network around it: the one-object move, and a search's results
// applied through the list form (corners, collapsed pipes, turned parts, branch ports).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIPrdObject.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVObject.h"
#include "control/Faults.h"
#include "support/MoveScene.h"

namespace {

using KOVStandIn::Builder;

// Returns the part numbers in list order, so the tests can check order as well as content. An
// entry without KOVIPrdObject becomes "?" instead of being skipped, which keeps the count and the
// positions true to the list.
std::vector<std::string> ObjectNames(const KOVListValKOVBaseUnknown_var& list) {
  std::vector<std::string> names;
  for (const KOVBaseUnknown_var& object : list) {
    const KOVIPrdObject_var product(object.get());
    names.push_back(product != NULL_var ? product->GetPartNumber().ToUtf8() : "?");
  }
  return names;
}

// Releases each record before deleting the list that holds it, then nulls the caller's own
// pointer, which is why it is taken by reference. A null list is accepted: the loop does not run
// and deleting null does nothing.
void Drop(KOVListPtrKOVBaseUnknown*& records) {
  // These lists count from 1, so the last index is Size() itself.
  for (int i = 1; records && i <= records->Size(); ++i)
    (*records)[i]->Release();
  delete records;
  records = nullptr;
}

// Fixture shared by all the tests here. The scene methods fill valve, pipeA and pipeB, and each
// search or move reports through affected, which a later call in the same test reuses.
class PartMove : public KOVTest::MoveScene {
 protected:
  // A valve at (1000, 0, 0) between pipe A from the origin and pipe B of the length beyond.
  void ValveBetweenPipes(double lengthB = 1000.0) {
    // The pipes stop 50 short of the valve's origin on either side, at 950 and 1050. The expected
    // lengths and end points in the tests all build on these numbers.
    valve = Inline("Valve", KOVMathPoint(1000, 0, 0));
    pipeA = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(950, 0, 0)});
    // Point 2 of A meets port 1 of the valve, and below point 1 of B meets port 2. Tests that look
    // up connections by port number depend on this numbering.
    StandOn(pipeA, 2, valve, 1);
    pipeB = Pipe("B", {KOVMathPoint(1050, 0, 0), KOVMathPoint(1050 + lengthB, 0, 0)});
    StandOn(pipeB, 1, valve, 2);
  }
  // Runs the one-object form with an empty list as its third argument and leaves the outcome in
  // affected for the caller to check. A null part is passed straight through, so the refusal of
  // null can be tested too.
  long Move(KOVBaseUnknown* part, const KOVMathVector& move) {
    return KOVL3dUpdatePartServices::AdjustParts(KOVBaseUnknown_var(part), move,
                                                 KOVListValKOVBaseUnknown_var(), affected,
                                                 KOVBaseUnknown_var(root));
  }
  // The branch's end on its main route, in global coordinates.
  static KOVMathPoint BranchEnd(KOVBaseUnknown* branch, KOVBaseUnknown* main) {
    KOVMathPoint end;
    KOVL3dGeometryServices::GetMathPoint(Builder::BranchPointOnCurve(branch, main), end, branch);
    return end;
  }
  static bool IsChild(KOVIPLMNavOccurrence* father, KOVBaseUnknown* child) {
    KOVListValKOVBaseUnknown_var children;
    father->ListChildren(children);
    // Compares implementations and not the pointers themselves, because two interface pointers to
    // one object need not be equal.
    for (const KOVBaseUnknown_var& listed : children)
      if (listed->GetImpl() == child->GetImpl())
        return true;
    return false;
  }

  KOVIPLMNavOccurrence_var valve, pipeA, pipeB;
  KOVListValKOVBaseUnknown_var affected;
};

TEST_F(PartMove, AValveMovedAlongItsPipesStretchesOneAndShortensTheOther) {
  ValveBetweenPipes();
  KOVStandIn::BranchSpec spec;
  spec.name = "Branch";
  spec.node = 1;
  // B runs from 1050 to 2050, so 0.4 of its 1000 gives x = 1450, the same place as the position
  // set below.
  spec.offset = 0.4;
  spec.points = {{0, 800, 0}};
  spec.position = KOVMathTransformation(KOVMathVector(1450, 0, 0));
  KOVIPLMNavOccurrence_var branch = builder.Branch(root, pipeB, spec);
  ASSERT_NE(NULL_var, branch);
  const KOVMathPoint branchEnd = BranchEnd(branch, pipeB);
  // Pins the starting point first, so that the comparison after the move cannot pass on two
  // equally wrong points.
  ASSERT_NEAR(0.0, branchEnd.DistanceTo(KOVMathPoint(1450, 0, 0)), 1e-6);

  // A grows from 950 to 1150 and B shrinks from 1000 to 800, now starting at 1250. For the branch
  // to stay at 1450 its share of B must change from 0.4 to 200 / 800 = 0.25; an unchanged 0.4
  // would put it at 1570.
  EXPECT_EQ(S_OK, Move(valve, KOVMathVector(200, 0, 0)));
  EXPECT_EQ((std::vector<std::string>{"Valve", "A", "B"}), ObjectNames(affected));
  EXPECT_NEAR(0.0, Origin(valve).DistanceTo(KOVMathPoint(1200, 0, 0)), 1e-9);
  EXPECT_NEAR(1150.0, Length(pipeA), 1e-6);
  EXPECT_NEAR(800.0, Length(pipeB), 1e-6);
  // The far end of B stays put; only the end at the valve follows the move.
  EXPECT_NEAR(0.0, At(pipeB, 2).DistanceTo(KOVMathPoint(2050, 0, 0)), 1e-6);
  // The branch stays where it was.
  EXPECT_NEAR(0.0, BranchEnd(branch, pipeB).DistanceTo(branchEnd), 0.001);
}

TEST_F(PartMove, APipeTooShortForTheMoveIsCarriedAlong) {
  // B is 500 long and the move is 600, so B cannot take up the move by shortening. It shifts
  // whole, from 1050 to 1650, while A stretches from 950 to 1550.
  ValveBetweenPipes(500.0);
  EXPECT_EQ(S_OK, Move(valve, KOVMathVector(600, 0, 0)));
  // B moved with the valve; it is listed once, as a moved object.
  EXPECT_EQ((std::vector<std::string>{"Valve", "B", "A"}), ObjectNames(affected));
  EXPECT_NEAR(500.0, Length(pipeB), 1e-6);
  EXPECT_NEAR(0.0, At(pipeB, 1).DistanceTo(KOVMathPoint(1650, 0, 0)), 1e-6);
  EXPECT_NEAR(1550.0, Length(pipeA), 1e-6);
}

TEST_F(PartMove, APartAloneIsMovedAndWhatTheSearchRefusesIsNot) {
  KOVIPLMNavOccurrence_var lone = Inline("Lone", KOVMathPoint(0, 0, 0));
  EXPECT_EQ(S_OK, Move(lone, KOVMathVector(0, 0, 300)));
  EXPECT_EQ(std::vector<std::string>{"Lone"}, ObjectNames(affected));
  EXPECT_NEAR(300.0, Origin(lone).GetZ(), 1e-9);

  KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {500, 200, 0}, {1000, 0, 0}});
  KOVIPLMNavOccurrence_var hose = Flexible(spec);
  // Puts an entry in the list so that the size of 0 checked below shows that the refused move
  // cleared it.
  affected.Append(KOVBaseUnknown_var(root));
  EXPECT_EQ(E_INVALIDARG, Move(hose, KOVMathVector(0, 0, 300)));
  EXPECT_EQ(0, affected.Size());
  EXPECT_NEAR(0.0, Origin(hose).DistanceTo(KOVMathPoint()), 1e-9);

  // A null part is refused before the list is touched: the single entry added here is still there
  // afterwards, unlike with the refused hose.
  affected.Append(KOVBaseUnknown_var(root));
  EXPECT_EQ(E_INVALIDARG, Move(nullptr, KOVMathVector(0, 0, 300)));
  EXPECT_EQ(1, affected.Size());
}

TEST_F(PartMove, AnInlineMoveCornersTheRunAndTurnsTheElbow) {
  ValveBetweenPipes(900.0);
  KOVIPLMNavOccurrence_var elbow = Elbow("Elbow", KOVMathPoint(2000, 0, 0));
  StandOn(pipeB, 2, elbow, 1);
  KOVIPLMNavOccurrence_var rise = Pipe("Rise", {{2000, 50, 0}, {2000, 900, 0}});
  StandOn(rise, 1, elbow, 2);

  // The move is square to the run along x, so B cannot follow by changing its length alone and
  // needs a corner.
  const KOVMathVector move(0, 0, 200);
  KOVMathVector axis;
  KOVListPtrKOVBaseUnknown *routeRecords = nullptr, *partRecords = nullptr;
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::GetAllAffectedObjects(
                      KOVBaseUnknown_var(valve), move, KOVListValKOVBaseUnknown_var(), affected,
                      routeRecords, partRecords, axis, KOVBaseUnknown_var(root), 2));
  // Left empty, so no pipe is collapsed and the route records are applied as they are.
  KOVRawCollint collapse;
  EXPECT_EQ(S_OK,
            KOVL3dUpdatePartServices::AdjustParts(affected, routeRecords, partRecords, move,
                                                  collapse, nullptr, KOVBaseUnknown_var(root), 2));
  // The records belong to the caller and are read by AdjustParts, so they may only be dropped
  // after that call.
  Drop(routeRecords);
  Drop(partRecords);

  EXPECT_NEAR(200.0, Origin(valve).GetZ(), 1e-9);
  // Even the free end of A is lifted, which shows that A was carried whole and not bent.
  EXPECT_NEAR(200.0, At(pipeA, 1).GetZ(), 1e-9);
  // B keeps its run at the new height and turns down to the elbow at a new corner.
  ASSERT_EQ(3, Count(pipeB));
  EXPECT_NEAR(0.0, At(pipeB, 2).DistanceTo(KOVMathPoint(2000, 0, 200)), 1e-6);
  // The elbow turned about its other port's axis: its first port now faces the corner.
  KOVBaseUnknown* geometry = nullptr;
  // Port 1 is the one B stands on; port 2 holds the rise and gives the axis of the turn.
  KOVTevPortServices::GetPortGeometry(elbow, Builder::PortsOf(elbow)[1], geometry);
  KOVIL3dPort_var port(KOVTest::Held(geometry).get());
  KOVMathVector facing;
  ASSERT_EQ(S_OK, port->GetDirectionIn(elbow, nullptr, facing));
  EXPECT_NEAR(1.0, facing.GetZ(), 1e-9);
  // B ended 50 short of the elbow's origin along x, at 1950. After the turn it ends 50 above that
  // origin.
  EXPECT_NEAR(0.0, At(pipeB, 3).DistanceTo(KOVMathPoint(2000, 0, 50)), 1e-6);
  // The rise is untouched.
  EXPECT_NEAR(0.0, At(rise, 1).DistanceTo(KOVMathPoint(2000, 50, 0)), 1e-6);
}

TEST_F(PartMove, AListedRecordCollapsesItsPipeAndJoinsItsNeighbours) {
  // B is exactly as long as the move of 100 made below. The valve's second port goes from 1050 to
  // 1150, where the next part's first port lies, so nothing of B would remain.
  ValveBetweenPipes(100.0);
  KOVIPLMNavOccurrence_var next = Inline("Next", KOVMathPoint(1200, 0, 0));
  StandOn(pipeB, 2, next, 1);

  const KOVMathVector move(100, 0, 0);
  KOVMathVector axis;
  KOVListPtrKOVBaseUnknown *routeRecords = nullptr, *partRecords = nullptr;
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::GetAllAffectedObjects(
                      KOVBaseUnknown_var(valve), move, KOVListValKOVBaseUnknown_var(), affected,
                      routeRecords, partRecords, axis, KOVBaseUnknown_var(root), 1));
  ASSERT_NE(nullptr, routeRecords);
  // Guards the index 2 used below: collapse holds positions in routeRecords, counted from 1.
  ASSERT_EQ(2, routeRecords->Size());
  KOVRawCollint collapse;
  collapse.Append(2);  // the record of B
  EXPECT_EQ(S_OK,
            KOVL3dUpdatePartServices::AdjustParts(affected, routeRecords, partRecords, move,
                                                  collapse, nullptr, KOVBaseUnknown_var(root), 1));
  Drop(routeRecords);
  EXPECT_FALSE(IsChild(root, pipeB));
  // With B gone, the two ports it used to link must be connected directly to each other.
  EXPECT_NE(NULL_var, Builder::ConnectionBetween(valve, Builder::PortsOf(valve)[2], next,
                                                 Builder::PortsOf(next)[1]));
  EXPECT_NEAR(1050.0, Length(pipeA), 1e-6);
}

TEST_F(PartMove, AnInlineMoveWhoseTurnRecordIsListedCollapsesThatPipe) {
  ValveBetweenPipes(900.0);
  KOVIPLMNavOccurrence_var elbow = Elbow("Elbow", KOVMathPoint(2000, 0, 0));
  StandOn(pipeB, 2, elbow, 1);
  KOVIPLMNavOccurrence_var rise = Pipe("Rise", {{2000, 50, 0}, {2000, 900, 0}});
  StandOn(rise, 1, elbow, 2);

  const KOVMathVector move(0, 0, 200);
  KOVMathVector axis;
  KOVListPtrKOVBaseUnknown *routeRecords = nullptr, *partRecords = nullptr;
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::GetAllAffectedObjects(
                      KOVBaseUnknown_var(valve), move, KOVListValKOVBaseUnknown_var(), affected,
                      routeRecords, partRecords, axis, KOVBaseUnknown_var(root), 2));
  ASSERT_NE(nullptr, routeRecords);
  // One record only, unlike the move along the run, where both pipes have one: here A is carried
  // whole.
  ASSERT_EQ(1, routeRecords->Size());
  // B's record is the first: B goes, the valve and the elbow are joined.
  KOVRawCollint collapse;
  collapse.Append(1);
  EXPECT_EQ(S_OK,
            KOVL3dUpdatePartServices::AdjustParts(affected, routeRecords, partRecords, move,
                                                  collapse, nullptr, KOVBaseUnknown_var(root), 2));
  Drop(routeRecords);
  Drop(partRecords);
  EXPECT_FALSE(IsChild(root, pipeB));
  EXPECT_NE(NULL_var, Builder::ConnectionBetween(valve, Builder::PortsOf(valve)[2], elbow,
                                                 Builder::PortsOf(elbow)[1]));
}

TEST_F(PartMove, TheListFormWithATransformationMovesTheListedObjectsOnly) {
  ValveBetweenPipes();
  const KOVMathVector move(200, 0, 0);
  KOVMathVector axis;
  KOVListPtrKOVBaseUnknown *routeRecords = nullptr, *partRecords = nullptr;
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::GetAllAffectedObjects(
                      KOVBaseUnknown_var(valve), move, KOVListValKOVBaseUnknown_var(), affected,
                      routeRecords, partRecords, axis, KOVBaseUnknown_var(root), 1));
  KOVRawCollint collapse;
  // Lists B's record on purpose, so that B still being there at the end shows the records were
  // ignored.
  collapse.Append(2);
  // Differs from move in both direction and size, so the valve's final place tells which was used:
  // (1000, 0, 100) for the transformation, (1200, 0, 0) for the move.
  KOVMathTransformation lift(KOVMathVector(0, 0, 100));
  EXPECT_EQ(S_OK,
            KOVL3dUpdatePartServices::AdjustParts(affected, routeRecords, partRecords, move,
                                                  collapse, &lift, KOVBaseUnknown_var(root), 1));
  Drop(routeRecords);
  EXPECT_NEAR(0.0, Origin(valve).DistanceTo(KOVMathPoint(1000, 0, 100)), 1e-9);
  // B was not collapsed: the records were not applied.
  EXPECT_TRUE(IsChild(root, pipeB));

  // Nothing movable: nothing moved, E_FAIL.
  KOVListValKOVBaseUnknown_var bare;
  bare.Append(KOVBaseUnknown_var(KOVTest::Held<KOVBaseUnknown>(new KOVObject("Bare"))));
  KOVRawCollint none;
  EXPECT_EQ(E_FAIL, KOVL3dUpdatePartServices::AdjustParts(bare, nullptr, nullptr, move, none,
                                                          nullptr, KOVBaseUnknown_var(root), 1));
  // An empty list is an invalid argument, whereas a list whose only object cannot be moved gives
  // E_FAIL.
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdatePartServices::AdjustParts(
                              KOVListValKOVBaseUnknown_var(), nullptr, nullptr, move, none, nullptr,
                              KOVBaseUnknown_var(root), 1));
}

TEST_F(PartMove, AMovedBranchHasItsPortMovedUnlessItsMainRouteMovesToo) {
  KOVStandIn::RouteSpec mainSpec = Spec({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
  mainSpec.name = "Main";
  KOVStandIn::BranchSpec spec;
  spec.name = "Branch";
  // The first segment of the main route is 1000 long, so 0.4 of it is x = 400, matching the
  // position below.
  spec.offset = 0.4;
  spec.points = {{0, 800, 0}};
  spec.position = KOVMathTransformation(KOVMathVector(400, 0, 0));
  const KOVStandIn::BranchedRoute made = builder.MainRouteWithBranches(root, mainSpec, {spec});
  // The branch's end is joined to the main route's point it rests on.
  ASSERT_NE(NULL_var,
            Builder::Connect(made.branches[0], PointAt(KOVIL3dRoute_var(made.branches[0]), 1),
                             made.main, PointAt(KOVIL3dRoute_var(made.main), 1)));
  KOVListValKOVBaseUnknown_var moved;
  moved.Append(KOVBaseUnknown_var(made.branches[0]));
  // A copy, so adding the main route here leaves moved with the branch alone.
  KOVListValKOVBaseUnknown_var both = moved;
  both.Append(KOVBaseUnknown_var(made.main));
  KOVRawCollint none;
  const KOVMathVector move(0, 0, 100);
  // The counter may already hold calls from building the scene, so only the difference from this
  // value is checked.
  const int before = KOVStandIn::CallCount("KOVFluBranchServices::MoveBranchPort");
  // Branch and main route move together and keep their relative place, so no port move is
  // expected. This case runs first and adds nothing to the count, which lets the next one still
  // expect before + 1.
  KOVL3dUpdatePartServices::AdjustParts(both, nullptr, nullptr, move, none, nullptr,
                                        KOVBaseUnknown_var(root), 1);
  EXPECT_EQ(before, KOVStandIn::CallCount("KOVFluBranchServices::MoveBranchPort"));
  KOVL3dUpdatePartServices::AdjustParts(moved, nullptr, nullptr, move, none, nullptr,
                                        KOVBaseUnknown_var(root), 1);
  EXPECT_EQ(before + 1, KOVStandIn::CallCount("KOVFluBranchServices::MoveBranchPort"));
}

}  // namespace
