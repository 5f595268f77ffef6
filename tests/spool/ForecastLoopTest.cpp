// The forecast loop: spools of the candidates that each walk reaches, named "Spool-" and a
// counter that goes on from call to call; a one-part network is no spool unless allowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVL3dCreateAutoSpools.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

// Opens the candidate and end-part lists and the single steps of the loop, so each step can be run
// alone on lists the test has set up.
struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::_ListOfCandidates;
  using KOVL3dCreateAutoSpools::_ListOfInsulationMembers;
  using KOVL3dCreateAutoSpools::_ListOfSingleElements;
  using KOVL3dCreateAutoSpools::_ListOfSpoolEndParts;
  using KOVL3dCreateAutoSpools::FindStartPartForNextSpoolCreation;
  using KOVL3dCreateAutoSpools::ModifyListOfPartsConnToSpoolExtrs;
  using KOVL3dCreateAutoSpools::UpdateSpoolData;
  // Has to be declared because the constructor below suppresses the implicit one. The test of the
  // end parts uses it, as that test sets no retriever.
  Engine() = default;
  explicit Engine(KOVIL3dRetrieveNetwork* retriever) {
    _Retriever = retriever;
    // Gives the engine a reference of its own beside the one the fixture's retriever holds.
    _Retriever->AddRef();
  }
};

class ForecastLoop : public KOVTest::NetworkScene {
 protected:
  void SetUp() override {
    NetworkScene::SetUp();
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
  }
  // UpdateSpoolData appends its records to the fixture's list and the fixture owns them. They are
  // deleted while the scene that their members belong to still stands.
  void TearDown() override {
    for (KOVL3dFluSpoolData* record : records)
      delete record;
    NetworkScene::TearDown();
  }
  // Parts of specification A1 joined in a line, each a candidate.
  std::vector<KOVIPLMNavOccurrence_var> Line(Engine& engine, const std::string& prefix, int n) {
    // Port 2 of each part is joined to port 1 of the next: for n = 3 these are A1 to A2 and A2 to
    // A3, leaving the outer ports free. With n = 1 nothing is joined, which gives the one-part
    // network.
    std::vector<KOVIPLMNavOccurrence_var> parts;
    for (int k = 1; k <= n; ++k) {
      parts.push_back(B().NetworkPart(Root(), "SpoolPart", prefix + std::to_string(k), 2));
      Builder::SetSpecification(parts.back(), "A1");
      Builder::MakeInsulatedPart(parts.back());
      engine._ListOfCandidates.Append(KOVBaseUnknown_var(parts.back()));
      // k counts from 1 and the vector from 0, so the part before the newest is at k - 2; for k =
      // 2 that is parts[0].
      if (k > 1)
        Builder::Join(parts[static_cast<std::size_t>(k - 2)], 2, parts.back(), 1);
    }
    return parts;
  }
  // Turns each record into one line such as "Spool-1: A1 A2 A3", so names, members and their order
  // are compared together.
  std::vector<std::string> Spools() {
    std::vector<std::string> spools;
    for (KOVL3dFluSpoolData* record : records) {
      KOVUnicodeString name;
      record->GetSpoolName(name);
      KOVListValKOVBaseUnknown_var members;
      record->GetSpoolMembersList(members);
      std::string text = name.ToUtf8() + ":";
      for (const std::string& member : KOVTest::Names(members))
        text += " " + member;
      spools.push_back(text);
    }
    return spools;
  }

  KOVIL3dRetrieveNetwork_var retriever = Retriever("KOVL3dRetrieveNetworkForSpool");
  KOVListPtrKOVL3dFluSpoolData records;
};

TEST_F(ForecastLoop, EachNetworkIsASpoolAndNamesRunOnAcrossCalls) {
  Engine engine(retriever);
  Line(engine, "A", 3);
  Line(engine, "B", 2);
  int counter = 1;
  // The counter goes in by reference and stands at 3 after this call. The second call therefore
  // names its spool Spool-3 and appends it to the same records.
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(engine._ListOfCandidates.Size(), counter, records, 0));
  Line(engine, "C", 2);
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(engine._ListOfCandidates.Size(), counter, records, 0));
  EXPECT_EQ((std::vector<std::string>{"Spool-1: A1 A2 A3", "Spool-2: B1 B2", "Spool-3: C1 C2"}),
            Spools());
  // The counter holds the next free number, not the number of the last spool: three spools
  // starting from 1 leave it at 4.
  EXPECT_EQ(4, counter);
  EXPECT_EQ(0, engine._ListOfCandidates.Size());
}

TEST_F(ForecastLoop, AOnePartNetworkIsASpoolOnlyWhenAllowed) {
  Engine engine(retriever);
  Line(engine, "A", 1);
  int counter = 1;
  // The last argument forbids one-part spools. A1 is then listed as a single element and uses up
  // no number, so B1 below still becomes Spool-1.
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(1, counter, records, 0));
  EXPECT_TRUE(Spools().empty());
  EXPECT_EQ((std::vector<std::string>{"A1"}), KOVTest::Names(engine._ListOfSingleElements));
  Line(engine, "B", 1);
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(1, counter, records, 1));
  EXPECT_EQ((std::vector<std::string>{"Spool-1: B1"}), Spools());
}

TEST_F(ForecastLoop, TheNewestSpoolEndLeadsToTheNextStartUntilItsLastNeighbourIsUsed) {
  Engine engine;
  auto part = [this](const std::string& name, int ports) {
    return B().NetworkPart(Root(), "SpoolPart", name, ports);
  };
  KOVIPLMNavOccurrence_var older = part("Older", 2), newer = part("Newer", 2),
                           dead = part("Dead", 1), c1 = part("C1", 1), c2 = part("C2", 1),
                           c3 = part("C3", 1), x = part("X", 1), z = part("Z", 1);
  // Older leads to C1 and C2, Newer to X and C3, and Dead only to Z, which is never put among the
  // candidates.
  Builder::Join(older, 1, c1, 1);
  Builder::Join(older, 2, c2, 1);
  Builder::Join(newer, 1, x, 1);
  Builder::Join(newer, 2, c3, 1);
  Builder::Join(dead, 1, z, 1);
  for (KOVIPLMNavOccurrence* candidate : {c1.get(), c2.get(), c3.get(), x.get()})
    engine._ListOfCandidates.Append(KOVBaseUnknown_var(candidate));
  // Positions in these lists count from 1, so this removes the fourth entry.
  engine._ListOfCandidates.RemovePosition(4);  // X is no candidate
  engine._ListOfSpoolEndParts.Append(KOVBaseUnknown_var(older));
  KOVListValKOVBaseUnknown_var ends;
  ends.Append(KOVBaseUnknown_var(dead));
  ends.Append(KOVBaseUnknown_var(newer));
  // The ends are put in front one after another, so the last of them comes first: Dead, then
  // Newer, before the Older already listed.
  engine.ModifyListOfPartsConnToSpoolExtrs(ends);
  using Names = std::vector<std::string>;
  EXPECT_EQ((Names{"Newer", "Dead", "Older"}), KOVTest::Names(engine._ListOfSpoolEndParts));
  // The newest end's one candidate, its last neighbour: the end is used up.
  EXPECT_EQ(S_OK, engine.FindStartPartForNextSpoolCreation());
  // C3 moves to the front because Newer, the first end in the list, leads to it. X is no
  // candidate, so Newer has nothing further to offer and leaves the list.
  EXPECT_EQ((Names{"C3", "C1", "C2"}), KOVTest::Names(engine._ListOfCandidates));
  EXPECT_EQ((Names{"Dead", "Older"}), KOVTest::Names(engine._ListOfSpoolEndParts));
  // An end leading to no candidate is dropped at once; the older end stays while C2 is left.
  engine._ListOfCandidates.RemovePosition(1);
  // C3 was removed as if a spool had taken it. A single call drops Dead, goes on to Older and
  // finds C1, so a useless end does not cost an extra call.
  EXPECT_EQ(S_OK, engine.FindStartPartForNextSpoolCreation());
  EXPECT_EQ((Names{"C1", "C2"}), KOVTest::Names(engine._ListOfCandidates));
  EXPECT_EQ((Names{"Older"}), KOVTest::Names(engine._ListOfSpoolEndParts));
  engine._ListOfCandidates.RemovePosition(1);
  // With C1 gone, C2 is the last candidate next to Older, so this call uses up the end and empties
  // the list.
  EXPECT_EQ(S_OK, engine.FindStartPartForNextSpoolCreation());
  EXPECT_EQ((Names{"C2"}), KOVTest::Names(engine._ListOfCandidates));
  EXPECT_EQ(0, engine._ListOfSpoolEndParts.Size());
  // No end part: the candidates keep their order.
  engine._ListOfCandidates.Append(KOVBaseUnknown_var(c1));
  // An empty list of ends is no failure: the call returns S_OK and the first candidate is simply
  // the next start.
  EXPECT_EQ(S_OK, engine.FindStartPartForNextSpoolCreation());
  EXPECT_EQ((Names{"C2", "C1"}), KOVTest::Names(engine._ListOfCandidates));
}

}  // namespace
