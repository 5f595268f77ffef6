// Spools made into products: from the held forecast, straight from a selection, and the update
// of existing spools in link and manufacturing mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "KOVApplication.h"
#include "KOVCallbackManager.h"
#include "KOVError.h"
#include "KOVIPrdObject.h"
#include "KOVL3dAutoSpoolCreateNotif.h"
#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dFluSpoolData.h"
#include "KOVL3dFluSpoolPartReshuffleData.h"
#include "KOVTevAsmServices.h"
#include "control/Faults.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
using Kind = KOVL3dCreateAutoSpools::KOVZeqSelectedEntity;
using Names = std::vector<std::string>;

// Exposes what an analysis would otherwise set, for the tests that start at a later step and have
// to supply these values themselves.
struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::_ListOfSpoolsBefore;
  using KOVL3dCreateAutoSpools::_Notify;
  using KOVL3dCreateAutoSpools::_RootOcc;
};

class SpoolCreation : public KOVTest::NetworkScene {
 protected:
  void SetUp() override {
    NetworkScene::SetUp();
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
    Builder::BindBuildPath("SpoolPart");
    Builder::BindBuildPath("Assembly");
    Builder::SetMainApplication(true);
    // The setter returns the stream in use before, which TearDown puts back. Traces belongs to the
    // fixture, so the engine must not keep writing to it once the test is over.
    previous = KOVL3dCreateAutoSpools::SetTraceStream(&traces);
    KOVCallbackManager* manager = GetDefaultCallbackManager(KOVApplication::MainApplication());
    // The callback captures the fixture, so it must be removed before the fixture goes away; the
    // returned number is kept for that.
    subscription = manager->AddCallback([this](KOVNotification* notification) {
      KOVUnicodeString text;
      // Errors are recorded by their message and creations as "created " plus the spool name, in
      // the order sent. Other notifications are ignored.
      if (auto* error = dynamic_cast<KOVL3dAutoSpoolErrorNotif*>(notification)) {
        error->GetErrorMsg(text);
        sent.push_back(text.ToUtf8());
      } else if (auto* created = dynamic_cast<KOVL3dAutoSpoolCreateNotif*>(notification)) {
        created->GetSpoolName(text);
        sent.push_back("created " + text.ToUtf8());
      }
    });
    unit = B().Part(Root(), "Assembly", "Unit");
    Builder::MakeGroupFactory(unit);
  }
  void TearDown() override {
    if (KOVCallbackManager* manager = GetDefaultCallbackManager(KOVApplication::MainApplication()))
      manager->RemoveCallback(subscription);
    KOVL3dCreateAutoSpools::SetTraceStream(previous);
    // The environment belongs to the whole process, so a value set by UpdateExistingSpools would
    // otherwise turn on the update in later tests too.
    unsetenv("LA_QMR_AutoSpoolUpdate");
    // Holds only records that were not handed to the shared holder, such as those of the
    // manufacturing mode test.
    for (KOVL3dFluSpoolData* record : records)
      delete record;
    for (KOVL3dFluSpoolPartReshuffleData* record : reshuffles)
      delete record;
    // The last error outlives the engine that raised it, and one test here leaves it set on
    // purpose.
    KOVError::KOVCleanLastError();
    NetworkScene::TearDown();
  }

  // Parts of specification A1 joined in a line under the father: flanged joints and welds are
  // the stand-in's joints of the same end style.
  std::vector<KOVIPLMNavOccurrence_var> Line(KOVIPLMNavOccurrence* father,
                                             const std::string& prefix, int n) {
    // Port 2 of each part meets port 1 of the next, so a walk from any part reaches the whole
    // line, while two calls give two separate networks.
    std::vector<KOVIPLMNavOccurrence_var> parts;
    for (int k = 1; k <= n; ++k) {
      parts.push_back(B().NetworkPart(father, "SpoolPart", prefix + std::to_string(k), 2));
      Builder::SetSpecification(parts.back(), "A1");
      Builder::MakeInsulatedPart(parts.back());
      if (k > 1)
        Builder::Join(parts[static_cast<std::size_t>(k - 2)], 2, parts.back(), 1);
    }
    return parts;
  }
  static void UpdateExistingSpools() {
    // The setting is made both as an application variable and in the environment. The tests call
    // this before the forecast, so that the analysis already takes the existing spools into
    // account.
    Builder::SetVariable("Calderic", "LA_QMR_AutoSpoolUpdate", true);
    setenv("LA_QMR_AutoSpoolUpdate", "1", 1);
  }
  // The forecast of the unit, put into the shared holder (which keeps the records).
  long Forecast(Engine& engine) {
    unsigned char mixed = 0;
    const long rc =
        engine.AnalyzeDataToCreateSpools(unit, Kind::AssemblyOccurrence, 1, records, mixed, 0);
    // The records are handed over whatever the return code is; the callers assert on that code
    // before going on.
    KOVL3dAutoSpoolData::GetAutoSpoolDataObject()->AppendSpoolList(records);
    // Only the fixture's pointers are dropped. Leaving them in would make TearDown delete records
    // that the holder keeps.
    records.RemoveAll();
    return rc;
  }
  struct Created {
    long rc = E_FAIL;
    // 9 is neither of the values the tests expect, so a call that never sets the flag cannot pass
    // for success or failure. E_FAIL above works the same way for the return code.
    unsigned char done = 9;
    KOVListValKOVBaseUnknown_var spools, single, forbidInput, forbidBorder, borderBorder,
        forbidForbid;
  };
  // This overload takes no selection and works on the forecast in the shared holder, so Forecast,
  // or at least a get of the holder, has to come first.
  Created FromForecast(Engine& engine) {
    Created c;
    c.rc = engine.CreateSpools(c.spools, c.single, c.forbidInput, c.forbidBorder, c.borderBorder,
                               c.forbidForbid, c.done);
    // Matches the GetAutoSpoolDataObject made before this call. It has to wait until CreateSpools
    // has read the records.
    KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();  // the forecast's own use
    return c;
  }
  // Analysis and creation happen in one call here, so the shared holder is neither filled nor
  // given back.
  Created Directly(Engine& engine, KOVBaseUnknown* entity, Kind kind, unsigned char allowSingle) {
    Created c;
    c.rc = engine.CreateSpools(entity, kind, 1, c.spools, c.single, c.forbidInput, c.forbidBorder,
                               c.borderBorder, c.forbidForbid, c.done, allowSingle);
    return c;
  }
  // Each spool as "name: members".
  static Names Spools(const KOVListValKOVBaseUnknown_var& spools) {
    Names texts;
    for (const KOVBaseUnknown_var& spool : spools) {
      const KOVITevSpool_var view(spool);
      const KOVIPrdObject_var product(spool);
      KOVListValKOVBaseUnknown_var members;
      if (view != NULL_var)
        view->ListMembers(2, members);
      // A spool without a part number gives ": A1 A2", one without members gives "Stale:", and an
      // object that is no product shows as "?".
      std::string text = (product != NULL_var ? product->GetPartNumber().ToUtf8() : "?") + ":";
      for (const std::string& member : KOVTest::Names(members))
        text += " " + member;
      texts.push_back(text);
    }
    return texts;
  }
  static Names SpoolsOf(const KOVIPLMNavOccurrence_var& spool) {
    return Spools(KOVListValKOVBaseUnknown_var{KOVBaseUnknown_var(spool)});
  }
  // The unit's children that are spools.
  Names SpoolProducts() {
    // Reads the spools from the product structure instead of the list returned by CreateSpools, so
    // the tests can compare what was reported with what exists.
    KOVListValKOVBaseUnknown_var children, spools;
    unit->ListChildren(children);
    for (const KOVBaseUnknown_var& child : children)
      if (KOVITevSpool_var(child) != NULL_var)
        spools.Append(child);
    return Spools(spools);
  }

  KOVIPLMNavOccurrence_var unit;
  std::ostringstream traces;
  std::ostream* previous = nullptr;
  int subscription = 0;
  Names sent;
  KOVListPtrKOVL3dFluSpoolData records;
  KOVListPtrKOVL3dFluSpoolPartReshuffleData reshuffles;
};

TEST_F(SpoolCreation, TheForecastOfTwoLinesBecomesTwoNamedSpoolsWithTheirMembers) {
  Line(unit, "A", 3);
  Line(unit, "B", 2);
  Engine engine;
  ASSERT_EQ(S_OK, Forecast(engine));
  // Drops whatever the analysis sent, so the comparison below sees only the notifications of the
  // creation.
  sent.clear();
  const Created c = FromForecast(engine);
  EXPECT_EQ(S_OK, c.rc);
  EXPECT_EQ(1, c.done);
  EXPECT_EQ((Names{"Spool-1: A1 A2 A3", "Spool-2: B1 B2"}), Spools(c.spools));
  EXPECT_EQ((Names{"created Spool-1", "created Spool-2"}), sent);
  EXPECT_EQ((Names{"Spool-1: A1 A2 A3", "Spool-2: B1 B2"}), SpoolProducts());
}

TEST_F(SpoolCreation, AnEmptyForecastFailsAndSaysSo) {
  Engine engine;
  // No analysis has run on this engine, so the root and the notification flag that the error
  // message depends on are set by hand.
  engine._RootOcc = Root();
  engine._Notify = 1;
  // Makes sure that a holder without records exists, and balances the removal in FromForecast.
  KOVL3dAutoSpoolData::GetAutoSpoolDataObject();
  const Created c = FromForecast(engine);
  EXPECT_EQ(E_FAIL, c.rc);
  EXPECT_EQ(0, c.done);
  EXPECT_EQ((Names{"SpoolCreationError"}), sent);
}

TEST_F(SpoolCreation, InLinkModeASpoolGrowsWithAnAddedPartAndIsNotMadeAgain) {
  UpdateExistingSpools();
  const auto a = Line(unit, "A", 3);
  KOVIPLMNavOccurrence_var kept = B().SpoolProduct(unit, "Kept", 2);
  // Kept holds two of the three parts in the line. The forecast A1 A2 A3 shares both with it, so
  // A3 is added to Kept instead of a new spool being made.
  Builder::AddToSpool(kept, a[0]);
  Builder::AddToSpool(kept, a[1]);
  B().SpoolProduct(unit, "Stale", 2);  // matched by no forecast: deleted
  Engine engine;
  ASSERT_EQ(S_OK, Forecast(engine));
  sent.clear();
  const Created c = FromForecast(engine);
  EXPECT_EQ(S_OK, c.rc);
  EXPECT_EQ(1, c.done);
  // The returned list names only newly made spools. Growing Kept and deleting Stale leave it
  // empty, and no creation is notified either.
  EXPECT_EQ(0, c.spools.Size());
  EXPECT_EQ((Names{"Kept: A1 A2 A3"}), SpoolsOf(kept));
  EXPECT_EQ((Names{"Kept: A1 A2 A3"}), SpoolProducts());
  EXPECT_EQ(Names{}, sent);
}

TEST_F(SpoolCreation, InLinkModeASpoolShrinksWhenAPartLeavesIt) {
  UpdateExistingSpools();
  const auto a = Line(unit, "A", 3);
  KOVIPLMNavOccurrence_var kept = B().SpoolProduct(unit, "Kept", 2);
  for (const KOVIPLMNavOccurrence_var& part : a)
    Builder::AddToSpool(kept, part);
  // The third part is cut off the line.
  ASSERT_EQ(S_OK, KOVTevAsmServices::DeleteMCX(Builder::ConnectionBetween(
                      a[1], Builder::PortsOf(a[1])[2], a[2], Builder::PortsOf(a[2])[1])));
  Engine engine;
  ASSERT_EQ(S_OK, Forecast(engine));
  const Created c = FromForecast(engine);
  EXPECT_EQ(S_OK, c.rc);
  EXPECT_EQ(0, c.spools.Size());
  EXPECT_EQ((Names{"Kept: A1 A2"}), SpoolsOf(kept));
}

TEST_F(SpoolCreation, AFailedLinkModeUpdateLeavesTheSpoolsAsTheyWere) {
  UpdateExistingSpools();
  const auto a = Line(unit, "A", 3);
  KOVIPLMNavOccurrence_var kept = B().SpoolProduct(unit, "Kept", 2);
  Builder::AddToSpool(kept, a[0]);
  Builder::AddToSpool(kept, a[1]);
  // A successful update would delete this spool, so finding it afterwards shows that the failure
  // undid or prevented the deletion as well.
  KOVIPLMNavOccurrence_var stale = B().SpoolProduct(unit, "Stale", 2);
  Engine engine;
  ASSERT_EQ(S_OK, Forecast(engine));
  sent.clear();
  // Armed only after the fixture has filled Kept and the forecast is made, so the single failure
  // falls within CreateSpools, where A3 is to be added.
  KOVStandIn::ArmFault("KOVITevSpool::AddMembers", KOVStandIn::FaultKind::Fail,
                       KOVStandIn::FaultCount::Once);
  const Created c = FromForecast(engine);
  // A fault armed this way does not end with a scope, so it is lifted by hand before the results
  // are read.
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(E_FAIL, c.rc);
  EXPECT_EQ(0, c.done);
  EXPECT_EQ(0, c.spools.Size());
  EXPECT_EQ((Names{"Kept: A1 A2", "Stale:"}), SpoolProducts());
  EXPECT_EQ((Names{"SpoolCreationError"}), sent);
}

TEST_F(SpoolCreation, ASelectionIsMadeIntoSpoolsWithoutAForecast) {
  Line(unit, "A", 3);
  Line(unit, "B", 2);
  Engine engine;
  const Created c = Directly(engine, unit, Kind::AssemblyOccurrence, 0);
  EXPECT_EQ(S_OK, c.rc) << traces.str();
  EXPECT_EQ(1, c.done);
  // Spools made straight from a selection get no forecast name, so the part number before the
  // colon is empty and the notification ends after "created ".
  EXPECT_EQ((Names{": A1 A2 A3", ": B1 B2"}), Spools(c.spools));
  EXPECT_EQ((Names{"created ", "created "}), sent);
}

TEST_F(SpoolCreation, ASingleCandidateMakesNoSpoolUnlessSinglesAreAllowed) {
  Line(unit, "A", 1);
  Engine engine;
  const Created c = Directly(engine, unit, Kind::AssemblyOccurrence, 0);
  // Finding nothing to make is not an error: the call returns S_OK with an empty list, and the
  // message is the only sign of it.
  EXPECT_EQ(S_OK, c.rc);
  EXPECT_EQ(0, c.spools.Size());
  EXPECT_EQ((Names{"CannotCreateSpool"}), sent);
  EXPECT_EQ(Names{}, SpoolProducts());

  Engine other;
  // A null entity and a kind of selection that is not handled are both refused as arguments.
  EXPECT_EQ(E_INVALIDARG, Directly(other, nullptr, Kind::AssemblyOccurrence, 0).rc);
  EXPECT_EQ(E_INVALIDARG, Directly(other, unit, Kind::NodeGroup, 0).rc);
}

TEST_F(SpoolCreation, ManufacturingModeRecordsWhichMembersMoveWhere) {
  KOVIPLMNavOccurrence_var kept = B().SpoolProduct(unit, "Kept", 3);
  // The parts are children of Kept as well as its members, whereas X1, B1 and B2 lie directly
  // under the unit.
  const auto a = Line(kept, "A", 2);
  for (const KOVIPLMNavOccurrence_var& part : a)
    Builder::AddToSpool(kept, part);
  const auto loose = Line(unit, "X", 1);
  const auto b = Line(unit, "B", 2);

  // The forecast for Kept is A1 and X1 against its present members A1 and A2, so A1 stays, A2 has
  // to leave and X1 has to join.
  auto* matched = new KOVL3dFluSpoolData();
  KOVITevSpool_var reference(kept);
  matched->SetReferenceSpool(reference);
  matched->SetSpoolMembersList(
      KOVListValKOVBaseUnknown_var{KOVBaseUnknown_var(a[0]), KOVBaseUnknown_var(loose[0])});
  // Without a reference spool the record stands for a new one, which is made under its own name.
  auto* fresh = new KOVL3dFluSpoolData();
  fresh->SetSpoolName(KOVUnicodeString("New"));
  fresh->SetSpoolMembersList(
      KOVListValKOVBaseUnknown_var{KOVBaseUnknown_var(b[0]), KOVBaseUnknown_var(b[1])});
  records.Append(matched);
  records.Append(fresh);

  Engine engine;
  engine._RootOcc = Root();
  // The existing spools normally come from the analysis, which this test skips.
  engine._ListOfSpoolsBefore.Append(reference);
  ASSERT_EQ(S_OK, engine.DoSpoolModificationsForManufMode(records));
  ASSERT_EQ(S_OK, engine.GetListofPartReshuffleData(reshuffles));
  Names moves;
  for (KOVL3dFluSpoolPartReshuffleData* move : reshuffles) {
    KOVListValKOVBaseUnknown_var members;
    move->GetMembersList(members);
    KOVBaseUnknown* destination = nullptr;
    move->GetDestinationOcc(destination);
    KOVBaseUnknown_var held;
    // Held takes over the pointer handed out by the getter, so its reference is given back at the
    // end of each pass.
    held.Attach(destination);
    std::string text;
    for (const std::string& member : KOVTest::Names(members))
      text += member + " ";
    moves.push_back(text + "-> " + KOVTest::Names({held})[0]);
  }
  // A2 leaves Kept for its parent; X1 joins Kept; B1 B2 go to the new spool under the unit.
  EXPECT_EQ((Names{"A2 -> Unit", "X1 -> Kept", "B1 B2 -> New"}), moves);
  // The moves are only recorded. Kept still has its old members, and New exists as a product but
  // is empty until the reshuffle data is applied.
  EXPECT_EQ((Names{"Kept: A1 A2", "New:"}), SpoolProducts());
}

TEST_F(SpoolCreation, AnEndWithAForbiddenAndABorderPortIsReportedAndTheSpoolStillMade) {
  const auto a = Line(unit, "A", 2);
  KOVIPLMNavOccurrence_var end = B().NetworkPart(unit, "SpoolPart", "F", 2);
  Builder::SetSpecification(end, "A1");
  Builder::MakeInsulatedPart(end);
  Builder::Join(a[1], 2, end, 1);
  KOVStandIn::SpoolRuleSpec rules;
  // The rules name ports of this very part, so they can be set only once it exists; they replace
  // the default rules from SetUp. The joined port gets category 3 and the free one category 2.
  rules.categories = {{Builder::PortsOf(end)[1], 3}, {Builder::PortsOf(end)[2], 2}};
  Builder::SpoolRules(rules);
  Engine engine;
  const Created c = Directly(engine, unit, Kind::AssemblyOccurrence, 0);
  // S_FALSE tells a result with remarks from a plain success: the spool of A1 and A2 is made and
  // the flag is 1, but F is left out and listed in forbidBorder.
  EXPECT_EQ(S_FALSE, c.rc);
  EXPECT_EQ(1, c.done);
  EXPECT_EQ((Names{": A1 A2"}), Spools(c.spools));
  EXPECT_EQ((Names{"F"}), KOVTest::Names(c.forbidBorder));
  ASSERT_NE(nullptr, KOVError::KOVGetLastError());
}

}  // namespace
