// The physical walk of the plain and isometric retrievers: the refusals of a call, the lists a
// walk gives on chains, rings, tee trees, headers, equipment, insulations, supports and groups
// (compared with the reference walk), the secondary results, and walks in a row.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

#include "KOVITevConnectable.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "control/Faults.h"
#include "network/ReferenceWalk.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
using KOVTest::WalkResult;

// Checks the physical walk by the names it lists, in order, against lists written out in the test
// or against ReferenceWalk. A test builds a plant under Root with the builder, whose part lists
// count from 1, fills a Call with the mode and options, and passes both to Walk. Reference turns
// the same Call into a second WalkResult, so the two compare as a whole. The plain retriever is
// one object for a whole test, so the parts it is told to ignore stay in force from walk to walk
// there.
class PhysicalNetwork : public KOVTest::NetworkScene {
 protected:
  KOVIL3dRetrieveNetwork_var plain = Retriever("KOVL3dRetrieveNetwork");

  // Runs the reference walk with the call's mode, start inclusion and group options, each option
  // counting as set only at the value 1. The call's start port is not passed on, so this result is
  // comparable only with walks that have none.
  WalkResult Reference(KOVBaseUnknown* start, const Call& call,
                       const std::vector<KOVBaseUnknown*>& ignore = {}) {
    KOVTest::ReferenceWalk walk;
    walk.ignore = ignore;
    WalkResult result;
    result.rc = walk.Run(call.mode, start, call.includeStart == 1, nullptr,
                         call.stopAtOtherGroup == 1, call.stayInStartGroup == 1);
    // The reference lists hold bare pointers, wrapped here just for the naming. The order is kept,
    // so a walk that finds the right parts in another order still fails the comparison.
    auto names = [](const KOVTest::ReferenceWalk::List& list) {
      KOVListValKOVBaseUnknown_var held;
      for (KOVBaseUnknown* object : list)
        held.Append(KOVBaseUnknown_var(object));
      return KOVTest::Names(held);
    };
    result.members = names(walk.members);
    result.extremities = names(walk.extremities);
    result.attached = names(walk.attached);
    result.equipmentSide = names(walk.equipmentSide);
    result.insulations = names(walk.insulations);
    result.terminals = names(walk.terminals);
    return result;
  }
};

TEST_F(PhysicalNetwork, TheRegisteredLateTypesGiveRetrievers) {
  for (const char* lateType : {"KOVL3dRetrieveNetwork", "KOVL3dRetrieveNetworkForIsoGen",
                               "KOVL3dRetrieveNetworkForSourceToDestination",
                               "KOVL3dRetrieveNetworkForResize", "KOVL3dRetrieveLogicalNetwork"}) {
    SCOPED_TRACE(lateType);
    EXPECT_NE(NULL_var, Retriever(lateType));
  }
  // An unregistered name must give an empty variable. Without this check the loop above could pass
  // even if any name at all were answered.
  EXPECT_EQ(NULL_var, Retriever("KOVL3dRetrieveNetworkUnknown"));
}

TEST_F(PhysicalNetwork, RefusedCallsLeaveEmptyOutputs) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 3);
  KOVIPLMNavOccurrence_var pump = B().EquipmentWithNozzles(Root(), "Pump", 2);
  KOVIPLMNavOccurrence_var support = B().SupportAt(Root(), chain[1], 1);
  struct Case {
    const char* name;
    int mode;
    KOVBaseUnknown* start;
    unsigned char stopAtOtherGroup, stayInStartGroup;
  } cases[] = {
      {"null start", 1, nullptr, 0, 0},          {"mode 0", 0, chain[1].get(), 0, 0},
      {"mode 6", 6, chain[1].get(), 0, 0},       {"both group options", 1, chain[1].get(), 1, 1},
      {"support start", 1, support.get(), 0, 0}, {"equipment start", 1, pump.get(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each list starts with one entry, so the zero sum below shows that a refused call empties its
    // outputs and does not merely leave them alone.
    KOVListValKOVBaseUnknown_var members{chain[2]}, extremities{chain[2]}, attached{chain[2]},
        equipmentSide{chain[2]};
    EXPECT_EQ(E_INVALIDARG, plain->GetAllConnectedParts(c.mode, c.start, 1, 0, members, extremities,
                                                        attached, equipmentSide, nullptr, nullptr,
                                                        c.stopAtOtherGroup, c.stayInStartGroup, 0));
    EXPECT_EQ(0, members.Size() + extremities.Size() + attached.Size() + equipmentSide.Size());
  }
}

TEST_F(PhysicalNetwork, StartPortOfAnotherObjectOrOfTheWrongKindIsRefused) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 3);
  KOVIPLMNavOccurrence_var second = chain[2];
  KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(chain[1]);
  // The descriptor names chain[1] and its port 2, the one joined to chain[2]. It is therefore
  // refused for a start at chain[2] and accepted for a start at chain[1]. The test owns the
  // reference made by new and releases it after the last walk that uses it.
  KOVL3dPortDataTevPort* port =
      new KOVL3dPortDataTevPort(KOVIPLMNavOccurrence_var(chain[1]).get(), ports[2].get());
  Call call;
  call.startPort = port;
  EXPECT_EQ(E_INVALIDARG, Walk(plain, second, call).rc);
  // Through its port 2 the first part reaches the rest of the chain.
  EXPECT_EQ(S_OK, Walk(plain, chain[1], call).rc);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe1", "NetworkPipe2", "NetworkPipe3"}),
            Walk(plain, chain[1], call).members);
  port->Release();
  // Through its free port 1 it reaches nothing.
  KOVL3dPortDataTevPort* free =
      new KOVL3dPortDataTevPort(KOVIPLMNavOccurrence_var(chain[1]).get(), ports[1].get());
  call.startPort = free;
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe1"}), Walk(plain, chain[1], call).members);
  free->Release();
}

// Small plants, each with its start: the retriever's lists are the reference walk's, in every
// mode, with each group option and with and without the start among the members.
TEST_F(PhysicalNetwork, WalksAsTheReferenceWalkOnSmallPlants) {
  // The build function makes the plant in the scene and hands back only the start. It runs once
  // per plant, so all the walks over that plant see the same objects.
  struct Plant {
    const char* name;
    std::function<KOVBaseUnknown_var()> build;
  };
  // Keeps references to the groups beyond the lambda that makes them, whose own variables go when
  // it returns, while the walks come after that.
  std::vector<KOVBaseUnknown_var> keep;
  const Plant plants[] = {
      {"chain", [&] { return B().Chain(Root(), 6)[3]; }},
      {"ring", [&] { return B().Ring(Root(), 5)[1]; }},
      {"tee tree from its root", [&] { return B().TeeTree(Root(), 2)[1]; }},
      {"tee tree from a pipe", [&] { return B().TeeTree(Root(), 2)[2]; }},
      {"header", [&] { return B().Header(Root(), 3, 2)[2]; }},
      {"equipment in the middle",
       [&] {
         KOVListValKOVBaseUnknown_var left = B().Chain(Root(), 2);
         KOVListValKOVBaseUnknown_var right = B().Chain(Root(), 2);
         KOVIPLMNavOccurrence_var pump = B().EquipmentWithNozzles(Root(), "Pump", 2);
         Builder::Join(left[2], 2, pump, 1);
         Builder::Join(pump, 2, right[1], 1);
         return left[1];
       }},
      {"insulations and supports",
       [&] {
         KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 3);
         B().Insulate(Root(), chain[2]);
         B().Insulate(Root(), chain[1], 1);
         B().SupportAt(Root(), chain[3], 2);
         B().Insulate(Root(), chain[3]);
         return chain[2];
       }},
      {"groups",
       [&] {
         // The start, part 2, shares G1 with part 1. Part 3 has no group, part 4 is in G2 and part
         // 5 has none, so the walk meets its own group on one side and both no group and another
         // group on the other.
         KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 5);
         KOVBaseUnknown_var first = Builder::Group("G1"), second = Builder::Group("G2");
         keep.push_back(first);
         keep.push_back(second);
         Builder::SetGroup(chain[1], first);
         Builder::SetGroup(chain[2], first);
         Builder::SetGroup(chain[4], second);
         return chain[2];
       }},
  };
  // This retriever serves all the plants and calls, while the plain one is made anew for each.
  // Anything left from an earlier walk would therefore show as a difference from the reference.
  KOVIL3dRetrieveNetwork_var isoGen = Retriever("KOVL3dRetrieveNetworkForIsoGen");
  for (const Plant& plant : plants) {
    const KOVBaseUnknown_var start = plant.build();
    // Five modes, three settings of the group options and two of the start give 30 calls per
    // plant. Both group options together are left out, since such a call is refused with
    // E_INVALIDARG.
    for (int mode = 1; mode <= 5; ++mode)
      for (auto [stopAtOther, stayIn] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}})
        for (unsigned char includeStart : {1, 0}) {
          SCOPED_TRACE(std::string(plant.name) + " mode " + std::to_string(mode) + " groups " +
                       std::to_string(stopAtOther) + std::to_string(stayIn) + " include " +
                       std::to_string(includeStart));
          Call call;
          call.mode = mode;
          call.includeStart = includeStart;
          call.stopAtOtherGroup = static_cast<unsigned char>(stopAtOther);
          call.stayInStartGroup = static_cast<unsigned char>(stayIn);
          // A fresh retriever each time: the reference walk knows nothing of earlier walks.
          const WalkResult expected = Reference(start, call);
          EXPECT_EQ(expected, Walk(Retriever("KOVL3dRetrieveNetwork"), start, call));
          EXPECT_EQ(expected, Walk(isoGen, start, call));
        }
  }
}

// Only the insulation goes into the insulations list, while the attached list takes the support as
// well. The start's neighbours follow it in port order: part 1 at its port 1, then part 3 at its
// port 2.
TEST_F(PhysicalNetwork, InsulationsAndSupportsAreAttachedNotMembers) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 3);
  KOVIPLMNavOccurrence_var connected = B().Insulate(Root(), chain[2], 1);
  B().SupportAt(Root(), chain[3], 2);
  const WalkResult result = Walk(plain, chain[2]);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe2", "NetworkPipe1", "NetworkPipe3"}),
            result.members);
  // The insulation met as a connection is not collected again among the part's own.
  EXPECT_EQ((std::vector<std::string>{"Insulation", "Support"}), result.attached);
  EXPECT_EQ((std::vector<std::string>{"Insulation"}), result.insulations);
}

// The pump joins the two chains, but the walk does not come out on its other side: no OtherPipe is
// listed. The right chain has its own name prefix so that its parts could not be taken for those
// of the left one.
TEST_F(PhysicalNetwork, ForeignEquipmentIsEnteredThroughItsNozzleAndLeavesTheMembers) {
  KOVListValKOVBaseUnknown_var left = B().Chain(Root(), 2);
  KOVListValKOVBaseUnknown_var right = B().Chain(Root(), 2, "OtherPipe");
  KOVIPLMNavOccurrence_var pump = B().EquipmentWithNozzles(Root(), "Pump", 2);
  Builder::Join(left[2], 2, pump, 1);
  Builder::Join(pump, 2, right[1], 1);
  const WalkResult result = Walk(plain, left[1]);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe1", "NetworkPipe2"}), result.members);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe2"}), result.equipmentSide);
  // Without the start among the members, the start beside an equipment cannot be listed.
  Call call;
  // The start is now left[2], the part joined to the pump. It belongs on the equipment side but
  // may not be listed, and the call fails instead of giving a list without it.
  call.includeStart = 0;
  EXPECT_EQ(E_FAIL, Walk(plain, left[2], call).rc);
}

// The order is part of the check. The walk follows one side right round to part 6, where it meets
// the start again; a walk level by level would list part 6 before part 3.
TEST_F(PhysicalNetwork, ARingListsEachMemberOnce) {
  KOVListValKOVBaseUnknown_var ring = B().Ring(Root(), 6);
  const WalkResult result = Walk(plain, ring[1]);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe1", "NetworkPipe2", "NetworkPipe3",
                                      "NetworkPipe4", "NetworkPipe5", "NetworkPipe6"}),
            result.members);
}

// The start Pipe2 lies between Tee1 and Tee3. In modes 2 and 3 a tee that ends the walk is both a
// member and an extremity, and the insulation of Tee1 comes among the members just before it. In
// mode 5 the tees are extremities only and the insulation is no member.
TEST_F(PhysicalNetwork, BranchPartsStopTheWalkInModesTwoAndThree) {
  KOVListValKOVBaseUnknown_var tree = B().TeeTree(Root(), 2);  // tee, pipe, tee, ...
  B().Insulate(Root(), tree[1]);
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    Call call;
    call.mode = mode;
    const WalkResult result = Walk(plain, tree[2], call);
    EXPECT_EQ((std::vector<std::string>{"Pipe2", "Insulation", "Tee1", "Tee3"}), result.members);
    EXPECT_EQ((std::vector<std::string>{"Tee1", "Tee3"}), result.extremities);
  }
  Call call;
  call.mode = 5;
  const WalkResult mode5 = Walk(plain, tree[2], call);
  EXPECT_EQ((std::vector<std::string>{"Pipe2"}), mode5.members);
  EXPECT_EQ((std::vector<std::string>{"Tee1", "Tee3"}), mode5.extremities);
}

// Parts 1 to 3 are in the group and part 4 is not. Part 4 becomes the extremity, and the terminals
// are the last parts inside the group on each side: part 1, with nothing beyond it, and part 3,
// which borders on part 4.
TEST_F(PhysicalNetwork, StayInStartGroupRecordsTerminalParts) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 4);
  KOVBaseUnknown_var group = Builder::Group("G");
  for (int k : {1, 2, 3})
    Builder::SetGroup(chain[k], group);
  Call call;
  call.stayInStartGroup = 1;
  const WalkResult result = Walk(plain, chain[2], call);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe2", "NetworkPipe1", "NetworkPipe3"}),
            result.members);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe4"}), result.extremities);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe1", "NetworkPipe3"}), result.terminals);
}

// If the group of the first walk were kept, the second would take part 1 for its own group and
// stop at part 3. The expected lists are the reverse: part 3 is walked and part 1, which has a
// group, is an extremity.
TEST_F(PhysicalNetwork, AStartWithoutAGroupClearsTheGroupOfAnEarlierWalk) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 3);
  KOVBaseUnknown_var group = Builder::Group("G");
  Builder::SetGroup(chain[1], group);
  Call call;
  call.stayInStartGroup = 1;
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe2"}), Walk(plain, chain[1], call).extremities);
  // The second start has no group: the part without one beyond it is walked.
  const WalkResult second = Walk(plain, chain[2], call);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe2", "NetworkPipe3"}), second.members);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe1"}), second.extremities);
}

// Part 4 is ignored, so part 5 behind it is not reached either. Part 3 thus ends its side without
// any extremity being recorded, unlike a stop at a group border.
TEST_F(PhysicalNetwork, IgnoredPartsAreNeitherEnteredNorListed) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 5);
  EXPECT_EQ(E_INVALIDARG, plain->SetListOfPartsToIgnore(KOVListValKOVBaseUnknown_var()));
  ASSERT_EQ(S_OK, plain->SetListOfPartsToIgnore(KOVListValKOVBaseUnknown_var{chain[4]}));
  // An empty list is refused and does not clear the one set before: the walk below still leaves
  // out part 4.
  EXPECT_EQ(E_INVALIDARG, plain->SetListOfPartsToIgnore(KOVListValKOVBaseUnknown_var()));
  const WalkResult result = Walk(plain, chain[2]);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe2", "NetworkPipe1", "NetworkPipe3"}),
            result.members);
  EXPECT_TRUE(result.extremities.empty());
  // The list stays in force for the next walk.
  EXPECT_EQ(result, Walk(plain, chain[2]));
}

// The two walks over the first chain differ in start and options and pass an insulated part, to
// give the retriever something to carry over. The next walks are then compared with those of an
// unused retriever.
TEST_F(PhysicalNetwork, WalksInARowKeepNothingOfTheLast) {
  KOVListValKOVBaseUnknown_var first = B().Chain(Root(), 3);
  B().Insulate(Root(), first[2]);
  KOVListValKOVBaseUnknown_var second = B().TeeTree(Root(), 1);
  Call stay;
  stay.stayInStartGroup = 1;
  Walk(plain, first[2], stay);
  Walk(plain, first[1]);
  // Both kinds of call are tried in a row on the same retriever, so the second also follows a walk
  // over the same tree with the other group option.
  for (const Call& call : {Call(), stay}) {
    EXPECT_EQ(Walk(Retriever("KOVL3dRetrieveNetwork"), second[2], call),
              Walk(plain, second[2], call));
  }
}

// Two listings succeed and the third raises. Part 3 is already a member by then and stays listed,
// while parts 4 and 5 are never reached. The lists of a failed walk are thus partial but not
// emptied, unlike those of a refused call.
TEST_F(PhysicalNetwork, APlatformErrorInOneObjectFailsTheWalkAndKeepsWhatWasFound) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 5);
  // The third object's insulation listing raises: that object's walk ends there.
  KOVStandIn::ArmFaultAfter("KOVITevInsulatedPart::ListRelatedObjects", 2,
                            KOVStandIn::FaultKind::Raise);
  const WalkResult result = Walk(plain, chain[1]);
  EXPECT_EQ(E_FAIL, result.rc);
  EXPECT_EQ((std::vector<std::string>{"NetworkPipe1", "NetworkPipe2", "NetworkPipe3"}),
            result.members);
  // The same retriever must work again once the fault is gone, so the failure of one walk may not
  // stick to it.
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(S_OK, Walk(plain, chain[1]).rc);
}

// The fault lets two reads pass and fails all later ones. The walk must then answer E_FAIL, not
// S_OK with a network cut short at the neighbour.
TEST_F(PhysicalNetwork, AnApplicationNameThatCannotBeReadFailsTheWalk) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 4);
  // Past the start's own reads, a neighbour's name cannot be read: the network is not whole.
  KOVStandIn::ArmFaultAfter("KOVITevObject::GetApplicationName", 2, KOVStandIn::FaultKind::Fail,
                            KOVStandIn::FaultCount::Always);
  EXPECT_EQ(E_FAIL, Walk(plain, chain[1]).rc);
}

// The walk runs on a thread whose stack holds no recursion as deep as the chain is long.
TEST_F(PhysicalNetwork, ALongChainIsWalkedOnASmallStack) {
  // With the 512 KB stack set below, 524288 / 20000 leaves about 26 bytes per part, less than a
  // recursive call would need. A walk that recursed once per part would overflow the stack and end
  // the test program.
  constexpr int kParts = 20000;
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), kParts);
  // Carries the input to the thread and the results back. The pointers add no references: the
  // fixture and the chain hold the objects, and the join below comes before either goes.
  struct Run {
    KOVIL3dRetrieveNetwork* retriever;
    KOVBaseUnknown* start;
    long rc = E_FAIL;
    int members = 0;
    KOVBaseUnknown* last = nullptr;
  } run{plain.get(), chain[1].get()};
  auto body = [](void* argument) -> void* {
    auto* r = static_cast<Run*>(argument);
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide;
    // The output lists live and die on the thread. Only the code, the count and the last object's
    // address leave it, and these are checked after the join.
    r->rc = r->retriever->GetAllConnectedParts(1, r->start, 1, 0, members, extremities, attached,
                                               equipmentSide, nullptr, nullptr, 0, 0, 0);
    r->members = members.Size();
    // The list counts from 1, so its size is the index of the last entry. An empty list has none
    // and gives null.
    r->last = members.Size() ? members[members.Size()]->GetImpl() : nullptr;
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 512 * 1024);
  pthread_t thread;
  ASSERT_EQ(0, pthread_create(&thread, &attributes, body, &run));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(S_OK, run.rc);
  EXPECT_EQ(kParts, run.members);
  EXPECT_EQ(chain[kParts]->GetImpl(), run.last);
}

}  // namespace

namespace {

// A route between two parts, joined at its end points.
class PhysicalNetworkWithRoutes : public PhysicalNetwork {
 protected:
  // Joins port 2 of First to point 1 of the route, and point 3 to port 1 of Second. Point 2 stays
  // unconnected, which the start at the intermediate node relies on. A test that wants this plant
  // calls Build itself, and until then the fields are empty.
  void Build() {
    first = B().NetworkPart(Root(), "NetworkPipe", "First", 2);
    second = B().NetworkPart(Root(), "NetworkPipe", "Second", 2);
    KOVStandIn::RouteSpec spec;
    spec.name = "Route";
    spec.points = {KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(2000, 0, 0)};
    route = B().RigidRoute(Root(), spec);
    Builder::MakeInsulatedPart(route);
    const KOVIL3dRoute_var adapter(route);
    KOVISpecObject* start = nullptr;
    KOVISpecObject* end = nullptr;
    adapter->GetPoint(1, start);
    adapter->GetPoint(3, end);
    // Attach takes over the references that GetPoint handed out, so the points need no Release of
    // their own.
    startPoint.Attach(start);
    endPoint.Attach(end);
    ASSERT_NE(NULL_var, Builder::Connect(first, Builder::PortsOf(first)[2], route, startPoint));
    ASSERT_NE(NULL_var, Builder::Connect(route, endPoint, second, Builder::PortsOf(second)[1]));
  }
  KOVIPLMNavOccurrence_var first, second, route;
  KOVISpecObject_var startPoint, endPoint;
};

// In mode 1 the walk enters the route at one end and leaves at the other. In mode 3 the route is
// still listed as a member, but Second behind it is not reached.
TEST_F(PhysicalNetworkWithRoutes, ARouteIsWalkedThroughAndInModeThreeNotFollowed) {
  Build();
  EXPECT_EQ((std::vector<std::string>{"First", "Route", "Second"}), Walk(plain, first).members);
  Call call;
  call.mode = 3;
  const WalkResult result = Walk(plain, first, call);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((std::vector<std::string>{"First", "Route"}), result.members);
}

// Each end leads only to the part joined there: node 1 to First, node 3 to Second. Node 2 is a
// valid start with nothing connected, so the route is the only member and the call succeeds. The
// point on a segment is refused and leaves the members empty.
TEST_F(PhysicalNetworkWithRoutes, ARouteStartLeavesThroughItsStartPortOnly) {
  Build();
  struct Case {
    const char* name;
    int node, type;
    long rc;
    std::vector<std::string> members;
  } cases[] = {
      {"its first end", 1, 6, S_OK, {"Route", "First"}},
      {"its last end", 3, 6, S_OK, {"Route", "Second"}},
      {"an intermediate node", 2, 7, S_OK, {"Route"}},
      {"a point on a segment", 1, 8, E_INVALIDARG, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new descriptor for each case, held by the test's own reference until both results have
    // been compared.
    auto* port = new KOVL3dPortDataRoutePoint(route, c.node, 0.0, c.type);
    Call call;
    call.startPort = port;
    const WalkResult result = Walk(plain, route, call);
    EXPECT_EQ(c.rc, result.rc);
    EXPECT_EQ(c.members, result.members);
    port->Release();
  }
  // A part port given with a route start is refused.
  auto* partPort = new KOVL3dPortDataTevPort(first, Builder::PortsOf(first)[2]);
  Call call;
  call.startPort = partPort;
  EXPECT_EQ(E_INVALIDARG, Walk(plain, route, call).rc);
  partPort->Release();
}

// A valve whose pipes' points follow its ports, as a placement leaves them: the valve lists each
// pipe without a connected port, each pipe lists the valve at its point, and the walk goes
// through the valve both ways.
TEST_F(PhysicalNetworkWithRoutes, APartOnWhosePortsRoutesStandIsWalkedThrough) {
  KOVStandIn::RouteSpec spec;
  spec.name = "A";
  spec.points = {KOVMathPoint(-1000, 0, 0), KOVMathPoint(0, 0, 0)};
  KOVIPLMNavOccurrence_var a = B().RigidRoute(Root(), spec);
  spec.name = "B";
  spec.points = {KOVMathPoint(1, 0, 0), KOVMathPoint(1000, 0, 0)};
  KOVIPLMNavOccurrence_var b = B().RigidRoute(Root(), spec);
  Builder::MakeInsulatedPart(a);
  KOVIPLMNavOccurrence_var valve = B().NetworkPart(Root(), "NetworkPipe", "Valve", 2);
  // The last point of A goes with port 1 of the valve and the first point of B with port 2. These
  // links, unlike Connect in Build, give connections that look different from the two sides, as
  // the listings below show.
  ASSERT_NE(NULL_var, Builder::LinkToRoute(valve, Builder::PortsOf(valve)[1], a, 2));
  ASSERT_NE(NULL_var, Builder::LinkToRoute(valve, Builder::PortsOf(valve)[2], b, 1));
  KOVListPtrKOVBaseUnknown own, connected, ports;
  ASSERT_EQ(S_OK, KOVITevConnectable_var(valve)->ListConnections(own, connected, ports, 1));
  ASSERT_EQ(2, connected.Size());
  // The valve's own listing names the connected route but no port on it. A walk that required a
  // port here would stop at the valve.
  EXPECT_EQ(nullptr, ports[1]);
  ASSERT_EQ(S_OK, KOVITevConnectable_var(b)->ListConnections(own, connected, ports, 1));
  ASSERT_EQ(1, connected.Size());
  EXPECT_EQ(valve->GetImpl(), connected[1]->GetImpl());
  // Seen from B, the same kind of link does name the port: the valve's port 2, on which B starts.
  EXPECT_EQ(Builder::PortsOf(valve)[2]->GetImpl(), ports[1]->GetImpl());

  // From A the walk has to pass the valve to reach B. From the valve it must leave on both sides,
  // which needs the entries without a port to be followed.
  EXPECT_EQ((std::vector<std::string>{"A", "Valve", "B"}), Walk(plain, a).members);
  const WalkResult fromValve = Walk(plain, valve);
  EXPECT_EQ(S_OK, fromValve.rc);
  EXPECT_EQ((std::vector<std::string>{"Valve", "A", "B"}), fromValve.members);
}

}  // namespace
