// The design-rule selectors on the sample specifications of the three disciplines: the rows
// each selects, the filter it builds with and without a table, its table check, and its
// setters. Every scene is released to nothing at the end of each test.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KOVCluBendRuleManagement.h"
#include "KOVCluBranchRuleManagement.h"
#include "KOVITevObject.h"
#include "KOVITevPRMTable.h"
#include "KOVIVrqInst.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"

#include "support/PlantScene.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using Texts = std::vector<std::string>;
using Attributes = std::vector<std::pair<std::string, std::string>>;

Texts FromList(const KOVListValKOVUnicodeString& list) {
  Texts texts;
  for (const KOVUnicodeString& text : list)
    texts.push_back(text.ToUtf8());
  return texts;
}

std::vector<int> Rows(const KOVRawCollint& rows) {
  return std::vector<int>(rows.begin(), rows.end());
}

class DesignRuleSelectors : public ::testing::Test {
 protected:
  using Scene = KOVTest::PlantScene;

  void SetUp() override {
    baseline = KOVStandIn::LiveObjectCount();
    scene.emplace();
    for (const char* application : {"KOVPiping", "KOVHVAC", "KOVRaceway"})
      scene->builder.SampleRuleTables(application);
  }
  void TearDown() override {
    scene.reset();
    KOVStandIn::DisarmAllFaults();
    EXPECT_EQ(baseline, KOVStandIn::LiveObjectCount());
    EXPECT_EQ(0, ZRTTkCompatCtx::Depth());
  }

  // A part of the application with the text attributes; no application when it is empty.
  KOVIPLMNavOccurrence_var Pipe(const std::string& application, const Attributes& attributes,
                                const std::string& type = "KOVRuleTestPipe") {
    KOVIPLMNavOccurrence_var pipe = scene->builder.Part(scene->root, type, "Pipe");
    if (!application.empty())
      Builder::SetApplication(pipe, application);
    for (const auto& [name, value] : attributes)
      Builder::SetAttribute(pipe, name, value);
    return pipe;
  }

  // The table of a role of the sample specification, for cell edits.
  KOVITevPRMTable_var Table(const std::string& application, const std::string& type,
                            const std::string& specification, const std::string& role,
                            const Texts& columns, const std::vector<Texts>& rows) {
    return KOVITevPRMTable_var(
        scene->builder.RuleTable(application, type, specification, role, columns, rows));
  }

  long baseline = 0;
  std::optional<Scene> scene;
};

// ------------------------------------------------------------------------------------ bend

struct BendCase {
  const char* name;
  const char* application;
  Attributes attributes;
  const char* specification;
  long result;
  Texts filterNames;
  std::vector<int> rows;
};

TEST_F(DesignRuleSelectors, BendSelectsTheRowsOfThePipesSizeShapeAndRealisation) {
  const BendCase cases[] = {
      {"PipingSeveralRows",
       "KOVPiping",
       {{"V_NominalSize", "DN50"}},
       "A1",
       S_OK,
       {"NominalSize"},
       {1, 2}},
      {"PipingOneRow",
       "KOVPiping",
       {{"V_NominalSize", "DN100"}, {"V_PipeSpecification", "A1"}},
       "A1",
       S_OK,
       {"NominalSize"},
       {5}},
      {"PipingNone", "KOVPiping", {{"V_NominalSize", "DN65"}}, "A1", S_FALSE, {"NominalSize"}, {}},
      {"HvacRoundDuct",
       "KOVHVAC",
       {{"V_Shape", "Round"}, {"V_Size", "400"}},
       "H1",
       S_OK,
       {"Shape", "EquivalentDiameter"},
       {1, 2}},
      {"HvacRectangularDuct",
       "KOVHVAC",
       {{"V_Shape", "Rectangular"}, {"V_Size", "400"}},
       "H1",
       S_OK,
       {"Shape", "EquivalentDiameter"},
       {3}},
      {"RacewayLadder",
       "KOVRaceway",
       {{"V_NominalSize", "W300H100"}, {"V_RealisationType", "Ladder"}},
       "R1",
       S_OK,
       {"NominalSize", "RealisationType"},
       {1, 2}},
      {"RacewayWire",
       "KOVRaceway",
       {{"V_NominalSize", "W300H100"}, {"V_RealisationType", "Wire"}},
       "R1",
       S_FALSE,
       {"NominalSize", "RealisationType"},
       {}},
      // Without a table the check refuses before any row is looked at.
      {"MissingTable", "KOVPiping", {{"V_NominalSize", "DN50"}}, "Z9", E_INVALIDARG, {}, {}},
      {"WrongApplication", "KOVEquipment", {{"V_NominalSize", "DN50"}}, "A1", E_FAIL, {}, {}},
  };
  for (const BendCase& c : cases) {
    SCOPED_TRACE(c.name);
    KOVIPLMNavOccurrence_var pipe = Pipe(c.application, c.attributes);
    KOVCluBendRuleManagement bend;
    ASSERT_EQ(S_OK, bend.SetMainPipeOcc(pipe));
    KOVRawCollint rows;
    EXPECT_EQ(c.result, bend.GetRuleRows(c.specification, rows));
    EXPECT_EQ(c.filterNames, FromList(bend.GetFilterNames()));
    EXPECT_EQ(c.rows, Rows(rows));
  }
}

TEST_F(DesignRuleSelectors, BendCheckStopsAtTheFirstRowWithoutTheSizeCell) {
  Table("KOVHVAC", "HVACSpecification", "H2", "TurnRules", {"EquivalentDiameter", "BendRadius"},
        {{"400", "400mm"}, {"400", "600mm"}, {"", "800mm"}, {"", "900mm"}});
  KOVCluBendRuleManagement bend;
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(Pipe("KOVHVAC", {{"V_Size", "400"}})));
  // Three reads go through; a fourth would fail the check with E_FAIL.
  KOVStandIn::ArmFaultAfter("KOVITevPRMTable::GetCell", 3, FaultKind::Fail,
                            KOVStandIn::FaultCount::Always);
  KOVRawCollint rows;
  EXPECT_EQ(E_FAIL, bend.GetRuleRows("H2", rows));
  EXPECT_EQ(4, bend.GetTableStatus());
  EXPECT_EQ(0, KOVStandIn::FaultHits("KOVITevPRMTable::GetCell"));
  EXPECT_TRUE(Rows(rows).empty());

  Table("KOVHVAC", "HVACSpecification", "H3", "TurnRules", {"BendRadius"}, {});
  EXPECT_EQ(E_FAIL, bend.GetRuleRows("H3", rows));  // no rows
  EXPECT_EQ(6, bend.GetTableStatus());
}

TEST_F(DesignRuleSelectors, BendFilterNeedsTheColumnOfTheNominalSize) {
  KOVCluBendRuleManagement bend;
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(
                      Pipe("KOVPiping", {{"V_NominalSize", "DN50"}, {"V_Shape", "Round"}})));
  ScopedFault unmapped("KOVITevSpecResource::GetColumnOfAttribute", FaultKind::Fail);
  KOVRawCollint rows;
  EXPECT_EQ(S_OK, bend.GetRuleRows("A1", rows));  // no filter: every row
  EXPECT_TRUE(FromList(bend.GetFilterNames()).empty());
  EXPECT_EQ(5, rows.Size());
}

TEST_F(DesignRuleSelectors, BendSetterTakesEachPipeAfresh) {
  KOVCluBendRuleManagement bend;
  EXPECT_EQ(E_INVALIDARG, bend.SetMainPipeOcc(nullptr));
  EXPECT_EQ(E_FAIL, bend.SetMainPipeOcc(Pipe("KOVPiping", {})));  // no attributes

  KOVIPLMNavOccurrence_var refusing = Pipe("KOVPiping", {{"V_NominalSize", "DN50"}});
  KOVStandIn::Refuse(refusing, IID_KOVITevObject);
  EXPECT_EQ(E_FAIL, bend.SetMainPipeOcc(refusing));

  // The second pipe's attributes replace the first one's; the first pipe is let go.
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN50"}})));
  KOVIPLMNavOccurrence_var second = Pipe("KOVHVAC", {{"V_Size", "600"}, {"V_Shape", "Round"}});
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(second));
  KOVRawCollint rows;
  EXPECT_EQ(S_OK, bend.GetRuleRows("H1", rows));
  EXPECT_EQ((Texts{"Round", "600"}), FromList(bend.GetFilterValues()));
  EXPECT_EQ((std::vector<int>{4}), Rows(rows));
}

// ---------------------------------------------------------------------------------- branch

struct BranchCase {
  const char* name;
  const char* application;
  Attributes main;
  Attributes branch;
  const char* specification;
  long result;
  Texts filterNames;
  Texts filterValues;
  std::vector<int> rows;
};

TEST_F(DesignRuleSelectors, BranchSelectsTheRowsOfBothSizes) {
  const BranchCase cases[] = {
      {"PipingSeveralRows",
       "KOVPiping",
       {{"V_NominalSize", "DN100"}},
       {{"V_NominalSize", "DN50"}},
       "A1",
       S_OK,
       {"NominalSize", "NominalSize2"},
       {"DN100", "DN50"},
       {1, 2}},
      // A piping pipe's end style is no column.
      {"PipingEndStyleIgnored",
       "KOVPiping",
       {{"V_EndStyle", "BW"}, {"V_NominalSize", "DN100"}},
       {{"V_NominalSize", "DN25"}},
       "A1",
       S_OK,
       {"NominalSize", "NominalSize2"},
       {"DN100", "DN25"},
       {3}},
      {"PipingNone",
       "KOVPiping",
       {{"V_NominalSize", "DN80"}},
       {{"V_NominalSize", "DN50"}},
       "A1",
       S_FALSE,
       {"NominalSize", "NominalSize2"},
       {"DN80", "DN50"},
       {}},
      {"HvacShape",
       "KOVHVAC",
       {{"V_Shape", "Round"}, {"V_Size", "600"}},
       {{"V_Size", "400"}},
       "H1",
       S_OK,
       {"EquivalentDiameter", "EquivalentDiameter2", "Shape"},
       {"600", "400", "Round"},
       {1, 2}},
      {"RacewayEndStyle",
       "KOVRaceway",
       {{"V_EndStyle", "Riser"}, {"V_NominalSize", "W600H100"}},
       {{"V_NominalSize", "W300H100"}},
       "R1",
       S_OK,
       {"NominalSize", "NominalSize2", "EndStyle"},
       {"W600H100", "W300H100", "Riser"},
       {2}},
      // Without a table the filter names the header and branch sizes; the check refuses.
      {"RacewayWithoutTable",
       "KOVRaceway",
       {{"V_EndStyle", "Flat"}, {"V_NominalSize", "W600H100"}},
       {{"V_NominalSize", "W300H100"}},
       "Z9",
       E_INVALIDARG,
       {"HeaderNominalSize", "BranchNominalSize", "EndStyle"},
       {"W600H100", "W300H100", "Flat"},
       {}},
      {"HvacWithoutTable",
       "KOVHVAC",
       {{"V_Shape", "Round"}, {"V_Size", "600"}},
       {{"V_Size", "400"}},
       "Z9",
       E_INVALIDARG,
       {"HeaderNominalSize", "BranchNominalSize", "Shape"},
       {"600", "400", "Round"},
       {}},
  };
  for (const BranchCase& c : cases) {
    SCOPED_TRACE(c.name);
    KOVCluBranchRuleManagement branch;
    ASSERT_EQ(S_OK, branch.SetMainPipeOcc(Pipe(c.application, c.main)));
    ASSERT_EQ(S_OK, branch.SetBranchPipeOcc(Pipe(c.application, c.branch)));
    KOVRawCollint rows;
    EXPECT_EQ(c.result, branch.GetRuleRows(c.specification, rows));
    EXPECT_EQ(c.filterNames, FromList(branch.GetFilterNames()));
    EXPECT_EQ(c.filterValues, FromList(branch.GetFilterValues()));
    EXPECT_EQ(c.rows, Rows(rows));
  }
}

TEST_F(DesignRuleSelectors, BranchCheckNeedsTheCellsOfEachBranchCase) {
  const Texts columns = {"NominalSize",       "NominalSize2", "BranchCase",
                         "BranchPointOffset", "EndStyle",     "OutsideDiameter"};
  // A fitting row needs no offset; a component on the surface does.
  Table("KOVPiping", "PipingSpecification", "A2", "BranchRules", columns,
        {{"DN100", "DN50", "Fitting", "", "", ""},
         {"DN100", "DN50", "OnSurfaceCompo", "", "BW", "60.3mm"}});
  KOVITevPRMTable_var cased =
      Table("KOVPiping", "PipingSpecification", "A3", "BranchRules", columns,
            {{"DN100", "DN50", "Fitting", "", "", ""}, {"DN100", "DN50", "Fitting", "", "", ""}});
  KOVCluBranchRuleManagement branch;
  ASSERT_EQ(S_OK, branch.SetMainPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN100"}})));
  ASSERT_EQ(S_OK, branch.SetBranchPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN50"}})));
  KOVRawCollint rows;
  EXPECT_EQ(E_FAIL, branch.GetRuleRows("A2", rows));
  EXPECT_EQ(4, branch.GetTableStatus());

  EXPECT_EQ(S_OK, branch.GetRuleRows("A3", rows));
  EXPECT_EQ(6, branch.GetTableStatus());
  EXPECT_EQ((std::vector<int>{1, 2}), Rows(rows));

  // A branch case that is no knowledge value fails the check too.
  KOVIVrqParm* cell = nullptr;
  ASSERT_EQ(S_OK, cased->GetCell(2, "BranchCase", cell));
  KOVStandIn::Refuse(cell, IID_KOVIVrqInst);
  cell->Release();
  EXPECT_EQ(E_FAIL, branch.GetRuleRows("A3", rows));
  EXPECT_EQ(4, branch.GetTableStatus());
}

TEST_F(DesignRuleSelectors, BranchSettersAndTheApplicationOfTheBranchPipe) {
  KOVCluBranchRuleManagement branch;
  EXPECT_EQ(E_INVALIDARG, branch.SetMainPipeOcc(nullptr));
  EXPECT_EQ(E_INVALIDARG, branch.SetBranchPipeOcc(nullptr));
  EXPECT_EQ(E_FAIL, branch.SetMainPipeOcc(Pipe("KOVPiping", {})));  // no size
  EXPECT_EQ(E_FAIL, branch.SetBranchPipeOcc(Pipe("", {{"V_NominalSize", "DN50"}})));

  // The branch pipe gives the application while the selector has none ...
  KOVCluBranchRuleManagement branchFirst;
  ASSERT_EQ(S_OK, branchFirst.SetBranchPipeOcc(Pipe("KOVHVAC", {{"V_Size", "400"}})));
  KOVRawCollint rows;
  EXPECT_EQ(E_FAIL, branchFirst.GetRuleRows("H1", rows));  // no main pipe
  EXPECT_EQ((Texts{"EquivalentDiameter", "EquivalentDiameter2"}),
            FromList(branchFirst.GetFilterNames()));
  // ... the main pipe replaces it ...
  ASSERT_EQ(S_OK, branchFirst.SetMainPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN100"}})));
  EXPECT_EQ(S_FALSE, branchFirst.GetRuleRows("A1", rows));  // DN100 x 400
  EXPECT_EQ((Texts{"NominalSize", "NominalSize2"}), FromList(branchFirst.GetFilterNames()));
  EXPECT_EQ((Texts{"DN100", "400"}), FromList(branchFirst.GetFilterValues()));
  // ... and a later branch pipe keeps it.
  ASSERT_EQ(S_OK, branchFirst.SetBranchPipeOcc(Pipe("KOVHVAC", {{"V_Size", "600"}})));
  EXPECT_EQ(S_FALSE, branchFirst.GetRuleRows("A1", rows));
  EXPECT_EQ((Texts{"NominalSize", "NominalSize2"}), FromList(branchFirst.GetFilterNames()));
}

}  // namespace
