// Deleting the features of points that left a route: what still uses a point keeps it (other
// features of the route's part, branches standing on it), and the copies connected objects
// imported of a deleted point lose their links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIL3dRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevConnectable.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVTevProdServices.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

namespace {

using KOVTest::Held;
using KOVTest::List;

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::ScopedFault;

PortSpec Port(const std::string& name, const KOVMathPoint& origin) {
  PortSpec port;
  port.name = name;
  port.origin = origin;
  return port;
}

bool Deleted(const KOVISpecObject_var& feature) {
  KOVISpecObject_var father = Held(feature->GetFather());
  return father == NULL_var;
}

// A copy that still traces back to its source.
bool Linked(const KOVISpecObject_var& copy) {
  return KOVIMechanicalImportInternal_var(copy.get()) != NULL_var;
}

KOVListValKOVISpecObject_var Empties(int count) {
  KOVListValKOVISpecObject_var list;
  for (int i = 0; i < count; ++i)
    list.Append(KOVISpecObject_var());
  return list;
}

class RemovedPoints : public KOVTest::RouteScene {
 protected:
  // A main route with removed point features in its part: one nothing uses, one a staying
  // directional point starts from, one whose directional point is removed with it, and one a
  // branch route stands on.
  struct Scene {
    KOVIPLMNavOccurrence_var occurrence;
    KOVIL3dRoute_var route;
    KOVISpecObject_var unused, usedByStaying, startOfRemoved, removedDirectional, underBranch;
    KOVListValKOVISpecObject_var All() const {
      return List({unused, usedByStaying, startOfRemoved, removedDirectional, underBranch});
    }
  };

  Scene MakeScene(const std::string& name) {
    Scene scene;
    KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    spec.name = name;
    scene.occurrence = Rigid(spec);
    scene.route = scene.occurrence;
    KOVIPLMNavOccurrence* main = scene.occurrence;
    scene.unused = Builder::Point(main, {0, 500, 0}, "Unused");
    scene.usedByStaying = Builder::Point(main, {0, 600, 0}, "UsedByStaying");
    Builder::DirectionalPoint(main, scene.usedByStaying, {1, 0, 0}, 100.0);
    scene.startOfRemoved = Builder::Point(main, {0, 700, 0}, "StartOfRemoved");
    scene.removedDirectional =
        Builder::DirectionalPoint(main, scene.startOfRemoved, {1, 0, 0}, 100.0);
    scene.underBranch = Builder::Point(main, {0, 800, 0}, "UnderBranch");

    KOVStandIn::RouteSpec branchSpec = Spec({{0, 800, 0}, {0, 800, 1000}});
    branchSpec.name = name + "Branch";
    KOVIPLMNavOccurrence_var branch = Rigid(branchSpec);
    KOVISpecObject_var reference = Builder::Import(scene.underBranch, main, branch);
    KOVISpecObject_var curve = Builder::PolylineCurve(branch, {{0, 0, 0}, {0, 1000, 0}});
    KOVISpecObject_var end = Builder::PointOnCurve(branch, curve, reference);
    EXPECT_NE(NULL_var, Builder::Connect(main, PointAt(scene.route, 1), branch, end));
    return scene;
  }

  // A valve connected to the route at two ports (both at its first point), so that the same
  // object is reached through two connections.
  KOVIPLMNavOccurrence_var ConnectedValve(const Scene& scene) {
    KOVIPLMNavOccurrence_var valve = builder.PartWithPorts(
        root, "Valve", "V1", {Port("In", {0, 0, 0}), Port("Out", {100, 0, 0})});
    KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(valve);
    for (int p = 1; p <= 2; ++p)
      EXPECT_NE(NULL_var,
                Builder::Connect(scene.occurrence, PointAt(scene.route, 1), valve, ports[p]));
    return valve;
  }
};

TEST_F(RemovedPoints, EachFormKeepsWhatIsStillUsed) {
  Scene first = MakeScene("First");
  KOVListValKOVISpecObject_var points = first.All();
  EXPECT_EQ(S_OK, first.route->DeleteRemovedPoints(points));
  EXPECT_TRUE(Deleted(first.unused));
  EXPECT_FALSE(Deleted(first.usedByStaying));
  // The plain form does not look at who the user is.
  EXPECT_FALSE(Deleted(first.startOfRemoved));
  EXPECT_TRUE(Deleted(first.removedDirectional));
  EXPECT_FALSE(Deleted(first.underBranch));
  // The three-list form, read afresh for each of the three points that get that far.
  const std::vector<std::vector<std::string>> formOne{{"1"}};
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1"}, {"1"}, {"1"}}),
            JournalOf("KOVITevConnectable::ListConnections"));
  KOVStandIn::ClearJournal();

  Scene second = MakeScene("Second");
  KOVListValKOVISpecObject_var listed = second.All();
  KOVListValKOVISpecObject_var companions = Empties(listed.Size());
  EXPECT_EQ(S_OK,
            second.route->DeleteRemovedPointsOptimized(second.occurrence, listed, companions));
  EXPECT_TRUE(Deleted(second.unused));
  EXPECT_FALSE(Deleted(second.usedByStaying));
  EXPECT_TRUE(Deleted(second.startOfRemoved));
  EXPECT_TRUE(Deleted(second.removedDirectional));
  EXPECT_FALSE(Deleted(second.underBranch));
  EXPECT_EQ(formOne, JournalOf("KOVITevConnectable::ListConnections"));  // once, form 1
}

TEST_F(RemovedPoints, OptimizedCutsEveryCopyOnceAndDeletesCompanionsFirst) {
  Scene scene = MakeScene("Main");
  KOVIPLMNavOccurrence_var valve = ConnectedValve(scene);
  // A copy cut long ago comes first in the set: it cannot be a copy of any removed point.
  KOVISpecObject_var old =
      Builder::Import(Builder::Point(scene.occurrence, {5, 5, 5}, "Old"), scene.occurrence, valve);
  KOVIMechanicalImportInternal_var(old.get())->BreakImportLink();
  KOVISpecObject_var second = Builder::Point(scene.occurrence, {0, 900, 0}, "Second");
  KOVISpecObject_var firstCopy = Builder::Import(scene.unused, scene.occurrence, valve);
  KOVISpecObject_var secondCopy = Builder::Import(second, scene.occurrence, valve);
  KOVISpecObject_var companion = Builder::Point(scene.occurrence, {0, 950, 0}, "Support");

  KOVListValKOVISpecObject_var points = List({scene.unused, second});
  KOVListValKOVISpecObject_var companions = List({companion, KOVISpecObject_var()});
  EXPECT_EQ(S_OK, scene.route->DeleteRemovedPointsOptimized(scene.occurrence, points, companions));
  EXPECT_TRUE(Deleted(scene.unused));
  EXPECT_TRUE(Deleted(second));
  EXPECT_TRUE(Deleted(companion));
  for (const KOVISpecObject_var& copy : {firstCopy, secondCopy}) {
    EXPECT_FALSE(Deleted(copy)) << "the copy stays in the valve's part";
    EXPECT_FALSE(Linked(copy));
  }
}

TEST_F(RemovedPoints, PointingElementsAreCopiesInTheConnectedObjectsOwnPart) {
  Scene scene = MakeScene("Main");
  KOVIPLMNavOccurrence_var valve = ConnectedValve(scene);
  KOVISpecObject_var copy = Builder::Import(scene.unused, scene.occurrence, valve);
  // The copy is no user of the point: the point goes and the copy loses its link.
  KOVListValKOVISpecObject_var points = List({scene.unused});
  KOVListValKOVISpecObject_var companions = Empties(1);
  EXPECT_EQ(S_OK, scene.route->DeleteRemovedPointsOptimized(scene.occurrence, points, companions));
  EXPECT_TRUE(Deleted(scene.unused));
  EXPECT_FALSE(Linked(copy));
}

TEST_F(RemovedPoints, VertexReferencesAndSelfAggregatedDirectionalPointsStay) {
  Scene scene = MakeScene("Main");
  KOVISpecObject_var vertex = Builder::VertexFeature(
      scene.occurrence, Builder::Point(scene.occurrence, {1, 1, 1}, "Corner"));
  KOVISpecObject_var ownStart =
      Builder::DirectionalPointWithOwnStart(scene.occurrence, {2, 2, 2}, {1, 0, 0}, 50.0);
  KOVListValKOVISpecObject_var points = List({vertex, ownStart, scene.unused});
  EXPECT_EQ(S_OK, scene.route->DeleteRemovedPoints(points));
  EXPECT_FALSE(Deleted(vertex));
  EXPECT_FALSE(Deleted(ownStart));
  EXPECT_TRUE(Deleted(scene.unused));

  // The optimised form does not look at the point's own deletion.
  KOVISpecObject_var more = Builder::Point(scene.occurrence, {3, 3, 3}, "More");
  KOVListValKOVISpecObject_var again = List({vertex, more});
  KOVListValKOVISpecObject_var companions = Empties(2);
  EXPECT_EQ(S_OK, scene.route->DeleteRemovedPointsOptimized(scene.occurrence, again, companions));
  EXPECT_FALSE(Deleted(vertex));
  EXPECT_TRUE(Deleted(more));
}

TEST_F(RemovedPoints, BadArgumentsDeleteNothing) {
  Scene scene = MakeScene("Main");
  KOVListValKOVISpecObject_var none;
  EXPECT_EQ(E_INVALIDARG, scene.route->DeleteRemovedPoints(none));

  KOVListValKOVISpecObject_var two = List({scene.unused, scene.unused});
  KOVListValKOVISpecObject_var three = Empties(3);
  EXPECT_EQ(E_INVALIDARG, scene.route->DeleteRemovedPointsOptimized(scene.occurrence, two, three));
  KOVListValKOVISpecObject_var twoEmpty = Empties(2);
  EXPECT_EQ(E_INVALIDARG,
            scene.route->DeleteRemovedPointsOptimized(KOVIPLMNavOccurrence_var(), two, twoEmpty));
  EXPECT_EQ(E_INVALIDARG, scene.route->DeleteRemovedPointsOptimized(scene.occurrence, none, none));
  EXPECT_FALSE(Deleted(scene.unused));
}

struct FailureCase {
  std::string name;
  std::string call;  // the platform call armed to fail every time
  bool optimized;
  bool withCompanion = false;
};

class RemovedPointFailures : public RemovedPoints,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemovedPointFailures, StopWithTheUnusedPointStillThere) {
  const FailureCase& c = GetParam();
  Scene scene = MakeScene("Main");
  KOVISpecObject_var companion = Builder::Point(scene.occurrence, {0, 950, 0}, "Support");
  KOVListValKOVISpecObject_var points = List({scene.unused});
  KOVListValKOVISpecObject_var companions = c.withCompanion ? List({companion}) : Empties(1);
  ScopedFault fault(c.call, FaultKind::Fail);
  const long rc =
      c.optimized ? scene.route->DeleteRemovedPointsOptimized(scene.occurrence, points, companions)
                  : scene.route->DeleteRemovedPoints(points);
  EXPECT_EQ(E_FAIL, rc);
  EXPECT_FALSE(Deleted(scene.unused));
}

INSTANTIATE_TEST_SUITE_P(
    , RemovedPointFailures,
    ::testing::Values(
        FailureCase{"ConnectionsUnreadable", "KOVITevConnectable::ListConnections", false},
        FailureCase{"BranchUntraceable", "KOVTevProdServices::GetImportFeatureSourceShallow",
                    false},
        FailureCase{"OptimizedBranchUntraceable",
                    "KOVTevProdServices::GetImportFeatureSourceShallow", true},
        FailureCase{"NoLifeCycleServices", "KOVTevServicesFactory::CreateKOVITevLifeCycleServices",
                    false},
        FailureCase{"OptimizedNoLifeCycleServices",
                    "KOVTevServicesFactory::CreateKOVITevLifeCycleServices", true},
        FailureCase{"CompanionNotDeleted", "KOVITevLifeCycleServices::DeleteFeature", true, true}),
    KOVTest::CaseName());

TEST_F(RemovedPoints, AFailureLeavesTheEarlierPointsDeleted) {
  Scene scene = MakeScene("Main");
  KOVISpecObject_var later = Builder::Point(scene.occurrence, {0, 900, 0}, "Later");
  KOVListValKOVISpecObject_var points = List({scene.unused, KOVISpecObject_var(), later});
  KOVListValKOVISpecObject_var companions = Empties(3);
  EXPECT_EQ(E_FAIL,
            scene.route->DeleteRemovedPointsOptimized(scene.occurrence, points, companions));
  EXPECT_TRUE(Deleted(scene.unused));
  EXPECT_FALSE(Deleted(later));

  // The plain form reads the connections for each point: a read failing for the second
  // point stops there and leaves it.
  KOVISpecObject_var first = Builder::Point(scene.occurrence, {0, 910, 0}, "First");
  KOVStandIn::ArmFaultAfter("KOVITevConnectable::ListConnections", 1, FaultKind::Fail);
  KOVListValKOVISpecObject_var pair = List({first, later});
  EXPECT_EQ(E_FAIL, scene.route->DeleteRemovedPoints(pair));
  KOVStandIn::DisarmFault("KOVITevConnectable::ListConnections");
  EXPECT_TRUE(Deleted(first));
  EXPECT_FALSE(Deleted(later));

  // A route that is no connectable object cannot be asked for its branches.
  KOVStandIn::Refuse(scene.occurrence, IID_KOVITevConnectable);
  KOVListValKOVISpecObject_var rest = List({later});
  KOVListValKOVISpecObject_var one = Empties(1);
  EXPECT_EQ(E_FAIL, scene.route->DeleteRemovedPoints(rest));
  EXPECT_EQ(E_FAIL, scene.route->DeleteRemovedPointsOptimized(scene.occurrence, rest, one));
  EXPECT_FALSE(Deleted(later));
}

TEST_F(RemovedPoints, ScenesRelease) {
  // The fixture checks that all of it is released once the test is over.
  KOVIPLMNavOccurrence_var pipe = builder.RigidRoute(root, Spec({{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var valve =
      builder.PartWithPorts(root, "Valve", "V1", {Port("In", {0, 0, 0})});
  KOVIL3dRoute_var route = pipe;
  Builder::Connect(pipe, PointAt(route, 1), valve, Builder::PortsOf(valve)[1]);
  KOVISpecObject_var point = Builder::Point(pipe, {0, 500, 0});
  Builder::Import(point, pipe, valve);
  KOVISpecObject_var other = Builder::Point(pipe, {0, 600, 0});
  KOVListValKOVISpecObject_var points = List({point});
  KOVListValKOVISpecObject_var companions = Empties(1);
  route->DeleteRemovedPointsOptimized(pipe, points, companions);
  KOVListValKOVISpecObject_var more = List({other});
  route->DeleteRemovedPoints(more);
}

}  // namespace
