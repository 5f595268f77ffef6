// The raceway gap lookup: the gap table of the raceway specification, its rows matched on the
// part's attribute values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRacewayGapResourceServices.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/PlantScene.h"

namespace {

using Gaps = KOVL3dRacewayGapResourceServices;
using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using Rows = std::vector<std::vector<std::string>>;

KOVUnicodeString U(const char* text) {
  return KOVUnicodeString(text);
}

// Fixture that sizes one part and its single port separately, so a test can tell which of the two
// the lookup reads. A test puts its gap table in place through B() and then asks for the gap
// through GapOf.
class RacewayGap : public KOVTest::PlantScene {
 protected:
  // A part of the application with one port, the part and the port sized as given.
  KOVIPLMNavOccurrence_var Part(const std::string& application, const std::string& partSize,
                                const std::string& portSize) {
    KOVStandIn::PortSpec spec;
    spec.name = "P1";
    spec.application = application;
    KOVIPLMNavOccurrence_var part = B().PartWithPorts(root, "KOVGapPart", "Part", {spec});
    Builder::SetApplication(part, application);
    Builder::SetAttribute(part, "V_NominalSize", partSize);
    // The port list counts from 1, so index 1 is the only port, P1. An empty portSize gives the
    // port the part's own size, and then both agree on the row.
    Builder::SetAttribute(Builder::PortsOf(part)[1], "V_NominalSize",
                          portSize.empty() ? partSize : portSize);
    return part;
  }
  long GapOf(KOVIPLMNavOccurrence* part, double& gap, unsigned char& found) {
    // The port data is built from the part and its port together and lives on the stack for this
    // one call. The lookup only borrows its address.
    KOVL3dPortDataTevPort port(part, Builder::PortsOf(part)[1]);
    return Gaps::GetGapValueFromPlaceOnPart(&port, U("GapManagement"), U(""), gap, found);
  }
};

TEST_F(RacewayGap, APartOfAnotherDisciplineHasNoGap) {
  B().GapTable({"NominalSize", "Gap"}, {{"50", "0.01"}});
  // Size 50 has a matching row worth 0.01, so the zero below comes from the application and not
  // from a missing row.
  KOVIPLMNavOccurrence_var pipe = Part("KOVPiping", "50", "");
  // Both outputs start at 7, so the zeros expected below show that the lookup writes them even
  // when it has no gap to give.
  double gap = 7.0;
  unsigned char found = 7;
  EXPECT_EQ(S_OK, GapOf(pipe, gap, found));
  EXPECT_DOUBLE_EQ(0.0, gap);
  EXPECT_EQ(0, found);
  // A null port is an invalid argument, whereas a part of another discipline is a success without
  // a gap.
  EXPECT_EQ(E_INVALIDARG,
            Gaps::GetGapValueFromPlaceOnPart(nullptr, U("GapManagement"), U(""), gap, found));
}

TEST_F(RacewayGap, ThePortsOwnValueSelectsTheRow) {
  B().GapTable({"NominalSize", "Gap"}, {{"50", "0.01"}, {"100", "0.02"}});
  // Part and port each match a row: 50 would give 0.01 and 100 gives 0.02. The expected 0.02
  // therefore shows that the port's value goes before the part's.
  KOVIPLMNavOccurrence_var tray = Part("KOVRaceway", "50", "100");
  double gap = 0.0;
  unsigned char found = 0;
  EXPECT_EQ(S_OK, GapOf(tray, gap, found));
  EXPECT_DOUBLE_EQ(0.02, gap);
  EXPECT_EQ(1, found);
}

TEST_F(RacewayGap, RowsMatchOnTheExactTextAndTheLowestRowWins) {
  struct Case {
    const char* name;
    Rows rows;
    std::vector<std::string> columns;
    long rc;
    double gap;
  } cases[] = {
      {"text compared exactly",
       {{"50", "0.01"}, {"100.0", "0.02"}},
       {"NominalSize", "Gap"},
       E_FAIL,
       0.0},
      {"two rows match", {{"100", "0.03"}, {"100", "0.04"}}, {"NominalSize", "Gap"}, S_OK, 0.03},
      // Without a mapped column no row is filtered in, so there is no row to read.
      {"no column mapped", {{"X", "0.05"}, {"Y", "0.06"}}, {"Other", "Gap"}, E_FAIL, 0.0},
      {"gap cell not a number", {{"100", "wide"}}, {"NominalSize", "Gap"}, E_FAIL, 0.0},
      {"no gap column", {{"100", "0.07"}}, {"NominalSize", "Spacing"}, E_FAIL, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVBaseUnknown_var table = B().GapTable(c.columns, c.rows);
    KOVIPLMNavOccurrence_var tray = Part("KOVRaceway", "100", "");
    // Starting from 9 makes the failing cases show that the gap is set back to 0 and not left as
    // it was.
    double gap = 9.0;
    unsigned char found = 0;
    EXPECT_EQ(c.rc, GapOf(tray, gap, found));
    EXPECT_DOUBLE_EQ(c.gap, gap);
    // The flag tells that a table was found, not that a row matched or a gap was read. It is 1 in
    // the E_FAIL cases too, so callers have to check the return code as well.
    EXPECT_EQ(1, found);
  }
}

TEST_F(RacewayGap, AResourceWithoutItsKeysOrTableGivesNoGap) {
  B().GapTable({"NominalSize", "Gap"}, {{"100", "0.01"}}, "", "R1");
  KOVIPLMNavOccurrence_var tray = Part("KOVRaceway", "100", "");
  double gap = 3.0;
  unsigned char found = 3;
  // This is a success without a gap: both outputs go from 3 to 0. Callers can tell it from a real
  // gap only by the flag.
  EXPECT_EQ(S_OK, GapOf(tray, gap, found));
  EXPECT_DOUBLE_EQ(0.0, gap);
  EXPECT_EQ(0, found);

  B().GapTable({"NominalSize", "Gap"}, {{"100", "0.01"}}, "RacewayGapResource", "R1");
  {
    // The fault lasts until the end of its block. The table search fails here, so the flag stays
    // 0; in the next block the table is found again.
    ScopedFault fault("KOVITevSpecResource::FindTable", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, GapOf(tray, gap, found));
    EXPECT_EQ(0, found);
  }
  {
    // The table is there but the part's attributes cannot be read.
    ScopedFault fault("KOVL3dPortData::GetAttributes", FaultKind::Fail);
    // The flag is set before the attributes are read, so it is 1 here although the call fails.
    EXPECT_EQ(E_FAIL, GapOf(tray, gap, found));
    EXPECT_EQ(1, found);
    EXPECT_DOUBLE_EQ(0.0, gap);
  }
}

TEST_F(RacewayGap, ExplicitAttributesGiveTheGapAndItsText) {
  B().GapTable({"NominalSize", "Gap"}, {{"50", "0.01"}, {"100", "0.025"}});
  KOVListValKOVUnicodeString names;
  KOVListValKOVUnicodeString values;
  // Names and values are parallel lists paired by position. The attribute V_NominalSize is matched
  // against the column NominalSize, which has no V_ prefix, and the value 100 picks the second
  // row.
  names.Append(U("V_NominalSize"));
  values.Append(U("100"));
  double gap = 0.0;
  KOVUnicodeString text;
  unsigned char found = 0;
  EXPECT_EQ(S_OK, Gaps::GetGapValueUsingAttributes(names, values, U("KOVRaceway"),
                                                   U("GapManagement"), U(""), gap, text, found));
  EXPECT_DOUBLE_EQ(0.025, gap);
  // The text output carries the gap cell as written in the table, next to its numeric value.
  EXPECT_EQ("0.025", text.ToUtf8());
  EXPECT_EQ(1, found);

  // Now there are two names and one value. Lists of unequal length are refused, and the flag still
  // reads 1 from the call before.
  names.Append(U("V_RealisationType"));
  EXPECT_EQ(E_INVALIDARG,
            Gaps::GetGapValueUsingAttributes(names, values, U("KOVRaceway"), U("GapManagement"),
                                             U(""), gap, text, found));
  EXPECT_EQ(1, found);
  // The opposite mismatch, no names against one value, is refused in the same way.
  EXPECT_EQ(E_INVALIDARG,
            Gaps::GetGapValueUsingAttributes(KOVListValKOVUnicodeString(), values, U("KOVRaceway"),
                                             U("GapManagement"), U(""), gap, text, found));
}

}  // namespace
