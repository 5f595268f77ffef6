// The analysis of a selection: the assemblies under it are searched in turn, and the candidates
// of each become spools named "Spool-" and a counter that runs over the whole call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "KOVApplication.h"
#include "KOVCallbackManager.h"
#include "KOVL3dAutoSpoolErrorNotif.h"
#include "KOVL3dCreateAutoSpools.h"
#include "control/Faults.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

// The using-declarations make inherited members public, so a test can read the lists and the root
// an analysis leaves in the engine and can call the search for a single assembly directly.
struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::_ListOfCandidates;
  using KOVL3dCreateAutoSpools::_ListOfSingleElements;
  using KOVL3dCreateAutoSpools::_ListOfSpoolsBefore;
  using KOVL3dCreateAutoSpools::_RootOcc;
  using KOVL3dCreateAutoSpools::FindListOfObjForSpoolCreation;
};

// The fixture owns what an analysis writes to: the trace stream, the texts of the error
// notifications and the forecast records. Tests build a scene under Root(), run an engine and
// compare these three.
class Analysis : public KOVTest::NetworkScene {
 protected:
  // The base scene has to stand before the rules and build paths are put on it. The main
  // application must be set before its callback manager is asked for, since the manager is used at
  // once to subscribe.
  void SetUp() override {
    NetworkScene::SetUp();
    Builder::SpoolRules(KOVStandIn::SpoolRuleSpec());
    Builder::BindBuildPath("SpoolPart");
    Builder::BindBuildPath("Assembly");
    Builder::SetMainApplication(true);
    // The setter returns the stream that was in use; it is kept so that TearDown can put it back.
    previous = KOVL3dCreateAutoSpools::SetTraceStream(&traces);
    KOVCallbackManager* manager = GetDefaultCallbackManager(KOVApplication::MainApplication());
    // The callback captures this, so the subscription must not outlive the fixture; TearDown
    // removes it. The manager may carry other kinds of notification, and the cast lets those pass
    // unrecorded.
    subscription = manager->AddCallback([this](KOVNotification* notification) {
      if (auto* error = dynamic_cast<KOVL3dAutoSpoolErrorNotif*>(notification)) {
        KOVUnicodeString message;
        error->GetErrorMsg(message);
        sent.push_back(message.ToUtf8());
      }
    });
  }
  void TearDown() override {
    // The manager is looked up again because a fixture keeps only the subscription number, which
    // means something to that manager alone.
    if (KOVCallbackManager* manager = GetDefaultCallbackManager(KOVApplication::MainApplication()))
      manager->RemoveCallback(subscription);
    // The trace stream in use is a member of this fixture. Left installed, it would be written to
    // after its destruction by the next engine that traces.
    KOVL3dCreateAutoSpools::SetTraceStream(previous);
    // Environment variables belong to the process, so a value set by UpdateExistingSpools would
    // otherwise change the tests that run later. Unsetting a variable that was not set does no
    // harm.
    unsetenv("LA_QMR_AutoSpoolUpdate");
    // The list holds bare pointers and frees nothing itself. The records refer to parts of the
    // scene, so they go before the scene is taken down.
    for (KOVL3dFluSpoolData* record : records)
      delete record;
    NetworkScene::TearDown();
  }

  KOVIPLMNavOccurrence_var Assembly(KOVIPLMNavOccurrence* father, const std::string& name) {
    return B().Part(father, "Assembly", name);
  }
  // Parts of specification A1 joined in a line under the father.
  std::vector<KOVIPLMNavOccurrence_var> Line(KOVIPLMNavOccurrence* father,
                                             const std::string& prefix, int n,
                                             const std::string& specification = "A1") {
    // The result is in line order and counts from 0 while the names count from 1: for prefix "A"
    // and n = 3, element 1 is A2. Tests rely on this when they select a part by index.
    std::vector<KOVIPLMNavOccurrence_var> parts;
    for (int k = 1; k <= n; ++k) {
      parts.push_back(B().NetworkPart(father, "SpoolPart", prefix + std::to_string(k), 2));
      Builder::SetSpecification(parts.back(), specification);
      Builder::MakeInsulatedPart(parts.back());
      // The first part has no predecessor. At k = 3, element 1 (A2) is joined by its number 2 to
      // number 1 of A3, so the line has no branch and no loop.
      if (k > 1)
        Builder::Join(parts[static_cast<std::size_t>(k - 2)], 2, parts.back(), 1);
    }
    return parts;
  }
  // The existing spools are updated: the analysis's switch and the search's variable.
  static void UpdateExistingSpools() {
    Builder::SetVariable("Calderic", "LA_QMR_AutoSpoolUpdate", true);
    setenv("LA_QMR_AutoSpoolUpdate", "1", 1);
  }
  // Each record as "name: members [status]".
  std::vector<std::string> Spools() {
    // Turning the records into text lets one comparison check order, name, members and status
    // together. A record "Kept" with members A1 and A2 reads "Kept: A1 A2 [NotModifiedSpool]"; one
    // without members keeps just the name, the colon and the status.
    std::vector<std::string> spools;
    for (KOVL3dFluSpoolData* record : records) {
      KOVUnicodeString name, status;
      record->GetSpoolName(name);
      record->GetSpoolStatus(status);
      KOVListValKOVBaseUnknown_var members;
      record->GetSpoolMembersList(members);
      std::string text = name.ToUtf8() + ":";
      for (const std::string& member : KOVTest::Names(members))
        text += " " + member;
      // A null status adds no brackets, which is why the expectations for calls made through
      // Analyze show names and members alone.
      if (!status.IsNull())
        text += " [" + status.ToUtf8() + "]";
      spools.push_back(text);
    }
    return spools;
  }
  long Analyze(Engine& engine, KOVBaseUnknown* entity,
               KOVL3dCreateAutoSpools::KOVZeqSelectedEntity kind, unsigned char allowSingle = 0) {
    // The flag is needed for the call but dropped here. A test that wants to check it, or wants
    // the third argument to be 0, calls the engine itself.
    unsigned char mixed = 9;
    const long rc = engine.AnalyzeDataToCreateSpools(entity, kind, 1, records, mixed, allowSingle);
    return rc;
  }

  // Member of the fixture and not of a test, since the engine writes to it through a stream
  // pointer installed in SetUp.
  std::ostringstream traces;
  std::ostream* previous = nullptr;
  int subscription = 0;
  // Texts in order of arrival. A test that runs two analyses clears the list between them, or the
  // second comparison would also see the first text.
  std::vector<std::string> sent;
  // The fixture owns the records put here by an analysis and deletes them in TearDown.
  KOVListPtrKOVL3dFluSpoolData records;
};

using Kind = KOVL3dCreateAutoSpools::KOVZeqSelectedEntity;

TEST_F(Analysis, APartSelectionForecastsItsWholeParentAssemblyAndItsSubAssemblies) {
  KOVIPLMNavOccurrence_var unit = Assembly(Root(), "Unit");
  // The whole line is kept because the test selects its middle part, a[1], and still expects A1
  // and A3 in the same spool.
  const auto a = Line(unit, "A", 3);
  Line(unit, "B", 2);  // not connected to the selected part
  Line(Assembly(unit, "Sub"), "C", 2);
  Engine engine;
  EXPECT_EQ(S_OK, Analyze(engine, a[1], Kind::PartOccurrence));
  // Joined parts share a spool, so the unit yields one spool for the A line and one for the B
  // line. The sub-assembly is searched in a later turn, and its spool takes the next number, 3.
  EXPECT_EQ((std::vector<std::string>{"Spool-1: A1 A2 A3", "Spool-2: B1 B2", "Spool-3: C1 C2"}),
            Spools());
  // The root is the top of the scene and not the assembly that was searched.
  EXPECT_EQ(Root(), engine._RootOcc.get());
  // The line that speaks of spools in fact shows the number of candidates: 5 is A1 to A3 with B1
  // and B2, and 2 is C1 and C2. The size stays 1 although an index 2 follows, so it must not be
  // read as the number of turns.
  EXPECT_EQ(
      "TRACES_MX2_1: Assembly Size = 1\n"
      "TRACES_MX2 : Assembly Index = 1\n"
      "\tTRACES_MX2 : Number of Spools in assembly  = 5\n"
      "TRACES_MX2 : Assembly Index = 2\n"
      "\tTRACES_MX2 : Number of Spools in assembly  = 2\n",
      traces.str());
  EXPECT_TRUE(sent.empty());
}

TEST_F(Analysis, APartWithoutSpoolRuleTableForecastsNothing) {
  const auto a = Line(Assembly(Root(), "Unit"), "A", 2, "NoRules");
  Engine engine;
  // A missing rule table is no error: the result is S_FALSE, which the SUCCEEDED macro would still
  // accept. Callers that need to know whether anything was forecast must compare with S_OK or look
  // at the records.
  EXPECT_EQ(S_FALSE, Analyze(engine, a[0], Kind::PartOccurrence));
  EXPECT_TRUE(records.Size() == 0);
}

TEST_F(Analysis, TooFewCandidatesOrNothingForecastSendCannotCreateSpool) {
  KOVIPLMNavOccurrence_var unit = Assembly(Root(), "Unit");
  Line(unit, "A", 1);
  {
    Engine engine;  // one candidate, no single spools, nothing more to search: an early end
    // The result is S_OK although no spool came out; the notification is what tells this outcome
    // from a forecast.
    EXPECT_EQ(S_OK, Analyze(engine, unit, Kind::AssemblyOccurrence));
    EXPECT_EQ(0, records.Size());
    EXPECT_EQ((std::vector<std::string>{"CannotCreateSpool"}), sent);
  }
  // Both blocks write to the same list, and the second one must show exactly one text of its own.
  sent.clear();
  {
    Engine engine;  // the same with existing spools updated: no early end, nothing forecast
    UpdateExistingSpools();
    EXPECT_EQ(E_FAIL, Analyze(engine, unit, Kind::AssemblyOccurrence));
    EXPECT_EQ(0, records.Size());
    EXPECT_EQ((std::vector<std::string>{"CannotCreateSpool"}), sent);
    // The lone part is not lost: it ends up among the single elements.
    EXPECT_EQ((std::vector<std::string>{"A1"}), KOVTest::Names(engine._ListOfSingleElements));
  }
}

TEST_F(Analysis, BadSelectionsAreRefused) {
  KOVIPLMNavOccurrence_var unit = Assembly(Root(), "Unit");
  Line(unit, "A", 2);
  Engine engine;
  EXPECT_EQ(E_INVALIDARG, Analyze(engine, nullptr, Kind::AssemblyOccurrence));
  EXPECT_EQ(E_INVALIDARG, Analyze(engine, unit, static_cast<Kind>(4)));
  {
    // The fault holds until the closing brace, so the checks further down run with a working root
    // search.
    KOVStandIn::ScopedFault fault("KOVTevPLMServices::GetRootFatherNew",
                                  KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Analyze(engine, unit, Kind::AssemblyOccurrence));
  }
  // A node group is searched as one only with selectable node groups.
  KOVListValKOVBaseUnknown_var gathered;
  // The variable GVB_SELECTABLE_GN is not set in this test, in contrast to the node group test
  // below, where a similar selection succeeds.
  gathered.Append(KOVBaseUnknown_var(unit));
  EXPECT_EQ(E_FAIL, Analyze(engine, Builder::NodeGroup(gathered), Kind::NodeGroup));
  // A child that gives no alias stops the search.
  B().Part(unit, "Nameless", "N");
  // SetUp binds build paths for "SpoolPart" and "Assembly" but not for "Nameless". The child is
  // added last because it makes any later search of this unit fail, which would hide the causes
  // tested above.
  EXPECT_EQ(E_FAIL, Analyze(engine, unit, Kind::AssemblyOccurrence));
  EXPECT_EQ(0, records.Size());
}

TEST_F(Analysis, WeldCasePartsAreNoSubAssemblies) {
  KOVIPLMNavOccurrence_var unit = Assembly(Root(), "Unit");
  Line(unit, "A", 2);
  KOVIPLMNavOccurrence_var weld = Assembly(unit, "Weld");
  Line(weld, "W", 2);
  // An assertion, since without the weld case the part would be an ordinary sub-assembly and the
  // checks below would have no meaning.
  ASSERT_TRUE(Builder::SetWeldCase(weld, 1));
  Engine engine;
  KOVListValKOVBaseUnknown_var subAssemblies;
  // The search has two results: sub-assemblies go to the caller's list and candidates to the
  // engine's own. W1 and W2 appear in neither, so the content of a weld case is skipped along with
  // it.
  EXPECT_EQ(S_OK, engine.FindListOfObjForSpoolCreation(unit, subAssemblies));
  EXPECT_EQ(0, subAssemblies.Size());
  EXPECT_EQ((std::vector<std::string>{"A1", "A2"}), KOVTest::Names(engine._ListOfCandidates));
  // The engine's candidate list cannot serve as the output for sub-assemblies, because one search
  // fills both and the two kinds would mix.
  EXPECT_EQ(E_INVALIDARG, engine.FindListOfObjForSpoolCreation(unit, engine._ListOfCandidates));
  EXPECT_EQ(E_INVALIDARG, engine.FindListOfObjForSpoolCreation(nullptr, subAssemblies));
}

TEST_F(Analysis, ANodeGroupIsSearchedAsOneAndTheSubAssembliesItYieldsAsAssemblies) {
  // Without this variable the analysis of a node group fails, as BadSelectionsAreRefused shows.
  Builder::SetVariable("Calderic", "GVB_SELECTABLE_GN", true);
  KOVIPLMNavOccurrence_var unit = Assembly(Root(), "Unit");
  const auto a = Line(unit, "A", 2);
  KOVIPLMNavOccurrence_var sub = Assembly(unit, "Sub");
  Line(sub, "C", 3);
  Line(unit, "B", 2);  // under the unit, but not in the group
  KOVListValKOVBaseUnknown_var gathered;
  gathered.Append(KOVBaseUnknown_var(a[0]));
  gathered.Append(KOVBaseUnknown_var(a[1]));
  // The assembly goes into the group as one object. Its parts are not listed, so C1 to C3 can only
  // come from a search of the assembly in a turn of its own.
  gathered.Append(KOVBaseUnknown_var(sub));
  Engine engine;
  EXPECT_EQ(S_OK, Analyze(engine, Builder::NodeGroup(gathered), Kind::NodeGroup));
  // B1 and B2 stay out although they have the same parent as A1: a group is not widened to the
  // parent assembly, as a selected part is.
  EXPECT_EQ((std::vector<std::string>{"Spool-1: A1 A2", "Spool-2: C1 C2 C3"}), Spools());
  EXPECT_EQ(Root(), engine._RootOcc.get());
}

TEST_F(Analysis, ExistingSpoolsUnderTheSelectionAreMatchedOrDeleted) {
  UpdateExistingSpools();
  KOVIPLMNavOccurrence_var unit = Assembly(Root(), "Unit");
  KOVIPLMNavOccurrence_var kept = B().SpoolProduct(unit, "Kept");
  // Being placed under the product is not enough; the parts are also added to the spool as
  // members. The vector returned by Line lives until the loop ends.
  for (const KOVIPLMNavOccurrence_var& part : Line(kept, "A", 2))
    Builder::AddToSpool(kept, part);
  B().SpoolProduct(unit, "Empty");
  Line(unit, "B", 2);
  Engine engine;
  unsigned char mixed = 9;
  // Called directly because the third argument is 0 here and the flag is checked afterwards.
  EXPECT_EQ(S_OK,
            engine.AnalyzeDataToCreateSpools(unit, Kind::AssemblyOccurrence, 0, records, mixed, 0));
  // The matched spool keeps its own name but uses up number 1, so the new one is Spool-2. The
  // spool without parts matches nothing and comes last, marked for deletion.
  EXPECT_EQ((std::vector<std::string>{"Kept: A1 A2 [NotModifiedSpool]", "Spool-2: B1 B2 [NewSpool]",
                                      "Empty: [DeletionSpool]"}),
            Spools());
  // The flag started at 9, so 0 proves that the analysis wrote it.
  EXPECT_EQ(0, mixed);
  // Both spools found under the unit are remembered, including the one to be deleted.
  EXPECT_EQ(2, engine._ListOfSpoolsBefore.Size());
}

TEST_F(Analysis, AListOfObjectsForecastsItsAssembliesWithNamesRunningOn) {
  KOVIPLMNavOccurrence_var first = Assembly(Root(), "First");
  Line(first, "A", 2);
  Line(first, "B", 2);
  Line(Assembly(first, "Sub"), "C", 2);
  KOVIPLMNavOccurrence_var second = Assembly(Root(), "Second");
  const auto d = Line(second, "D", 2);
  const auto e = Line(Assembly(Root(), "Third"), "E", 2);
  // D1 is covered by its assembly; E1 and E2 are parts forecast with the first item.
  KOVListPtrKOVBaseUnknown objects{first, d[0], second, e[0], e[1]};
  // Kinds run parallel to the objects: 2 stands beside the assemblies and 1 beside the parts.
  KOVRawCollint kinds{2, 1, 2, 1, 1};
  Engine engine;
  EXPECT_EQ(S_OK, engine.AnalyzeDataToCreateMultiPartSpools(objects, kinds, 1, records, 0));
  // The loose parts are taken first, which gives E1 and E2 the number 1. The counter does not
  // restart at the second assembly, so its spool is Spool-5.
  EXPECT_EQ((std::vector<std::string>{"Spool-1: E1 E2", "Spool-2: A1 A2", "Spool-3: B1 B2",
                                      "Spool-4: C1 C2", "Spool-5: D1 D2"}),
            Spools());
  // The 6 candidates of the first turn are E1 and E2 together with A1, A2, B1 and B2. The size
  // line appears twice, once for each assembly in the list.
  EXPECT_EQ(
      "TRACES_MX2_1: Assembly Size = 1\n"
      "TRACES_MX2 : Assembly Index = 1\n"
      "\tTRACES_MX2 : Number of Spools in assembly  = 6\n"
      "TRACES_MX2 : Assembly Index = 2\n"
      "\tTRACES_MX2 : Number of Spools in assembly  = 2\n"
      "TRACES_MX2_1: Assembly Size = 1\n"
      "TRACES_MX2 : Assembly Index = 1\n"
      "\tTRACES_MX2 : Number of Spools in assembly  = 2\n",
      traces.str());
}

TEST_F(Analysis, AListOfPartsIsForecastOnceOrNotAtAll) {
  KOVIPLMNavOccurrence_var unit = Assembly(Root(), "Unit");
  const auto a = Line(unit, "A", 3);
  Engine engine;
  KOVListPtrKOVBaseUnknown one{a[0]};
  KOVRawCollint oneKind{1};
  // One candidate is too few for a spool, yet the call succeeds and reports through a
  // notification. The same engine then serves the next call.
  EXPECT_EQ(S_OK, engine.AnalyzeDataToCreateMultiPartSpools(one, oneKind, 1, records, 0));
  EXPECT_EQ((std::vector<std::string>{"CannotCreateSpool"}), sent);
  KOVListPtrKOVBaseUnknown parts{a[0], a[2]};
  KOVRawCollint kinds{1, 1};
  EXPECT_EQ(S_OK, engine.AnalyzeDataToCreateMultiPartSpools(parts, kinds, 1, records, 0));
  // The walk crosses A2, which is no candidate here, and takes A1 and A3.
  EXPECT_EQ((std::vector<std::string>{"Spool-1: A1 A3"}), Spools());
  // One kind for two objects is refused, as the two lists must have the same length.
  KOVRawCollint tooFew{1};
  EXPECT_EQ(E_INVALIDARG, engine.AnalyzeDataToCreateMultiPartSpools(parts, tooFew, 1, records, 0));
  KOVListPtrKOVBaseUnknown none;
  KOVRawCollint noKinds;
  EXPECT_EQ(E_INVALIDARG, engine.AnalyzeDataToCreateMultiPartSpools(none, noKinds, 1, records, 0));
}

}  // namespace
