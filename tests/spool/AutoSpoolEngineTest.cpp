// The spool engine's state: result getters, the rule-table check, the synchronisation, the one
// notification rule, the console progress lines and the sort of match records.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KOVApplication.h"
#include "KOVCallbackManager.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

// The engine with its state reachable, as an analysis leaves it.
struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::_ListOfRuleTables;
  using KOVL3dCreateAutoSpools::_ListOfSpoolsBefore;
  using KOVL3dCreateAutoSpools::_Notify;
  using KOVL3dCreateAutoSpools::DispatchNotification;
};

// The fixture adds a helper that sends one notification through an engine and returns what a
// subscriber received.
class AutoSpoolEngine : public KOVTest::NetworkScene {
 protected:
  // The texts of the error notifications the main application's manager sends.
  std::vector<std::string> Sent(Engine& engine, const char* text) {
    std::vector<std::string> sent;
    KOVCallbackManager* manager = GetDefaultCallbackManager(KOVApplication::MainApplication());
    // Without a main application or a manager there is nobody to subscribe to, and 0 merely fills
    // the variable. The cast needs no check because error notifications are what this helper
    // sends.
    const int subscription = manager ? manager->AddCallback([&](KOVNotification* notification) {
      KOVUnicodeString message;
      static_cast<KOVL3dAutoSpoolErrorNotif*>(notification)->GetErrorMsg(message);
      sent.push_back(message.ToUtf8());
    })
                                     : 0;
    // The notification is handed over to the engine and not touched again here.
    engine.DispatchNotification(new KOVL3dAutoSpoolErrorNotif(text));
    // The callback refers to the local list, so it must be gone before the function returns.
    if (manager)
      manager->RemoveCallback(subscription);
    return sent;
  }
};

TEST_F(AutoSpoolEngine, GettersOfAnEngineWithoutResultsFailAndLeaveTheListAlone) {
  Engine engine;
  KOVL3dFluSpoolData record;
  // One entry in each list makes any change visible. The record lives on the stack, so an engine
  // that freed it would break the test.
  KOVListPtrKOVL3dFluSpoolData records{&record};
  KOVListPtrKOVL3dFluSpoolPartReshuffleData reshuffles{nullptr};
  KOVListValKOVITevSpool_var spools;
  spools.Append(KOVITevSpool_var(Builder::Spool("S")));
  EXPECT_EQ(E_FAIL, engine.GetListofDeletionSpool(records));
  EXPECT_EQ(E_FAIL, engine.GetListofPartReshuffleData(reshuffles));
  EXPECT_EQ(E_FAIL, engine.GetListofSpoolsBefore(spools));
  EXPECT_EQ(1, records.Size());
  EXPECT_EQ(1, reshuffles.Size());
  EXPECT_EQ(1, spools.Size());

  // One entry is enough to turn the getter from E_FAIL to S_OK.
  engine._ListOfSpoolsBefore.Append(KOVITevSpool_var(Builder::Spool("Before")));
  KOVListValKOVITevSpool_var before;
  EXPECT_EQ(S_OK, engine.GetListofSpoolsBefore(before));
  EXPECT_EQ(1, before.Size());
  // A copy holds the same results.
  Engine copy(engine);
  EXPECT_EQ(1, copy._ListOfSpoolsBefore.Size());
}

TEST_F(AutoSpoolEngine, EachRuleTableIsCheckedOnceAndTheFirstFailureIsTheResult) {
  Engine engine;
  // Having no tables to check counts as success.
  EXPECT_EQ(S_OK, engine.CheckUsedTables());

  const KOVIPLMNavOccurrence_var part = B().NetworkPart(Root(), "SpoolPart", "P1", 2);
  Builder::SetSpecification(part, "A1");
  Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
  KOVITevSpoolRuleTable_var table;
  // The rest of the test needs a real table, hence the assertion.
  ASSERT_EQ(S_OK, KOVL3dSpoolWithRuleServices::GetSpoolRuleTable(part, table));
  for (int k = 0; k < 3; ++k)
    engine._ListOfRuleTables.Append(KOVBaseUnknown_var(table));
  // Fetching the table may leave calls behind, so the counters start again just before the check.
  KOVStandIn::ResetCallCounts();
  EXPECT_EQ(S_OK, engine.CheckUsedTables());
  // The check also shortens the engine's list: three entries for the same table become one, and
  // CheckTable runs once instead of three times.
  EXPECT_EQ(1, engine._ListOfRuleTables.Size());
  EXPECT_EQ(1, KOVStandIn::CallCount("KOVITevSpoolRuleTable::CheckTable"));

  // The fault lasts to the end of the test. The one remaining table now fails, and the failure
  // reaches the caller.
  KOVStandIn::ScopedFault fault("KOVITevSpoolRuleTable::CheckTable", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, engine.CheckUsedTables());
}

TEST_F(AutoSpoolEngine, SynchronisationRunsOnAnOccurrenceAndAlwaysSucceeds) {
  Engine engine;
  KOVIPLMNavOccurrence* none = nullptr;
  // A null occurrence is accepted and leads to no synchronisation, as the empty journal shows.
  EXPECT_EQ(S_OK, engine.Syncronize(none));
  EXPECT_TRUE(KOVStandIn::JournalOf("KOVIOccurrenceServices::Synchronize").empty());
  KOVIPLMNavOccurrence* plant = Root();
  EXPECT_EQ(S_OK, engine.Syncronize(plant));
  EXPECT_EQ(1u, KOVStandIn::JournalOf("KOVIOccurrenceServices::Synchronize").size());
  KOVStandIn::ScopedFault fault("KOVGetOccurrenceServices", KOVStandIn::FaultKind::Fail);
  // The services cannot be obtained here and the result is still S_OK, so the return code says
  // nothing about whether a synchronisation took place.
  EXPECT_EQ(S_OK, engine.Syncronize(plant));
}

TEST_F(AutoSpoolEngine, NotificationsAreSentOnlyWhenOnAndAManagerIsThere) {
  Engine engine;
  // A new engine has notifications switched off; the subscriber is there but receives nothing.
  EXPECT_TRUE(Sent(engine, "CannotCreateSpool").empty());  // notifications off
  engine._Notify = 1;
  EXPECT_EQ(std::vector<std::string>{"SpoolNotCreated"}, Sent(engine, "SpoolNotCreated"));
  // Passing null with notifications switched on is allowed and sends nothing.
  engine.DispatchNotification(nullptr);
  // An application without a callback manager: the engine has to cope with the missing manager,
  // and so does the helper.
  Builder::SetMainApplication(true, false);
  EXPECT_TRUE(Sent(engine, "SpoolCreationError").empty());
  Builder::SetMainApplication(false);
  EXPECT_TRUE(Sent(engine, "SpoolCreationError").empty());
  // The empty results above could also come from having no subscriber. The journal settles it:
  // over the whole test there was one dispatch, for "SpoolNotCreated".
  EXPECT_EQ(1u, KOVStandIn::JournalOf("KOVCallbackManager::DispatchCallbacks").size());
}

TEST_F(AutoSpoolEngine, ProgressLinesGoToTheConsoleWriter) {
  std::ostringstream console;
  // The stream is shared by all engines, since the setter is static. It is put back before the
  // local stream ends.
  std::ostream* previous = KOVL3dCreateAutoSpools::SetTraceStream(&console);
  KOVL3dCreateAutoSpools::TraceAssemblySize(3);
  KOVL3dCreateAutoSpools::TraceAssemblyIndex(1);
  KOVL3dCreateAutoSpools::TraceSpoolsInAssembly(12);
  KOVL3dCreateAutoSpools::SetTraceStream(previous);
  EXPECT_EQ(
      "TRACES_MX2_1: Assembly Size = 3\n"
      "TRACES_MX2 : Assembly Index = 1\n"
      "\tTRACES_MX2 : Number of Spools in assembly  = 12\n",
      console.str());
}

// The scheme as a plain recursion: the order the sort must keep, equal counts included.
void RecursiveSort(std::vector<KOVL3dGroupofElem*>& list, int first, int last) {
  // A range of one or none is already sorted; this also ends the call for an empty list, made with
  // first 1 and last 0.
  if (first >= last)
    return;
  // Positions count from 1, as in the engine's lists, and are shifted here for the vector.
  auto at = [&](int position) -> KOVL3dGroupofElem*& {
    return list[static_cast<std::size_t>(position - 1)];
  };
  // The last record is the pivot. With counts 1, 3, 2 the pivot is 2: the 3 moves to the front,
  // then the pivot changes places with the 1, giving 3, 2, 1. The order is descending.
  const int pivot = at(last)->_Count;
  int i = first - 1;
  // Records up to i have a count no smaller than the pivot's. Equal counts move too, so a
  // comparison without equality would give a different order.
  for (int j = first; j <= last - 1; ++j)
    if (pivot <= at(j)->_Count)
      std::swap(at(++i), at(j));
  // The pivot reaches its final position i + 1, and the two calls below leave it out.
  std::swap(at(i + 1), at(last));
  RecursiveSort(list, first, i);
  RecursiveSort(list, i + 2, last);
}

TEST_F(AutoSpoolEngine, MatchRecordsSortLikeTheRecursiveSchemeAlsoWithManyEqualCounts) {
  Engine engine;
  // A fixed seed gives the same counts in each run, so a failure can be repeated.
  std::mt19937 random(7);
  struct Case {
    int size, distinct;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {9, 3}, {300, 2}, {2000, 1}};
  // The second number limits the distinct counts: 3 gives values from 0 to 2, and 1 makes them all
  // equal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Sized once and never grown, because the list keeps pointers to the elements.
    std::vector<KOVL3dGroupofElem> records(static_cast<std::size_t>(c.size));
    KOVListPtrKOVL3dGroupofElem list;
    for (KOVL3dGroupofElem& record : records) {
      record._Count = static_cast<int>(random() % static_cast<unsigned>(c.distinct));
      list.Append(&record);
    }
    // Copied before the engine sorts, so both sorts start from the same order.
    std::vector<KOVL3dGroupofElem*> expected(list.begin(), list.end());
    RecursiveSort(expected, 1, c.size);
    EXPECT_EQ(S_OK, engine.SortListofGroupofElem(list, 1, list.Size()));
    // Pointers are compared and not counts, which also checks the order among records with equal
    // counts.
    EXPECT_EQ(expected, std::vector<KOVL3dGroupofElem*>(list.begin(), list.end()));
  }
  // Equal counts only: each pass splits off one record, which a recursion would nest as deep.
  std::vector<KOVL3dGroupofElem> same(4000);
  KOVListPtrKOVL3dGroupofElem sameList;
  for (KOVL3dGroupofElem& record : same)
    sameList.Append(&record);
  EXPECT_EQ(S_OK, engine.SortListofGroupofElem(sameList, 1, sameList.Size()));

  KOVL3dGroupofElem only;
  KOVListPtrKOVL3dGroupofElem withNullPivot{&only, nullptr};
  // The last record serves as the pivot and is null here, so the sort fails instead of reading its
  // count.
  EXPECT_EQ(E_FAIL, engine.SortListofGroupofElem(withNullPivot, 1, 2));
  // Position 3 lies beyond the two entries and is refused as a bad argument.
  EXPECT_EQ(E_INVALIDARG, engine.SortListofGroupofElem(withNullPivot, 1, 3));
}

}  // namespace
