// Design-rule tables of the stand-in's specifications and the selectors' base: finding a
// role's table, the row filter, and the connection-technology filter of a part and a port.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KOVCluFittingManagement.h"
#include "KOVITevConnectionTechnoTable.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "model/Model.h"

#include "support/Scene.h"
#include "support/Values.h"

namespace {

using KOVTest::FromList;
using KOVTest::Rows;
using Texts = std::vector<std::string>;

// A selector whose hooks say what the test tells them.
class Probe : public KOVCluFittingManagement {
 public:
  // The application name goes straight into the base's field, so a test can pick an application
  // with tables, one without, or an empty name.
  explicit Probe(const char* application) { _ApplicationName = KOVUnicodeString(application); }
  std::string role = "TurnRules";
  Texts names;
  Texts values;

 private:
  // Reads role at the moment of the call, so a test may change it after construction as long as it
  // does so before GetRuleRows.
  long GetTableRoleToProcess(KOVUnicodeString& tableRole) override {
    tableRole = KOVUnicodeString(role);
    return S_OK;
  }
  // Appends names and values independently and never compares their counts, so lists of unequal
  // length reach the base, which has to refuse them. The third parameter is left alone.
  long GetListOfAttriNameAndValuesToBeFiltered(KOVListValKOVUnicodeString& filterNames,
                                               KOVListValKOVUnicodeString& filterValues,
                                               KOVListValKOVIVrqParm_var**) override {
    for (const std::string& name : names)
      filterNames.Append(KOVUnicodeString(name));
    for (const std::string& value : values)
      filterValues.Append(KOVUnicodeString(value));
    return S_OK;
  }
  // Accepts whatever table was found without looking into it, so the results depend on the
  // application, role, specification and filter alone.
  long CheckIfRuleVrqParmTableIsGoodOne() override {
    _TableStatus = 6;
    return S_OK;
  }
};

class RuleTables : public KOVTest::Scene {
 protected:
  // The scene has to be set up first, since the tables are loaded through its builder.
  void SetUp() override {
    Scene::SetUp();
    builder.SampleRuleTables("KOVPiping");
  }
};

TEST_F(RuleTables, RowFilterKeepsTheRowsHoldingEveryValue) {
  struct Case {
    Texts names;
    Texts values;
    long result;
    std::vector<int> rows;
  };
  // Row numbers start at 1 and several filters must hold together: DN50 alone keeps rows 1 and 2,
  // while DN80 with 3D keeps just row 4. No filter keeps all five rows. A value nobody has and an
  // unknown column both give S_FALSE; unequal counts give E_FAIL.
  const Case cases[] = {
      {{"NominalSize"}, {"DN50"}, S_OK, {1, 2}},
      {{"NominalSize", "BendType"}, {"DN80", "3D"}, S_OK, {4}},
      {{"NominalSize"}, {"DN65"}, S_FALSE, {}},
      {{"Missing"}, {"DN50"}, S_FALSE, {}},
      {{}, {}, S_OK, {1, 2, 3, 4, 5}},
      // A value without its column is refused rather than paired with the wrong one.
      {{"NominalSize"}, {"DN50", "3D"}, E_FAIL, {}},
      {{}, {"DN50"}, E_FAIL, {}},
      {{"NominalSize", "BendType"}, {"DN50"}, E_FAIL, {}},
  };
  for (const Case& c : cases) {
    Probe probe("KOVPiping");
    probe.names = c.names;
    probe.values = c.values;
    KOVRawCollint rows;
    // A leftover entry that must be gone afterwards, which shows that GetRuleRows empties the list
    // even when it refuses the filter.
    rows.Append(99);
    EXPECT_EQ(c.result, probe.GetRuleRows("A1", rows)) << c.names.size() << c.values.size();
    EXPECT_EQ(c.rows, Rows(rows));
    // The table and the filter values stay readable after S_FALSE and E_FAIL too, so a caller can
    // still tell what was searched and for what.
    EXPECT_NE(nullptr, probe.GetRuleTable());
    EXPECT_EQ(c.values, FromList(probe.GetFilterValues()));
  }
}

TEST_F(RuleTables, MissingTablesAndApplicationsWithoutResources) {
  Probe unknownSpec("KOVPiping");
  KOVRawCollint rows;
  // A known role with an unknown specification is an empty answer, S_FALSE, and leaves no table;
  // the cases below are failures, E_FAIL.
  EXPECT_EQ(S_FALSE, unknownSpec.GetRuleRows("Z9", rows));
  EXPECT_EQ(nullptr, unknownSpec.GetRuleTable());

  Probe otherRole("KOVPiping");
  otherRole.role = "InsulationDimension";  // its tables are in the insulation specification
  EXPECT_EQ(E_FAIL, otherRole.GetRuleRows("I1", rows));

  Probe equipment("KOVEquipment");
  EXPECT_EQ(E_FAIL, equipment.GetRuleRows("A1", rows));
  Probe none("");
  EXPECT_EQ(E_FAIL, none.GetRuleRows("A1", rows));

  // The tables go with the model that holds them: a fresh one has none.
  KOVStandIn::Model fresh;
  // The application and specification are those loaded in SetUp, so only the change of Model can
  // account for the S_FALSE.
  Probe after("KOVPiping");
  EXPECT_EQ(S_FALSE, after.GetRuleRows("A1", rows));
}

TEST_F(RuleTables, CellsOfARow) {
  Probe probe("KOVPiping");
  probe.role = "BranchRules";
  KOVRawCollint rows;
  ASSERT_EQ(S_OK, probe.GetRuleRows("A1", rows));
  KOVITevPRMTable* table = probe.GetRuleTable();
  int count = 0;
  EXPECT_EQ(S_OK, table->GetRowCount(count));
  EXPECT_EQ(5, count);
  KOVIVrqParm* cell = nullptr;
  EXPECT_EQ(S_OK, table->GetCell(2, "BranchPointOffset", cell));
  // Stops the test here on a null cell, as the next lines dereference it.
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(KOVUnicodeString("0.5in"), cell->Show());
  EXPECT_EQ(KOVUnicodeString("BranchPointOffset"), cell->GetName());
  // GetCell hands over a reference the caller must release, and this has to happen before the
  // pointer is reused for the next call.
  cell->Release();
  // The pointer still holds the released cell's address, so the null check that follows proves
  // that GetCell clears its output.
  EXPECT_EQ(S_OK, table->GetCell(1, "BranchPointOffset", cell));  // no cell in that row
  EXPECT_EQ(nullptr, cell);
  // An unknown column is a failure, unlike the known column with an empty cell just above.
  EXPECT_EQ(E_FAIL, table->GetCell(1, "Height", cell));
  // Valid rows run from 1 to the count of 5, so 6 and 0 are the nearest values outside.
  EXPECT_EQ(E_INVALIDARG, table->GetCell(6, "NominalSize", cell));
  EXPECT_EQ(E_INVALIDARG, table->GetCell(0, "NominalSize", cell));
}

TEST_F(RuleTables, ConnectionTechnoFilterOfAPartAndAPort) {
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVStandIn::PortSpec spec;
  spec.name = "End1";
  KOVIPLMNavOccurrence_var pipe = builder.PartWithPorts(root, "KOVRuleTestPipe", "Pipe", {spec});
  // Lists count from 1, so this is the pipe's single port.
  KOVBaseUnknown_var port = KOVStandIn::Builder::PortsOf(pipe)[1];
  // The end style is set on the part and the size on the port, so the filter has to collect from
  // both objects.
  KOVStandIn::Builder::SetAttribute(pipe, "V_EndStyle", "BW");
  KOVStandIn::Builder::SetAttribute(port, "V_NominalSize", "DN50");

  Probe probe("KOVPiping");
  probe.role = "ConnectionTechnoTable";
  KOVRawCollint rows;
  // Called to load the table into the probe; the rows themselves are not used here.
  probe.GetRuleRows("A1", rows);
  KOVITevConnectionTechnoTable_var techno(probe.GetRuleTable());
  ASSERT_NE(nullptr, techno.get());
  KOVListValKOVUnicodeString sources, names, values;
  EXPECT_EQ(S_OK,
            techno->GetConnectionFilter(KOVBaseUnknown_var(pipe), port, sources, names, values));
  // The three lists run in parallel: the port's V_NominalSize feeds column NominalSize with DN50,
  // then the pipe's V_EndStyle feeds EndStyle1 with BW.
  EXPECT_EQ((Texts{"V_NominalSize", "V_EndStyle"}), FromList(sources));
  EXPECT_EQ((Texts{"NominalSize", "EndStyle1"}), FromList(names));
  EXPECT_EQ((Texts{"DN50", "BW"}), FromList(values));

  // With its own end style the port adds a third entry, which goes to column EndStyle2, even
  // though its value equals the pipe's.
  KOVStandIn::Builder::SetAttribute(port, "V_EndStyle", "BW");
  KOVListValKOVIVrqParm_var parameters;
  names.RemoveAll();
  EXPECT_EQ(S_OK, techno->GetConnectionFilter(KOVBaseUnknown_var(pipe), port, sources, names,
                                              parameters));
  // Must hold before parameters[3], the last entry, is read.
  ASSERT_EQ(3, parameters.Size());
  EXPECT_EQ(KOVUnicodeString("EndStyle2"), parameters[3]->GetName());
  EXPECT_EQ(KOVUnicodeString("BW"), parameters[3]->Show());
  EXPECT_EQ(E_INVALIDARG,
            techno->GetConnectionFilter(KOVBaseUnknown_var(), port, sources, names, values));

  // Other roles' tables are no connection-technology tables.
  Probe turns("KOVPiping");
  turns.GetRuleRows("A1", rows);
  EXPECT_EQ(nullptr, KOVITevConnectionTechnoTable_var(turns.GetRuleTable()).get());
}

TEST_F(RuleTables, TablesGoWithTheirModel) {
  Probe probe("KOVPiping");
  KOVRawCollint rows;
  // Declared outside the block so that the table outlives the Model it came from.
  KOVITevPRMTable_var held;
  {
    KOVStandIn::Model earlier;
    KOVStandIn::Builder earlierBuilder(earlier);
    earlierBuilder.SampleRuleTables("KOVPiping");
    ASSERT_EQ(S_OK, probe.GetRuleRows("A1", rows));
    held = KOVITevPRMTable_var(probe.GetRuleTable());
    ASSERT_NE(nullptr, held.get());
  }

  // A fresh Model finds none of the tables of the one before; a table held past its Model
  // leaves no entry behind when it goes.
  KOVStandIn::Model fresh;
  KOVStandIn::Builder freshBuilder(fresh);
  // The fixture's own Model holds the same tables, so S_FALSE also shows that the search does not
  // fall back to an outer Model. The probe has to drop the table it found earlier as well.
  EXPECT_EQ(S_FALSE, probe.GetRuleRows("A1", rows));
  EXPECT_EQ(nullptr, probe.GetRuleTable());
  int count = 0;
  // The held reference keeps the table usable, with its five rows, after its Model is gone.
  EXPECT_EQ(S_OK, held->GetRowCount(count));
  EXPECT_EQ(5, count);
  held = NULL_var;
  // Loading comes after the old table's release, so the search below succeeds only if the new
  // entries are found under the same names.
  freshBuilder.SampleRuleTables("KOVPiping");
  EXPECT_EQ(S_OK, probe.GetRuleRows("A1", rows));
}

}  // namespace
