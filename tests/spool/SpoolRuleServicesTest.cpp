// The spool rule services: the rule table of an object's specification (and the test switch
// that names another), the behaviour and combination of an object by its ports' categories,
// the navigation status between two objects, and the line, support and equipment questions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "support/Held.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
using Services = KOVL3dSpoolWithRuleServices;

// The fixture and its tests drive the static calls of KOVL3dSpoolWithRuleServices against a built
// scene. The usual path is to make a part or route, give it a specification, register port or
// point categories through Builder::SpoolRules, fetch the table with GetSpoolRuleTable, and pass
// that table to the classification or navigation call. Ports have to exist before the rules are
// registered, because the rules refer to the port objects themselves. The lookup also depends on
// an environment variable, which is process-wide state and is cleared after each test.
class SpoolRules : public KOVTest::NetworkScene {
 protected:
  void TearDown() override {
    // The variable would outlive the test and redirect the table lookup of the tests that run
    // after it in the same process. Clearing it when it was never set does no harm.
    unsetenv("PipeSpecName_For_Tst_SpoolNewRuleTable");
    NetworkScene::TearDown();
  }

  // A part of specification A1 with a port of each category, the table giving them.
  KOVIPLMNavOccurrence_var PartOfCategories(const std::vector<int>& categories, int size = 1) {
    KOVIPLMNavOccurrence_var part =
        B().NetworkPart(Root(), "SpoolPart", "Part", static_cast<int>(categories.size()));
    Builder::SetSpecification(part, "A1");
    KOVStandIn::SpoolRuleSpec spec;
    // A size of 0 makes the lookup answer S_FALSE with a null table, even though the categories
    // are still filled in.
    spec.size = size;
    const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(part);
    // The port list counts from 1 and the vector from 0, so for {1, 1, 3} port 3 takes
    // categories[2], which is 3.
    for (int k = 1; k <= ports.Size(); ++k)
      spec.categories.emplace_back(ports[k], categories[static_cast<std::size_t>(k - 1)]);
    Builder::SpoolRules(spec);
    return part;
  }
};

TEST_F(SpoolRules, BehaviourAndCombinationFollowTheCategoriesOfThePorts) {
  // A part without ports is classified like {1, 1}, giving 1 and 1. Different categories can share
  // a result: {3, 4} and {3, 3} both give 3 and 6. The row {1, 5} expects E_FAIL with both outputs
  // at 0, whatever they held on entry.
  struct Case {
    std::vector<int> categories;
    long rc;
    int behaviour, combination;
  } cases[] = {
      {{1, 1, 3}, S_OK, 3, 3}, {{2, 3, 3}, S_OK, 3, 4}, {{3, 4}, S_OK, 3, 6},
      {{2, 4}, S_OK, 2, 8},    {{1, 4}, S_OK, 4, 9},    {{1, 2}, S_OK, 2, 2},
      {{2, 2, 2}, S_OK, 3, 5}, {{4, 4}, S_OK, 4, 7},    {{1, 1}, S_OK, 1, 1},
      {{}, S_OK, 1, 1},        {{3, 3}, S_OK, 3, 6},    {{1, 5}, E_FAIL, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.categories));
    KOVIPLMNavOccurrence_var part = PartOfCategories(c.categories);
    KOVITevSpoolRuleTable_var table;
    ASSERT_EQ(S_OK, Services::GetSpoolRuleTable(part, table));
    auto behaviour = Services::KOVL3dBehavior2;
    auto combination = Services::KOVL3dForbidInput;
    EXPECT_EQ(c.rc,
              Services::GetBehaviorOfObjectForAllEndStyles(part, table, behaviour, combination));
    EXPECT_EQ(c.behaviour, behaviour);
    EXPECT_EQ(c.combination, combination);
  }
}

// A route is classified by its two ends: the first and last of its PLM ports of its
// discipline's route port type when it has any (ports of other types do not count), else the
// route-end categories of its first and last points.
TEST_F(SpoolRules, ARouteIsClassifiedByItsTwoEnds) {
  KOVStandIn::RouteSpec routeSpec;
  routeSpec.points = {{0, 0, 0}, {500, 0, 0}, {500, 500, 0}};
  KOVIPLMNavOccurrence_var route = B().RigidRoute(Root(), routeSpec);
  Builder::SetSpecification(route, "A1");
  KOVIL3dRoute_var routeView(route);
  KOVStandIn::SpoolRuleSpec spec;
  spec.defaultCategory = 4;
  // Points 1 and 3 are the two ends of the three-point route; the corner, point 2, gets no entry
  // of its own.
  spec.categories = {{KOVTest::PointAt(routeView.get(), 1), 1},
                     {KOVTest::PointAt(routeView.get(), 3), 3}};
  Builder::SpoolRules(spec);
  // The table is fetched again on each call, so a classification after a second SpoolRules call
  // does not work from an old table. The return code leaves through rc because the lambda's own
  // result is the pair, with the enums turned into ints for comparison.
  const auto classify = [&](long& rc) {
    KOVITevSpoolRuleTable_var table;
    EXPECT_EQ(S_OK, Services::GetSpoolRuleTable(route, table));
    auto behaviour = Services::KOVL3dBehaviorNone;
    auto combination = Services::KOVL3dCombinationNone;
    rc = Services::GetBehaviorOfObjectForAllEndStyles(route, table, behaviour, combination);
    return std::pair<int, int>(behaviour, combination);
  };
  // Starting from E_FAIL means the S_OK checked below must have come from the call.
  long rc = E_FAIL;
  EXPECT_EQ((std::pair<int, int>(3, 3)), classify(rc));
  EXPECT_EQ(S_OK, rc);

  // A port of another type leaves the points deciding; one of the route port type alone
  // leaves the second end empty, which the table cannot classify.
  KOVStandIn::PortSpec other;
  other.name = "Other";
  Builder::AddPort(route, other, 2);
  EXPECT_EQ((std::pair<int, int>(3, 3)), classify(rc));
  KOVStandIn::PortSpec routePort;
  // The type name is what makes this port count; the port added before it kept the default type
  // and changed nothing.
  routePort.typeName = "Piping_PipeXPort";
  routePort.name = "End1";
  const KOVBaseUnknown_var first = Builder::AddPort(route, routePort, 2);
  EXPECT_EQ((std::pair<int, int>(0, 0)), classify(rc));
  EXPECT_EQ(E_FAIL, rc);

  // With two, the ports decide: two border ports.
  routePort.name = "End2";
  const KOVBaseUnknown_var second = Builder::AddPort(route, routePort, 2);
  // The new list replaces the entries for the points, so the result 3 and 5, the same as for a
  // part of {2, 2, 2}, comes from the two ports.
  spec.categories = {{first, 2}, {second, 2}};
  Builder::SpoolRules(spec);
  EXPECT_EQ((std::pair<int, int>(3, 5)), classify(rc));
  EXPECT_EQ(S_OK, rc);
}

TEST_F(SpoolRules, ATableWithoutRulesIsNoTable) {
  KOVIPLMNavOccurrence_var part = PartOfCategories({1, 1}, 0);
  KOVITevSpoolRuleTable_var table;
  // S_FALSE is not a failure code, so a caller has to compare with S_OK or look at the table
  // before using it.
  EXPECT_EQ(S_FALSE, Services::GetSpoolRuleTable(part, table));
  EXPECT_EQ(NULL_var, table);
  // Nor does a classification read a table that is not there.
  KOVITevSpoolRuleTable_var empty;
  auto behaviour = Services::KOVL3dBehaviorNone;
  auto combination = Services::KOVL3dCombinationNone;
  EXPECT_EQ(E_FAIL,
            Services::GetBehaviorOfObjectForAllEndStyles(part, empty, behaviour, combination));
}

TEST_F(SpoolRules, TheLookupOfTheTable) {
  KOVITevSpoolRuleTable_var table;
  EXPECT_EQ(E_INVALIDARG, Services::GetSpoolRuleTable(nullptr, table));
  // A discipline without a specification resource leaves the table as it was.
  KOVIPLMNavOccurrence_var foreign =
      B().NetworkPart(Root(), "OtherPart", "Foreign", 2, "KOVTestDiscipline");
  EXPECT_EQ(S_OK, Services::GetSpoolRuleTable(foreign, table));
  EXPECT_EQ(NULL_var, table);
  // A specification without a table.
  KOVIPLMNavOccurrence_var part = PartOfCategories({1, 1});
  // PartOfCategories put the part in A1, where the lookup finds its rules; moving it to B2
  // separates the part from that table.
  Builder::SetSpecification(part, "B2");
  EXPECT_EQ(S_FALSE, Services::GetSpoolRuleTable(part, table));
  // The test switch names the specification whose table is used.
  setenv("PipeSpecName_For_Tst_SpoolNewRuleTable", "A1", 1);
  EXPECT_EQ(S_OK, Services::GetSpoolRuleTable(part, table));
  EXPECT_NE(NULL_var, table);
  // This value sends the lookup back to the part's own specification, B2, which has no table. The
  // last argument, 1, is needed because A1 is already set: with 0 the old value would stay and the
  // lookup would succeed.
  setenv("PipeSpecName_For_Tst_SpoolNewRuleTable", "Use Rule table set for line Id Spec", 1);
  // A fresh variable is used because the earlier one already holds the table of A1.
  KOVITevSpoolRuleTable_var own;
  EXPECT_EQ(S_FALSE, Services::GetSpoolRuleTable(part, own));
}

TEST_F(SpoolRules, NavigationNeedsInputPortsTheSameLineAndAPassableNext) {
  KOVIPLMNavOccurrence_var current = B().NetworkPart(Root(), "SpoolPart", "Current", 2);
  KOVIPLMNavOccurrence_var next = B().NetworkPart(Root(), "SpoolPart", "Next", 2);
  KOVIPLMNavOccurrence_var forbidden = B().NetworkPart(Root(), "SpoolPart", "Forbidden", 2);
  const KOVListValKOVBaseUnknown_var currentPorts = Builder::PortsOf(current);
  const KOVListValKOVBaseUnknown_var nextPorts = Builder::PortsOf(next);
  const KOVListValKOVBaseUnknown_var forbiddenPorts = Builder::PortsOf(forbidden);
  KOVStandIn::SpoolRuleSpec spec;
  // The second port of the current part and both ports of the next one are left out, and the first
  // case below shows that such ports can be passed.
  spec.categories = {{currentPorts[1], 2}, {forbiddenPorts[1], 3}, {forbiddenPorts[2], 3}};
  Builder::SpoolRules(spec);
  Builder::SetSpecification(current, "A1");
  KOVITevSpoolRuleTable_var table;
  ASSERT_EQ(S_OK, Services::GetSpoolRuleTable(current, table));
  KOVBaseUnknown_var line = Builder::LogicalLine("L1");
  KOVBaseUnknown_var otherLine = Builder::LogicalLine("L2");
  Builder::AddToLogicalLine(next, line);
  Builder::AddToLogicalLine(forbidden, line);

  struct Case {
    const char* name;
    // These are plain pointers; the _var variables and port lists above keep the objects alive
    // while the cases run.
    KOVBaseUnknown *currentPort, *nextObject, *nextPort, *lineId;
    unsigned char canNavigate;
  } cases[] = {
      {"all input, same line", currentPorts[2], next, nextPorts[1], line, 1},
      {"current port a border", currentPorts[1], next, nextPorts[1], line, 0},
      {"another line", currentPorts[2], next, nextPorts[1], otherLine, 0},
      {"only the next in a line", currentPorts[2], next, nextPorts[1], nullptr, 0},
      {"next forbidden", currentPorts[2], forbidden, forbiddenPorts[1], line, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The start value 7 is neither answer, so a call that leaves the flag unwritten fails the
    // check. A refusal still returns S_OK, and only the flag tells it from a permission.
    unsigned char canNavigate = 7;
    auto combination = Services::KOVL3dAllFourth;
    EXPECT_EQ(S_OK, Services::GetNavigationStatus(current, c.currentPort, c.nextObject, c.nextPort,
                                                  c.lineId, table, canNavigate, combination));
    EXPECT_EQ(c.canNavigate, canNavigate);
  }
  unsigned char canNavigate = 0;
  auto combination = Services::KOVL3dCombinationNone;
  EXPECT_EQ(E_INVALIDARG, Services::GetNavigationStatus(current, nullptr, next, nextPorts[1], line,
                                                        table, canNavigate, combination));
  KOVITevSpoolRuleTable_var none;
  EXPECT_EQ(E_FAIL, Services::GetNavigationStatus(current, currentPorts[2], next, nextPorts[1],
                                                  line, none, canNavigate, combination));
}

TEST_F(SpoolRules, LineIdentifierSupportAndEquipment) {
  KOVIPLMNavOccurrence_var part = B().NetworkPart(Root(), "SpoolPart", "Part", 2);
  KOVBaseUnknown* lineId = nullptr;
  unsigned char isSet = 1;
  EXPECT_EQ(S_OK, Services::GetLineIdIfSet(part, lineId, isSet));
  EXPECT_EQ(0, isSet);
  KOVBaseUnknown_var line = Builder::LogicalLine("L1");
  Builder::AddToLogicalLine(part, line);
  ASSERT_EQ(S_OK, Services::GetLineIdIfSet(part, lineId, isSet));
  EXPECT_EQ(1, isSet);
  // Identity is compared through GetImpl, since two interface pointers to one object need not be
  // equal.
  EXPECT_EQ(line->GetImpl(), lineId->GetImpl());
  KOVBaseUnknown* held = lineId;
  // The out-pointer must be null on entry. Here it still holds the line, so the call refuses and
  // leaves it alone; overwriting it would lose the reference.
  EXPECT_EQ(E_INVALIDARG, Services::GetLineIdIfSet(part, lineId, isSet));
  EXPECT_EQ(held, lineId);
  // One release is enough, as only the successful call handed out a reference.
  lineId->Release();

  KOVBaseUnknown_var support = B().SupportAt(Root(), part, 1);
  KOVBaseUnknown_var pump = B().EquipmentWithNozzles(Root(), "Pump", 1);
  KOVBaseUnknown_var plain = part;
  struct Case {
    KOVBaseUnknown_var object;
    unsigned char isSupport, isEquipment;
  } cases[] = {{support, 1, 0}, {pump, 0, 1}, {plain, 0, 0}};
  for (Case& c : cases) {
    unsigned char isSupport = 9, isEquipment = 9;
    EXPECT_EQ(S_OK, Services::IsObjSuppOrEquip(c.object, isSupport, isEquipment));
    EXPECT_EQ(c.isSupport, isSupport);
    EXPECT_EQ(c.isEquipment, isEquipment);
  }
  KOVBaseUnknown_var empty;
  unsigned char isSupport = 9, isEquipment = 9;
  EXPECT_EQ(E_INVALIDARG, Services::IsObjSuppOrEquip(empty, isSupport, isEquipment));
  // The sum of two unsigned values is 0 only if both are, so the refused call must have reset both
  // flags from 9.
  EXPECT_EQ(0, isSupport + isEquipment);
}

TEST_F(SpoolRules, AValidTypedProductIsOneOfItsDiscipline) {
  KOVIPLMNavOccurrence_var typed = B().NetworkPart(Root(), "SpoolPart", "Typed", 2);
  KOVIPLMNavOccurrence_var plain = B().Part(Root(), "PlainPart", "Plain");
  unsigned char isValid = 9;
  EXPECT_EQ(S_OK, Services::IsAProductValidTypedObject(KOVIPrdObject_var(typed), isValid));
  EXPECT_EQ(1, isValid);
  // A product that does not qualify is an ordinary answer, S_OK with the flag at 0; only the null
  // product below is an error.
  EXPECT_EQ(S_OK, Services::IsAProductValidTypedObject(KOVIPrdObject_var(plain), isValid));
  EXPECT_EQ(0, isValid);
  EXPECT_EQ(E_INVALIDARG, Services::IsAProductValidTypedObject(nullptr, isValid));
}

}  // namespace
