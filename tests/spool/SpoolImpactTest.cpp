// What a change to a spool touches: the spools reached through the connections of its members,
// its connections that leave it, its ends, and the references its routes keep to other spools.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KOVISpecObject.h"
#include "KOVITevSpool.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVMathPoint.h"
#include "KOVTevAsmServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

// The using declarations make these base members callable from the tests. Nothing is overridden,
// so the tests run the analyzer's own code.
struct Analyzer : KOVL3dSpoolImpactAnalyzer {
  using KOVL3dSpoolImpactAnalyzer::CheckIfSpoolExistsInPath;
  using KOVL3dSpoolImpactAnalyzer::GetImpactedSpoolInternal;
  using KOVL3dSpoolImpactAnalyzer::GetListOfOccFromWhichToIsolateExtRefs;
};

// Two handles are compared through the object GetImpl returns, not through the handles themselves.
// A null handle gives nullptr, so two null handles would compare equal; check that the entries
// exist before relying on a match.
KOVBaseUnknown* IdentityOf(const KOVBaseUnknown_var& object) {
  return object != NULL_var ? object->GetImpl() : nullptr;
}

// The entries as held objects; the references the list carried are released.
KOVListValKOVBaseUnknown_var TakeHeld(KOVListPtrKOVIPLMNavOccurrence& list) {
  KOVListValKOVBaseUnknown_var held;
  for (KOVIPLMNavOccurrence* entry : list) {
    held.Append(KOVBaseUnknown_var(entry));
    // The entry goes into the held list before this release. In the opposite order, an object
    // whose last reference was the list's would be gone before it could be held. Entries must not
    // be null, as Release is called without a check.
    entry->Release();
  }
  // The raw pointers no longer own anything here. Emptying the list keeps them from being used
  // again and lets the caller pass the same list to a further call.
  list.RemoveAll();
  return held;
}

class SpoolImpact : public KOVTest::NetworkScene {
 protected:
  // A spool under the plant whose members are n joined parts named prefix1..n.
  KOVIPLMNavOccurrence_var SpoolOf(const std::string& name, const std::string& prefix, int n) {
    KOVIPLMNavOccurrence_var spool = B().SpoolProduct(Root(), name);
    std::vector<KOVIPLMNavOccurrence_var> parts;
    for (int k = 1; k <= n; ++k) {
      // Each part is a child of the spool with two ports. Being a child is not the same as being
      // owned: AddToSpool on the next line adds the ownership, and several tests leave it out on
      // purpose.
      parts.push_back(B().NetworkPart(spool, "SpoolPart", prefix + std::to_string(k), 2));
      Builder::AddToSpool(spool, parts.back());
      // From the second part on, port 2 of the previous part meets port 1 of the new one. With n =
      // 3 this joins part 1 to part 2 and part 2 to part 3, leaving port 1 of the first part and
      // port 2 of the last free for joins to other spools.
      if (k > 1)
        Builder::Join(parts[static_cast<std::size_t>(k - 2)], 2, parts.back(), 1);
    }
    members[name] = parts;
    return spool;
  }
  // The last member of the first spool is joined, as master, to the first member of the second.
  void Impacts(const std::string& from, const std::string& to) {
    // Both spools must have been built by SpoolOf with at least one part, since back() and front()
    // need a filled vector. The join uses the two ports that the chains leave free.
    ASSERT_TRUE(Builder::Join(members[from].back(), 2, members[to].front(), 1));
  }
  static std::vector<std::string> NamesOf(const KOVListValKOVBaseUnknown_var& list) {
    return KOVTest::Names(list);
  }

  Analyzer analyzer;
  // Parts by spool name, filled by SpoolOf. These vectors count from 0, while port numbers and the
  // KOV lists count from 1, so members["A"][2] is a3 and its second port is PortsOf(...)[2].
  std::map<std::string, std::vector<KOVIPLMNavOccurrence_var>> members;
};

TEST_F(SpoolImpact, ASpoolJoinedToNoOtherSpoolImpactsOnlyItself) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 3);
  KOVListValKOVBaseUnknown_var spools;
  // The 7 is neither of the flag's expected values, so the 0 found afterwards must have been
  // written by the call.
  unsigned char metAgain = 7;
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, &metAgain, nullptr, nullptr), S_OK);
  EXPECT_EQ(NamesOf(spools), std::vector<std::string>{"A"});
  EXPECT_EQ(metAgain, 0);
}

TEST_F(SpoolImpact, AChainOfSpoolsIsListedFromTheLastReachedToTheStart) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 2);
  SpoolOf("B", "b", 2);
  KOVIPLMNavOccurrence_var c = SpoolOf("C", "c", 2);
  Impacts("A", "B");
  Impacts("B", "C");
  KOVListValKOVBaseUnknown_var spools;
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, nullptr, nullptr, nullptr), S_OK);
  // The start comes last: A reaches B, B reaches C, and the list reads C, B, A.
  EXPECT_EQ(NamesOf(spools), (std::vector<std::string>{"C", "B", "A"}));
  // The walk follows the connections from master to slave: from C nothing is reached.
  KOVListValKOVBaseUnknown_var fromC;
  EXPECT_EQ(analyzer.GetImpactingSpools(c, fromC, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(NamesOf(fromC), std::vector<std::string>{"C"});
}

TEST_F(SpoolImpact, TwoSpoolsImpactingAThirdEndTheWalkAtTheSecondMeeting) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 3);
  SpoolOf("B", "b", 2);
  SpoolOf("C", "c", 2);
  SpoolOf("D", "d", 3);
  // The four joins form a diamond on ports the chains left free: a1 to b1, a3 to c1, b2 to d1 and
  // c2 to d3. D can therefore be reached through B and again through C.
  ASSERT_TRUE(Builder::Join(members["A"][0], 1, members["B"][0], 1));
  ASSERT_TRUE(Builder::Join(members["A"][2], 2, members["C"][0], 1));
  ASSERT_TRUE(Builder::Join(members["B"][1], 2, members["D"][0], 1));
  ASSERT_TRUE(Builder::Join(members["C"][1], 2, members["D"][2], 2));
  KOVListValKOVBaseUnknown_var spools;
  unsigned char metAgain = 0;
  KOVBaseUnknown* examined = nullptr;
  KOVBaseUnknown* metSpool = nullptr;
  // D is first met from B. Meeting it again from C ends the walk with S_FALSE, C as the spool
  // being examined and D as the one met twice.
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, &metAgain, &examined, &metSpool), S_FALSE);
  KOVBaseUnknown_var heldExamined;
  // Attach takes over the reference that came with the output pointer, so the handle releases it
  // at the end of the test. Building a handle from the pointer instead would leave that reference
  // unreleased.
  heldExamined.Attach(examined);
  KOVBaseUnknown_var heldMet;
  heldMet.Attach(metSpool);
  // The spools passed on the way are not handed out: a second meeting gives an empty list, and the
  // two output pointers tell where it happened.
  EXPECT_EQ(spools.Size(), 0);
  EXPECT_EQ(metAgain, 1);
  KOVListValKOVBaseUnknown_var where;
  where.Append(heldExamined);
  where.Append(heldMet);
  EXPECT_EQ(NamesOf(where), (std::vector<std::string>{"C", "D"}));

  // Outputs that are set on entry are refused.
  KOVBaseUnknown* set = heldExamined.get();
  // The list is still empty and the start is valid, so the refusal can come only from the pointer
  // that is already set.
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, nullptr, &set, nullptr), E_INVALIDARG);
}

TEST_F(SpoolImpact, BadInputsAndFailuresLeaveTheListEmpty) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 2);
  SpoolOf("B", "b", 2);
  Impacts("A", "B");
  KOVListValKOVBaseUnknown_var spools;
  EXPECT_EQ(analyzer.GetImpactingSpools(nullptr, spools, nullptr, nullptr, nullptr), E_INVALIDARG);
  KOVListValKOVBaseUnknown_var filled;
  filled.Append(KOVBaseUnknown_var(a));
  // The output list must be empty on entry; entries are not appended to what the caller already
  // holds.
  EXPECT_EQ(analyzer.GetImpactingSpools(a, filled, nullptr, nullptr, nullptr), E_INVALIDARG);
  KOVBaseUnknown_var notAnOccurrence = Builder::Group("G");
  // An object that is not an occurrence gives E_FAIL, unlike a null start, which is refused as
  // E_INVALIDARG.
  EXPECT_EQ(analyzer.GetImpactingSpools(notAnOccurrence, spools, nullptr, nullptr, nullptr),
            E_FAIL);
  // Without the connections of the product there is nothing to follow, so this failure ends the
  // whole search, in contrast to the port lookup below.
  KOVStandIn::ArmFault("KOVTevAsmServices::ListEnggCxnsInProduct", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, nullptr, nullptr, nullptr), E_FAIL);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(spools.Size(), 0);
  // A failing lookup at a port only skips that port.
  KOVStandIn::ArmFault("KOVTevProdLinkServices::GetPortConnectedPort", KOVStandIn::FaultKind::Fail);
  // The walk succeeds but cannot cross from a2 to b1, so B is missing from the result. S_OK
  // therefore does not prove that every port could be followed.
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, nullptr, nullptr, nullptr), S_OK);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(NamesOf(spools), std::vector<std::string>{"A"});
}

TEST_F(SpoolImpact, OnlyPipingChildrenAreLookedAtAndAnInsulatedRouteAddsNoPort) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 1);
  KOVIPLMNavOccurrence_var b = SpoolOf("B", "b", 1);
  KOVIPLMNavOccurrence_var hvac = B().NetworkPart(a, "HvacPart", "h1", 2);
  Builder::SetApplication(hvac, "KOVHvac");
  Builder::AddToSpool(a, hvac);
  // The HVAC part is a child of A, owned by A and joined to B. Its application is what keeps B out
  // of the result; a1 itself is not joined to B.
  ASSERT_TRUE(Builder::Join(hvac, 2, members["B"][0], 1));
  KOVListValKOVBaseUnknown_var impacted;
  EXPECT_EQ(analyzer.GetImpactedSpoolInternal(a, impacted), S_OK);
  EXPECT_EQ(impacted.Size(), 0);

  // An insulation covering a route gives no port; one placed on a part whose placement
  // objects are missing fails the search.
  KOVIPLMNavOccurrence_var route = B().RigidRoute(Root(), KOVStandIn::RouteSpec());
  KOVIPLMNavOccurrence_var insulation = B().Insulate(a, members["A"][0]);
  Builder::AddToSpool(a, insulation);
  ASSERT_TRUE(Builder::PlaceInsulation(insulation, route, nullptr));
  EXPECT_EQ(analyzer.GetImpactedSpoolInternal(a, impacted), S_OK);
  ASSERT_TRUE(Builder::PlaceInsulation(insulation, members["A"][0], nullptr));
  EXPECT_EQ(analyzer.GetImpactedSpoolInternal(a, impacted), E_FAIL);
  EXPECT_EQ(impacted.Size(), 0);
}

TEST_F(SpoolImpact, TheHoldingSpoolIsTheOwnerElseTheFather) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 1);
  // This part is placed under the spool but not added to it, so it has no owner and the answer has
  // to come from its father.
  KOVIPLMNavOccurrence_var loose = B().NetworkPart(a, "SpoolPart", "loose", 2);
  KOVBaseUnknown_var holder;
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(members["A"][0], holder), S_OK);
  EXPECT_EQ(NamesOf({holder}), std::vector<std::string>{"A"});
  KOVBaseUnknown_var father;
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(loose, father), S_OK);
  EXPECT_EQ(NamesOf({father}), std::vector<std::string>{"A"});
  // The handle still holds A from the call above, and an output that is already set is refused.
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(loose, father), E_INVALIDARG);
  // A root occurrence has neither owner nor father.
  KOVIPLMNavOccurrence_var plantRoot(Root());
  KOVBaseUnknown_var none;
  // The output is a fresh null handle, so the failure comes from the root occurrence and not from
  // the check on the output.
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(plantRoot, none), E_FAIL);

  KOVBaseUnknown* raw = nullptr;
  a->GetRelatedReference(raw);
  KOVBaseUnknown_var reference;
  // The handle takes over the reference obtained by GetRelatedReference and releases it when the
  // test ends.
  reference.Attach(raw);
  unsigned char inside = 9;
  KOVIPLMNavOccurrence_var member = members["A"][0];
  EXPECT_EQ(analyzer.IsPartInsideCurrentSpoolRef(member, reference, inside), S_OK);
  EXPECT_EQ(inside, 1);
  KOVIPLMNavOccurrence_var other = B().NetworkPart(Root(), "SpoolPart", "other", 1);
  // The flag was 1 after the previous call, so the 0 shows that it is written for a part outside
  // as well, with S_OK in both cases.
  EXPECT_EQ(analyzer.IsPartInsideCurrentSpoolRef(other, reference, inside), S_OK);
  EXPECT_EQ(inside, 0);
}

TEST_F(SpoolImpact, DependentConnectionsLeaveTheSpoolAndUndeterminedOnesAreKeptApart) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 3);
  // A child of the spool that the spool does not own: its connection leaves the spool.
  KOVIPLMNavOccurrence_var foreign = B().NetworkPart(a, "SpoolPart", "foreign", 2);
  ASSERT_TRUE(Builder::Join(members["A"][2], 2, foreign, 1));
  KOVListValKOVBaseUnknown_var dependent;
  KOVListValKOVBaseUnknown_var undetermined;
  // An entry is put in beforehand to show that this list is cleared by the call. The dependent
  // list is treated differently: when filled, it is refused.
  undetermined.Append(KOVBaseUnknown_var(a));
  ASSERT_EQ(analyzer.GetDependentSpoolCnx(a, dependent, undetermined), S_OK);
  // Three connections exist: a1 to a2, a2 to a3 and a3 to foreign. The first two have both ends
  // owned by the spool, so the last is the one that leaves it.
  ASSERT_EQ(dependent.Size(), 1);
  EXPECT_EQ(undetermined.Size(), 0);
  const KOVBaseUnknown_var leaving = Builder::ConnectionBetween(
      members["A"][2], Builder::PortsOf(members["A"][2])[2], foreign, Builder::PortsOf(foreign)[1]);
  EXPECT_EQ(IdentityOf(dependent[1]), IdentityOf(leaving));

  // The second connection's ends cannot be had.
  dependent.RemoveAll();
  KOVStandIn::ArmFaultAfter("KOVTevAsmServices::GetMCXMasterSlave", 1, KOVStandIn::FaultKind::Fail);
  ASSERT_EQ(analyzer.GetDependentSpoolCnx(a, dependent, undetermined), S_OK);
  KOVStandIn::DisarmAllFaults();
  // One unreadable connection does not stop the search: it is set aside as undetermined, and the
  // connection that leaves the spool is still reported.
  EXPECT_EQ(dependent.Size(), 1);
  EXPECT_EQ(undetermined.Size(), 1);

  // Refused and failed calls.
  EXPECT_EQ(analyzer.GetDependentSpoolCnx(a, dependent, undetermined), E_INVALIDARG);
  // The list is emptied so that the next refusal is due to the null spool and not to a filled
  // output.
  dependent.RemoveAll();
  EXPECT_EQ(analyzer.GetDependentSpoolCnx(nullptr, dependent, undetermined), E_INVALIDARG);
  KOVStandIn::ArmFault("KOVTevAsmServices::ListEnggCxnsInProduct", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(analyzer.GetDependentSpoolCnx(a, dependent, undetermined), E_FAIL);
  KOVStandIn::DisarmAllFaults();
  // The undetermined list held one entry after the run with the fault, so the zero sum also shows
  // that it was emptied by calls that did not succeed.
  EXPECT_EQ(dependent.Size() + undetermined.Size(), 0);
}

TEST_F(SpoolImpact, DeletingTheDependentConnectionsStopsAtTheFirstFailure) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 3);
  KOVListValKOVBaseUnknown_var none;
  // Having nothing to delete is not an error, but S_FALSE lets a caller tell it from a deletion
  // that was done.
  EXPECT_EQ(analyzer.DeleteDependentSpoolCnx(none), S_FALSE);
  KOVListValKOVBaseUnknown_var connections;
  connections.Append(
      Builder::ConnectionBetween(members["A"][0], Builder::PortsOf(members["A"][0])[2],
                                 members["A"][1], Builder::PortsOf(members["A"][1])[1]));
  // The null entry stands between two live connections, so that what happens before and after the
  // failure can be told apart.
  connections.Append(KOVBaseUnknown_var());
  connections.Append(
      Builder::ConnectionBetween(members["A"][1], Builder::PortsOf(members["A"][1])[2],
                                 members["A"][2], Builder::PortsOf(members["A"][2])[1]));
  EXPECT_EQ(analyzer.DeleteDependentSpoolCnx(connections), E_FAIL);
  // There is no undo: the first connection stays deleted, while the third, behind the null entry,
  // is not reached. The list keeps its entries, so they can still be asked afterwards.
  EXPECT_EQ(Builder::IsLiveConnection(connections[1]), 0);
  EXPECT_EQ(Builder::IsLiveConnection(connections[3]), 1);
}

TEST_F(SpoolImpact, TheEndsOfASpoolAreItsFreeOrOutwardPartsAndTheConnectionsThere) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 3);
  SpoolOf("B", "b", 1);
  Impacts("A", "B");
  KOVIPLMNavOccurrence_var route = B().RigidRoute(a, KOVStandIn::RouteSpec());
  Builder::AddToSpool(a, route);
  KOVIPLMNavOccurrence_var insulation = B().Insulate(a, members["A"][1]);
  Builder::AddToSpool(a, insulation);

  KOVListPtrKOVIPLMNavOccurrence routes;
  KOVListPtrKOVIPLMNavOccurrence parts;
  const KOVITevSpool_var spool(a);
  // The spool also owns an insulation, which appears in neither list: one route and three parts
  // come back for five members.
  ASSERT_EQ(analyzer.GetListOfRouteAndPartOccInsideSpool(a, spool, routes, parts), S_OK);
  const KOVListValKOVBaseUnknown_var heldRoutes = TakeHeld(routes);
  const KOVListValKOVBaseUnknown_var heldParts = TakeHeld(parts);
  EXPECT_EQ(heldRoutes.Size(), 1);
  EXPECT_EQ(NamesOf(heldParts), (std::vector<std::string>{"a1", "a2", "a3"}));

  KOVListValKOVBaseUnknown_var outwardParts;
  KOVListValKOVBaseUnknown_var connections;
  // TakeHeld emptied both lists above, so they are filled again for the next call, which needs the
  // parts as raw occurrences.
  ASSERT_EQ(analyzer.GetListOfRouteAndPartOccInsideSpool(a, spool, routes, parts), S_OK);
  // The result is kept and checked after the lists have been released. A failing ASSERT returns
  // from the test at once and would otherwise skip both TakeHeld calls.
  const long rc = analyzer.GetExtremityPartMCXConnection(a, parts, outwardParts, connections);
  TakeHeld(routes);
  TakeHeld(parts);
  ASSERT_EQ(rc, S_OK);
  // a1's first port is free; a3 is joined to the other spool at its second port.
  EXPECT_EQ(NamesOf(outwardParts), (std::vector<std::string>{"a1", "a3"}));
  // Two end parts but one connection: the free port of a1 has none, so the two lists do not match
  // entry by entry.
  ASSERT_EQ(connections.Size(), 1);
  EXPECT_EQ(IdentityOf(connections[1]),
            IdentityOf(
                Builder::ConnectionBetween(members["A"][2], Builder::PortsOf(members["A"][2])[2],
                                           members["B"][0], Builder::PortsOf(members["B"][0])[1])));

  KOVListValKOVBaseUnknown_var extremityRoutes;
  KOVListValKOVBaseUnknown_var extremityParts;
  KOVListValKOVBaseUnknown_var leaving;
  // The same ends are found in one call from the spool alone. The route the spool owns is not
  // reported as an end here.
  EXPECT_EQ(analyzer.GetSpoolExtremity(a, spool, extremityRoutes, extremityParts, leaving), S_OK);
  EXPECT_EQ(extremityRoutes.Size(), 0);
  EXPECT_EQ(NamesOf(extremityParts), (std::vector<std::string>{"a1", "a3"}));
  EXPECT_EQ(leaving.Size(), 1);

  KOVListPtrKOVIPLMNavOccurrence noParts;
  EXPECT_EQ(analyzer.GetExtremityPartMCXConnection(a, noParts, outwardParts, connections),
            E_INVALIDARG);
  // The refused call leaves the two parts found earlier in place.
  EXPECT_EQ(outwardParts.Size(), 2);
  EXPECT_EQ(analyzer.GetSpoolExtremity(nullptr, spool, extremityRoutes, extremityParts, leaving),
            E_INVALIDARG);
  KOVIPLMNavOccurrence_var empty = B().SpoolProduct(Root(), "Empty");
  const KOVITevSpool_var emptySpool(empty);
  // A spool without members is a failure here, not an empty success. No references are handed out,
  // so there is nothing to release.
  EXPECT_EQ(analyzer.GetListOfRouteAndPartOccInsideSpool(empty, emptySpool, routes, parts), E_FAIL);
  EXPECT_EQ(routes.Size() + parts.Size(), 0);
}

TEST_F(SpoolImpact, RoutesWhoseLinksPointIntoAnotherSpoolAreToIsolate) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 1);
  KOVIPLMNavOccurrence_var b = SpoolOf("B", "b", 1);
  KOVIPLMNavOccurrence_var inside = B().RigidRoute(a, KOVStandIn::RouteSpec());
  KOVIPLMNavOccurrence_var outward = B().RigidRoute(a, KOVStandIn::RouteSpec());
  KOVIPLMNavOccurrence_var lost = B().RigidRoute(a, KOVStandIn::RouteSpec());
  for (const KOVIPLMNavOccurrence_var& route : {inside, outward, lost})
    Builder::AddToSpool(a, route);
  KOVIPLMNavOccurrence_var gone = B().NetworkPart(Root(), "SpoolPart", "gone", 1);
  const KOVISpecObject_var pointA = Builder::Point(members["A"][0], KOVMathPoint(0, 0, 0));
  const KOVISpecObject_var pointB = Builder::Point(members["B"][0], KOVMathPoint(0, 0, 0));
  const KOVISpecObject_var pointGone = Builder::Point(gone, KOVMathPoint(0, 0, 0));
  ASSERT_NE(Builder::Import(pointA, members["A"][0], inside), NULL_var);
  ASSERT_NE(Builder::Import(pointB, members["B"][0], outward), NULL_var);
  ASSERT_NE(Builder::Import(pointGone, gone, lost), NULL_var);
  // The source is removed after the import, so the copy under the route remains but its link can
  // no longer be traced to an occurrence.
  ASSERT_EQ(KOVTevProdServices::RemoveProduct(gone), S_OK);
  gone = NULL_var;

  // The order matters below: results follow the input, so outward is expected first and lost
  // second.
  KOVListValKOVBaseUnknown_var occurrences{KOVBaseUnknown_var(inside), KOVBaseUnknown_var(outward),
                                           KOVBaseUnknown_var(lost)};
  KOVListValKOVBaseUnknown_var toIsolate;
  KOVListValKOVBaseUnknown_var unresolved;
  KOVIPLMNavOccurrence_var spoolOccurrence(a);
  ASSERT_EQ(analyzer.GetListOfOccFromWhichToIsolateExtRefs(spoolOccurrence, occurrences, toIsolate,
                                                           unresolved),
            S_OK);
  EXPECT_EQ(toIsolate.Size(), 2);
  EXPECT_TRUE(IdentityOf(toIsolate[1]) == IdentityOf(outward));
  EXPECT_TRUE(IdentityOf(toIsolate[2]) == IdentityOf(lost));
  // An untraceable source counts as outside the spool, so lost is in both lists: to be isolated,
  // and reported as unresolved.
  ASSERT_EQ(unresolved.Size(), 1);
  EXPECT_TRUE(IdentityOf(unresolved[1]) == IdentityOf(lost));
  // A filled output is left as it is.
  EXPECT_EQ(analyzer.GetListOfOccFromWhichToIsolateExtRefs(spoolOccurrence, occurrences, toIsolate,
                                                           unresolved),
            S_FALSE);
  // Still 2 and not 4: the call returned S_FALSE without appending the same routes a second time.
  EXPECT_EQ(toIsolate.Size(), 2);
}

}  // namespace
