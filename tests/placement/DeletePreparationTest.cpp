// The steps the delete services take before a delete: the routes drawn parallel to a master
// route lose their links to it, and the selected objects that hang together form one chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIPrdObject.h"
#include "KOVITevConnectable.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "support/Held.h"
#include "support/NetworkScene.h"
#include "support/RouteScene.h"

// Builds small networks of routes and parts, runs three steps of the update manager on them
// through static forwarders, and judges each step by reading the model again afterwards. In the
// slave tests one step fills a list of candidate slaves and the next takes that list and cuts the
// references of their parallel points; a reference counts as linked while its source can still be
// looked up. In the selection tests the caller lists the start object's connections first and
// hands them over with the selection, and the manager fills the chain. Faults set on single calls
// show what has already changed when a step fails halfway.
struct KOVL3dUpdateManagerDeleteProbe {
  static long Candidates(KOVL3dUpdateManager& manager, KOVIPLMNavOccurrence* deleted,
                         KOVListValKOVBaseUnknown_var& slaves) {
    return manager.CheckIfObjBeingDeletedIsMaterRouteForParallelRouting(deleted, slaves);
  }
  static long Isolate(KOVL3dUpdateManager& manager, KOVIPLMNavOccurrence* master,
                      KOVListValKOVBaseUnknown_var& slaves) {
    return manager.IsolateSlaveRouteLinks(master, slaves);
  }
  // The connected list must already describe start: Walk fills it with ListConnections before it
  // comes here. With an empty list the call succeeds and leaves the chain empty, without even the
  // start in it.
  static long Chain(KOVL3dUpdateManager& manager, KOVBaseUnknown_var& start,
                    KOVListPtrKOVBaseUnknown& connected, KOVListValKOVBaseUnknown_var& selection,
                    KOVListValKOVBaseUnknown_var& chain, unsigned char enabled) {
    return manager.ManageMultipleSelection(start, connected, selection, chain, enabled);
  }
};

namespace {

using KOVTest::Held;
using Probe = KOVL3dUpdateManagerDeleteProbe;
using KOVStandIn::Builder;

// Whether an imported feature still follows a source.
bool Linked(KOVBaseUnknown* copy) {
  // The outputs start null because all three go to Held whether or not the lookup succeeds.
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  // Success of the lookup is the whole answer; the objects it returns are not looked at. After
  // isolation the lookup is expected to fail, which is what brings LinkedCount down to 0.
  const long rc = KOVTevProdServices::GetImportFeatureSourceShallow(copy, product, source,
                                                                    sourceProduct, 1, 0, nullptr);
  Held(product);
  Held(sourceProduct);
  Held(source);
  return SUCCEEDED(rc);
}

// One function serves the four master getters through a pointer to member. The getter's return
// code is not looked at, so a getter that fails without setting its output and one that has
// nothing to give both come out as a null reference. The point must be a parallel point;
// MasterReferences checks that before it calls.
KOVISpecObject_var Reference(KOVBaseUnknown* point,
                             long (KOVIL3gParallelPoint::*get)(KOVISpecObject*&)) {
  KOVISpecObject* raw = nullptr;
  (KOVIL3gParallelPoint_var(point).get()->*get)(raw);
  return Held(raw);
}

// The master references of every parallel point of the route, in point order.
std::vector<KOVISpecObject_var> MasterReferences(KOVIL3dRoute* route) {
  // A reference used by several points is listed once for each use, so the size counts uses and
  // not copies. Null references are left out, so a point without a next master adds three entries
  // instead of four.
  std::vector<KOVISpecObject_var> references;
  KOVListValKOVISpecObject_var points;
  route->GetAllPoints(points);
  for (const KOVISpecObject_var& point : points) {
    // Ordinary route points have no master and add nothing, so a slave that is parallel over part
    // of its length lists only that part.
    if (KOVIL3gParallelPoint_var(point.get()) == NULL_var)
      continue;
    // The order of these getters is part of the result: the test with two masters compares its
    // flags by position in this list.
    for (auto get :
         {&KOVIL3gParallelPoint::GetMasterCrvExtRef, &KOVIL3gParallelPoint::GetMasterSectionExtRef,
          &KOVIL3gParallelPoint::GetCurrentMasterExtRef,
          &KOVIL3gParallelPoint::GetNextMasterExtRef})
      if (KOVISpecObject_var reference = Reference(point, get))
        references.push_back(reference);
  }
  return references;
}

// Counts uses, like MasterReferences: one copy shared by three points adds three while it is
// linked and nothing once it is cut.
int LinkedCount(KOVIL3dRoute* route) {
  int linked = 0;
  for (const KOVISpecObject_var& reference : MasterReferences(route))
    linked += Linked(reference) ? 1 : 0;
  return linked;
}

// Element 0 is the route's point 1. The occurrence is passed to GetMathPoint here, unlike in
// DrawParallel, so the values taken before and after a step must come from the same occurrence to
// be comparable.
std::vector<KOVMathPoint> Positions(KOVIL3dRoute* route, KOVBaseUnknown* occurrence) {
  std::vector<KOVMathPoint> positions;
  KOVListValKOVISpecObject_var points;
  route->GetAllPoints(points);
  for (const KOVISpecObject_var& point : points) {
    KOVMathPoint at;
    KOVL3dGeometryServices::GetMathPoint(point, at, occurrence);
    positions.push_back(at);
  }
  return positions;
}

// Five separate routes for each test. Nothing is parallel or joined after SetUp: a test draws the
// links with DrawParallel and makes the connections with Join, and the two are independent of each
// other.
class SlaveIsolation : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    master = Route("Master", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    other = Route("OtherMaster", {{0, 0, 900}, {1000, 0, 900}, {1000, 1000, 900}});
    // Both slaves keep 100 from the master on both legs: the first lies inside the turn (y 100
    // against 0, then x 900 against 1000), the second straight above it.
    first = Route("FirstSlave", {{0, 100, 0}, {900, 100, 0}, {900, 1000, 0}});
    second = Route("SecondSlave", {{0, 0, 100}, {1000, 0, 100}, {1000, 1000, 100}});
    branch = Route("Branch", {{500, 0, 0}, {500, -800, 0}});
  }

  KOVIPLMNavOccurrence_var Route(const std::string& name, std::vector<KOVMathPoint> points) {
    KOVStandIn::RouteSpec spec = Spec(std::move(points));
    spec.name = name;
    return Rigid(spec);
  }
  static KOVIL3dRoute_var AsRoute(KOVBaseUnknown* occurrence) {
    return KOVIL3dRoute_var(occurrence);
  }

  // The slave's points first to last become parallel points of the master's points of the
  // same numbers (the last without a next master), at the slave's own places.
  static void DrawParallel(KOVBaseUnknown* slave, KOVBaseUnknown* masterRoute, int firstIndex,
                           int lastIndex) {
    // Works in three passes: collect the master points and the slave's own places, create the
    // linked points, then put them in place of the slave's points.
    KOVIL3dRoute_var slaveRoute = AsRoute(slave);
    KOVIL3dRoute_var masterOf = AsRoute(masterRoute);
    KOVL3gParallelPointData data;
    data.SetAlgoDetailsForParallelPoint(100.0, 1, 2);
    KOVListValKOVBaseUnknown_var masterPoints, nextMasters, created;
    std::vector<KOVMathPoint> at;
    for (int i = firstIndex; i <= lastIndex; ++i) {
      masterPoints.Append(PointAt(masterOf, i));
      // The next masters are the master points without the first. For 1 to 3 the masters are 1, 2,
      // 3 and the next masters 2, 3; for 3 to 3 there is no next master at all.
      if (i > firstIndex)
        nextMasters.Append(PointAt(masterOf, i));
      KOVMathPoint local;
      KOVL3dGeometryServices::GetMathPoint(PointAt(slaveRoute, i), local);
      at.push_back(local);
    }
    // The list takes the addresses of the elements of at, so it is filled only after at has
    // stopped growing; a later push_back could move the elements and leave the addresses dangling.
    KOVListPtrKOVMathPoint list;
    for (KOVMathPoint& point : at)
      list.Append(&point);
    ASSERT_EQ(S_OK, slaveRoute->CreateParallelRoutePtsWithLink(masterOf, &data, nullptr, list,
                                                               masterPoints, nextMasters, created));
    // The created list counts from 1 whatever the first index is: for 3 to 3, slave point 3 is
    // replaced by created[1].
    for (int i = firstIndex; i <= lastIndex; ++i)
      ASSERT_EQ(S_OK, Geometry(slave)->ReplacePoint(
                          KOVISpecObject_var(created[i - firstIndex + 1].get()), i, 0));
  }
  // The two routes are joined at a point of each.
  static void Join(KOVBaseUnknown* a, int i, KOVBaseUnknown* b, int j) {
    ASSERT_NE(NULL_var, Builder::Connect(a, PointAt(AsRoute(a), i), b, PointAt(AsRoute(b), j)));
  }

  KOVL3dUpdateManager manager;
  KOVIPLMNavOccurrence_var master, other, first, second, branch;
};

TEST_F(SlaveIsolation, OnlyARouteHasCandidateSlaves) {
  // The list is given an entry first, so that size 0 afterwards shows that the call emptied it,
  // even when it refuses the null object.
  KOVListValKOVBaseUnknown_var slaves;
  slaves.Append(KOVBaseUnknown_var(master.get()));
  EXPECT_EQ(E_INVALIDARG, Probe::Candidates(manager, nullptr, slaves));
  EXPECT_EQ(0, slaves.Size());

  KOVIPLMNavOccurrence_var part = builder.NetworkPart(root, "Valve", "V1", 2);
  slaves.Append(KOVBaseUnknown_var(master.get()));
  EXPECT_EQ(S_OK, Probe::Candidates(manager, part, slaves));
  EXPECT_EQ(0, slaves.Size()) << "a part is no master";

  // The candidates are read from the master's connections, so when these cannot be listed the
  // error comes back to the caller.
  KOVStandIn::ScopedFault fault("KOVITevConnectable::ListConnections", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Probe::Candidates(manager, master, slaves));
}

TEST_F(SlaveIsolation, TwoSlavesKeepTheirShapeOnTheirOwn) {
  DrawParallel(first, master, 1, 3);
  DrawParallel(second, master, 1, 3);
  Join(master, 1, first, 1);
  Join(master, 3, second, 3);
  // The branch has no parallel point, only a connection. It shows that the candidate step goes by
  // connections alone and leaves it to the isolation step to find nothing to cut in it.
  Join(master, 2, branch, 1);

  KOVListValKOVBaseUnknown_var slaves;
  ASSERT_EQ(S_OK, Probe::Candidates(manager, master, slaves));
  ASSERT_EQ(3, slaves.Size()) << "the branch is a candidate too";

  const std::vector<KOVMathPoint> firstBefore = Positions(AsRoute(first), first);
  const std::vector<KOVMathPoint> secondBefore = Positions(AsRoute(second), second);
  const std::vector<KOVMathPoint> branchBefore = Positions(AsRoute(branch), branch);
  // Curve, section and current master of three points, and two next masters: eleven
  // references to five copies in each slave.
  ASSERT_EQ(11, MasterReferences(AsRoute(first)).size());
  ASSERT_EQ(11, LinkedCount(AsRoute(first)));
  ASSERT_EQ(11, LinkedCount(AsRoute(second)));

  // The counter is cleared so that the figure below holds only what the isolation itself breaks.
  // Five copies in each of two slaves make 10 breaks, against 22 uses.
  KOVStandIn::ResetCallCounts();
  EXPECT_EQ(S_OK, Probe::Isolate(manager, master, slaves));
  EXPECT_EQ(0, LinkedCount(AsRoute(first)));
  EXPECT_EQ(0, LinkedCount(AsRoute(second)));
  EXPECT_EQ(10, KOVStandIn::CallCount("KOVIMechanicalImportInternal::BreakImportLink"))
      << "a reference reached from several points is isolated once";

  // Isolation must leave the copies usable: the slaves are updated without a linked source, and
  // their points must still come out where they were. The branch is compared too, although it is
  // not updated here.
  EXPECT_EQ(S_OK, AsRoute(first)->Update(nullptr));
  EXPECT_EQ(S_OK, AsRoute(second)->Update(nullptr));
  const std::vector<std::pair<KOVIPLMNavOccurrence_var, std::vector<KOVMathPoint>>> routes = {
      {first, firstBefore}, {second, secondBefore}, {branch, branchBefore}};
  for (const auto& [route, before] : routes) {
    const std::vector<KOVMathPoint> after = Positions(AsRoute(route), route);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_LT(before[i].DistanceTo(after[i]), 0.001) << i;
  }
}

TEST_F(SlaveIsolation, PointsOfAnotherMasterKeepTheirLinks) {
  // Point 1 has a next master, point 2 is the last of its range and has none, and point 3 is drawn
  // alone from the other master, which gives 4 + 3 + 3 references.
  DrawParallel(first, master, 1, 2);
  DrawParallel(first, other, 3, 3);
  Join(master, 1, first, 1);
  KOVListValKOVBaseUnknown_var slaves;
  ASSERT_EQ(S_OK, Probe::Candidates(manager, master, slaves));
  ASSERT_EQ(1, slaves.Size());
  // The references are collected before the isolation and the same objects are asked again after
  // it, so each flag can be traced to its point: the first seven belong to points 1 and 2, the
  // last three to point 3.
  const std::vector<KOVISpecObject_var> references = MasterReferences(AsRoute(first));
  // Points 1 and 2: curve, section, current (and next for point 1); point 3: curve, section,
  // current of the other master.
  ASSERT_EQ(10, references.size());
  EXPECT_EQ(S_OK, Probe::Isolate(manager, master, slaves));
  std::vector<bool> linked;
  for (const KOVISpecObject_var& reference : references)
    linked.push_back(Linked(reference));
  EXPECT_EQ(std::vector<bool>({false, false, false, false, false, false, false, true, true, true}),
            linked);
}

TEST_F(SlaveIsolation, NothingIsIsolatedUnlessEverySlaveIsRead) {
  DrawParallel(first, master, 1, 3);
  DrawParallel(second, master, 1, 3);
  KOVListValKOVBaseUnknown_var slaves;
  // The slaves are listed by hand and nothing is joined: the isolation step works on the list it
  // is given and needs no connection to the master.
  slaves.Append(KOVBaseUnknown_var(first.get()));
  slaves.Append(KOVBaseUnknown_var(second.get()));
  {
    // The second slave's last point cannot give its section reference.
    KOVStandIn::ArmFaultAfter("KOVIL3gParallelPoint::GetMasterSectionExtRef", 5,
                              KOVStandIn::FaultKind::Fail);
    // Two slaves of three points make six section reads; five pass and the sixth fails, when the
    // first slave has been read completely. Both counts of 11 below therefore hold only if no link
    // is broken before all the reading is done.
    EXPECT_EQ(E_FAIL, Probe::Isolate(manager, master, slaves));
    EXPECT_EQ(1, KOVStandIn::FaultHits("KOVIL3gParallelPoint::GetMasterSectionExtRef"));
    // LinkedCount calls the same getter, and a failing getter would silently shorten its list, so
    // the fault has to go before the counts are taken.
    KOVStandIn::DisarmAllFaults();
  }
  EXPECT_EQ(11, LinkedCount(AsRoute(first)));
  EXPECT_EQ(11, LinkedCount(AsRoute(second)));

  // A listed object that is no route, and a master without geometry.
  KOVListValKOVBaseUnknown_var mixed = slaves;
  // The valve comes after two good routes, so the unchanged count of the first slave shows again
  // that reading is finished before anything is cut.
  mixed.Append(KOVBaseUnknown_var(builder.NetworkPart(root, "Valve", "V1", 2).get()));
  EXPECT_EQ(E_FAIL, Probe::Isolate(manager, master, mixed));
  EXPECT_EQ(11, LinkedCount(AsRoute(first)));
  KOVIPLMNavOccurrence_var part = builder.NetworkPart(root, "Valve", "V2", 2);
  EXPECT_EQ(E_FAIL, Probe::Isolate(manager, part, slaves));

  // An empty list and a null master are refused as bad arguments, while objects that are present
  // but unsuitable give E_FAIL.
  KOVListValKOVBaseUnknown_var none;
  EXPECT_EQ(E_INVALIDARG, Probe::Isolate(manager, master, none));
  EXPECT_EQ(E_INVALIDARG, Probe::Isolate(manager, nullptr, slaves));
}

// A selection of parts in a row: each part's port 2 joined to the next one's port 1.
class MultipleSelection : public KOVTest::NetworkScene {
 protected:
  // Only the connected objects are returned, as raw pointers; the other two lists are dropped.
  static KOVListPtrKOVBaseUnknown ConnectedTo(KOVBaseUnknown* object) {
    KOVListPtrKOVBaseUnknown own, connected, ports;
    KOVITevConnectable_var(object)->ListConnections(own, connected, ports, 1);
    return connected;
  }
  // Lists the start's connections itself before the chain step runs, so a fault set on
  // ListConnections must let this one call pass to reach the manager's own calls.
  long Walk(const KOVBaseUnknown_var& from, KOVListValKOVBaseUnknown_var& chain,
            unsigned char enabled = 1) {
    KOVBaseUnknown_var start = from;
    KOVListPtrKOVBaseUnknown connected = ConnectedTo(start);
    return Probe::Chain(manager, start, connected, selection, chain, enabled);
  }

  KOVL3dUpdateManager manager;
  KOVListValKOVBaseUnknown_var selection;
};

TEST_F(MultipleSelection, ChainsInWalkOrderAndStopsWhenComplete) {
  // P1 - P2 - P3 - P4 - P5 - P6 - P7, with P3 also joined back to P2 through a second pair.
  KOVListValKOVBaseUnknown_var parts = builder.Chain(root, 7);
  // P2 and P3 now lead to each other by two joints, so the same part is met more than once; the
  // expected chains still hold each part a single time.
  ASSERT_TRUE(Builder::Join(parts[2], 1, parts[3], 2));
  struct Case {
    const char* name;
    int start;
    std::vector<int> selected;
    std::vector<int> chain;
  };
  // One side is followed to its end before the other. From P4 the walk takes P3, stops because P2
  // is not selected, then takes P5 and P6. With {2, 3, 6} selected it cannot reach P6, since P4
  // and P5 in between are not selected.
  const std::vector<Case> cases = {
      {"selected start", 2, {2, 3, 4}, {2, 3, 4}},
      {"middle start walks one side then the other", 4, {3, 4, 5, 6}, {4, 3, 5, 6}},
      // An unselected start heads the chain without counting toward the selection's size:
      // the walk goes on until all five selected are in.
      {"unselected start", 1, {2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
      {"a selected part not connected to the others", 2, {2, 3, 6}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selection.RemoveAll();
    for (int i : c.selected)
      selection.Append(parts[i]);
    KOVListValKOVBaseUnknown_var chain;
    EXPECT_EQ(S_OK, Walk(parts[c.start], chain));
    EXPECT_EQ(c.chain.size(), chain.Size());
    // A part's name ends in its index in the list, so comparing names checks both the members and
    // their order.
    std::vector<std::string> expected;
    for (int i : c.chain)
      expected.push_back("NetworkPipe" + std::to_string(i));
    EXPECT_EQ(expected, KOVTest::Names(chain));
  }
}

TEST_F(MultipleSelection, NothingToDoAndFailures) {
  KOVListValKOVBaseUnknown_var parts = builder.Chain(root, 3);
  selection = parts;
  KOVListValKOVBaseUnknown_var chain;
  EXPECT_EQ(S_OK, Walk(parts[1], chain, 0));
  EXPECT_EQ(0, chain.Size()) << "not enabled";
  KOVBaseUnknown_var start = parts[1];
  KOVListPtrKOVBaseUnknown none;
  EXPECT_EQ(S_OK, Probe::Chain(manager, start, none, selection, chain, 1));
  EXPECT_EQ(0, chain.Size());

  // A missing object among the start's connections fails the call; the chain keeps the start.
  KOVListPtrKOVBaseUnknown withHole = ConnectedTo(parts[1]);
  // The hole is put in front of the real neighbour P2, so the call fails before P2 joins the
  // chain, but after the start has been added.
  withHole.InsertAt(1, nullptr);
  EXPECT_EQ(E_FAIL, Probe::Chain(manager, start, withHole, selection, chain, 1));
  EXPECT_EQ(std::vector<std::string>({"NetworkPipe1"}), KOVTest::Names(chain));

  // A selected neighbour whose connections cannot be listed fails the level that found it.
  chain.RemoveAll();
  // The first listing is the one made by Walk for P1 and passes; the second, made by the manager
  // for P2, fails. P2 is then missing from the chain.
  KOVStandIn::ArmFaultAfter("KOVITevConnectable::ListConnections", 1, KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Walk(parts[1], chain));
  EXPECT_EQ(1, KOVStandIn::FaultHits("KOVITevConnectable::ListConnections"));
  EXPECT_EQ(std::vector<std::string>({"NetworkPipe1"}), KOVTest::Names(chain));
}

}  // namespace
