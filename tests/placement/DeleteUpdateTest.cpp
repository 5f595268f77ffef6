// Deleting parts and runs of parts between routes: the routes the parts had split are merged
// again or only freed, and nothing is left connected to what goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/DeleteScene.h"
#include "support/Held.h"

namespace {

using KOVStandIn::Builder;
using KOVTest::Held;
using Along = std::vector<double>;

// Lays pipes and parts end to end, joins them, calls a removal step and then reads the routes' x
// values and the connections left on the parts. The steps only prepare a deletion: the parts can
// still be examined afterwards, which PartsAreFree relies on. A merge shows as one route holding
// the points of both while the other has none; without a merge both keep their own points. The
// parts vector counts from 0, whereas ports and the manager's lists count from 1.
class DeleteUpdate : public KOVTest::DeleteScene {
 protected:
  static long Prepare(KOVIPLMNavOccurrence* object, unsigned char merge) {
    KOVIPLMNavOccurrence_var held(object);
    return KOVL3dUpdatePartServices::PrepareInstanceRemoval(held, merge);
  }
  static KOVListValKOVBaseUnknown_var Selection(std::vector<KOVBaseUnknown*> objects) {
    KOVListValKOVBaseUnknown_var selection;
    for (KOVBaseUnknown* object : objects)
      selection.Append(KOVBaseUnknown_var(object));
    return selection;
  }
  // A run of n valves from x = 400 on, 200 long each, between pipe A (0 to 400) and pipe B
  // (from the run's end to 400 beyond it).
  void Run(int n) {
    // For n = 3 the valves are centred at 500, 700 and 900 and fill 400 to 1000, so B runs from
    // 1000 to 1400. At least one valve is needed, because the pipes are joined to the first and
    // last entries of parts.
    a = Pipe(0, 400, "A");
    for (int k = 0; k < n; ++k)
      parts.push_back(Inline(500 + 200 * k, "KOVValve", "Valve" + std::to_string(k + 1)));
    const double end = 400 + 200 * n;
    b = Pipe(end, end + 400, "B");
    // The flag picks the end of the route: true joins A by its last point at 400, false joins B by
    // its first point at the run's end.
    JoinRoute(a, true, parts.front(), 1);
    // With a single valve this loop does nothing, and that valve takes A on port 1 and B on port
    // 2.
    for (int k = 1; k < n; ++k)
      JoinParts(parts[static_cast<std::size_t>(k - 1)], 2, parts[static_cast<std::size_t>(k)], 1);
    JoinRoute(b, false, parts.back(), 2);
  }
  // Nothing under the root is connected to the parts any more.
  void PartsAreFree() {
    for (const KOVIPLMNavOccurrence_var& part : parts) {
      EXPECT_EQ(0, ConnectionsTo(part));
      EXPECT_EQ(0, ConnectionsOf(part));
    }
  }
  // The pointers are borrowed and stay good only while parts holds the objects.
  std::vector<KOVBaseUnknown*> Parts() {
    std::vector<KOVBaseUnknown*> raw;
    for (const KOVIPLMNavOccurrence_var& part : parts)
      raw.push_back(part.get());
    return raw;
  }

  KOVIPLMNavOccurrence_var a, b;
  std::vector<KOVIPLMNavOccurrence_var> parts;
};

TEST_F(DeleteUpdate, AValveBetweenTwoPipesLeavesOnePipeWithMergingOn) {
  Run(1);
  EXPECT_EQ(S_OK, Prepare(parts[0], 1));
  PartsAreFree();
  // B is merged into A, which runs on through the points the valve's ports were.
  EXPECT_EQ((Along{0, 400, 600, 1000}), Xs(a));
  // A had 0 and 400, B had 600 and 1000. All four points are now in A, the 200 the valve took up
  // has become a stretch of pipe, and B is left without points.
  EXPECT_TRUE(Xs(b).empty());
}

TEST_F(DeleteUpdate, AValveBetweenTwoPipesFreesBothWithMergingOff) {
  Run(1);
  EXPECT_EQ(S_OK, Prepare(parts[0], 0));
  PartsAreFree();
  // Both routes survive with the gap from 400 to 600 still open between them.
  ASSERT_EQ(2u, Routes().size());
  EXPECT_EQ((Along{0, 400}), Xs(a));
  EXPECT_EQ((Along{600, 1000}), Xs(b));
}

TEST_F(DeleteUpdate, ATeeLeavesItsRunMergedAndItsBranchFree) {
  a = Pipe(0, 400, "A");
  KOVStandIn::PortSpec west, east, north;
  // The ports lie 100 from the tee's centre, which is placed at x = 500. They therefore meet A's
  // end at 400, B's start at 600 and C's start at (500, 100).
  west.name = "P1";
  west.origin = KOVMathPoint(-100, 0, 0);
  west.direction = KOVMathVector(-1, 0, 0);
  east.name = "P2";
  east.origin = KOVMathPoint(100, 0, 0);
  east.direction = KOVMathVector(1, 0, 0);
  north.name = "P3";
  north.origin = KOVMathPoint(0, 100, 0);
  north.direction = KOVMathVector(0, 1, 0);
  parts.push_back(builder.PartWithPorts(root, "KOVTee", "Tee", {west, east, north},
                                        KOVMathTransformation(KOVMathVector(500, 0, 0))));
  b = Pipe(600, 1000, "B");
  KOVStandIn::RouteSpec up = Spec({KOVMathPoint(500, 100, 0), KOVMathPoint(500, 500, 0)});
  up.name = "C";
  const KOVIPLMNavOccurrence_var c = Rigid(up);
  JoinRoute(a, true, parts[0], 1);
  JoinRoute(b, false, parts[0], 2);
  JoinRoute(c, false, parts[0], 3);
  // Three routes meet at the tee, but only the two that lie in one line can become one; C leaves
  // at a right angle and must keep its own points.
  EXPECT_EQ(S_OK, Prepare(parts[0], 1));
  PartsAreFree();
  EXPECT_EQ((Along{0, 400, 600, 1000}), Xs(a));
  EXPECT_TRUE(Xs(b).empty());
  EXPECT_EQ((Along{500, 500}), Xs(c));
}

TEST_F(DeleteUpdate, ARemovedPipeIsFreedOfWhatIsConnectedToIt) {
  Run(1);
  // Merging is on, yet the object removed is itself a pipe, so there is no pair of routes to merge
  // across it. The valve loses only its joint with A and keeps the one with B.
  EXPECT_EQ(S_OK, Prepare(a, 1));
  EXPECT_EQ(0, ConnectionsTo(a));
  EXPECT_EQ(0, ConnectionsOf(a));
  EXPECT_EQ(1, ConnectionsOf(parts[0]));
  EXPECT_EQ((Along{600, 1000}), Xs(b));
}

TEST_F(DeleteUpdate, ARunOfThreeIsMergedAtItsEndsOrOnlyFreed) {
  for (const unsigned char merge : {1, 0}) {
    SCOPED_TRACE(merge);
    // Run appends to parts and joins the pipes to its front and back, so valves of the previous
    // round would be joined by mistake if they stayed in the list.
    parts.clear();
    Run(3);
    KOVListValKOVBaseUnknown_var selection = Selection(Parts());
    EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(selection, merge, 0));
    PartsAreFree();
    if (merge == 1) {
      EXPECT_EQ((Along{0, 400, 1000, 1400}), Xs(a));
      EXPECT_TRUE(Xs(b).empty());
    } else {
      EXPECT_EQ((Along{0, 400}), Xs(a));
      EXPECT_EQ((Along{1000, 1400}), Xs(b));
    }
  }
}

TEST_F(DeleteUpdate, ARunWithAnElbowIsNotMergedAcrossTheTurn) {
  a = Pipe(0, 400, "A");
  parts.push_back(Inline(500));
  parts.push_back(Elbow(700));
  KOVStandIn::RouteSpec up = Spec({KOVMathPoint(700, 100, 0), KOVMathPoint(700, 500, 0)});
  up.name = "Up";
  b = Rigid(up);
  JoinRoute(a, true, parts[0], 1);
  JoinParts(parts[0], 2, parts[1], 1);
  JoinRoute(b, false, parts[1], 2);
  KOVListValKOVBaseUnknown_var selection = Selection(Parts());
  // Merging is asked for, but A arrives along x and the other pipe leaves along y, so both are
  // only freed and keep their points.
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(selection, 1, 0));
  PartsAreFree();
  EXPECT_EQ((Along{0, 400}), Xs(a));
  // Xs gives x values alone; the vertical pipe shows the same 700 twice.
  EXPECT_EQ((Along{700, 700}), Xs(b));
}

TEST_F(DeleteUpdate, ARunWithBothEndsOnOneRouteIsDetachedFromItWithoutMerge) {
  // The route starts at (400, 0) and comes back to (1000, 0), exactly the two ends of the three
  // valves, so the run closes it into a ring. Both ends belong to one route and there is no second
  // one to merge with.
  KOVStandIn::RouteSpec loop = Spec({KOVMathPoint(400, 0, 0), KOVMathPoint(400, 500, 0),
                                     KOVMathPoint(1000, 500, 0), KOVMathPoint(1000, 0, 0)});
  loop.name = "Loop";
  a = Rigid(loop);
  for (int k = 0; k < 3; ++k)
    parts.push_back(Inline(500 + 200 * k, "KOVValve", "Valve" + std::to_string(k + 1)));
  JoinRoute(a, false, parts[0], 1);
  JoinParts(parts[0], 2, parts[1], 1);
  JoinParts(parts[1], 2, parts[2], 1);
  JoinRoute(a, true, parts[2], 2);
  KOVListValKOVBaseUnknown_var selection = Selection(Parts());
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(selection, 1, 0));
  PartsAreFree();
  EXPECT_EQ(1u, Routes().size());
  EXPECT_FALSE(Xs(a).empty());
  // The journal shows that no merge was even tried, which the route count alone would not prove.
  EXPECT_TRUE(KOVStandIn::JournalOf("KOVIL3dMerge::MergeRoute").empty());
}

TEST_F(DeleteUpdate, TheChainComesFirstAndTheObjectsOutsideItFollow) {
  a = Pipe(0, 400, "A");
  parts.push_back(Inline(500, "KOVValve", "First"));
  parts.push_back(Inline(700, "KOVValve", "Second"));
  JoinRoute(a, true, parts[0], 1);
  JoinParts(parts[0], 2, parts[1], 1);
  const KOVIPLMNavOccurrence_var loose = Inline(2500, "KOVValve", "Loose");
  ASSERT_TRUE(Builder::MakePhysical(loose));
  const KOVBaseUnknown_var spool = Builder::Spool("S1");
  ASSERT_TRUE(Builder::AddToSpool(spool, loose));
  // The order is deliberately wrong: the loose valve first and the joined pair reversed. The call
  // rewrites the list in place, giving the pair in connection order and then the loose valve.
  KOVListValKOVBaseUnknown_var selection = Selection({loose, parts[1], parts[0]});
  const KOVListValKOVBaseUnknown_var asked = selection;
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(selection, 1, 1));
  ASSERT_EQ(3, selection.Size());
  // KOVComCmp gives 1 when both pointers stand for the same object.
  EXPECT_EQ(1, KOVComCmp(selection[1], parts[0]));
  EXPECT_EQ(1, KOVComCmp(selection[2], parts[1]));
  EXPECT_EQ(1, KOVComCmp(selection[3], loose));
  PartsAreFree();
  // Every object had its update and its physical view's preparation, and left its spool.
  EXPECT_EQ(0, MembersOf(spool));
  EXPECT_EQ(3u, KOVStandIn::JournalOf("KOVITevPhysical::PrepareForDelete").size());
}

TEST_F(DeleteUpdate, AWeldCasePartHasItsConnectionsMadeAgainAndStaysOnItsRoutes) {
  a = Pipe(0, 400, "A");
  parts.push_back(Inline(500));
  JoinRoute(a, true, parts[0], 1);
  const KOVIPLMNavOccurrence_var flange = Inline(700, "KOVFlange", "Flange");
  JoinParts(parts[0], 2, flange, 1);
  // The connection is remembered so that a new one between the same two ports can be told from the
  // old one left in place.
  const KOVBaseUnknown_var old =
      Builder::ConnectionBetween(parts[0], PortOf(parts[0], 2), flange, PortOf(flange, 1));
  ASSERT_NE(NULL_var, old);
  Builder::SetConnectionParent(old, root);
  KOVITevConnectable_var(parts[0])->SetClockingAngle(PortOf(parts[0], 2), old, 0.5);
  ASSERT_TRUE(Builder::SetWeldCase(parts[0], 1));
  KOVL3dUpdateManager manager;
  const KOVSmartPtr<KOVL3dPortData> whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(parts[0]));
  // No routes are handed over, so although merging is on there is nothing to merge; the null
  // routes are accepted.
  EXPECT_EQ(S_OK, manager.UpdateForDelete(whole, nullptr, nullptr, 1));
  // The connection is made again; the part is not taken off its route.
  EXPECT_EQ(0, Builder::IsLiveConnection(old));
  EXPECT_NE(NULL_var,
            Builder::ConnectionBetween(parts[0], PortOf(parts[0], 2), flange, PortOf(flange, 1)));
  // One connection to A and one to the flange, as many as before the call.
  EXPECT_EQ(2, ConnectionsOf(parts[0]));
  EXPECT_EQ((Along{0, 400}), Xs(a));
}

TEST_F(DeleteUpdate, AWeldCasePartWithNoConnectionToRemakeChangesNothing) {
  // Run joins this valve to pipes only, with no other part next to it, so the call succeeds and
  // both joints stay.
  Run(1);
  ASSERT_TRUE(Builder::SetWeldCase(parts[0], 1));
  KOVL3dUpdateManager manager;
  const KOVSmartPtr<KOVL3dPortData> whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(parts[0]));
  EXPECT_EQ(S_OK, manager.UpdateForDelete(whole, nullptr, nullptr, 1));
  EXPECT_EQ(2, ConnectionsOf(parts[0]));
  EXPECT_EQ((Along{0, 400}), Xs(a));
}

TEST_F(DeleteUpdate, TwoRoutesAreGivenOnlyWithMergingOn) {
  Run(1);
  KOVL3dUpdateManager manager;
  const KOVSmartPtr<KOVL3dPortData> whole = Held<KOVL3dPortData>(new KOVL3dPortDataPart(parts[0]));
  EXPECT_EQ(E_INVALIDARG,
            manager.UpdateForDelete(whole, KOVIL3dRoute_var(a), KOVIL3dRoute_var(b), 0));
  // The call is refused before anything is disconnected: the valve still has both its pipes.
  EXPECT_EQ(2, ConnectionsOf(parts[0]));
}

}  // namespace
