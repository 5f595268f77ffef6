// The pipe rewriting after a move: the points of each recorded pipe on the moved side follow
// the move, the inline-part mode keeps the node and makes a corner at its moved place, listed
// pipes collapse (their two neighbours connected), and the branches resting on moved points
// keep their place; with the pipe's direction at an object and its first coordinate point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dUpdatePartServices.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/PipeRewritingScene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::BranchSpec;
using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using KOVTest::Near;

constexpr char kBranchOffset[] = "Branch curve offset length";

class PipeRewriting : public KOVTest::PipeRewritingScene {
 protected:
  // Six points along X, 100 apart, the pipe placed 1000 along X.
  KOVIPLMNavOccurrence_var SixPoints() {
    std::vector<KOVMathPoint> points;
    for (int i = 0; i < 6; ++i)
      points.emplace_back(100.0 * i, 0, 0);
    return Pipe(points, KOVMathTransformation(KOVMathVector(1000, 0, 0)));
  }
  static std::vector<KOVMathPoint> Positions(KOVBaseUnknown* pipe) {
    std::vector<KOVMathPoint> positions;
    for (int i = 1; i <= Count(pipe); ++i)
      positions.push_back(At(pipe, i));
    return positions;
  }
  static bool IsChildOf(KOVIPLMNavOccurrence* father, KOVBaseUnknown* child) {
    KOVListValKOVBaseUnknown_var children;
    father->ListChildren(children);
    for (const KOVBaseUnknown_var& each : children)
      if (each->GetImpl() == child->GetImpl())
        return true;
    return false;
  }
  // The global position of the branch's point on the main route.
  static KOVMathPoint BranchEnd(KOVBaseUnknown* branch, KOVBaseUnknown* main, bool rigid) {
    KOVMathPoint position;
    KOVL3dGeometryServices::GetMathPoint(Builder::BranchPointOnCurve(branch, main), position,
                                         rigid ? main : branch);
    return position;
  }
};

// ---------------------------------------------------------------- runs

TEST_F(PipeRewriting, TheRunMovesThePointsOnTheRecordsSideUpToTheNode) {
  const KOVMathVector move(0, 0, 50);
  struct Case {
    int side, node;
    std::vector<int> moved;
    long result;
  };
  const std::vector<Case> cases = {
      {1, 4, {1, 2, 3, 4}, S_OK},
      {-1, 3, {3, 4, 5, 6}, S_OK},
      // A record at an end moves nothing, nor one beyond the pipe; with no other record
      // nothing was converted.
      {1, 1, {}, E_FAIL},
      {-1, 6, {}, E_FAIL},
      {1, 7, {}, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " node " << c.node);
    const KOVIPLMNavOccurrence_var pipe = SixPoints();
    const std::vector<KOVMathPoint> before = Positions(pipe);
    ReleaseRecords();
    Record(pipe, c.side, c.node);
    EXPECT_EQ(c.result, Adjust(move, 1));
    ASSERT_EQ(6, Count(pipe));
    for (int i = 1; i <= 6; ++i) {
      const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
      EXPECT_TRUE(Near(moved ? before[i - 1] + move : before[i - 1], At(pipe, i))) << i;
    }
  }
}

TEST_F(PipeRewriting, NoRecordIsRefusedAndARecordWithoutRouteIsPassedOver) {
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdatePartServices::AdjustPipes(nullptr, KOVMathVector(1, 0, 0), {},
                                                                KOVBaseUnknown_var(), 1));
  EXPECT_EQ(E_INVALIDARG, Adjust(KOVMathVector(1, 0, 0), 1));
  const KOVIPLMNavOccurrence_var valve = Valve(KOVMathPoint());
  Record(valve, 1, 2);
  records.Append(nullptr);
  EXPECT_EQ(E_FAIL, Adjust(KOVMathVector(1, 0, 0), 1));
}

// Port points follow their part; a computed point moves only once it is made real, which the
// inline-part mode and the translation without adjustability test do.
TEST_F(PipeRewriting, PortPointsStayAndComputedPointsMoveOnceMadeReal) {
  const KOVMathVector move(0, 0, 50);
  for (const int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    const KOVIPLMNavOccurrence_var pipe =
        Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}});
    const KOVIPLMNavOccurrence_var valve = Valve(KOVMathPoint(100, 0, 0));
    PutPort(pipe, valve, 2);
    PutComputed(pipe, 3, KOVMathPoint(200, 0, 0));
    const std::vector<KOVMathPoint> before = Positions(pipe);
    ReleaseRecords();
    Record(pipe, 1, 3);
    EXPECT_EQ(S_OK, Adjust(move, mode));
    EXPECT_TRUE(Near(before[0] + move, At(pipe, 1)));
    EXPECT_TRUE(Near(before[1], At(pipe, 2)));
    EXPECT_TRUE(Near(mode == 3 ? before[2] + move : before[2], At(pipe, 3)));
    const KOVIL3gGeomComputedPoint_var computed(PointAt(KOVIL3dRoute_var(pipe), 3));
    EXPECT_EQ(mode == 1, computed != NULL_var);
    EXPECT_TRUE(Near(before[4], At(pipe, Count(pipe))));
  }
}

// A moved place that cannot be had in the pipe's frame leaves the point where it is, and the
// pipe's rewriting answers a failure even though its later points moved.
TEST_F(PipeRewriting, APointWhoseMovedPlaceCannotBeConvertedIsNotWritten) {
  const KOVMathVector move(0, 0, 50);
  const KOVIPLMNavOccurrence_var pipe = SixPoints();
  const std::vector<KOVMathPoint> before = Positions(pipe);
  Record(pipe, 1, 3);
  {
    // The first point's position is read; its conversion back fails.
    KOVStandIn::ArmFaultAfter("KOVIFluMovable::GetPosition", 1, FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Adjust(move, 1));
    KOVStandIn::DisarmAllFaults();
  }
  EXPECT_TRUE(Near(before[0], At(pipe, 1)));
  EXPECT_TRUE(Near(before[1] + move, At(pipe, 2)));
  EXPECT_TRUE(Near(before[2] + move, At(pipe, 3)));
  EXPECT_TRUE(Near(before[3], At(pipe, 4)));
}

// A platform error during the rewriting ends it with the status reached: the first point's
// conversion.
TEST_F(PipeRewriting, APlatformErrorEndsTheRewritingWithTheStatusReached) {
  const KOVIPLMNavOccurrence_var pipe = SixPoints();
  Record(pipe, 1, 3);
  ScopedFault fault("KOVTevSpecUpdate::UpdateP", FaultKind::Raise);
  EXPECT_EQ(S_OK, Adjust(KOVMathVector(0, 0, 50), 1));
  EXPECT_EQ(1, KOVStandIn::FaultHits("KOVTevSpecUpdate::UpdateP"));
}

// ---------------------------------------------------------------- corners

TEST_F(PipeRewriting, TheInlineModeKeepsTheNodeAndPutsACornerAtItsMovedPlace) {
  const KOVMathVector move(0, 0, 100);
  struct Case {
    int side;
    // The expected points, by where they come from: a moved point, the node kept, the corner.
    std::vector<KOVMathPoint> expected;
  };
  const std::vector<Case> cases = {
      {1, {{0, 0, 100}, {100, 0, 100}, {100, 0, 0}, {200, 0, 0}}},
      {-1, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {200, 0, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    const KOVIPLMNavOccurrence_var pipe = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    ReleaseRecords();
    Record(pipe, c.side, 2);
    EXPECT_EQ(S_OK, Adjust(move, 2));
    ASSERT_EQ(4, Count(pipe));
    for (int i = 1; i <= 4; ++i)
      EXPECT_TRUE(Near(c.expected[i - 1], At(pipe, i))) << i;
  }
}

// A record that carries its point (a direction change): the corner goes in at that point, seen
// from the context, and no point of the pipe moves.
TEST_F(PipeRewriting, ARecordWithAPointMakesItsCornerThere) {
  const KOVIPLMNavOccurrence_var pipe = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
  const KOVIPLMNavOccurrence_var frame =
      builder.Part(root, "Frame", "Frame", KOVMathTransformation(KOVMathVector(0, 0, 500)));
  const KOVMathPoint target(300, 0, 0);
  Record(pipe, 1, 3, &target);
  EXPECT_EQ(E_FAIL, Adjust(KOVMathVector(0, 0, 100), 2, {}, KOVBaseUnknown_var(frame)));
  ASSERT_EQ(4, Count(pipe));
  EXPECT_TRUE(Near(KOVMathPoint(300, 0, 500), At(pipe, 3)));
  EXPECT_TRUE(Near(KOVMathPoint(200, 0, 0), At(pipe, 4)));
  // In another mode the point is not read.
  ReleaseRecords();
  Record(pipe, 1, 2, &target);
  EXPECT_EQ(E_FAIL, Adjust(KOVMathVector(0, 0, 100), 1));
  EXPECT_EQ(4, Count(pipe));
}

TEST_F(PipeRewriting, TheCornerIndexFollowsThePointsAroundTheNode) {
  const KOVIPLMNavOccurrence_var valve = Valve(KOVMathPoint(300, 0, 0));
  // A port at the last point, preceded by a directional point.
  const KOVIPLMNavOccurrence_var end = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}});
  PutDirectional(end, 3, PutPort(end, valve, 4));
  // A port followed by an offset point and a directional point.
  const KOVIPLMNavOccurrence_var inside =
      Pipe({{0, 0, 0}, {300, 0, 0}, {250, 0, 0}, {200, 0, 0}, {0, 0, 0}});
  const KOVISpecObject_var copy = PutPort(inside, valve, 2);
  PutOffset(inside, valve, 3);
  PutDirectional(inside, 4, copy);
  // Two ports, the second at the last point: the index falls to 1 and is not lowered further.
  const KOVIPLMNavOccurrence_var start = Pipe({{0, 0, 0}, {300, 0, 0}});
  PutPort(start, Valve(KOVMathPoint(0, 0, 0), "Other"), 1);
  PutPort(start, valve, 2);
  const KOVIPLMNavOccurrence_var plain = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});

  struct Case {
    KOVBaseUnknown* pipe;
    int index, side1, otherSide;
  };
  const std::vector<Case> cases = {
      {end, 4, 3, 2}, {inside, 2, 4, 3}, {start, 2, 1, 1}, {plain, 2, 2, 2}, {plain, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Count(c.pipe) << " points, index " << c.index);
    for (const int side : {1, -1}) {
      int index = c.index;
      Probe::CornerIndex(KOVIL3dRoute_var(c.pipe), side, index, index);
      EXPECT_EQ(side == 1 ? c.side1 : c.otherSide, index) << "side " << side;
    }
  }

  std::vector<int> kinds;
  const KOVIPLMNavOccurrence_var two = Pipe({{0, 0, 0}, {100, 0, 0}});
  EXPECT_EQ(S_OK, Probe::Kinds(KOVIL3dRoute_var(two), 1, kinds));
  EXPECT_EQ((std::vector<int>{-1, -1, 0, 0, -1}), kinds);
  EXPECT_EQ(S_OK, Probe::Kinds(KOVIL3dRoute_var(inside), 3, kinds));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 0}), kinds);
  EXPECT_EQ(E_FAIL, Probe::Kinds(KOVIL3dRoute_var(two), 3, kinds));
  EXPECT_EQ(E_FAIL, Probe::Kinds(KOVIL3dRoute_var(), 1, kinds));
}

TEST_F(PipeRewriting, ACornerPairGoesInAtTheIndexAndAfterIt) {
  const KOVIPLMNavOccurrence_var pipe = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
  KOVMathPoint first(50, 50, 0), second(60, 60, 0);
  EXPECT_EQ(S_OK, Probe::Corner(KOVIL3dRoute_var(pipe), &first, &second, 1, 2));
  ASSERT_EQ(5, Count(pipe));
  EXPECT_TRUE(Near(first, At(pipe, 2)));
  EXPECT_TRUE(Near(second, At(pipe, 3)));
  EXPECT_EQ(E_FAIL, Probe::Corner(KOVIL3dRoute_var(), &first, nullptr, 1, 2));
  {
    ScopedFault fault("KOVIL3dGeometryFactory::CreatePoint", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::Corner(KOVIL3dRoute_var(pipe), &first, nullptr, 1, 2));
  }
  EXPECT_EQ(5, Count(pipe));
}

// ---------------------------------------------------------------- collapse

class Collapse : public PipeRewriting {
 protected:
  void SetUp() override {
    PipeRewriting::SetUp();
    first = Valve(KOVMathPoint(0, 0, 0), "First");
    second = Valve(KOVMathPoint(0, 0, 0), "Second");
    pipe = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    ASSERT_NE(NULL_var, Builder::Connect(first, Port(first), pipe, PointAt(route(), 1)));
  }
  KOVIL3dRoute_var route() { return KOVIL3dRoute_var(pipe); }
  static KOVBaseUnknown* Port(KOVBaseUnknown* part) { return Builder::PortsOf(part)[1]; }

  KOVIPLMNavOccurrence_var first, second, pipe;
};

TEST_F(Collapse, AListedPipeGoesAndItsNeighboursAreConnected) {
  ASSERT_NE(NULL_var, Builder::Connect(second, Port(second), pipe, PointAt(route(), 3)));
  const std::vector<KOVMathPoint> before = Positions(pipe);
  Record(pipe, 1, 2);
  EXPECT_EQ(S_OK, Adjust(KOVMathVector(0, 0, 50), 1, {1}));
  EXPECT_FALSE(IsChildOf(root, pipe));
  EXPECT_NE(NULL_var, Builder::ConnectionBetween(first, Port(first), second, Port(second)));
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(Near(before[i - 1], At(pipe, i))) << i;  // never rewritten
}

// A listed record with its own point in the inline mode still makes its corner first.
TEST_F(Collapse, AListedRecordWithAPointMakesItsCornerBeforeTheCollapse) {
  ASSERT_NE(NULL_var, Builder::Connect(second, Port(second), pipe, PointAt(route(), 3)));
  const KOVMathPoint target(150, 50, 0);
  Record(pipe, 1, 3, &target);
  EXPECT_EQ(S_OK, Adjust(KOVMathVector(0, 0, 50), 2, {1}));
  EXPECT_FALSE(IsChildOf(root, pipe));
  EXPECT_NE(NULL_var, Builder::ConnectionBetween(first, Port(first), second, Port(second)));
  ASSERT_EQ(4, Count(pipe));
  EXPECT_TRUE(Near(target, At(pipe, 3)));
}

TEST_F(Collapse, APipeThatCannotBeCollapsedStays) {
  // One connection only.
  EXPECT_EQ(E_FAIL, Probe::Collapse(pipe));
  EXPECT_TRUE(IsChildOf(root, pipe));
  // The far end joins another pipe at its route point, which is no port: the neighbours cannot
  // be connected, so the pipe is not removed.
  const KOVIPLMNavOccurrence_var next = Pipe({{200, 0, 0}, {300, 0, 0}});
  ASSERT_NE(NULL_var,
            Builder::Connect(pipe, PointAt(route(), 3), next, PointAt(KOVIL3dRoute_var(next), 1)));
  EXPECT_EQ(E_FAIL, Probe::Collapse(pipe));
  EXPECT_TRUE(IsChildOf(root, pipe));
  EXPECT_EQ(1, Builder::ConnectionCountAt(first, Port(first)));
  EXPECT_EQ(E_FAIL, Probe::Collapse(nullptr));
}

TEST_F(Collapse, AFailedConnectionAfterTheRemovalAnswersAFailure) {
  ASSERT_NE(NULL_var, Builder::Connect(second, Port(second), pipe, PointAt(route(), 3)));
  ScopedFault fault("KOVITevConnectionFactory::CreateConnection", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Probe::Collapse(pipe));
  EXPECT_FALSE(IsChildOf(root, pipe));
}

// ---------------------------------------------------------------- branches

// A branch on the main route's second point keeps its place whichever end the main route's
// points were moved from.
TEST_F(PipeRewriting, ABranchOnAMovedPointKeepsItsPlace) {
  struct Case {
    int side;
    KOVMathVector move;
  };
  for (const Case& c : {Case{1, KOVMathVector(100, 0, 0)}, Case{-1, KOVMathVector(-100, 0, 0)},
                        Case{1, KOVMathVector(-100, 0, 0)}}) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " move " << c.move.GetX());
    BranchSpec spec;
    spec.node = 2;
    spec.offset = 0.3;
    spec.points = {{1300, 500, 0}};
    const KOVStandIn::BranchedRoute made =
        builder.MainRouteWithBranches(root, Spec({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}), {spec});
    const KOVMathPoint before = BranchEnd(made.branches[0], made.main, false);
    ASSERT_TRUE(Near(KOVMathPoint(1300, 0, 0), before));
    ReleaseRecords();
    Record(made.main, c.side, 2);
    EXPECT_EQ(S_OK, Adjust(c.move, 1));
    EXPECT_TRUE(Near(KOVMathPoint(1000, 0, 0) + c.move, At(made.main, 2)));
    EXPECT_TRUE(Near(before, BranchEnd(made.branches[0], made.main, false), 0.001));
  }
}

TEST_F(PipeRewriting, ARigidBranchsOffsetFollowsTheMove) {
  struct Case {
    KOVMathVector move;
    int node;
    double offset;
  };
  const std::vector<Case> cases = {
      {KOVMathVector(100, 0, 0), 2, 0.2},
      {KOVMathVector(-100, 0, 0), 2, 0.4},
      {KOVMathVector(0, 100, 0), 2, 0.3},  // across the pipe
      {KOVMathVector(100, 0, 0), 1, 0.3},  // the reference point did not move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "move " << c.move.GetX() << " node " << c.node);
    BranchSpec spec;
    spec.node = 2;
    spec.offset = 0.3;
    spec.rigid = true;
    spec.points = {{1300, 500, 0}};
    const KOVStandIn::BranchedRoute made = builder.MainRouteWithBranches(
        root, Spec({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}}), {spec});
    const KOVISpecObject_var branchPoint = PointAt(KOVIL3dRoute_var(made.branches[0]), 1);
    ASSERT_TRUE(Builder::SetLengthAttribute(branchPoint, kBranchOffset, 0.3));
    ReleaseRecords();
    Record(made.main, c.node == 1 ? -1 : 1, c.node == 1 ? 3 : 2);
    EXPECT_EQ(S_OK, Adjust(c.move, 1));
    EXPECT_NEAR(c.offset, Builder::AttributeLength(branchPoint, kBranchOffset).value_or(-1), 1e-9);
  }
}

TEST_F(PipeRewriting, TheBranchCorrectionsRefuseOrStopOnMissingPieces) {
  BranchSpec spec;
  spec.node = 2;
  spec.offset = 0.3;
  spec.rigid = true;
  spec.points = {{1300, 500, 0}};
  const KOVStandIn::BranchedRoute made =
      builder.MainRouteWithBranches(root, Spec({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}}), {spec});
  const KOVISpecObject_var branchPoint = PointAt(KOVIL3dRoute_var(made.branches[0]), 1);
  ASSERT_TRUE(Builder::SetLengthAttribute(branchPoint, kBranchOffset, 0.3));
  KOVListValKOVISpecObject_var points;
  const KOVMathVector move(100, 0, 0);
  Record(made.main, 1, 2);
  EXPECT_EQ(E_INVALIDARG, Probe::RigidBranches(&records, points, move));
  EXPECT_EQ(E_INVALIDARG, Probe::FlexBranches(&records, points, move));
  points.Append(PointAt(KOVIL3dRoute_var(made.main), 2));
  EXPECT_EQ(E_INVALIDARG, Probe::RigidBranches(nullptr, points, move));
  {
    // A branch lookup that fails passes the pipe over; a failing branch-port listing ends it.
    ScopedFault fault("KOVITevRoute::ListObjectsAtBranchPorts", FaultKind::Fail);
    EXPECT_EQ(S_OK, Probe::RigidBranches(&records, points, move));
  }
  {
    ScopedFault fault("KOVITevBranchPortsMgr::ListBranchPorts", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Probe::RigidBranches(&records, points, move));
  }
  EXPECT_NEAR(0.3, Builder::AttributeLength(branchPoint, kBranchOffset).value_or(-1), 1e-9);
  // A branch route whose reference cannot be traced to the pipe ends the flexible form.
  {
    ScopedFault fault("KOVTevProdServices::GetImportFeatureSourceShallow", FaultKind::Fail);
    BranchSpec routeBranch = spec;
    routeBranch.rigid = false;
    builder.Branch(root, made.main, routeBranch);
    EXPECT_EQ(E_FAIL, Probe::FlexBranches(&records, points, move));
  }
  records.Append(nullptr);
  EXPECT_EQ(E_FAIL, Probe::FlexBranches(&records, points, move));
}

// ---------------------------------------------------------------- queries

TEST_F(PipeRewriting, TheFirstCoordinatePointFromEitherEnd) {
  const KOVIPLMNavOccurrence_var valve = Valve(KOVMathPoint(100, 0, 0));
  const KOVIPLMNavOccurrence_var pipe =
      Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}});
  PutPort(pipe, valve, 2);
  PutComputed(pipe, 4, KOVMathPoint(300, 0, 0));
  KOVIL3dRoute_var route(pipe);
  int index = -1;
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::GetFirstPointCoordNode(route, 1, index));
  EXPECT_EQ(3, index);
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::GetFirstPointCoordNode(route, -1, index));
  EXPECT_EQ(4, index);  // a computed point counts
  KOVIL3dRoute_var two(Pipe({{0, 0, 0}, {100, 0, 0}}));
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::GetFirstPointCoordNode(two, 1, index));
  EXPECT_EQ(0, index);
  KOVIL3dRoute_var none;
  EXPECT_EQ(E_FAIL, KOVL3dUpdatePartServices::GetFirstPointCoordNode(none, 1, index));
}

TEST_F(PipeRewriting, APipeEndingAtTheObjectRunsTowardsIt) {
  const KOVIPLMNavOccurrence_var valve = Valve(KOVMathPoint(200, 0, 0));
  const KOVIPLMNavOccurrence_var other = Valve(KOVMathPoint(0, 0, 0), "Other");
  const KOVIPLMNavOccurrence_var pipe = Pipe({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
  const KOVIL3dRoute_var route(pipe);
  int direction = 0;
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::GetDirectionOfPipe(route, valve, direction));
  EXPECT_EQ(1, direction);  // a plain last point
  PutPort(pipe, valve, 3);
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::GetDirectionOfPipe(route, valve, direction));
  EXPECT_EQ(-1, direction);
  KOVL3dUpdatePartServices::GetDirectionOfPipe(route, other, direction);
  EXPECT_EQ(1, direction);
  EXPECT_EQ(E_INVALIDARG,
            KOVL3dUpdatePartServices::GetDirectionOfPipe(KOVIL3dRoute_var(), valve, direction));
  EXPECT_EQ(1, direction);
}

}  // namespace
