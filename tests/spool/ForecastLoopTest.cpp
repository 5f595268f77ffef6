// The forecast loop: spools of the candidates that each walk reaches, named "Spool-" and a
// counter that goes on from call to call; a one-part network is no spool unless allowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVL3dCreateAutoSpools.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::_ListOfCandidates;
  using KOVL3dCreateAutoSpools::_ListOfInsulationMembers;
  using KOVL3dCreateAutoSpools::_ListOfSingleElements;
  using KOVL3dCreateAutoSpools::UpdateSpoolData;
  explicit Engine(KOVIL3dRetrieveNetwork* retriever) {
    _Retriever = retriever;
    _Retriever->AddRef();
  }
};

class ForecastLoop : public KOVTest::NetworkScene {
 protected:
  void SetUp() override {
    NetworkScene::SetUp();
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
  }
  void TearDown() override {
    for (KOVL3dFluSpoolData* record : records)
      delete record;
    NetworkScene::TearDown();
  }
  // Parts of specification A1 joined in a line, each a candidate.
  std::vector<KOVIPLMNavOccurrence_var> Line(Engine& engine, const std::string& prefix, int n) {
    std::vector<KOVIPLMNavOccurrence_var> parts;
    for (int k = 1; k <= n; ++k) {
      parts.push_back(B().NetworkPart(Root(), "SpoolPart", prefix + std::to_string(k), 2));
      Builder::SetSpecification(parts.back(), "A1");
      Builder::MakeInsulatedPart(parts.back());
      engine._ListOfCandidates.Append(KOVBaseUnknown_var(parts.back()));
      if (k > 1)
        Builder::Join(parts[static_cast<std::size_t>(k - 2)], 2, parts.back(), 1);
    }
    return parts;
  }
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
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(engine._ListOfCandidates.Size(), counter, records, 0));
  Line(engine, "C", 2);
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(engine._ListOfCandidates.Size(), counter, records, 0));
  EXPECT_EQ((std::vector<std::string>{"Spool-1: A1 A2 A3", "Spool-2: B1 B2", "Spool-3: C1 C2"}),
            Spools());
  EXPECT_EQ(4, counter);
  EXPECT_EQ(0, engine._ListOfCandidates.Size());
}

TEST_F(ForecastLoop, AOnePartNetworkIsASpoolOnlyWhenAllowed) {
  Engine engine(retriever);
  Line(engine, "A", 1);
  int counter = 1;
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(1, counter, records, 0));
  EXPECT_TRUE(Spools().empty());
  EXPECT_EQ((std::vector<std::string>{"A1"}), KOVTest::Names(engine._ListOfSingleElements));
  Line(engine, "B", 1);
  EXPECT_EQ(S_OK, engine.UpdateSpoolData(1, counter, records, 1));
  EXPECT_EQ((std::vector<std::string>{"Spool-1: B1"}), Spools());
}

}  // namespace
