// The design-rule selectors on the sample specifications of the three disciplines: the rows
// each selects, the filter it builds with and without a table, its table check, and its
// setters. Every scene is released to nothing at the end of each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KOVCluBendRuleManagement.h"
#include "KOVCluBranchRuleManagement.h"
#include "KOVCluInsulationRuleManagement.h"
#include "KOVCluReducerRuleManagement.h"
#include "KOVCluWeldRuleManagement.h"
#include "KOVITevObject.h"
#include "KOVITevPRMTable.h"
#include "KOVITevSpecResource.h"
#include "KOVIVrqInst.h"
#include "KOVObject.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"

#include "support/PlantScene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using KOVTest::FromList;
using KOVTest::Rows;
using Texts = std::vector<std::string>;
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Seeds the sample rule tables of three applications and builds the pipes that the selector tests
// ask about. A test gives its parts to a selector's setters, calls GetRuleRows with a
// specification name, then reads back the result code, the selected row numbers, the filter names
// and values, and in places the table status. The setters must come first, because the application
// and attributes they read decide which columns the rows are filtered on. Row numbers start at 1.
// Tests that need other cells add a table under a specification name of their own, so the sample
// tables stay as they are.
class DesignRuleSelectors : public KOVTest::PlantScene {
 protected:
  // The base scene is set up first because the tables are made through the builder it provides.
  void SetUp() override {
    PlantScene::SetUp();
    // KOVEquipment and KOVElectrical get no tables here. The cases that use them as a wrong
    // application count on that, so adding either to this list would change what they test.
    for (const char* application : {"KOVPiping", "KOVHVAC", "KOVRaceway"})
      builder.SampleRuleTables(application);
  }

  // A part of the application with the text attributes; no application when it is empty.
  KOVIPLMNavOccurrence_var Pipe(const std::string& application, const Attributes& attributes,
                                const std::string& type = "KOVRuleTestPipe") {
    // Each part hangs under the scene's root and has the same name, so a test tells its pipes
    // apart by handle and attributes, not by name.
    KOVIPLMNavOccurrence_var pipe = builder.Part(root, type, "Pipe");
    // Setting an empty text would not be the same as setting nothing. Several setter tests need a
    // part without any application, which the selectors refuse with E_FAIL.
    if (!application.empty())
      Builder::SetApplication(pipe, application);
    // An attribute with an empty value is still set here. The reducer case EmptyValue depends on
    // this, as it needs an attribute that exists on both routes but has no text.
    for (const auto& [name, value] : attributes)
      Builder::SetAttribute(pipe, name, value);
    return pipe;
  }

  // The table of a role of the sample specification, for cell edits.
  KOVITevPRMTable_var Table(const std::string& application, const std::string& type,
                            const std::string& specification, const std::string& role,
                            const Texts& columns, const std::vector<Texts>& rows) {
    // The handle matters only to a test that edits cells afterwards. Callers that drop it still
    // reach the table, because GetRuleRows finds it by the specification name.
    return KOVITevPRMTable_var(
        builder.RuleTable(application, type, specification, role, columns, rows));
  }
};

// ------------------------------------------------------------------------------------ bend

struct BendCase {
  // One scene per entry: the attributes go on the main pipe, and the remaining fields are what
  // GetRuleRows and GetFilterNames must answer for it.
  const char* name;
  const char* application;
  Attributes attributes;
  const char* specification;
  // S_OK goes with selected rows and S_FALSE with a usable table in which no row matches. An E_
  // code means that the filter or the table check gave up.
  long result;
  // The order counts, because the lists are compared as a whole. The names are table columns such
  // as EquivalentDiameter, not the pipe's attributes such as V_Size.
  Texts filterNames;
  std::vector<int> rows;
};

// Runs the bend selector over a table of pipes. The selector turns the pipe's attributes into
// column filters and keeps the rows that match them all: a round duct of 400 gives rows 1 and 2,
// while a rectangular one of the same size gives row 3.
TEST_F(DesignRuleSelectors, BendSelectsTheRowsOfThePipesSizeShapeAndRealisation) {
  // Attributes outside the filter do no harm: PipingOneRow also carries V_PipeSpecification, yet
  // the filter names NominalSize alone. RacewayWire has the size of RacewayLadder and differs only
  // in its realisation, which is enough to go from two rows to S_FALSE with the filter names still
  // listed.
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
    // A new selector for each case, so that no pipe, filter or table status is carried over from
    // the case before.
    KOVCluBendRuleManagement bend;
    // The setter accepts the pipe of WrongApplication as well. Its E_FAIL comes later, from
    // GetRuleRows, so this assertion holds for the whole table of cases.
    ASSERT_EQ(S_OK, bend.SetMainPipeOcc(pipe));
    KOVRawCollint rows;
    EXPECT_EQ(c.result, bend.GetRuleRows(c.specification, rows));
    // Checked after failures too. With a missing table the bend selector leaves the names empty,
    // unlike the branch and reducer selectors, which then fall back to header and branch names.
    EXPECT_EQ(c.filterNames, FromList(bend.GetFilterNames()));
    EXPECT_EQ(c.rows, Rows(rows));
  }
}

// The table check reads the size cell row by row and gives up at the first empty one. The test
// counts the reads through an armed fault, since the return code alone cannot show where the check
// stopped.
TEST_F(DesignRuleSelectors, BendCheckStopsAtTheFirstRowWithoutTheSizeCell) {
  // Rows 1 and 2 have a size, rows 3 and 4 do not. The third read therefore decides the outcome,
  // and row 4 is there to be read if the check were to go on.
  Table("KOVHVAC", "HVACSpecification", "H2", "TurnRules", {"EquivalentDiameter", "BendRadius"},
        {{"400", "400mm"}, {"400", "600mm"}, {"", "800mm"}, {"", "900mm"}});
  KOVCluBendRuleManagement bend;
  // The pipe is set before the fault is armed, so the setter's own work cannot use up any of the
  // three reads let through.
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(Pipe("KOVHVAC", {{"V_Size", "400"}})));
  // Three reads go through; a fourth would fail the check with E_FAIL.
  KOVStandIn::ArmFaultAfter("KOVITevPRMTable::GetCell", 3, FaultKind::Fail,
                            KOVStandIn::FaultCount::Always);
  KOVRawCollint rows;
  // E_FAIL would come from the empty cell and from the armed fault alike, so the two checks below
  // are needed to tell them apart.
  EXPECT_EQ(E_FAIL, bend.GetRuleRows("H2", rows));
  EXPECT_EQ(4, bend.GetTableStatus());
  // No hit means that a fourth read was never asked for: rows 1, 2 and 3 were read and row 4 was
  // not. A check that scanned the whole table would show at least one hit here.
  EXPECT_EQ(0, KOVStandIn::FaultHits("KOVITevPRMTable::GetCell"));
  EXPECT_TRUE(Rows(rows).empty());

  // The fault is still armed at this point. It does not matter, because a table without rows has
  // no cell to read.
  Table("KOVHVAC", "HVACSpecification", "H3", "TurnRules", {"BendRadius"}, {});
  EXPECT_EQ(E_FAIL, bend.GetRuleRows("H3", rows));  // no rows
  // The status moves from 4 to 6 although the call fails again: no cell was refused, so status 6
  // on its own does not mean that rows were found.
  EXPECT_EQ(6, bend.GetTableStatus());
}

// When the nominal size cannot be mapped to a column, the selector drops the filter altogether
// instead of failing. The pipe also has a shape, which shows that no other attribute takes the
// place of the size.
TEST_F(DesignRuleSelectors, BendFilterNeedsTheColumnOfTheNominalSize) {
  KOVCluBendRuleManagement bend;
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(
                      Pipe("KOVPiping", {{"V_NominalSize", "DN50"}, {"V_Shape", "Round"}})));
  // The fault needs a name to last until the end of the test; an unnamed temporary would be gone
  // at the end of its own statement, before GetRuleRows runs.
  ScopedFault unmapped("KOVITevSpecResource::GetColumnOfAttribute", FaultKind::Fail);
  KOVRawCollint rows;
  EXPECT_EQ(S_OK, bend.GetRuleRows("A1", rows));  // no filter: every row
  EXPECT_TRUE(FromList(bend.GetFilterNames()).empty());
  // Five is the full length of the sample table for A1. The same pipe with its filter gets rows 1
  // and 2 only.
  EXPECT_EQ(5, rows.Size());
}

// Covers what the setter refuses, and that a later accepted pipe fully replaces an earlier one,
// its application included.
TEST_F(DesignRuleSelectors, BendSetterTakesEachPipeAfresh) {
  KOVCluBendRuleManagement bend;
  // A null pipe is an argument error, while a pipe that exists but offers nothing to filter on is
  // an ordinary failure. The two codes are kept apart in the other selectors' setters too.
  EXPECT_EQ(E_INVALIDARG, bend.SetMainPipeOcc(nullptr));
  EXPECT_EQ(E_FAIL, bend.SetMainPipeOcc(Pipe("KOVPiping", {})));  // no attributes

  KOVIPLMNavOccurrence_var refusing = Pipe("KOVPiping", {{"V_NominalSize", "DN50"}});
  // The pipe has a good size and application, so the refused interface is the one reason left for
  // the setter to fail.
  KOVStandIn::Refuse(refusing, IID_KOVITevObject);
  EXPECT_EQ(E_FAIL, bend.SetMainPipeOcc(refusing));

  // The second pipe's attributes replace the first one's; the first pipe is let go.
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN50"}})));
  // The second pipe changes the application as well as the attributes. A DN50 left over from the
  // first pipe would show up in the filter values below.
  KOVIPLMNavOccurrence_var second = Pipe("KOVHVAC", {{"V_Size", "600"}, {"V_Shape", "Round"}});
  ASSERT_EQ(S_OK, bend.SetMainPipeOcc(second));
  KOVRawCollint rows;
  EXPECT_EQ(S_OK, bend.GetRuleRows("H1", rows));
  // The shape comes first although the size was set first on the pipe, so the order is the
  // selector's. The extra parentheses keep the commas between the braces from splitting the
  // macro's arguments.
  EXPECT_EQ((Texts{"Round", "600"}), FromList(bend.GetFilterValues()));
  EXPECT_EQ((std::vector<int>{4}), Rows(rows));
}

// ---------------------------------------------------------------------------------- branch

struct BranchCase {
  // Two pipes per entry, a main one and a branch. The filter names and values are parallel lists:
  // the value at one place belongs to the name at the same place.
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

// The branch selector filters on the main pipe's size, then the branch pipe's size, then the shape
// for HVAC or the end style for raceway. DN100 with a DN50 branch gives rows 1 and 2, with a DN25
// branch row 3.
TEST_F(DesignRuleSelectors, BranchSelectsTheRowsOfBothSizes) {
  // In HvacShape and RacewayEndStyle only the main pipe has the third attribute, so its value in
  // the filter can come from nowhere else. It is listed before the size on the pipe but still ends
  // up last in the filter.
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
    // Both pipes of a case share one application. What happens when they differ depends on the
    // order of the setters and has its own test further down.
    ASSERT_EQ(S_OK, branch.SetMainPipeOcc(Pipe(c.application, c.main)));
    ASSERT_EQ(S_OK, branch.SetBranchPipeOcc(Pipe(c.application, c.branch)));
    KOVRawCollint rows;
    // The cases without a table return the check's E_INVALIDARG and yet have a complete filter, so
    // the filter is built before the check refuses.
    EXPECT_EQ(c.result, branch.GetRuleRows(c.specification, rows));
    EXPECT_EQ(c.filterNames, FromList(branch.GetFilterNames()));
    EXPECT_EQ(c.filterValues, FromList(branch.GetFilterValues()));
    EXPECT_EQ(c.rows, Rows(rows));
  }
}

// Which cells a row must have depends on its branch case, and one bad row fails the whole table.
// The sizes match each row of both tables, so a failure here cannot come from the filter.
TEST_F(DesignRuleSelectors, BranchCheckNeedsTheCellsOfEachBranchCase) {
  // The fourth column is the one that matters. The second row of A2 has its end style and outside
  // diameter filled in, which leaves the offset as the cell it lacks.
  const Texts columns = {"NominalSize",       "NominalSize2", "BranchCase",
                         "BranchPointOffset", "EndStyle",     "OutsideDiameter"};
  // A fitting row needs no offset; a component on the surface does.
  Table("KOVPiping", "PipingSpecification", "A2", "BranchRules", columns,
        {{"DN100", "DN50", "Fitting", "", "", ""},
         {"DN100", "DN50", "OnSurfaceCompo", "", "BW", "60.3mm"}});
  // This handle is kept, unlike the one for A2, because a cell of the table is changed later in
  // the test.
  KOVITevPRMTable_var cased =
      Table("KOVPiping", "PipingSpecification", "A3", "BranchRules", columns,
            {{"DN100", "DN50", "Fitting", "", "", ""}, {"DN100", "DN50", "Fitting", "", "", ""}});
  KOVCluBranchRuleManagement branch;
  ASSERT_EQ(S_OK, branch.SetMainPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN100"}})));
  ASSERT_EQ(S_OK, branch.SetBranchPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN50"}})));
  KOVRawCollint rows;
  EXPECT_EQ(E_FAIL, branch.GetRuleRows("A2", rows));
  EXPECT_EQ(4, branch.GetTableStatus());

  // The same selector is used again on purpose: the status goes from 4 back to 6, so a refused
  // table does not spoil the next request.
  EXPECT_EQ(S_OK, branch.GetRuleRows("A3", rows));
  EXPECT_EQ(6, branch.GetTableStatus());
  EXPECT_EQ((std::vector<int>{1, 2}), Rows(rows));

  // A branch case that is no knowledge value fails the check too.
  KOVIVrqParm* cell = nullptr;
  // GetCell hands out a counted pointer, which the test has to release. The refusal is put on the
  // table's own cell object, so it still holds after the release.
  ASSERT_EQ(S_OK, cased->GetCell(2, "BranchCase", cell));
  KOVStandIn::Refuse(cell, IID_KOVIVrqInst);
  cell->Release();
  // A3 passed a moment ago with the same pipes. The refused cell in row 2 is the single
  // difference, and it gives status 4 just as an empty required cell does.
  EXPECT_EQ(E_FAIL, branch.GetRuleRows("A3", rows));
  EXPECT_EQ(4, branch.GetTableStatus());
}

// The selector holds one application, taken from either pipe, and it decides the column names. The
// test follows it through three setter calls by watching those names change or stay.
TEST_F(DesignRuleSelectors, BranchSettersAndTheApplicationOfTheBranchPipe) {
  KOVCluBranchRuleManagement branch;
  EXPECT_EQ(E_INVALIDARG, branch.SetMainPipeOcc(nullptr));
  EXPECT_EQ(E_INVALIDARG, branch.SetBranchPipeOcc(nullptr));
  // The main pipe must have a size to be accepted. The reducer's setter for the large route is
  // more lenient and takes a pipe without one.
  EXPECT_EQ(E_FAIL, branch.SetMainPipeOcc(Pipe("KOVPiping", {})));  // no size
  EXPECT_EQ(E_FAIL, branch.SetBranchPipeOcc(Pipe("", {{"V_NominalSize", "DN50"}})));

  // The branch pipe gives the application while the selector has none ...
  KOVCluBranchRuleManagement branchFirst;
  ASSERT_EQ(S_OK, branchFirst.SetBranchPipeOcc(Pipe("KOVHVAC", {{"V_Size", "400"}})));
  KOVRawCollint rows;
  // The call fails, but the names it leaves are already the HVAC ones. This shows that the branch
  // pipe alone was enough to set the application.
  EXPECT_EQ(E_FAIL, branchFirst.GetRuleRows("H1", rows));  // no main pipe
  EXPECT_EQ((Texts{"EquivalentDiameter", "EquivalentDiameter2"}),
            FromList(branchFirst.GetFilterNames()));
  // ... the main pipe replaces it ...
  ASSERT_EQ(S_OK, branchFirst.SetMainPipeOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN100"}})));
  // The branch pipe is still the HVAC one, so its size text 400 is now compared with the piping
  // column NominalSize2. No row has it, hence S_FALSE and not an error.
  EXPECT_EQ(S_FALSE, branchFirst.GetRuleRows("A1", rows));  // DN100 x 400
  EXPECT_EQ((Texts{"NominalSize", "NominalSize2"}), FromList(branchFirst.GetFilterNames()));
  EXPECT_EQ((Texts{"DN100", "400"}), FromList(branchFirst.GetFilterValues()));
  // ... and a later branch pipe keeps it.
  ASSERT_EQ(S_OK, branchFirst.SetBranchPipeOcc(Pipe("KOVHVAC", {{"V_Size", "600"}})));
  // Had the HVAC branch pipe taken the application over again, the names below would be the
  // EquivalentDiameter pair and A1 would not be a piping table.
  EXPECT_EQ(S_FALSE, branchFirst.GetRuleRows("A1", rows));
  EXPECT_EQ((Texts{"NominalSize", "NominalSize2"}), FromList(branchFirst.GetFilterNames()));
}

// ------------------------------------------------------------------------------ insulation

struct InsulationCase {
  // One part per entry, with a single size text. The test picks the attribute that carries it from
  // the application.
  const char* name;
  const char* application;
  const char* size;
  const char* specification;
  long result;
  Texts filterNames;
  Texts filterValues;
  std::vector<int> rows;
};

// The insulation selector filters on one value, the largest size in the part's size text. It
// differs from the other selectors in that its table check accepts in every case here, even
// without a table.
TEST_F(DesignRuleSelectors, InsulationSelectsTheRowsOfThePartsLargestSize) {
  // DN50 alone gives rows 1 and 2. In "DN50 X DN80" the larger size is the second one, so the
  // filter becomes DN80 and the rows 3 and 4.
  const InsulationCase cases[] = {
      {"PipingSeveralRows", "KOVPiping", "DN50", "I1", S_OK, {"NominalSize"}, {"DN50"}, {1, 2}},
      // A part of two sizes is insulated for the larger one.
      {"PipingTwoSizes", "KOVPiping", "DN50 X DN80", "I1", S_OK, {"NominalSize"}, {"DN80"}, {3, 4}},
      {"PipingNone", "KOVPiping", "DN65", "I1", S_FALSE, {"NominalSize"}, {"DN65"}, {}},
      {"Hvac", "KOVHVAC", "600", "HI1", S_OK, {"EquivalentDiameter"}, {"600"}, {3}},
      // A raceway part gives its size without a column, which the row filter refuses.
      {"RacewayWithoutColumn", "KOVRaceway", "W300H100", "RI1", E_FAIL, {}, {"W300H100"}, {}},
      // Without a table the check still accepts and nothing is filtered.
      {"MissingTable", "KOVPiping", "DN50", "Z9", S_FALSE, {}, {}, {}},
  };
  for (const InsulationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Ducts keep their size in V_Size, the other applications in V_NominalSize. The std::string is
    // needed for the comparison, as == on two char pointers would compare addresses.
    const char* sizeAttribute =
        std::string(c.application) == "KOVHVAC" ? "V_Size" : "V_NominalSize";
    KOVCluInsulationRuleManagement insulation;
    ASSERT_EQ(S_OK, insulation.SetPart(Pipe(c.application, {{sizeAttribute, c.size}})));
    KOVRawCollint rows;
    // A missing table ends in S_FALSE here, where the bend, branch and reducer selectors return
    // E_INVALIDARG. A caller cannot tell it from a table without a matching row by the code alone.
    EXPECT_EQ(c.result, insulation.GetRuleRows(c.specification, rows));
    EXPECT_EQ(c.filterNames, FromList(insulation.GetFilterNames()));
    // Names and values are compared separately because they can differ in length: the raceway case
    // has the value W300H100 but no name to go with it.
    EXPECT_EQ(c.filterValues, FromList(insulation.GetFilterValues()));
    EXPECT_EQ(c.rows, Rows(rows));
    EXPECT_EQ(6, insulation.GetTableStatus());
  }
}

// Covers what SetPart refuses, then the specification type the selector asks for, which it gives
// without any part having been accepted.
TEST_F(DesignRuleSelectors, InsulationSetterAndTheInsulationSpecification) {
  KOVCluInsulationRuleManagement insulation;
  EXPECT_EQ(E_INVALIDARG, insulation.SetPart(nullptr));
  EXPECT_EQ(E_FAIL, insulation.SetPart(Pipe("KOVPiping", {})));  // no size
  EXPECT_EQ(E_FAIL, insulation.SetPart(Pipe("", {{"V_NominalSize", "DN50"}})));
  // An equipment has no nominal size to insulate for.
  EXPECT_EQ(E_FAIL, insulation.SetPart(Pipe("KOVEquipment", {{"V_NominalSize", "DN50"}})));

  // The tables are those of the insulation specification, not of the piping one.
  KOVBaseUnknown* application = new KOVObject("KOVPiping");
  // The handle holds its own reference, so the one from new can be released at once and the object
  // lives as long as the handle.
  KOVITevSpecResource_var resource(application);
  application->Release();
  // A text that is no valid answer, so that the successful call below has to overwrite it to pass.
  KOVUnicodeString type("stale");
  EXPECT_EQ(E_INVALIDARG, insulation.GetSpecTypeFromRole(nullptr, type));
  // The resource belongs to the piping application, yet the answer is the insulation type. The
  // plain piping type would send the lookup to the wrong tables.
  EXPECT_EQ(S_OK, insulation.GetSpecTypeFromRole(resource, type));
  EXPECT_EQ(KOVUnicodeString("InsulationSpecification"), type);
}

// --------------------------------------------------------------------------------- reducer

struct ReducerCase {
  // Two routes per entry. Whether their other attributes agree decides how many columns the filter
  // has beyond the two sizes.
  const char* name;
  const char* application;
  Attributes large;
  Attributes small;
  const char* specification;
  long result;
  Texts filterNames;
  Texts filterValues;
  std::vector<int> rows;
};

// The filter starts with the two sizes. If the remaining attributes of both routes agree, those
// that have a column are added; a single difference drops them all. The agreed V_Material adds
// nothing in the piping cases, as it never shows up among the names.
TEST_F(DesignRuleSelectors, ReducerSelectsTheRowsOfBothSizesWhenTheRoutesAgree) {
  // RacewayShapeAndRealisation filters on four columns and gets rows 1 and 2. In
  // RacewayShapesDiffer the ladder is still common to both routes, but the differing shape removes
  // it too, and the two sizes alone let row 3 in.
  const ReducerCase cases[] = {
      // The sizes differ by nature and are left out of the agreement.
      {"PipingSeveralRows",
       "KOVPiping",
       {{"V_NominalSize", "DN100"}, {"V_Material", "CS"}},
       {{"V_NominalSize", "DN80"}, {"V_Material", "CS"}},
       "A1",
       S_OK,
       {"NominalSize", "NominalSize2"},
       {"DN100", "DN80"},
       {1, 2}},
      {"PipingOneRow",
       "KOVPiping",
       {{"V_NominalSize", "DN80"}, {"V_Material", "CS"}},
       {{"V_NominalSize", "DN50"}, {"V_Material", "CS"}},
       "A1",
       S_OK,
       {"NominalSize", "NominalSize2"},
       {"DN80", "DN50"},
       {3}},
      {"PipingNone",
       "KOVPiping",
       {{"V_NominalSize", "DN100"}, {"V_Material", "CS"}},
       {{"V_NominalSize", "DN50"}, {"V_Material", "CS"}},
       "A1",
       S_FALSE,
       {"NominalSize", "NominalSize2"},
       {"DN100", "DN50"},
       {}},
      // The duct size "V_Size" is not among the size attributes left out, so ducts of two
      // sizes disagree and keep only the size columns (the base then filters on them).
      {"HvacSizesDisagree",
       "KOVHVAC",
       {{"V_Shape", "Round"}, {"V_Size", "600"}},
       {{"V_Shape", "Round"}, {"V_Size", "400"}},
       "H1",
       S_OK,
       {"EquivalentDiameter", "EquivalentDiameter2"},
       {"600", "400"},
       {1, 2, 3}},
      {"RacewayShapeAndRealisation",
       "KOVRaceway",
       {{"V_NominalSize", "W600H100"}, {"V_RealisationType", "Ladder"}, {"V_Shape", "Flat"}},
       {{"V_NominalSize", "W300H100"}, {"V_RealisationType", "Ladder"}, {"V_Shape", "Flat"}},
       "R1",
       S_OK,
       {"NominalSize", "NominalSize2", "RealisationType", "Shape"},
       {"W600H100", "W300H100", "Ladder", "Flat"},
       {1, 2}},
      {"RacewayShapesDiffer",
       "KOVRaceway",
       {{"V_NominalSize", "W600H100"}, {"V_RealisationType", "Ladder"}, {"V_Shape", "Flat"}},
       {{"V_NominalSize", "W300H100"}, {"V_RealisationType", "Ladder"}, {"V_Shape", "Channel"}},
       "R1",
       S_OK,
       {"NominalSize", "NominalSize2"},
       {"W600H100", "W300H100"},
       {1, 2, 3}},
      // An agreed attribute without a value ends the filter.
      {"EmptyValue",
       "KOVPiping",
       {{"V_NominalSize", "DN100"}, {"V_Material", ""}},
       {{"V_NominalSize", "DN80"}, {"V_Material", ""}},
       "A1",
       E_FAIL,
       {"NominalSize", "NominalSize2"},
       {"DN100", "DN80"},
       {}},
      // Without a table the sizes are those of a header and a branch; the check refuses.
      {"MissingTable",
       "KOVPiping",
       {{"V_NominalSize", "DN100"}, {"V_Material", "CS"}},
       {{"V_NominalSize", "DN80"}, {"V_Material", "CS"}},
       "Z9",
       E_INVALIDARG,
       {"HeaderNominalSize", "BranchNominalSize"},
       {"DN100", "DN80"},
       {}},
      {"WrongApplication",
       "KOVEquipment",
       {{"V_NominalSize", "DN100"}},
       {{"V_NominalSize", "DN80"}},
       "A1",
       E_FAIL,
       {},
       {},
       {}},
  };
  for (const ReducerCase& c : cases) {
    SCOPED_TRACE(c.name);
    KOVCluReducerRuleManagement reducer;
    // The large route supplies the first size and the small route the second, so swapping these
    // two calls' pipes would swap the filter values.
    ASSERT_EQ(S_OK, reducer.SetLargeRouteOcc(Pipe(c.application, c.large)));
    ASSERT_EQ(S_OK, reducer.SetSmallRouteOcc(Pipe(c.application, c.small)));
    KOVRawCollint rows;
    // EmptyValue fails after the sizes were added, so its names and values hold the two sizes
    // although no row is selected.
    EXPECT_EQ(c.result, reducer.GetRuleRows(c.specification, rows));
    EXPECT_EQ(c.filterNames, FromList(reducer.GetFilterNames()));
    EXPECT_EQ(c.filterValues, FromList(reducer.GetFilterValues()));
    EXPECT_EQ(c.rows, Rows(rows));
  }
}

// As with the branch selector, the route set first gives the application and the large route may
// replace it. The difference is in how a missing size is treated.
TEST_F(DesignRuleSelectors, ReducerSettersAndTheApplicationOfTheSmallRoute) {
  KOVCluReducerRuleManagement reducer;
  EXPECT_EQ(E_INVALIDARG, reducer.SetLargeRouteOcc(nullptr));
  EXPECT_EQ(E_INVALIDARG, reducer.SetSmallRouteOcc(nullptr));
  // The size is fine here; it is the absent application that makes the setter fail.
  EXPECT_EQ(E_FAIL, reducer.SetSmallRouteOcc(Pipe("", {{"V_NominalSize", "DN80"}})));
  // A size that cannot be read is not looked at.
  EXPECT_EQ(S_OK, reducer.SetLargeRouteOcc(Pipe("KOVPiping", {})));

  KOVCluReducerRuleManagement smallFirst;
  ASSERT_EQ(S_OK, smallFirst.SetSmallRouteOcc(Pipe("KOVHVAC", {{"V_Size", "400"}})));
  KOVRawCollint rows;
  // The failure comes with a filter already built, which lets the next two checks look at what a
  // small route alone contributes.
  EXPECT_EQ(E_FAIL, smallFirst.GetRuleRows("H1", rows));  // no large route
  EXPECT_EQ((Texts{"EquivalentDiameter", "EquivalentDiameter2"}),
            FromList(smallFirst.GetFilterNames()));
  // The missing large size is kept as an empty text. It holds the first place, so that 400 stays
  // paired with EquivalentDiameter2.
  EXPECT_EQ((Texts{"", "400"}), FromList(smallFirst.GetFilterValues()));
  // The large route replaces the application; a second small route replaces the first.
  ASSERT_EQ(S_OK, smallFirst.SetLargeRouteOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN100"}})));
  // Without this call the small size would still be the duct's 400, which matches no piping row.
  // With DN80 the pair is that of PipingSeveralRows and gives the same rows 1 and 2.
  ASSERT_EQ(S_OK, smallFirst.SetSmallRouteOcc(Pipe("KOVPiping", {{"V_NominalSize", "DN80"}})));
  EXPECT_EQ(S_OK, smallFirst.GetRuleRows("A1", rows));
  EXPECT_EQ((Texts{"DN100", "DN80"}), FromList(smallFirst.GetFilterValues()));
  EXPECT_EQ((std::vector<int>{1, 2}), Rows(rows));
}

// ------------------------------------------------------------------------------------ weld

// The weld selector's protected hooks, on a table the test chooses.
class WeldProbe : public KOVCluWeldRuleManagement {
 public:
  using KOVCluWeldRuleManagement::CheckIfRuleVrqParmTableIsGoodOne;
  using KOVCluWeldRuleManagement::GetListOfAttriNameAndValuesToBeFiltered;
  // Puts the table straight into the selector, past the lookup that GetRuleRows does by
  // specification name. This allows the hooks to be called alone, with no table, a wrong kind of
  // table or a good one.
  void UseTable(KOVBaseUnknown* table) { _RuleTable = KOVITevPRMTable_var(table); }
};

// Part and port travel together because the weld setters need both: in these tests the part has
// the application, while the size is on the port.
struct WeldPart {
  KOVIPLMNavOccurrence_var part;
  KOVBaseUnknown_var port;
};

// There is no field for the filter names. They are the same three for each case that gets a
// filter, so the test derives them from the result.
struct WeldCase {
  const char* name;
  const char* application;
  const char* partEnd;
  const char* portSize;
  const char* portEnd;
  const char* specification;
  long result;
  Texts filterValues;
  std::vector<int> rows;
};

// Inherits the sample tables and adds parts with ports, which the weld selector needs in place of
// the plain pipes of the other tests.
class WeldSelector : public DesignRuleSelectors {
 protected:
  // A part of the application and end style with one piping port of the size and end style
  // (no attribute for an empty text).
  WeldPart PipeWithPort(const std::string& application, const std::string& partEnd,
                        const std::string& portSize, const std::string& portEnd) {
    KOVStandIn::PortSpec spec;
    spec.name = "End1";
    WeldPart made;
    made.part = builder.PartWithPorts(root, "KOVRuleTestWeldPart", "Part", {spec});
    Builder::SetApplication(made.part, application);
    // The list of ports counts from 1, so this is the one port described above.
    made.port = Builder::PortsOf(made.part)[1];
    if (!partEnd.empty())
      Builder::SetAttribute(made.part, "V_EndStyle", partEnd);
    if (!portSize.empty())
      Builder::SetAttribute(made.port, "V_NominalSize", portSize);
    if (!portEnd.empty())
      Builder::SetAttribute(made.port, "V_EndStyle", portEnd);
    return made;
  }
};

// The weld selector filters on the port's size and two end styles. For DN50, the styles BW and BW
// give rows 1 and 2, while SW and SW give row 3.
TEST_F(WeldSelector, SelectsTheTechniqueOfAPartAndItsPort) {
  const WeldCase cases[] = {
      {"ButtWelds", "KOVPiping", "BW", "DN50", "BW", "A1", S_OK, {"DN50", "BW", "BW"}, {1, 2}},
      {"SocketWeld", "KOVPiping", "SW", "DN50", "SW", "A1", S_OK, {"DN50", "SW", "SW"}, {3}},
      {"None", "KOVPiping", "BW", "DN65", "BW", "A1", S_FALSE, {"DN65", "BW", "BW"}, {}},
      // Without a table the filter has nothing to ask.
      {"MissingTable", "KOVPiping", "BW", "DN50", "BW", "Z9", E_FAIL, {}, {}},
      {"RacewayHasNoTable", "KOVRaceway", "BW", "DN50", "BW", "R1", E_FAIL, {}, {}},
      // A discipline without specifications.
      {"WrongApplication", "KOVElectrical", "BW", "DN50", "BW", "A1", E_FAIL, {}, {}},
  };
  for (const WeldCase& c : cases) {
    SCOPED_TRACE(c.name);
    const WeldPart pipe = PipeWithPort(c.application, c.partEnd, c.portSize, c.portEnd);
    KOVCluWeldRuleManagement weld;
    // The setter wants plain object handles, so the part is converted; the port is stored as one
    // already.
    ASSERT_EQ(S_OK, weld.SetSelectedPartWithPortOcc(KOVBaseUnknown_var(pipe.part), pipe.port));
    KOVRawCollint rows;
    EXPECT_EQ(c.result, weld.GetRuleRows(c.specification, rows));
    // S_FALSE still lists the three names, because the filter was built and merely matched
    // nothing. With E_FAIL the filter itself failed and both lists stay empty.
    EXPECT_EQ(c.result == E_FAIL ? Texts{} : (Texts{"NominalSize", "EndStyle1", "EndStyle2"}),
              FromList(weld.GetFilterNames()));
    EXPECT_EQ(c.filterValues, FromList(weld.GetFilterValues()));
    EXPECT_EQ(c.rows, Rows(rows));
  }
}

// Both setters write to the same place, so the last call wins whichever of the two it is. The test
// swaps their order to show it, then turns to an equipment and to refused arguments.
TEST_F(WeldSelector, UsesThePortOfTheLastSetterAndTheDisciplineOfAnEquipmentsPort) {
  const WeldPart fifty = PipeWithPort("KOVPiping", "BW", "DN50", "BW");
  const WeldPart eighty = PipeWithPort("KOVPiping", "BW", "DN80", "BW");
  // This part is passed with the port of the other pipe as well. The size that comes out can
  // therefore only be that of the port handed in.
  const KOVBaseUnknown_var part(fifty.part);
  KOVCluWeldRuleManagement weld;
  KOVRawCollint rows;
  ASSERT_EQ(S_OK, weld.SetConnectedPartWithPortOcc(part, eighty.port));
  ASSERT_EQ(S_OK, weld.SetSelectedPartWithPortOcc(part, fifty.port));
  EXPECT_EQ(S_OK, weld.GetRuleRows("A1", rows));
  // The size is the first filter value. With at(), an empty list throws and fails the test instead
  // of being read past its end.
  EXPECT_EQ("DN50", FromList(weld.GetFilterValues()).at(0));
  // Now the connected side is set last, and the filter follows it from DN50 to DN80 without a new
  // selector.
  ASSERT_EQ(S_OK, weld.SetConnectedPartWithPortOcc(part, eighty.port));
  EXPECT_EQ(S_OK, weld.GetRuleRows("A1", rows));
  EXPECT_EQ("DN80", FromList(weld.GetFilterValues()).at(0));
  EXPECT_EQ((std::vector<int>{5}), Rows(rows));

  // An equipment connects in its port's discipline.
  const WeldPart pump = PipeWithPort("KOVEquipment", "BW", "DN50", "BW");
  // KOVEquipment has no sample tables, so rows 1 and 2 of A1 can only be found through the
  // discipline of the pump's port.
  ASSERT_EQ(S_OK, weld.SetSelectedPartWithPortOcc(KOVBaseUnknown_var(pump.part), pump.port));
  EXPECT_EQ(S_OK, weld.GetRuleRows("A1", rows));
  EXPECT_EQ((std::vector<int>{1, 2}), Rows(rows));

  EXPECT_EQ(E_INVALIDARG, weld.SetSelectedPartWithPortOcc(KOVBaseUnknown_var(), pump.port));
  EXPECT_EQ(E_INVALIDARG, weld.SetConnectedPartWithPortOcc(part, KOVBaseUnknown_var()));
  KOVIPLMNavOccurrence_var refusing = Pipe("KOVPiping", {});
  KOVStandIn::Refuse(refusing, IID_KOVITevObject);
  EXPECT_EQ(E_FAIL, weld.SetSelectedPartWithPortOcc(KOVBaseUnknown_var(refusing), fifty.port));
  // The same call gave rows 1 and 2 before the refused setters. A part that fails to give an
  // application thus does not leave the earlier one in use.
  EXPECT_EQ(E_FAIL, weld.GetRuleRows("A1", rows));  // no application left
}

// Calls the check and the filter hook directly, first without a table, then with a table of the
// wrong kind, then with a proper one.
TEST_F(WeldSelector, CheckAndFilterOnTheConnectionTechnologyTable) {
  const WeldPart pipe = PipeWithPort("KOVPiping", "BW", "DN50", "BW");
  WeldProbe weld;
  ASSERT_EQ(S_OK, weld.SetConnectedPartWithPortOcc(KOVBaseUnknown_var(pipe.part), pipe.port));
  KOVListValKOVUnicodeString names, values;
  EXPECT_EQ(E_INVALIDARG, weld.CheckIfRuleVrqParmTableIsGoodOne());
  // This E_FAIL is also what GetRuleRows returns in the MissingTable case, rather than the
  // E_INVALIDARG of the check.
  EXPECT_EQ(E_FAIL, weld.GetListOfAttriNameAndValuesToBeFiltered(names, values, nullptr));

  // A table of turns is no connection-technology table.
  weld.UseTable(Table("KOVPiping", "PipingSpecification", "A5", "ConnectionTechnoTable",
                      {"NominalSize"}, {{"DN50"}}));
  EXPECT_EQ(E_INVALIDARG, weld.CheckIfRuleVrqParmTableIsGoodOne());
  EXPECT_EQ(E_FAIL, weld.GetListOfAttriNameAndValuesToBeFiltered(names, values, nullptr));

  // Role, column and row are those of A5; the last argument alone makes it a connection-technology
  // table. The role's name is therefore not enough for the check.
  weld.UseTable(builder.RuleTable("KOVPiping", "PipingSpecification", "A6", "ConnectionTechnoTable",
                                  {"NominalSize"}, {{"DN50"}}, true));
  EXPECT_EQ(S_OK, weld.CheckIfRuleVrqParmTableIsGoodOne());
  EXPECT_EQ(6, weld.GetTableStatus());
  // The table has the single column NominalSize, yet three names come back. They come from the
  // table's connection filter and not from a list of its columns.
  EXPECT_EQ(S_OK, weld.GetListOfAttriNameAndValuesToBeFiltered(names, values, nullptr));
  EXPECT_EQ((Texts{"NominalSize", "EndStyle1", "EndStyle2"}), FromList(names));
  EXPECT_EQ((Texts{"DN50", "BW", "BW"}), FromList(values));

  // Asked for parameters: the names grow, the values stay, and a new list is handed out.
  KOVListValKOVIVrqParm_var* parameters = nullptr;
  // The same lists are passed again without being cleared. Three names are appended to the three
  // already there, which makes six, while the values go into the new parameter list and leave the
  // text list at three.
  EXPECT_EQ(S_OK, weld.GetListOfAttriNameAndValuesToBeFiltered(names, values, &parameters));
  // The caller has to delete the list. It is owned before the assertions, because a failing ASSERT
  // returns from the test at once.
  std::unique_ptr<KOVListValKOVIVrqParm_var> owned(parameters);
  ASSERT_NE(nullptr, owned);
  EXPECT_EQ(6, names.Size());
  EXPECT_EQ(3, values.Size());
  ASSERT_EQ(3, owned->Size());
  // The list counts from 1, so index 3 is the last parameter, the one for EndStyle2.
  EXPECT_EQ(KOVUnicodeString("BW"), (*owned)[3]->Show());

  KOVStandIn::ScopedFault refused("KOVITevConnectionTechnoTable::GetConnectionFilter",
                                  FaultKind::Fail);
  EXPECT_EQ(E_FAIL, weld.GetListOfAttriNameAndValuesToBeFiltered(names, values, nullptr));
  // Still six: a failing connection filter adds no names to the caller's list.
  EXPECT_EQ(6, names.Size());
}

}  // namespace
