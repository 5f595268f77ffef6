// The spool retriever: without a rule table the default walk in the caller's mode; with one,
// mode 1 and a spool boundary wherever the table says: a port of another category, a welded
// connection, another line, a next part of behaviour 3. The part inside is an extremity, the
// object beyond a spool end with its combination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
using Names = std::vector<std::string>;

class SpoolRetriever : public KOVTest::NetworkScene {
 protected:
  KOVIL3dRetrieveNetwork_var retriever = Retriever("KOVL3dRetrieveNetworkForSpool");

  KOVIPLMNavOccurrence_var Part(const std::string& name, int ports = 2) {
    return B().NetworkPart(Root(), ports == 3 ? "NetworkTee" : "NetworkPipe", name, ports);
  }
  // The rule table of specification A1, which the start follows.
  void Rules(KOVBaseUnknown* start, std::vector<std::pair<KOVBaseUnknown_var, int>> categories = {},
             std::vector<std::pair<std::string, int>> technologies = {}) {
    Builder::SetSpecification(start, "A1");
    KOVStandIn::SpoolRuleSpec spec;
    spec.categories = std::move(categories);
    spec.technologies = std::move(technologies);
    Builder::SpoolRules(spec);
  }
  static KOVBaseUnknown_var PortOf(KOVBaseUnknown* part, int k) {
    return Builder::PortsOf(part)[k];
  }

  struct Ends {
    Names parts;
    std::vector<int> combinations;
  };
  Ends SpoolEnds() {
    KOVListValKOVBaseUnknown_var parts;
    KOVRawCollint combinations;
    EXPECT_EQ(S_OK, retriever->GetListOfExtremityPartsWithBehavCombination(parts, combinations));
    Ends ends{KOVTest::Names(parts), {}};
    for (int k = 1; k <= combinations.Size(); ++k)
      ends.combinations.push_back(combinations[k]);
    return ends;
  }
  static Call Engine() {
    Call call;
    call.mode = 2;
    call.stopAtOtherGroup = 1;
    return call;
  }
};

TEST_F(SpoolRetriever, WithoutATableTheWalkIsTheDefaultOne) {
  KOVIPLMNavOccurrence_var first = Part("First"), tee = Part("Tee", 3), beyond = Part("Beyond");
  Builder::Join(first, 2, tee, 1);
  Builder::Join(tee, 2, beyond, 1);
  // The piping resource has its rule tables, none for the start's specification.
  KOVStandIn::SpoolRuleSpec elsewhere;
  elsewhere.specification = "B2";
  Builder::SpoolRules(elsewhere);
  Builder::SetSpecification(first, "A1");
  const KOVTest::WalkResult result = Walk(retriever, first, Engine());
  EXPECT_EQ(Walk(Retriever("KOVL3dRetrieveNetwork"), first, Engine()), result);
  EXPECT_EQ((Names{"Tee"}), result.extremities);
  EXPECT_TRUE(SpoolEnds().parts.empty());
}

TEST_F(SpoolRetriever, WithATableTheModeIsOneAndTheTableDecides) {
  KOVIPLMNavOccurrence_var first = Part("First"), tee = Part("Tee", 3), valve = Part("Valve"),
                           beyond = Part("Beyond");
  Builder::Join(first, 2, tee, 1);
  Builder::Join(tee, 2, valve, 1);
  Builder::Join(valve, 2, beyond, 1);
  // The valve's port toward the next pipe is a border.
  Rules(first, {{PortOf(valve, 2), 2}});
  const KOVTest::WalkResult result = Walk(retriever, first, Engine());
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"First", "Tee", "Valve"}), result.members);
  EXPECT_EQ((Names{"Valve"}), result.extremities);
  const Ends ends = SpoolEnds();
  EXPECT_EQ((Names{"Beyond"}), ends.parts);
  EXPECT_EQ((std::vector<int>{0}), ends.combinations);
}

TEST_F(SpoolRetriever, AWeldOfAForbiddingTechnologyIsABoundary) {
  KOVIPLMNavOccurrence_var first = Part("First"), second = Part("Second");
  Builder::Join(first, 2, second, 1);
  ASSERT_TRUE(Builder::SetConnectionTechnology(first, 2, second, 1, "Weld"));
  Rules(first, {}, {{"Weld", 3}});
  const KOVTest::WalkResult result = Walk(retriever, first, Engine());
  EXPECT_EQ((Names{"First"}), result.members);
  EXPECT_EQ((Names{"First"}), result.extremities);
  const Ends ends = SpoolEnds();
  EXPECT_EQ((Names{"Second"}), ends.parts);
  EXPECT_EQ((std::vector<int>{1}), ends.combinations);
}

TEST_F(SpoolRetriever, AnotherLineOrAForbiddenPartEndsTheSpool) {
  KOVIPLMNavOccurrence_var first = Part("First", 3), other = Part("OtherLine"),
                           forbidden = Part("Forbidden");
  Builder::Join(first, 2, other, 1);
  Builder::Join(first, 3, forbidden, 1);
  KOVBaseUnknown_var line = Builder::LogicalLine("L1"), otherLine = Builder::LogicalLine("L2");
  Builder::AddToLogicalLine(first, line);
  Builder::AddToLogicalLine(other, otherLine);
  Builder::AddToLogicalLine(forbidden, line);
  Rules(first, {{PortOf(forbidden, 2), 3}});
  const KOVTest::WalkResult result = Walk(retriever, first, Engine());
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"First"}), result.members);
  EXPECT_EQ((Names{"First", "First"}), result.extremities);
  const Ends ends = SpoolEnds();
  EXPECT_EQ((Names{"OtherLine", "Forbidden"}), ends.parts);
  // On its own line the forbidden part is recorded with its combination (input and forbid).
  EXPECT_EQ((std::vector<int>{0, 3}), ends.combinations);
}

TEST_F(SpoolRetriever, WalksInARowStartWithNoSpoolEnds) {
  KOVIPLMNavOccurrence_var first = Part("First"), second = Part("Second");
  Builder::Join(first, 2, second, 1);
  ASSERT_TRUE(Builder::SetConnectionTechnology(first, 2, second, 1, "Weld"));
  Rules(first, {}, {{"Weld", 2}});
  Walk(retriever, first, Engine());
  EXPECT_EQ(1u, SpoolEnds().parts.size());
  Rules(first, {}, {});
  const KOVTest::WalkResult result = Walk(retriever, first, Engine());
  EXPECT_EQ((Names{"First", "Second"}), result.members);
  EXPECT_TRUE(SpoolEnds().parts.empty());
}

}  // namespace
