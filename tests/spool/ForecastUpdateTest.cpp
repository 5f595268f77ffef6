// The forecast update with existing spools: each existing spool goes to the forecast sharing
// most members with it, forecasts get their status, spools nobody takes are to be deleted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVL3dCreateAutoSpools.h"
#include "control/Faults.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

// Gives access to the lists that an analysis would fill, so the matching can be tested with
// existing spools chosen by hand.
struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::_ListOfDeletionSpoolData;
  using KOVL3dCreateAutoSpools::_ListOfSpoolsBefore;
  using KOVL3dCreateAutoSpools::_ListOfSpoolsToDelete;
  using KOVL3dCreateAutoSpools::_SpoolMode;
  using KOVL3dCreateAutoSpools::UpdateSpoolsWithExistingSpools;
  // The analysis lists the existing spools it met.
  void Met(const KOVBaseUnknown_var& spool) {
    // A spool starts on both lists, since no forecast has taken it yet. One that is still
    // unmatched after the update gets a deletion record.
    _ListOfSpoolsBefore.Append(KOVITevSpool_var(spool));
    _ListOfSpoolsToDelete.Append(KOVITevSpool_var(spool));
  }
};

struct Outcome {
  std::string name, status;
  // The defaulted comparison lets gtest compare whole vectors of outcomes.
  bool operator==(const Outcome&) const = default;
};
// gtest finds this function by the argument's type and prints "S1 ModifiedSpool" on failure
// instead of the raw bytes of the struct.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << o.name << " " << o.status;
}

class ForecastUpdate : public KOVTest::NetworkScene {
 protected:
  // The update appends its deletion records to the same list, so this loop frees those as well as
  // the ones made by Forecast.
  void TearDown() override {
    for (KOVL3dFluSpoolData* record : records)
      delete record;
    NetworkScene::TearDown();
  }
  KOVIPLMNavOccurrence_var Part(const std::string& name) {
    return B().NetworkPart(Root(), "SpoolPart", name, 2);
  }
  // The mode defaults to 3; the tests about link mode or mixed modes pass 2.
  KOVBaseUnknown_var Existing(const std::string& alias, const std::vector<KOVBaseUnknown*>& members,
                              int mode = 3) {
    KOVBaseUnknown_var spool = Builder::Spool(alias, mode);
    for (KOVBaseUnknown* member : members)
      Builder::AddToSpool(spool, member);
    return spool;
  }
  void Forecast(const std::vector<std::vector<KOVBaseUnknown*>>& spools) {
    for (const auto& members : spools) {
      auto* record = new KOVL3dFluSpoolData();
      KOVListValKOVBaseUnknown_var list;
      for (KOVBaseUnknown* member : members)
        list.Append(KOVBaseUnknown_var(member));
      record->SetSpoolMembersList(list);
      // The number follows from the length of the list, so with two records already there the next
      // one is Spool-3.
      record->SetSpoolName(("Spool-" + std::to_string(records.Size() + 1)).c_str());
      records.Append(record);
    }
  }
  // Names and statuses are read back from the records after the call, because the update renames
  // matched forecasts and can append further records. A test thus sees more outcomes than it
  // forecast when spools are to be deleted.
  std::vector<Outcome> Update(Engine& engine, unsigned char& mixed, long expected = S_OK) {
    EXPECT_EQ(expected, engine.UpdateSpoolsWithExistingSpools(records, mixed));
    std::vector<Outcome> outcomes;
    for (KOVL3dFluSpoolData* record : records) {
      Outcome outcome;
      KOVUnicodeString text;
      record->GetSpoolName(text);
      outcome.name = text.ToUtf8();
      record->GetSpoolStatus(text);
      outcome.status = text.ToUtf8();
      outcomes.push_back(outcome);
    }
    return outcomes;
  }

  KOVListPtrKOVL3dFluSpoolData records;
};

TEST_F(ForecastUpdate, WithoutExistingSpoolsEveryForecastIsNew) {
  KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B");
  Forecast({{a}, {b}});
  Engine engine;
  unsigned char mixed = 0;
  EXPECT_EQ((std::vector<Outcome>{{"Spool-1", "NewSpool"}, {"Spool-2", "NewSpool"}}),
            Update(engine, mixed));
  KOVListPtrKOVL3dFluSpoolData deletions;
  // With no existing spool there is nothing to delete, and the getter reports that as a failure
  // instead of returning an empty list.
  EXPECT_EQ(E_FAIL, engine.GetListofDeletionSpool(deletions));
}

TEST_F(ForecastUpdate, ExistingSpoolsGoToTheForecastSharingMostAndTheRestAreDeleted) {
  KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B"), c = Part("C"), d = Part("D"),
                           e = Part("E"), f = Part("F");
  Engine engine;
  engine.Met(Existing("S1", {a, b, c}));
  engine.Met(Existing("S2", {d, e}, 2));
  engine.Met(Existing("S3", {f}));
  // Spool-1 shares one member with S1, Spool-2 two; Spool-3 is S2 as it was.
  Forecast({{a}, {b, c, e}, {d, e}});
  unsigned char mixed = 0;
  EXPECT_EQ((std::vector<Outcome>{{"Spool-1", "NewSpool"},
                                  {"S1", "ModifiedSpool"},
                                  {"S2", "NotModifiedSpool"},
                                  {"S3", "DeletionSpool"}}),
            Update(engine, mixed));
  EXPECT_EQ(1, mixed);  // modes 3 and 2 met
  EXPECT_EQ(3, engine._SpoolMode);
  KOVListPtrKOVL3dFluSpoolData deletions;
  ASSERT_EQ(S_OK, engine.GetListofDeletionSpool(deletions));
  // Positions count from 1, so records[4] is the record appended for S3. The deletion list refers
  // to that same record, so it must be freed only once, through records.
  EXPECT_EQ((KOVListPtrKOVL3dFluSpoolData{records[4]}), deletions);
}

TEST_F(ForecastUpdate, NothingForecastGivesOneDeletionRecordPerExistingSpool) {
  KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B");
  Engine engine;
  engine.Met(Existing("S1", {a}));
  engine.Met(Existing("S2", {b}));
  unsigned char mixed = 0;
  // Forecast is not called, so both outcomes come from records that the update itself appended.
  EXPECT_EQ((std::vector<Outcome>{{"S1", "DeletionSpool"}, {"S2", "DeletionSpool"}}),
            Update(engine, mixed));
  // Both spools have the default mode 3, so no mix of modes is reported.
  EXPECT_EQ(0, mixed);
}

TEST_F(ForecastUpdate, SupportsAndEquipmentTheWalkNeverTakesLeaveASpoolUnmodifiedButInLinkMode) {
  KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B"), c = Part("C"), d = Part("D");
  KOVIPLMNavOccurrence_var s1 = B().NetworkPart(Root(), "Supp", "S1", 1);
  KOVIPLMNavOccurrence_var s2 = B().NetworkPart(Root(), "Supp", "S2", 1);
  Builder::MakeSupport(s1);
  Builder::MakeSupport(s2);
  Engine engine;
  // Both spools hold a support that their forecast lacks. In mode 3 this difference is ignored and
  // Kept stays unmodified, while in mode 2 it counts and Linked becomes modified.
  engine.Met(Existing("Kept", {a, b, s1}, 3));
  engine.Met(Existing("Linked", {c, d, s2}, 2));
  Forecast({{a, b}, {c, d}});
  unsigned char mixed = 0;
  EXPECT_EQ((std::vector<Outcome>{{"Kept", "NotModifiedSpool"}, {"Linked", "ModifiedSpool"}}),
            Update(engine, mixed));
}

TEST_F(ForecastUpdate, AFailedModeQueryOrASpoolWithoutAliasEndsTheUpdate) {
  KOVIPLMNavOccurrence_var a = Part("A");
  Engine engine;
  engine.Met(Existing("S1", {a}));
  Forecast({{a}});
  unsigned char mixed = 0;
  // The spool and the forecast would match, so the failing mode query alone accounts for the
  // error. Update checks the code itself, and the outcomes it returns are of no interest here.
  KOVStandIn::ScopedFault fault("KOVITevSpool::GetMode", KOVStandIn::FaultKind::Fail);
  Update(engine, mixed, E_FAIL);
}

}  // namespace

namespace {

TEST_F(ForecastUpdate, AWeldCaseMemberTheWalkNeverTakesStillMakesTheSpoolModified) {
  // The two rounds differ only in the weld case value, so it alone decides whether the missing
  // weld makes the spool modified.
  for (const unsigned char weldCase : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(weldCase));
    KOVIPLMNavOccurrence_var a = Part("A"), b = Part("B");
    // Of no application: no valid typed product, so no piping a walk takes.
    KOVIPLMNavOccurrence_var weld = B().NetworkPart(Root(), "Weld", "W", 2, "");
    ASSERT_TRUE(Builder::SetWeldCase(weld, weldCase));
    Engine engine;
    engine.Met(Existing("S1", {a, b, weld}));
    Forecast({{a, b}});
    unsigned char mixed = 0;
    EXPECT_EQ((std::vector<Outcome>{{"S1", weldCase ? "ModifiedSpool" : "NotModifiedSpool"}}),
              Update(engine, mixed));
    // Clearing the list after deleting keeps TearDown from freeing the same records again. It also
    // lets the next round start with one forecast, named Spool-1.
    for (KOVL3dFluSpoolData* record : records)
      delete record;
    records.RemoveAll();
  }
}

}  // namespace
