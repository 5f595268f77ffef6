// Deleting a part through the update manager: its engineering connections go, the routes that
// followed its ports are freed, and the line is healed where it sat in one: the two routes of
// an inline part, the run of a tee and the opposite routes of a cross are merged, a route end
// is carried on to the one other part that was joined to it.
#include <gtest/gtest.h>

#include "KOVIFluMovable.h"

#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVL3dUpdateManager.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "support/DisconnectScene.h"

// The tests' view of the delete workers.
struct KOVL3dUpdateManagerDeleteWorkersProbe {
  static long Delete(KOVL3dUpdateManager& manager, KOVL3dPortData* part, KOVBaseUnknown* first,
                     KOVBaseUnknown* second, unsigned char merge) {
    KOVIL3dRoute_var a(first), b(second);
    return manager.DisconnectPartForDelete(part, a, b, merge);
  }
  static long Merge(KOVL3dUpdateManager& manager, KOVBaseUnknown* first, KOVBaseUnknown* second,
                    KOVL3dPortData* firstPort, KOVL3dPortData* secondPort) {
    KOVIL3dRoute_var a(first), b(second);
    return manager.MergeRoutes(a, b, dynamic_cast<KOVL3dPortDataTevPort*>(firstPort),
                               dynamic_cast<KOVL3dPortDataTevPort*>(secondPort));
  }
};

namespace {

using KOVStandIn::Builder;
using Probe = KOVL3dUpdateManagerDeleteWorkersProbe;
using Points = std::vector<std::vector<long>>;

class PartDelete : public KOVTest::DisconnectScene {
 protected:
  // Pipes a (0 to 400) and b (600 to 1000) at the ports of a valve between them.
  void Line() {
    part = Valve();
    a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
    b = Pipe("B", {KOVMathPoint(600, 0, 0), KOVMathPoint(1000, 0, 0)});
    Link(part, 1, a, 2);
    Link(part, 2, b, 1);
  }
  // The same run at a tee, with a branch c up from its third port.
  void TeeLine() {
    part = Tee();
    a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
    b = Pipe("B", {KOVMathPoint(600, 0, 0), KOVMathPoint(1000, 0, 0)});
    c = Pipe("C", {KOVMathPoint(500, 100, 0), KOVMathPoint(500, 500, 0)});
    Link(part, 1, a, 2);
    Link(part, 2, b, 1);
    Link(part, 3, c, 1);
  }
  // A cross at (500, 0, 0) with a pipe at each port: a east, b north, c west, d south.
  void CrossLine() {
    part = Cross();
    a = Pipe("East", {KOVMathPoint(600, 0, 0), KOVMathPoint(1000, 0, 0)});
    b = Pipe("North", {KOVMathPoint(500, 100, 0), KOVMathPoint(500, 500, 0)});
    c = Pipe("West", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
    d = Pipe("South", {KOVMathPoint(500, -500, 0), KOVMathPoint(500, -100, 0)});
    Link(part, 1, a, 1);
    Link(part, 2, b, 1);
    Link(part, 3, c, 2);
    Link(part, 4, d, 2);
  }
  long Delete(unsigned char merge, KOVBaseUnknown* first = nullptr,
              KOVBaseUnknown* second = nullptr) {
    return Probe::Delete(manager, Whole(part), first, second, merge);
  }

  KOVL3dUpdateManager manager;
  KOVIPLMNavOccurrence_var part, a, b, c, d;
};

TEST_F(PartDelete, AnInlineValveLeavesOneRouteWithThePointsOfBoth) {
  Line();
  KOVStandIn::ClearJournal();
  EXPECT_EQ(S_OK, Delete(1));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {1000, 0, 0}}), PointsOf(a));
  EXPECT_TRUE(PointsOf(b).empty());
  // The first route was joined at its end, the second at its start.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"0", "1"}}),
            JournalOf("KOVIL3dMerge::MergeRoute"));
}

// What the second route's far end stood on goes with it into the merged route: there the end
// still follows the next valve's port, and moves with it.
TEST_F(PartDelete, TheMergedRoutesFarEndStillFollowsThePartItStoodOn) {
  Line();
  KOVIPLMNavOccurrence_var next = PartAt("KOVValve", "Next",
                                         {{KOVMathPoint(1000, 0, 0), KOVMathVector(-1, 0, 0)},
                                          {KOVMathPoint(1200, 0, 0), KOVMathVector(1, 0, 0)}});
  Link(next, 1, b, 2);
  ASSERT_EQ(S_OK, Delete(1));
  EXPECT_EQ(std::vector<KOVBaseUnknown*>{a->GetImpl()}, LinkedRoutes(next));
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {1000, 0, 0}}), PointsOf(a));
  KOVIFluMovable_var(next)->Move(KOVMathTransformation(KOVMathVector(0, 0, 50)), nullptr);
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {1000, 0, 50}}), PointsOf(a));
}

TEST_F(PartDelete, WithoutMergeBothRoutesAreFreedAndStayApart) {
  Line();
  EXPECT_EQ(S_OK, Delete(0));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}}), PointsOf(a));
  EXPECT_EQ((Points{{600, 0, 0}, {1000, 0, 0}}), PointsOf(b));
}

TEST_F(PartDelete, AFailedMergeLeavesNoRouteOnTheValve) {
  Line();
  KOVStandIn::ScopedFault fault("KOVIL3dMerge::MergeRoute", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Delete(1));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{600, 0, 0}, {1000, 0, 0}}), PointsOf(b));
}

TEST_F(PartDelete, TheRunOfATeeIsMergedAndItsBranchFreed) {
  TeeLine();
  EXPECT_EQ(S_OK, Delete(1));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {1000, 0, 0}}), PointsOf(a));
  EXPECT_EQ((Points{{500, 100, 0}, {500, 500, 0}}), PointsOf(c));
}

TEST_F(PartDelete, ABranchLeftOnTheTeeIsReportedThoughTheRunIsMerged) {
  TeeLine();
  // The branch is freed first: its removal fails once.
  KOVStandIn::ArmFault("KOVIL3dInsulatedRoute::ListInsulationsAtPoint", KOVStandIn::FaultKind::Fail,
                       KOVStandIn::FaultCount::Once);
  EXPECT_EQ(E_FAIL, Delete(1));
  EXPECT_EQ(Ids({c}), LinkedRoutes(part));
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {1000, 0, 0}}), PointsOf(a));
}

TEST_F(PartDelete, ATeesGivenRoutesAreItsRunWhateverTheAngles) {
  TeeLine();
  // The branch and the second pipe given: they are merged, the first pipe is the branch.
  EXPECT_EQ(S_OK, Delete(1, c, b));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{1000, 0, 0}, {600, 0, 0}, {500, 100, 0}, {500, 500, 0}}), PointsOf(c));
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}}), PointsOf(a));
}

TEST_F(PartDelete, AGivenRouteThatIsNotAttachedLetsTheAnglesFindTheRun) {
  TeeLine();
  KOVIPLMNavOccurrence_var elsewhere =
      Pipe("E", {KOVMathPoint(0, 900, 0), KOVMathPoint(9, 900, 0)});
  EXPECT_EQ(S_OK, Delete(1, elsewhere, b));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {1000, 0, 0}}), PointsOf(a));
}

TEST_F(PartDelete, AThreeWayPartWithoutARunFreesEveryRoute) {
  // Ports 120 degrees apart: no two in line.
  part = PartAt("KOVWye", "Wye",
                {{KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)},
                 {KOVMathPoint(550, 86.6, 0), KOVMathVector(0.5, 0.866, 0)},
                 {KOVMathPoint(550, -86.6, 0), KOVMathVector(0.5, -0.866, 0)}});
  a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
  b = Pipe("B", {KOVMathPoint(550, 86.6, 0), KOVMathPoint(800, 520, 0)});
  c = Pipe("C", {KOVMathPoint(550, -86.6, 0), KOVMathPoint(800, -520, 0)});
  Link(part, 1, a, 2);
  Link(part, 2, b, 1);
  Link(part, 3, c, 1);
  EXPECT_EQ(S_OK, Delete(1));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ(2u, PointsOf(a).size());
}

TEST_F(PartDelete, TheOppositeRoutesOfACrossAreMergedPairwise) {
  CrossLine();
  EXPECT_EQ(S_OK, Delete(1));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  // East takes West before its start, North takes South before its start.
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {1000, 0, 0}}), PointsOf(a));
  EXPECT_EQ((Points{{500, -500, 0}, {500, -100, 0}, {500, 100, 0}, {500, 500, 0}}), PointsOf(b));
  EXPECT_TRUE(PointsOf(c).empty());
  EXPECT_TRUE(PointsOf(d).empty());
}

TEST_F(PartDelete, ACrossWithoutOppositePortsStillFreesItsRoutes) {
  part = PartAt("KOVCross", "Skew",
                {{KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)},
                 {KOVMathPoint(500, 100, 0), KOVMathVector(0, 1, 0)},
                 {KOVMathPoint(500, 0, 100), KOVMathVector(0, 0, 1)},
                 {KOVMathPoint(570, 70, 0), KOVMathVector(0.7071, 0.7071, 0)}});
  a = Pipe("A", {KOVMathPoint(600, 0, 0), KOVMathPoint(1000, 0, 0)});
  b = Pipe("B", {KOVMathPoint(500, 100, 0), KOVMathPoint(500, 500, 0)});
  c = Pipe("C", {KOVMathPoint(500, 0, 100), KOVMathPoint(500, 0, 500)});
  d = Pipe("D", {KOVMathPoint(570, 70, 0), KOVMathPoint(800, 300, 0)});
  Link(part, 1, a, 1);
  Link(part, 2, b, 1);
  Link(part, 3, c, 1);
  Link(part, 4, d, 1);
  EXPECT_EQ(E_FAIL, Delete(1));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ(2u, PointsOf(a).size());
}

TEST_F(PartDelete, ACrossWithoutMergeFreesEachRoute) {
  CrossLine();
  EXPECT_EQ(S_OK, Delete(0));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{600, 0, 0}, {1000, 0, 0}}), PointsOf(a));
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}}), PointsOf(c));
}

TEST_F(PartDelete, AValveAtARouteEndIsReplacedByTheRouteEndOnTheNextPart) {
  part = Valve();
  a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
  Link(part, 1, a, 2);
  KOVIPLMNavOccurrence_var flange = PartAt("KOVFlange", "Flange",
                                           {{KOVMathPoint(600, 0, 0), KOVMathVector(-1, 0, 0)},
                                            {KOVMathPoint(700, 0, 0), KOVMathVector(1, 0, 0)}});
  ASSERT_NE(NULL_var, Builder::Connect(part, PortOf(part, 2), flange, PortOf(flange, 1)));
  EXPECT_EQ(S_OK, Delete(1));
  EXPECT_EQ(0, Builder::ConnectionCountAt(part, PortOf(part, 2)));
  EXPECT_TRUE(LinkedRoutes(part).empty());
  EXPECT_EQ((Points{{0, 0, 0}, {600, 0, 0}}), PointsOf(a));
}

TEST_F(PartDelete, ARouteEndOffTheNextPartsAxisTurnsAtACorner) {
  part = Valve();
  a = Pipe("A", {KOVMathPoint(0, 0, 0), KOVMathPoint(400, 0, 0)});
  Link(part, 1, a, 2);
  // The flange's axis meets the pipe's 200 mm beyond its end and 50 mm from the flange's port.
  KOVIPLMNavOccurrence_var flange = PartAt("KOVFlange", "Flange",
                                           {{KOVMathPoint(600, -50, 0), KOVMathVector(0, 1, 0)},
                                            {KOVMathPoint(600, -150, 0), KOVMathVector(0, -1, 0)}});
  ASSERT_NE(NULL_var, Builder::Connect(part, PortOf(part, 2), flange, PortOf(flange, 1)));
  EXPECT_EQ(S_OK, Delete(1));
  EXPECT_EQ((Points{{0, 0, 0}, {400, 0, 0}, {600, 0, 0}, {600, -50, 0}}), PointsOf(a));
  double radius = 0.0;
  EXPECT_EQ(S_OK, Geometry(a)->GetBendRadius(3, radius));
  EXPECT_NEAR(50.0, radius, 1e-6);
}

TEST_F(PartDelete, BadRequestsAndPartsWithNothingJoined) {
  Line();
  EXPECT_EQ(E_INVALIDARG, Probe::Delete(manager, nullptr, nullptr, nullptr, 1));
  EXPECT_EQ(E_INVALIDARG, Delete(0, a, b));
  EXPECT_EQ((std::vector<KOVBaseUnknown*>(Ids({a, b}))), LinkedRoutes(part));
  KOVIPLMNavOccurrence_var alone = Valve("Alone");
  EXPECT_EQ(S_OK, Probe::Delete(manager, Whole(alone), nullptr, nullptr, 1));
  // A merge needs both routes.
  EXPECT_EQ(E_INVALIDARG, Probe::Merge(manager, nullptr, b, PartPort(part, 1), PartPort(part, 2)));
}

}  // namespace
