// The route adapter core as concrete pipes see it: the route update with its error path, the
// guide-curve update, the flexible-route test, and the default answers of the adapter and its
// variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVAL3dRouteFlexible.h"
#include "KOVError.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVMsgCatalog.h"
#include "KOVTevServInternalError.h"
#include "control/Exact.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"

#include "FlexiblePipe.h"
#include "RigidPipe.h"
#include "SampleRoutes.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/SampleScene.h"

namespace {

using KOVTest::Held;

using KOVStandIn::FaultKind;
using KOVStandIn::RouteSpec;
using KOVStandIn::ScopedFault;

// Compared character by character with the fourth journaled argument of KOVError::GetReturn in
// ExpectUpdateError. The doubled backslashes are C++ escapes, so the text itself holds single
// ones, and it ends without a file extension.
const char* const kSourceFile = "KOVTev3DLayout\\KOVL3dModeler.m\\src\\KOVAL3dRoute";

// A concrete class straight on the adapter: it shows the adapter's own answers.
class BareRoute : public KOVAL3dRoute {
 public:
  // The one operation BareRoute answers itself. It returns S_OK, so it has no row in kDefaults,
  // where each listed operation must give E_NOTIMPL.
  long SetAttributeOnNewRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&, int) override {
    return S_OK;
  }
};

// A pipe whose geometric-route lookup raises a platform error.
template <class Pipe>
class BrokenPipe : public Pipe {
 public:
  // Raises before it writes the output, so the caller's handle stays as it was. As an override it
  // is also reached by the adapter's own operations, which look the geometric route up through
  // this method.
  long GetGeomRoute(KOVISpecObject_var&) override {
    KOVThrow(new KOVError("BrokenGeometry", "KOVTest"));
  }
};

// Creates the pipe directly instead of through the builder, so no occurrence, points or alias
// stand behind it. An update error raised on such a route therefore carries an empty name.
template <class Route>
KOVIL3dRoute_var Make() {
  return Held(new Route);
}

// Fills in only the name and the points; the other fields keep the defaults of RouteSpec. A test
// that depends on insulation, an alias or the geometry sets that field itself afterwards.
RouteSpec Spec(const std::string& name, std::vector<KOVMathPoint> points) {
  RouteSpec spec;
  spec.name = name;
  spec.points = std::move(points);
  return spec;
}

// The name "Pipe" matters beyond this function: the journal records the insulated object by it,
// and UpdateInsulatesOnlyTheObjectItIsGiven looks for exactly that text.
RouteSpec StraightRun() {
  return Spec("Pipe", {{0, 0, 0}, {1000, 0, 0}});
}

// Two legs of 1000 with a right angle at the second point. The name is the same as in StraightRun;
// UpdateName expects the geometric route to appear in the journal as "Pipe.GeomRoute".
RouteSpec CornerRun() {
  return Spec("Pipe", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
}

// The middle point lies 200 off the straight line between the ends, so the three points do not
// fall on one line.
RouteSpec FlexibleRun() {
  return Spec("Hose", {{0, 0, 0}, {500, 200, 0}, {1000, 0, 0}});
}

class Adapter : public KOVTest::SampleScene {
 protected:
  void SetUp() override {
    // The base must be set up first, because the root is made with the builder that comes from it.
    SampleScene::SetUp();
    root = builder.Root("Plant");
  }

  KOVIPLMNavOccurrence_var Rigid(const RouteSpec& spec) { return builder.RigidRoute(root, spec); }
  KOVIPLMNavOccurrence_var Flexible(const RouteSpec& spec) {
    return builder.FlexibleRoute(root, spec);
  }

  // Counts the journal entries for one call name. The number adds up over a whole test until the
  // journal is cleared, so a second update is counted on top of the first. A call that an armed
  // fault makes fail or raise is recorded too.
  static size_t Count(const std::string& call) { return KOVStandIn::JournalOf(call).size(); }
  static size_t InsulationUpdates() { return Count("KOVIL3dInsulatedRoute::UpdateInsulation"); }

  // Checks that the last error is the route update error naming the route.
  static void ExpectUpdateError(const std::string& name) {
    // In a helper, ASSERT leaves only the helper, not the test that called it. The check is still
    // needed here, since the lines below read through the pointer.
    KOVError* last = KOVError::KOVGetLastError();
    ASSERT_NE(nullptr, last);
    EXPECT_STREQ("KOVTevServInternalError", last->IsA());
    EXPECT_EQ("L3dUpdateError", last->GetMessageId().str());
    EXPECT_EQ("KOVTev3DLayout", last->GetMessageCatalog().str());
    // The size is asserted before the element is read. The list counts from 1, so with one
    // parameter the route name is at index 1, not 0.
    ASSERT_EQ(1, last->GetNLSParameters().Size());
    EXPECT_EQ(name, last->GetNLSParameters()[1].ToUtf8());
    EXPECT_EQ(3, static_cast<KOVTevServInternalError*>(last)->GetErrorType());
    const auto returns = KOVStandIn::JournalOf("KOVError::GetReturn");
    // Exactly one GetReturn may be in the journal, so this helper suits a test in which one update
    // error has been raised since the journal was last cleared.
    ASSERT_EQ(1u, returns.size());
    ASSERT_EQ(5u, returns[0].arguments.size());
    EXPECT_EQ("2", returns[0].arguments[0]);
    EXPECT_EQ("", returns[0].arguments[2]);  // no object
    EXPECT_EQ(kSourceFile, returns[0].arguments[3]);
    // The last argument must only differ from "0"; its exact value is left open, and the argument
    // at index 1 is not checked at all.
    EXPECT_NE("0", returns[0].arguments[4]);
  }

  KOVIPLMNavOccurrence_var root;
};

// ------------------------------------------------------------------------ pipes on the adapter

TEST_F(Adapter, RouteOccurrencesAnswerThroughTheirPipes) {
  KOVSamples::RegisterSampleRoutes();  // a second registration changes nothing
  KOVIPLMNavOccurrence_var rigid = Rigid(StraightRun());
  KOVIPLMNavOccurrence_var flexible = Flexible(FlexibleRun());
  for (KOVIPLMNavOccurrence* occurrence : {rigid.get(), flexible.get()}) {
    // The conversion asks the occurrence for the route interface and gives null when it has none,
    // as the pump below shows. That is why the handle is asserted before use.
    KOVIL3dRoute_var route = occurrence;
    ASSERT_NE(nullptr, route.get());
    // KOVComCmp answers 1 when both handles stand for the same object, which a comparison of two
    // pointers of different interface types could not tell directly.
    EXPECT_EQ(1, KOVComCmp(route, occurrence));
    KOVISpecObject_var geometricRoute;
    EXPECT_EQ(S_OK, route->GetGeomRoute(geometricRoute));
    EXPECT_EQ(1, KOVComCmp(geometricRoute, KOVStandIn::Builder::GeomRouteOf(occurrence)));
  }
  // The interface alone does not show which class answers, so the casts check that the rigid
  // occurrence is served by RigidPipe and the flexible one by FlexiblePipe.
  EXPECT_NE(nullptr, dynamic_cast<KOVSamples::RigidPipe*>(KOVIL3dRoute_var(rigid).get()));
  EXPECT_NE(nullptr, dynamic_cast<KOVSamples::FlexiblePipe*>(KOVIL3dRoute_var(flexible).get()));

  KOVIPLMNavOccurrence_var pump = builder.Part(root, "KOVEquipment", "Pump");
  EXPECT_EQ(nullptr, KOVIL3dRoute_var(pump).get());
}

TEST_F(Adapter, IsFlexibleRouteTellsRigidFromFlexible) {
  KOVIL3dRoute_var rigid = Rigid(CornerRun());
  KOVISpecObject_var curve;
  EXPECT_EQ(0, rigid->IsFlexibleRoute(curve));
  EXPECT_EQ(nullptr, curve.get());

  KOVIL3dRoute_var flexible = Flexible(FlexibleRun());
  // The handle is the one the rigid pipe has just left null, so a curve found in it now can only
  // come from this call.
  EXPECT_EQ(1, flexible->IsFlexibleRoute(curve));
  ASSERT_NE(nullptr, curve.get());
  EXPECT_EQ(1, curve->IsSubTypeOf("Spline"));

  // The flexible variant hands out the same curve.
  auto* variant = dynamic_cast<KOVAL3dRouteFlexible*>(flexible.get());
  ASSERT_NE(nullptr, variant);
  KOVISpecObject_var own;
  EXPECT_EQ(S_OK, variant->GetFlexibleCurve(own));
  EXPECT_EQ(1, KOVComCmp(own, curve));
}

// Routes whose geometry cannot be reached: no geometric route at all, or one that does not
// answer the geometric route interface.
struct MissingGeometryCase {
  std::string name;
  bool flexible;
  bool withGeometry;  // false: no geometric route; true: it is there but refuses the interface
};

class MissingGeometry : public Adapter,
                        public ::testing::WithParamInterface<MissingGeometryCase> {};

TEST_P(MissingGeometry, OnlyTheInsulationStepRemains) {
  // The steps run from the update to the guide curve, the flexible test and the flexible curve.
  // The geometry is taken away before the route handle is obtained, so each of them meets the same
  // missing or refusing geometric route.
  const MissingGeometryCase& c = GetParam();
  RouteSpec spec = c.flexible ? FlexibleRun() : StraightRun();
  spec.withGeometry = c.withGeometry;
  spec.insulated = true;
  KOVIPLMNavOccurrence_var occurrence = c.flexible ? Flexible(spec) : Rigid(spec);
  if (c.withGeometry)
    KOVStandIn::Refuse(KOVStandIn::Builder::GeomRouteOf(occurrence), IID_KOVIL3gGeomRoute);
  KOVIL3dRoute_var route = occurrence;
  ASSERT_NE(nullptr, route.get());

  EXPECT_EQ(S_OK, route->Update(occurrence));
  // The geometric route is updated as a plain spec object, without its own interface. A route that
  // refuses the interface is therefore still updated once, while an absent one gives no call.
  EXPECT_EQ(c.withGeometry ? 1u : 0u, Count("KOVTevSpecUpdate::UpdateSP"));
  EXPECT_EQ(1u, InsulationUpdates());

  // 7 is neither of the values the operation writes, so finding 0 afterwards proves that the flag
  // was set and not merely left alone.
  unsigned char flag = 7;
  // Missing geometry is reported through the result, with the flag at 0. A raised error takes the
  // other way, S_OK with the flag at 1, as the GuideCurve cases show.
  EXPECT_EQ(E_FAIL, route->UpdateGuideCurve(&flag));
  EXPECT_EQ(0, flag);
  EXPECT_EQ(E_FAIL, route->UpdateGuideCurve(nullptr));

  KOVISpecObject_var curve;
  EXPECT_EQ(0, route->IsFlexibleRoute(curve));
  EXPECT_EQ(nullptr, curve.get());

  // The cast gives null for the rigid cases, so this block runs only for the flexible ones.
  if (auto* variant = dynamic_cast<KOVAL3dRouteFlexible*>(route.get())) {
    EXPECT_EQ(E_FAIL, variant->GetFlexibleCurve(curve));
    EXPECT_EQ(nullptr, curve.get());
  }
  // Missing geometry is an expected state: it is answered through return values, and no platform
  // error is thrown on the way.
  EXPECT_EQ(0u, Count("KOVThrow"));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, MissingGeometry,
    ::testing::Values(MissingGeometryCase{"RigidWithoutGeometry", false, false},
                      MissingGeometryCase{"FlexibleWithoutGeometry", true, false},
                      MissingGeometryCase{"RigidGeometryRefused", false, true},
                      MissingGeometryCase{"FlexibleGeometryRefused", true, true}),
    KOVTest::CaseName());

// Here both steps of the update have nothing to work on, neither a geometric route nor insulation,
// and the answer is still S_OK rather than E_FAIL.
TEST_F(Adapter, WithoutGeometryANonInsulatedObjectGivesSuccess) {
  RouteSpec spec = StraightRun();
  spec.withGeometry = false;
  spec.insulated = false;
  KOVIPLMNavOccurrence_var occurrence = Rigid(spec);
  KOVIL3dRoute_var route = occurrence;
  EXPECT_EQ(S_OK, route->Update(occurrence));
  EXPECT_EQ(0u, InsulationUpdates());
}

// ------------------------------------------------------------------------------------ Update

// The name the update gives the geometric route and the error: the application's typed alias,
// else the geometric route's alias.
struct NameCase {
  std::string name;
  std::string alias;
  std::string geomAlias;
  std::string expected;
};

class UpdateName : public Adapter, public ::testing::WithParamInterface<NameCase> {};

// Runs the same route twice, first clean to read the name handed to the geometry update, then with
// that call raising to read the name in the error. Both must be the same expected text.
TEST_P(UpdateName, NamesTheUpdateAndItsError) {
  const NameCase& c = GetParam();
  RouteSpec spec = CornerRun();
  spec.alias = c.alias;
  spec.geomAlias = c.geomAlias;
  spec.insulated = true;
  KOVIPLMNavOccurrence_var occurrence = Rigid(spec);
  KOVIL3dRoute_var route = occurrence;

  EXPECT_EQ(S_OK, route->Update(occurrence));
  const auto updates = KOVStandIn::JournalOf("KOVTevSpecUpdate::UpdateSP");
  ASSERT_EQ(1u, updates.size());
  EXPECT_EQ((std::vector<std::string>{"Pipe.GeomRoute", "1", c.expected}), updates[0].arguments);

  // The clean update has already insulated the route once. Without clearing the journal, the final
  // count would be 1 and could not show that the failing update skipped the insulation.
  KOVStandIn::ClearJournal();
  ScopedFault fault("KOVTevSpecUpdate::UpdateSP", FaultKind::Raise);
  EXPECT_EQ(E_FAIL, route->Update(occurrence));
  ExpectUpdateError(c.expected);
  EXPECT_EQ(0u, InsulationUpdates());
}

// With "P-101" and "G-7" both set, the typed alias wins. With the typed alias empty, "G-7" is
// used. With both empty the name is "", and the update and its error still go through with it.
INSTANTIATE_TEST_SUITE_P(Aliases, UpdateName,
                         ::testing::Values(NameCase{"TypedAliasFirst", "P-101", "G-7", "P-101"},
                                           NameCase{"GeometricAliasOtherwise", "", "G-7", "G-7"},
                                           NameCase{"EmptyWithoutAlias", "", "", ""}),
                         KOVTest::CaseName());

TEST_F(Adapter, UpdateErrorReadsAsTheCatalogueMessage) {
  RouteSpec spec = StraightRun();
  spec.alias = "P-101";
  KOVIPLMNavOccurrence_var occurrence = Rigid(spec);
  KOVIL3dRoute_var route = occurrence;
  // Asserted first so that a missing catalogue entry stops the test here, rather than showing up
  // as a wrong text below.
  ASSERT_EQ(1, KOVMsgCatalog::HasMessage("KOVTev3DLayout", "L3dUpdateError"));
  ScopedFault fault("KOVTevSpecUpdate::UpdateSP", FaultKind::Raise);
  EXPECT_EQ(E_FAIL, route->Update(occurrence));
  ASSERT_NE(nullptr, KOVError::KOVGetLastError());
  EXPECT_EQ("The route P-101 could not be updated.",
            KOVError::KOVGetLastError()->GetNLSMessage().ToUtf8());
}

// Outcomes of the update of an insulated route, by the platform call that goes wrong.
struct OutcomeCase {
  std::string name;
  std::string call;  // the armed call; empty: none
  // Read only when a call is named; the "Succeeds" row carries Fail without any effect.
  FaultKind kind;
  long result;
  // Counts the attempts, not the successes: an insulation step that fails or raises still counts
  // as 1, and 0 means the update ended before reaching it.
  size_t insulationUpdates;
  bool updateError;
};

class UpdateOutcome : public Adapter, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(UpdateOutcome, OfAnInsulatedRoute) {
  const OutcomeCase& c = GetParam();
  RouteSpec spec = StraightRun();
  spec.insulated = true;
  spec.alias = "P-101";
  KOVIPLMNavOccurrence_var occurrence = Rigid(spec);
  KOVIL3dRoute_var route = occurrence;
  if (!c.call.empty())
    KOVStandIn::ArmFault(c.call, c.kind);

  EXPECT_EQ(c.result, route->Update(occurrence));
  EXPECT_EQ(c.insulationUpdates, InsulationUpdates());
  // Separates the two ways to E_FAIL. A raised error is caught once and turned into the route
  // update error, while a plain failure code is passed on without setting a last error.
  if (c.updateError) {
    ExpectUpdateError("P-101");
    EXPECT_EQ(1u, Count("KOVXHContextCxx::CatchBlockProlog"));
  } else {
    EXPECT_EQ(nullptr, KOVError::KOVGetLastError());
    EXPECT_EQ(0u, Count("KOVError::GetReturn"));
  }
}

// The geometry update comes first and its failure ends the work: with UpdateSP failing or raising,
// the insulation count is 0. When the insulation step itself goes wrong the count is 1, and the
// result is again E_FAIL.
INSTANTIATE_TEST_SUITE_P(
    Faults, UpdateOutcome,
    ::testing::Values(OutcomeCase{"Succeeds", "", FaultKind::Fail, S_OK, 1, false},
                      OutcomeCase{"GeometryUpdateFails", "KOVTevSpecUpdate::UpdateSP",
                                  FaultKind::Fail, E_FAIL, 0, false},
                      OutcomeCase{"GeometryUpdateRaises", "KOVTevSpecUpdate::UpdateSP",
                                  FaultKind::Raise, E_FAIL, 0, true},
                      OutcomeCase{"InsulationFails", "KOVIL3dInsulatedRoute::UpdateInsulation",
                                  FaultKind::Fail, E_FAIL, 1, false},
                      OutcomeCase{"InsulationRaises", "KOVIL3dInsulatedRoute::UpdateInsulation",
                                  FaultKind::Raise, E_FAIL, 1, true}),
    KOVTest::CaseName());

TEST_F(Adapter, UpdateInsulatesOnlyTheObjectItIsGiven) {
  RouteSpec spec = StraightRun();
  spec.insulated = true;
  KOVIPLMNavOccurrence_var insulated = Rigid(spec);
  RouteSpec bare = Spec("Other", {{0, 0, 0}, {0, 500, 0}});
  bare.insulated = false;
  KOVIPLMNavOccurrence_var plain = Rigid(bare);
  KOVIL3dRoute_var route = insulated;

  // A null object is allowed: the geometric route is still updated and only the insulation is left
  // out. The plain object gives the same outcome, hence two geometry updates and no insulation.
  EXPECT_EQ(S_OK, route->Update(nullptr));
  EXPECT_EQ(S_OK, route->Update(plain));
  EXPECT_EQ(0u, InsulationUpdates());
  EXPECT_EQ(2u, Count("KOVTevSpecUpdate::UpdateSP"));

  // The object argument, not the route, is the one insulated.
  KOVIL3dRoute_var other = plain;
  // The roles are swapped: the route named "Other" is updated with the insulated object as
  // argument. The journal then names "Pipe", which shows that the insulation follows the argument.
  EXPECT_EQ(S_OK, other->Update(insulated));
  const auto insulations = KOVStandIn::JournalOf("KOVIL3dInsulatedRoute::UpdateInsulation");
  ASSERT_EQ(1u, insulations.size());
  EXPECT_EQ((std::vector<std::string>{"Pipe"}), insulations[0].arguments);
}

// --------------------------------------------------------------------------- UpdateGuideCurve

struct GuideCase {
  std::string name;
  std::string call;  // the armed call; empty: none
  FaultKind kind;
  bool withFlag;
  long result;
  // Looked at only when withFlag is true. Otherwise null is passed and the test's own variable
  // must keep its 7.
  unsigned char flag;
};

class GuideCurve : public Adapter, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideCurve, ReportsThroughResultOrFlag) {
  const GuideCase& c = GetParam();
  KOVIPLMNavOccurrence_var occurrence = Rigid(CornerRun());
  KOVIL3dRoute_var route = occurrence;
  if (!c.call.empty())
    KOVStandIn::ArmFault(c.call, c.kind);
  unsigned char flag = 7;
  EXPECT_EQ(c.result, route->UpdateGuideCurve(c.withFlag ? &flag : nullptr));
  EXPECT_EQ(c.withFlag ? c.flag : 7, flag);
  // Unlike Update, this operation leaves no last error even when it has caught one, so the flag is
  // the only sign of it.
  EXPECT_EQ(nullptr, KOVError::KOVGetLastError());
}

// A failed curve lookup gives E_FAIL with flag 0, and a raised one gives S_OK with flag 1. A
// failing UpdateSP changes nothing in the answer, S_OK with flag 0. If it raises and no flag was
// passed, the caller sees only S_OK.
INSTANTIATE_TEST_SUITE_P(
    Faults, GuideCurve,
    ::testing::Values(GuideCase{"Updates", "", FaultKind::Fail, true, S_OK, 0},
                      GuideCase{"CurveLookupFails", "KOVIL3gGeomRoute::GetGuideCurve",
                                FaultKind::Fail, true, E_FAIL, 0},
                      GuideCase{"CurveLookupRaises", "KOVIL3gGeomRoute::GetGuideCurve",
                                FaultKind::Raise, true, S_OK, 1},
                      GuideCase{"UpdateFailureIsNotLookedAt", "KOVTevSpecUpdate::UpdateSP",
                                FaultKind::Fail, true, S_OK, 0},
                      GuideCase{"UpdateRaises", "KOVTevSpecUpdate::UpdateSP", FaultKind::Raise,
                                true, S_OK, 1},
                      GuideCase{"UpdateRaisesWithoutFlag", "KOVTevSpecUpdate::UpdateSP",
                                FaultKind::Raise, false, S_OK, 0}),
    KOVTest::CaseName());

TEST_F(Adapter, GuideCurveIsBuiltAndUpdatedWithItsParents) {
  KOVIPLMNavOccurrence_var occurrence = Rigid(CornerRun());
  KOVIL3dRoute_var route = occurrence;
  KOVIL3gGeomRoute_var geometry = KOVStandIn::Builder::GeomRouteOf(occurrence);
  KOVISpecObject* curve = nullptr;
  // Asked with 0, the geometry does not build a missing curve but answers S_FALSE. The same
  // question gives S_OK further down, so the curve was made by UpdateGuideCurve in between.
  // S_FALSE counts as success in a SUCCEEDED test, hence the exact comparison.
  ASSERT_EQ(S_FALSE, geometry->GetGuideCurve(curve, 0));

  EXPECT_EQ(S_OK, route->UpdateGuideCurve(nullptr));
  const auto updates = KOVStandIn::JournalOf("KOVTevSpecUpdate::UpdateSP");
  ASSERT_EQ(1u, updates.size());
  // The name argument is empty here, whereas Update passes the route's alias to the same call.
  EXPECT_EQ((std::vector<std::string>{"GuideCurve", "1", ""}), updates[0].arguments);
  ASSERT_EQ(S_OK, geometry->GetGuideCurve(curve, 0));
  ASSERT_NE(nullptr, curve);
  // GetGuideCurve hands out a raw pointer with a reference of its own, which has to be given back
  // by hand as no handle holds it.
  curve->Release();
}

// A concrete class whose lookup of the geometric route raises: each guarded operation takes
// the error and answers as if the geometry were missing, except the update.
TEST_F(Adapter, RaisedGeometryLookupIsCaughtEverywhere) {
  KOVIL3dRoute_var rigid = Make<BrokenPipe<KOVSamples::RigidPipe>>();
  KOVISpecObject_var curve;
  EXPECT_EQ(0, rigid->IsFlexibleRoute(curve));
  EXPECT_EQ(nullptr, curve.get());
  unsigned char flag = 0;
  // A raised lookup differs from missing geometry here: it gives S_OK with the flag at 1, where a
  // missing geometric route gives E_FAIL with the flag at 0.
  EXPECT_EQ(S_OK, rigid->UpdateGuideCurve(&flag));
  EXPECT_EQ(1, flag);
  EXPECT_EQ(nullptr, KOVError::KOVGetLastError());

  EXPECT_EQ(E_FAIL, rigid->Update(nullptr));
  ExpectUpdateError("");

  KOVIL3dRoute_var flexible = Make<BrokenPipe<KOVSamples::FlexiblePipe>>();
  EXPECT_EQ(0, flexible->IsFlexibleRoute(curve));
  auto* variant = dynamic_cast<KOVAL3dRouteFlexible*>(flexible.get());
  ASSERT_NE(nullptr, variant);
  EXPECT_EQ(E_FAIL, variant->GetFlexibleCurve(curve));
  EXPECT_EQ(nullptr, curve.get());
  // One catch for each guarded call above: three on the rigid pipe (flexible test, guide curve,
  // update) and two on the flexible one (flexible test, flexible curve).
  EXPECT_EQ(5u, Count("KOVXHContextCxx::CatchBlockProlog"));
}

// ---------------------------------------------------------------------------- default answers

enum Kind { kAdapter = 1, kRigid = 2, kFlexible = 4 };

// One defaulted operation: it is called with outputs set to markers and tells whether they
// came back as the default answer leaves them (cleared or untouched).
struct DefaultCase {
  const char* operation;
  // A bit mask of Kind values. For example kAdapter | kFlexible is 5, which matches kinds 1 and 4
  // but not kRigid, 2; the rigid pipe then gets no test for that row.
  int kinds;  // the classes on which it is a default
  // A plain function pointer, so the lambdas in the table must not capture anything; all they need
  // comes in through the two arguments.
  long (*call)(KOVIL3dRoute& route, bool& outputsAsExpected);
};

char marker;
// A non-null address that serves only for comparison. It does not point to a real object, so
// nothing may call through it or release it.
KOVISpecObject* const kPointMarker = reinterpret_cast<KOVISpecObject*>(&marker);

// The single element is a null handle. It is enough for the checks, which look only at the size: 1
// means untouched and 0 means cleared.
KOVListValKOVISpecObject_var OnePoint() {
  KOVListValKOVISpecObject_var points;
  points.Append(KOVISpecObject_var());
  return points;
}

// A new default operation needs a row here with the kinds that inherit it. Each output starts from
// a value that differs from the cleared one where the check has to tell the two apart, and the
// result code is kept until the outputs have been compared. Rows without a checked output set ok
// to true.
const DefaultCase kDefaults[] = {
    {"AddPoint", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.AddPoint(nullptr, 1, nullptr, 0, nullptr, 1);
     }},
    {"AddPoints", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.AddPoints(OnePoint(), 1, 0, nullptr, 0, nullptr, 1);
     }},
    {"GetPoint", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVISpecObject* point = kPointMarker;
       const long rc = r.GetPoint(1, point);
       ok = point == nullptr;
       return rc;
     }},
    {"RemovePoint", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       // Removal outputs stay untouched, unlike those of the point queries, which are cleared: 3
       // and {4} must come back as they went in.
       int newIndex = 3;
       KOVRawCollint removed{4};
       const long rc = r.RemovePoint(1, nullptr, 0, 0, &newIndex, &removed, 1);
       ok = newIndex == 3 && removed == KOVRawCollint{4};
       return rc;
     }},
    {"RemovePoints", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.RemovePoints(KOVRawCollint{1, 2}, nullptr, 1);
     }},
    {"ReplacePoint", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.ReplacePoint(nullptr, 1, nullptr, 1, 0);
     }},
    {"GetNumberOfPoints", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       int count = 5;
       const long rc = r.GetNumberOfPoints(count);
       ok = count == 0;
       return rc;
     }},
    {"GetAllPoints", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVListValKOVISpecObject_var points = OnePoint();
       const long rc = r.GetAllPoints(points);
       ok = points.Size() == 0;
       return rc;
     }},
    {"GetOnlyManufacturingPoints", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVListValKOVISpecObject_var points = OnePoint();
       const long rc = r.GetOnlyManufacturingPoints(points);
       ok = points.Size() == 0;
       return rc;
     }},
    {"GetGeomRoute", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       // The handle starts out null, so this row shows only that no route is handed out, not that
       // an old value would be cleared.
       KOVISpecObject_var geometricRoute;
       const long rc = r.GetGeomRoute(geometricRoute);
       ok = geometricRoute == NULL_var;
       return rc;
     }},
    {"GetDefaultRadius", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       double radius = 9.5;
       const long rc = r.GetDefaultRadius(radius);
       ok = KOVStandIn::ExactlyEqual(radius, 0.0);
       return rc;
     }},
    {"GetPointRadius", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       double radius = 9.5;
       const long rc = r.GetPointRadius(2, radius);
       ok = KOVStandIn::ExactlyEqual(radius, 0.0);
       return rc;
     }},
    {"GetAlignmentDirection", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVMathDirection direction(0, 0, 1);
       const long rc = r.GetAlignmentDirection(nullptr, 1, direction);
       ok = direction == KOVMathVector(0, 0, 1);
       return rc;
     }},
    {"GetRouteOrientation", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       int mode = 3;
       KOVMathVector orientation(1, 2, 3);
       const long rc = r.GetRouteOrientation(nullptr, mode, orientation);
       ok = mode == 3 && orientation == KOVMathVector(1, 2, 3);
       return rc;
     }},
    {"GetNodeBendAngles", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       // The default leaves this list as it is, while GetNonManufacturableBendPointIndex empties
       // its own. A caller cannot count on one rule for the whole interface.
       KOVRawColldouble angles{1.5};
       const long rc = r.GetNodeBendAngles(angles);
       ok = angles == KOVRawColldouble{1.5};
       return rc;
     }},
    {"GetSegmentStraightLengths", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVRawColldouble lengths{250.0};
       const long rc = r.GetSegmentStraightLengths(lengths);
       ok = lengths == KOVRawColldouble{250.0};
       return rc;
     }},
    {"ReplaceComputedPtByRealPt", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.ReplaceComputedPtByRealPt(2);
     }},
    {"GetNonManufacturableBendPointIndex", kAdapter | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVRawCollint indices{2};
       const long rc = r.GetNonManufacturableBendPointIndex(indices);
       ok = indices.Size() == 0;
       return rc;
     }},
    {"RemovePointsOptimized", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       // Both lists must keep their one element, in contrast to GetAllPoints, whose default clears
       // the list it is given.
       KOVListValKOVISpecObject_var points = OnePoint(), supports = OnePoint();
       const long rc = r.RemovePointsOptimized(KOVRawCollint{1}, points, supports, nullptr, 1);
       ok = points.Size() == 1 && supports.Size() == 1;
       return rc;
     }},
    {"MigrateBranchPortsAndConnectionsToNewRoute", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.MigrateBranchPortsAndConnectionsToNewRoute(nullptr, nullptr, 1, 2, 0);
     }},
    {"GetPartsOnRoute", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVListPtrKOVBaseUnknown marked;
       KOVListPtrKOVBaseUnknown* parts = &marked;
       KOVRawCollint first{1}, second{2};
       const long rc = r.GetPartsOnRoute(1, 0, 0, parts, &first, &second, nullptr, NULL_var);
       ok = parts == &marked && first == KOVRawCollint{1} && second == KOVRawCollint{2};
       return rc;
     }},
    {"SetAttributesFromParameters", kAdapter,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.SetAttributesFromParameters(nullptr, KOVListValKOVBaseUnknown_var(), nullptr);
     }},
    {"SetAttributeOnRoute", kAdapter | kRigid | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.SetAttributeOnRoute(nullptr, KOVListValKOVBaseUnknown_var());
     }},
    {"ModifySlaveRoutes", kAdapter | kRigid | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVRawCollint oldIndices{1}, newIndices{2};
       KOVListValKOVBaseUnknown_var slaves;
       // Only the first of the four lists has an element, so it is the one that can show whether
       // the default clears them.
       KOVRawCollPV a{&marker}, b, c, d;
       const long rc = r.ModifySlaveRoutes(oldIndices, newIndices, slaves, a, b, c, d);
       ok = oldIndices == KOVRawCollint{1} && newIndices == KOVRawCollint{2} && a.Size() == 1;
       return rc;
     }},
    {"SlaveRouteDetails", kAdapter | kRigid | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVListValKOVBaseUnknown_var slaves;
       KOVRawCollPV a{&marker}, b, c, d;
       const long rc = r.SlaveRouteDetails(slaves, a, b, c, d);
       ok = a.Size() == 1 && slaves.Size() == 0;
       return rc;
     }},
    {"RemoveUselessPointsAndManageLinksOnStraightSegment", kAdapter | kRigid | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.RemoveUselessPointsAndManageLinksOnStraightSegment();
     }},
    {"ReplacePointOnRouteWithParallelPoint", kAdapter | kRigid | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVIL3gParallelPoint_var previous, current, next;
       ok = true;
       return r.ReplacePointOnRouteWithParallelPoint(previous, current, 1, next, 0);
     }},
    {"RetrieveComputedGuidance", kAdapter | kRigid | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       KOVUnicodeString guidance("Kept");
       const long rc = r.RetrieveComputedGuidance(1, guidance);
       ok = guidance == KOVUnicodeString("Kept");
       return rc;
     }},
    {"RemoveIsolatedExtRefNodeIfEmpty", kAdapter | kRigid | kFlexible,
     [](KOVIL3dRoute& r, bool& ok) {
       ok = true;
       return r.RemoveIsolatedExtRefNodeIfEmpty();
     }},
};

struct DefaultParam {
  std::string name;
  Kind kind;
  // Points into kDefaults, which lives as long as the program, so the pointer stays valid after
  // DefaultParams has returned.
  const DefaultCase* operation;
};

// Builds one parameter for each pair of kind and operation whose mask matches. The label in front,
// as in "Rigid_ModifySlaveRoutes", keeps the names apart when the same operation is a default on
// several kinds.
std::vector<DefaultParam> DefaultParams() {
  std::vector<DefaultParam> params;
  const std::pair<Kind, const char*> kinds[] = {
      {kAdapter, "Adapter"}, {kRigid, "Rigid"}, {kFlexible, "Flexible"}};
  for (const auto& [kind, label] : kinds)
    for (const DefaultCase& c : kDefaults)
      if (c.kinds & kind)
        params.push_back({std::string(label) + "_" + c.operation, kind, &c});
  return params;
}

class DefaultAnswer : public Adapter, public ::testing::WithParamInterface<DefaultParam> {};

TEST_P(DefaultAnswer, IsNotImplementedWithItsOutputs) {
  const DefaultParam& p = GetParam();
  KOVIL3dRoute_var route;
  // Declared outside the switch so that the occurrence is still held when the operation is called
  // on its route.
  KOVIPLMNavOccurrence_var occurrence;
  switch (p.kind) {
    case kAdapter:
      // The bare adapter has no occurrence in the scene and is created directly, while the two
      // pipes are reached through occurrences made by the builder.
      route = Make<BareRoute>();
      break;
    case kRigid:
      occurrence = Rigid(CornerRun());
      route = occurrence;
      break;
    case kFlexible:
      occurrence = Flexible(FlexibleRun());
      route = occurrence;
      break;
  }
  ASSERT_NE(nullptr, route.get());
  // Starts as false, so a row that never sets it fails the test instead of passing unnoticed.
  bool outputsAsExpected = false;
  EXPECT_EQ(E_NOTIMPL, p.operation->call(*route, outputsAsExpected));
  EXPECT_TRUE(outputsAsExpected);
}

INSTANTIATE_TEST_SUITE_P(Table, DefaultAnswer, ::testing::ValuesIn(DefaultParams()),
                         KOVTest::CaseName());

// ------------------------------------------------------------------------ reference counting

TEST_F(Adapter, ScenesUsedThroughTheAdapterAreReleased) {
  // The fixture checks that all of it is released once the test is over.
  RouteSpec insulated = CornerRun();
  insulated.insulated = true;
  insulated.alias = "P-101";
  KOVIPLMNavOccurrence_var rigid = builder.RigidRoute(root, insulated);
  KOVIPLMNavOccurrence_var flexible = builder.FlexibleRoute(root, FlexibleRun());
  for (KOVIPLMNavOccurrence* occurrence : {rigid.get(), flexible.get()}) {
    KOVIL3dRoute_var route = occurrence;
    ASSERT_NE(nullptr, route.get());
    EXPECT_EQ(S_OK, route->Update(occurrence));
    EXPECT_EQ(S_OK, route->UpdateGuideCurve(nullptr));
    KOVISpecObject_var curve, geometricRoute;
    // The results are ignored on purpose of the check alone: these two calls matter for the
    // references they put into the handles, which the end of the loop body must release.
    route->IsFlexibleRoute(curve);
    route->GetGeomRoute(geometricRoute);
    // Armed after the clean update and gone at the end of each pass. If it lasted longer, the
    // first update of the flexible route would fail as well.
    ScopedFault fault("KOVTevSpecUpdate::UpdateSP", FaultKind::Raise);
    EXPECT_EQ(E_FAIL, route->Update(occurrence));
  }
  KOVISpecObject_var curve;
  KOVIL3dRoute_var route = flexible;
  dynamic_cast<KOVAL3dRouteFlexible*>(route.get())->GetFlexibleCurve(curve);
  EXPECT_NE(nullptr, curve.get());
  // The failing updates leave a last error behind. It is cleared here so that it does not outlive
  // the test and disturb the fixture's check.
  KOVError::KOVCleanLastError();
}

}  // namespace
