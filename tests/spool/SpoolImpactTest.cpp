// What a change to a spool touches: the spools reached through the connections of its members,
// its connections that leave it, its ends, and the references its routes keep to other spools.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVTevAsmServices.h"
#include "control/Faults.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

struct Analyzer : KOVL3dSpoolImpactAnalyzer {
  using KOVL3dSpoolImpactAnalyzer::CheckIfSpoolExistsInPath;
  using KOVL3dSpoolImpactAnalyzer::GetImpactedSpoolInternal;
};

class SpoolImpact : public KOVTest::NetworkScene {
 protected:
  // A spool under the plant whose members are n joined parts named prefix1..n.
  KOVIPLMNavOccurrence_var SpoolOf(const std::string& name, const std::string& prefix, int n) {
    KOVIPLMNavOccurrence_var spool = B().SpoolProduct(Root(), name);
    std::vector<KOVIPLMNavOccurrence_var> parts;
    for (int k = 1; k <= n; ++k) {
      parts.push_back(B().NetworkPart(spool, "SpoolPart", prefix + std::to_string(k), 2));
      Builder::AddToSpool(spool, parts.back());
      if (k > 1)
        Builder::Join(parts[static_cast<std::size_t>(k - 2)], 2, parts.back(), 1);
    }
    members[name] = parts;
    return spool;
  }
  // The last member of the first spool is joined, as master, to the first member of the second.
  void Impacts(const std::string& from, const std::string& to) {
    ASSERT_TRUE(Builder::Join(members[from].back(), 2, members[to].front(), 1));
  }
  static std::vector<std::string> NamesOf(const KOVListValKOVBaseUnknown_var& list) {
    return KOVTest::Names(list);
  }

  Analyzer analyzer;
  std::map<std::string, std::vector<KOVIPLMNavOccurrence_var>> members;
};

TEST_F(SpoolImpact, ASpoolJoinedToNoOtherSpoolImpactsOnlyItself) {
  KOVIPLMNavOccurrence_var a = SpoolOf("A", "a", 3);
  KOVListValKOVBaseUnknown_var spools;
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
  ASSERT_TRUE(Builder::Join(members["A"][0], 1, members["B"][0], 1));
  ASSERT_TRUE(Builder::Join(members["A"][2], 2, members["C"][0], 1));
  ASSERT_TRUE(Builder::Join(members["B"][1], 2, members["D"][0], 1));
  ASSERT_TRUE(Builder::Join(members["C"][1], 2, members["D"][2], 2));
  KOVListValKOVBaseUnknown_var spools;
  unsigned char metAgain = 0;
  KOVBaseUnknown* examined = nullptr;
  KOVBaseUnknown* metSpool = nullptr;
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, &metAgain, &examined, &metSpool), S_FALSE);
  KOVBaseUnknown_var heldExamined;
  heldExamined.Attach(examined);
  KOVBaseUnknown_var heldMet;
  heldMet.Attach(metSpool);
  EXPECT_EQ(spools.Size(), 0);
  EXPECT_EQ(metAgain, 1);
  KOVListValKOVBaseUnknown_var where;
  where.Append(heldExamined);
  where.Append(heldMet);
  EXPECT_EQ(NamesOf(where), (std::vector<std::string>{"C", "D"}));

  // Outputs that are set on entry are refused.
  KOVBaseUnknown* set = heldExamined.get();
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
  EXPECT_EQ(analyzer.GetImpactingSpools(a, filled, nullptr, nullptr, nullptr), E_INVALIDARG);
  KOVBaseUnknown_var notAnOccurrence = Builder::Group("G");
  EXPECT_EQ(analyzer.GetImpactingSpools(notAnOccurrence, spools, nullptr, nullptr, nullptr),
            E_FAIL);
  KOVStandIn::ArmFault("KOVTevAsmServices::ListEnggCxnsInProduct", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(analyzer.GetImpactingSpools(a, spools, nullptr, nullptr, nullptr), E_FAIL);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(spools.Size(), 0);
  // A failing lookup at a port only skips that port.
  KOVStandIn::ArmFault("KOVTevProdLinkServices::GetPortConnectedPort",
                       KOVStandIn::FaultKind::Fail);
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
  KOVIPLMNavOccurrence_var loose = B().NetworkPart(a, "SpoolPart", "loose", 2);
  KOVBaseUnknown_var holder;
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(members["A"][0], holder), S_OK);
  EXPECT_EQ(NamesOf({holder}), std::vector<std::string>{"A"});
  KOVBaseUnknown_var father;
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(loose, father), S_OK);
  EXPECT_EQ(NamesOf({father}), std::vector<std::string>{"A"});
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(loose, father), E_INVALIDARG);
  // A root occurrence has neither owner nor father.
  KOVIPLMNavOccurrence_var plantRoot(Root());
  KOVBaseUnknown_var none;
  EXPECT_EQ(analyzer.CheckIfSpoolExistsInPath(plantRoot, none), E_FAIL);

  KOVBaseUnknown* raw = nullptr;
  a->GetRelatedReference(raw);
  KOVBaseUnknown_var reference;
  reference.Attach(raw);
  unsigned char inside = 9;
  KOVIPLMNavOccurrence_var member = members["A"][0];
  EXPECT_EQ(analyzer.IsPartInsideCurrentSpoolRef(member, reference, inside), S_OK);
  EXPECT_EQ(inside, 1);
  KOVIPLMNavOccurrence_var other = B().NetworkPart(Root(), "SpoolPart", "other", 1);
  EXPECT_EQ(analyzer.IsPartInsideCurrentSpoolRef(other, reference, inside), S_OK);
  EXPECT_EQ(inside, 0);
}

}  // namespace
