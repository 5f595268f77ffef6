// Platform errors and guarded blocks, the last error, the domain's internal error, fault
// injection and its registry, and the journaled services (environment, unexpected-error dumps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "KOVError.h"
#include "KOVFluGeometryServices.h"
#include "KOVGetEnv.h"
#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMovable.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVTevServInternalError.h"
#include "KOVUBRTraceServices.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Scene.h"

namespace {

// Adds nothing to the scene; it gives these tests their own suite name and serves as the base of
// the fault registry fixture.
class ErrorTest : public KOVTest::Scene {};

TEST_F(ErrorTest, GuardedBlockCatchesTheRaisedError) {
  EXPECT_EQ(ZRTTkCompatCtx::Depth(), 0);
  // The pointer is kept so that the handler's error can be compared by identity: the raise passes
  // the same object on, not a copy.
  KOVError* const raised = new KOVError("TestFailure", "KOVStandInTest");
  KOVError* caught = nullptr;
  try {
    ZRTTkCompatCtx guard;
    EXPECT_EQ(ZRTTkCompatCtx::Depth(), 1);
    {
      // Depth counts the guards alive at the moment: 1 with the outer one, 2 here, and 1 again
      // once this scope closes.
      ZRTTkCompatCtx nested;
      EXPECT_EQ(ZRTTkCompatCtx::Depth(), 2);
    }
    KOVThrow(raised);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    EXPECT_EQ(ZRTTkCompatCtx::Depth(), 0);  // the block's context is gone with the block
    // Carried out of the handler so that the checks run after the guarded block has ended.
    caught = error;
  }
  ASSERT_EQ(caught, raised);
  EXPECT_STREQ(caught->IsA(), "KOVError");
  EXPECT_EQ(caught->GetMessageId(), KOVString("TestFailure"));
  EXPECT_EQ(caught->GetMessageCatalog(), KOVString("KOVStandInTest"));
  // Ends the error's life, so caught must not be read afterwards. The null call on the next line
  // shows why other tests can flush without first checking that something was caught.
  Flush(caught);
  Flush(nullptr);
}

TEST_F(ErrorTest, RethrowPassesTheErrorToTheEnclosingBlock) {
  KOVError* const raised = new KOVError("Inner", "KOVStandInTest");
  KOVError* caught = nullptr;
  try {
    ZRTTkCompatCtx outer;
    try {
      ZRTTkCompatCtx inner;
      KOVThrow(raised);
    } catch (KOVError* error) {
      KOVXHContextCxx::CatchBlockProlog(error);
      // Leaving the inner block removed its guard while the outer one is still alive, hence 1 and
      // not 0.
      EXPECT_EQ(ZRTTkCompatCtx::Depth(), 1);
      // The inner handler does not flush, because the same error goes on to the outer handler,
      // which becomes responsible for it.
      ZRTTkCompatCtx::Rethrow(error);
    }
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    caught = error;
  }
  EXPECT_EQ(caught, raised);
  Flush(caught);
}

TEST_F(ErrorTest, GetReturnKeepsTheErrorAsTheLastError) {
  KOVError* first = new KOVError("First", "KOVStandInTest");
  // GetReturn converts an error into a return code and takes charge of the object, so the test
  // never flushes first or second itself.
  EXPECT_EQ(KOVError::GetReturn(first), E_FAIL);
  EXPECT_EQ(KOVError::KOVGetLastError(), first);
  EXPECT_EQ(KOVError::GetReturn(first), E_FAIL);  // the same error again: kept, not released
  EXPECT_EQ(KOVError::KOVGetLastError(), first);

  KOVError* second = new KOVError("Second", "KOVStandInTest");
  // From here on first is a dead pointer and may not be used, not even for a comparison of its
  // contents.
  EXPECT_EQ(KOVError::GetReturn(second), E_FAIL);  // the first is released
  EXPECT_EQ(KOVError::KOVGetLastError(), second);
  // A null error still answers failure but does not replace the stored one, so second remains the
  // last error.
  EXPECT_EQ(KOVError::GetReturn(nullptr), E_FAIL);
  EXPECT_EQ(KOVError::KOVGetLastError(), second);

  KOVError::KOVCleanLastError();
  EXPECT_EQ(KOVError::KOVGetLastError(), nullptr);

  // Flushing the last error leaves no dangling last error behind.
  KOVError* third = new KOVError("Third", "KOVStandInTest");
  KOVError::GetReturn(third);
  // The error is both stored as the last error and flushed directly. The flush has to clear the
  // stored pointer too, or the next read would return a released object.
  Flush(third);
  EXPECT_EQ(KOVError::KOVGetLastError(), nullptr);
}

TEST_F(ErrorTest, InternalErrorKeepsItsMessageAndIsJournaled) {
  const KOVListValKOVUnicodeString parameters{"Route1", "12.5"};
  // The constructor writes the journal entry, so an internal error is recorded even if it is never
  // raised.
  KOVError* raised = new KOVTevServInternalError("ERR_0042", "KOVTev3DLayout", parameters,
                                                 KOVTevServInternalError::Warning);
  KOVError* caught = nullptr;
  try {
    ZRTTkCompatCtx guard;
    KOVThrow(raised);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    caught = error;
  }
  ASSERT_EQ(caught, raised);
  EXPECT_STREQ(caught->IsA(), "KOVTevServInternalError");
  // The handler receives the base type, so the severity and the parameters can be reached only
  // after a cast to the internal error.
  auto* internal = dynamic_cast<KOVTevServInternalError*>(caught);
  ASSERT_NE(internal, nullptr);
  EXPECT_EQ(internal->GetErrorType(), KOVTevServInternalError::Warning);
  EXPECT_EQ(internal->GetMessageId(), KOVString("ERR_0042"));
  EXPECT_EQ(internal->GetMessageCatalog(), KOVString("KOVTev3DLayout"));
  EXPECT_EQ(internal->GetNLSParameters(), parameters);
  Flush(caught);

  // Built on the stack and never raised, so it needs no flush. Leaving out the last argument
  // selects the Error severity.
  KOVTevServInternalError byDefault("ERR_0043", "KOVTev3DLayout", {});
  EXPECT_EQ(byDefault.GetErrorType(), KOVTevServInternalError::Error);

  // An entry lists the identifier, the catalogue and then one string per parameter. The first
  // error has two parameters and so four strings; the second has none and so two. The severity is
  // not recorded.
  const auto made = KOVStandIn::JournalOf("KOVTevServInternalError");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].arguments,
            (std::vector<std::string>{"ERR_0042", "KOVTev3DLayout", "Route1", "12.5"}));
  EXPECT_EQ(made[1].arguments, (std::vector<std::string>{"ERR_0043", "KOVTev3DLayout"}));
}

// Even with no catalogue to read, a message is produced, so callers can show the text without
// checking that the lookup worked.
TEST_F(ErrorTest, MessageOfAMissingCatalogueIsTheIdentifier) {
  KOVError error("KOVNoSuchKey", "KOVStandInNoSuchCatalog");
  EXPECT_EQ(error.GetNLSMessage(), KOVUnicodeString("KOVNoSuchKey"));
}

TEST_F(ErrorTest, FaultArmedOnceFiresOnceAndAlwaysFiresEveryTime) {
  const char* call = "KOVTestService::Run";
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);  // unarmed

  KOVStandIn::ArmFault(call, KOVStandIn::FaultKind::Fail, KOVStandIn::FaultCount::Once);
  // CheckFault answers 1 when the call should fail and 0 when it should go on. The single firing
  // is used up here, so the next check gives 0 and the hit count stays at 1.
  EXPECT_EQ(KOVStandIn::CheckFault(call), 1);
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);
  EXPECT_EQ(KOVStandIn::FaultHits(call), 1);

  // Without a count argument the fault fires at every check. Arming again also discards the hit
  // left over from the fault armed before.
  KOVStandIn::ArmFault(call, KOVStandIn::FaultKind::Fail);  // Always, hits start again
  EXPECT_EQ(KOVStandIn::FaultHits(call), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(KOVStandIn::CheckFault(call), 1);
  EXPECT_EQ(KOVStandIn::FaultHits(call), 3);
  // A fault belongs to one call name; another name of the same service is unaffected.
  EXPECT_EQ(KOVStandIn::CheckFault("KOVTestService::Other"), 0);

  KOVStandIn::DisarmFault(call);
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);
  // Disarming erases the hits along with the fault, so a test that needs the count must read it
  // first.
  EXPECT_EQ(KOVStandIn::FaultHits(call), 0);
}

TEST_F(ErrorTest, FaultArmedToRaiseThrowsAPlatformError) {
  const char* call = "KOVTestService::Update";
  KOVStandIn::ArmFault(call, KOVStandIn::FaultKind::Raise, KOVStandIn::FaultCount::Once);
  KOVError* caught = nullptr;
  try {
    ZRTTkCompatCtx guard;
    // The result is ignored because in this mode the check throws instead of returning.
    KOVStandIn::CheckFault(call);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    caught = error;
  }
  EXPECT_NE(caught, nullptr);
  Flush(caught);
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);  // spent
  // A fault that is spent but not disarmed still reports its hit, unlike one removed by
  // DisarmFault.
  EXPECT_EQ(KOVStandIn::FaultHits(call), 1);
}

// The scope also disarms when an assertion leaves the test early, so an armed fault cannot leak
// into later code. Hits must be read before the closing brace, since they read 0 after it.
TEST_F(ErrorTest, ScopedFaultDisarmsAtTheEndOfItsScope) {
  const char* call = "KOVTestService::Query";
  {
    KOVStandIn::ScopedFault fault(call, KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(KOVStandIn::CheckFault(call), 1);
    EXPECT_EQ(KOVStandIn::CheckFault(call), 1);
    EXPECT_EQ(KOVStandIn::FaultHits(call), 2);
  }
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);
  EXPECT_EQ(KOVStandIn::FaultHits(call), 0);
}

TEST_F(ErrorTest, GetEnvIsJournaled) {
  constexpr const char* kUndefined = "KOV_STANDIN_TEST_UNDEFINED";
  constexpr const char* kDefined = "KOV_STANDIN_TEST_DEFINED";
  // Removed first, so a variable inherited from the surrounding environment cannot change the
  // outcome.
  unsetenv(kUndefined);
  // The last argument makes setenv overwrite a value that is already there.
  ASSERT_EQ(setenv(kDefined, "on", 1), 0);

  EXPECT_EQ(KOVGetEnv(kUndefined), nullptr);
  ASSERT_NE(KOVGetEnv(kDefined), nullptr);
  EXPECT_STREQ(KOVGetEnv(kDefined), "on");
  EXPECT_EQ(KOVGetEnv(nullptr), nullptr);
  unsetenv(kDefined);

  const auto lookups = KOVStandIn::JournalOf("KOVGetEnv");
  // Four lookups were made, but the checks cover the first two and leave open whether the null
  // name is recorded. An entry holds the name and whether it was defined, not the value.
  ASSERT_GE(lookups.size(), 2u);
  EXPECT_EQ(lookups[0].arguments, (std::vector<std::string>{kUndefined, "undefined"}));
  EXPECT_EQ(lookups[1].arguments, (std::vector<std::string>{kDefined, "defined"}));
}

TEST_F(ErrorTest, DumpUnexpectedErrorIsJournaledWithItsArguments) {
  KOVUBRTraceServices::DumpUnexpectedError("Placement", "FAILED(rc)", 42, "KOVTest::Place",
                                           "KOVTest.cpp");
  // Null texts are accepted and recorded as empty strings, so the entry still has five arguments
  // in their usual places.
  KOVUBRTraceServices::DumpUnexpectedError(nullptr, nullptr, 0, nullptr, nullptr);
  const auto dumps = KOVStandIn::JournalOf("KOVUBRTraceServices::DumpUnexpectedError");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0].arguments, (std::vector<std::string>{"Placement", "FAILED(rc)", "42",
                                                          "KOVTest::Place", "KOVTest.cpp"}));
  EXPECT_EQ(dumps[1].arguments, (std::vector<std::string>{"", "", "0", "", ""}));
}

// The fault registry over a rigid route of three points.
class FaultRegistryTest : public ErrorTest {
 protected:
  // Keeps the model objects of one route together, so that a plain function taking this struct can
  // make any of the calls under test.
  struct ThreePoints {
    KOVIPLMNavOccurrence_var root;
    KOVIPLMNavOccurrence_var route;
    KOVIL3gGeomRoute_var geometry;
    KOVISpecObject_var second;  // the route's second point
    // The steps depend on one another: the route needs the root, the geometry comes from the route
    // and the point from the geometry. Route points are numbered from 1, so 2 is the corner at
    // (1000, 0, 0).
    explicit ThreePoints(KOVStandIn::Builder& builder) : root(builder.Root("Plant")) {
      KOVStandIn::RouteSpec spec;
      spec.points = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
      route = builder.RigidRoute(root, spec);
      geometry = KOVStandIn::Builder::GeomRouteOf(route);
      KOVISpecObject* point = nullptr;
      geometry->GetPoint(2, point);
      // GetPoint hands out a reference and Attach takes it over without adding another, so the
      // smart pointer's release balances it.
      second.Attach(point);
    }
  };
  // The base comes first because the route is built with its builder. The counters are reset last,
  // or the calls made while building would show up in the counts the tests compare.
  void SetUp() override {
    ErrorTest::SetUp();
    scene.emplace(builder);
    KOVStandIn::ResetCallCounts();  // the scene's making is not the test's
  }
  // Faults are disarmed before the route is dropped, so none can fire during cleanup, and the
  // smart pointers go before the base takes down the scene.
  void TearDown() override {
    KOVStandIn::DisarmAllFaults();
    scene.reset();
    ErrorTest::TearDown();
  }
  // Answers the result code and drops the count, which gives it the signature the table of calls
  // below expects.
  static long NumberOfPoints(ThreePoints& s) {
    int count = 0;
    return s.geometry->GetNumberOfPoints(count);
  }
  // Starts from -1, so a read that leaves the radius unset cannot be mistaken for a real radius.
  static double BendRadius(ThreePoints& s) {
    double radius = -1.0;
    s.geometry->GetBendRadius(2, radius);
    return radius;
  }
  // Optional because the route can be built only in SetUp, once the base is ready, and must be
  // destroyed at a chosen moment in TearDown.
  std::optional<ThreePoints> scene;
};

TEST_F(FaultRegistryTest, PointsAreListedOnceInOrderOfName) {
  const std::vector<std::string> points = KOVStandIn::FaultPoints();
  ASSERT_FALSE(points.empty());
  EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
  // Looks only at neighbours, which is enough to find any duplicate because the list is sorted.
  EXPECT_EQ(std::adjacent_find(points.begin(), points.end()), points.end());
  for (const std::string& point : points)
    EXPECT_TRUE(KOVStandIn::IsFaultPoint(point)) << point;
  EXPECT_FALSE(KOVStandIn::IsFaultPoint("KOVIL3gGeomRoute::NoSuchCall"));
}

// Calls the library makes, each armed in turn: unarmed it goes through, armed it fails once.
TEST_F(FaultRegistryTest, ArmedPointsFailTheirCall) {
  using Call = long (*)(ThreePoints&);
  struct Case {
    // This text is both the key under which the fault is armed and the label shown when a check
    // fails.
    const char* point;
    // A plain function pointer suffices because the lambdas in the table capture nothing and take
    // their objects from the argument.
    Call call;
  };
  const Case cases[] = {
      {"KOVIL3gGeomRoute::GetNumberOfPoints", &NumberOfPoints},
      {"KOVIL3gGeomRoute::GetBendRadius",
       [](ThreePoints& s) {
         double radius = 0.0;
         return s.geometry->GetBendRadius(2, radius);
       }},
      {"KOVIL3gGeomRoute::SetBendRadius",
       [](ThreePoints& s) { return s.geometry->SetBendRadius(2, 200.0); }},
      {"KOVIL3gGeomRoute::GetIndicesOfPoint",
       [](ThreePoints& s) {
         KOVRawCollint indices;
         return s.geometry->GetIndicesOfPoint(s.second, indices);
       }},
      {"KOVISpecObject::GetFeatContainer",
       [](ThreePoints& s) {
         KOVBaseUnknown* container = nullptr;
         const long rc = s.second->GetFeatContainer(container);
         // When the fault fires the container may stay null, and when the call works it carries a
         // reference. Both cases pass through here.
         if (container)
           container->Release();
         return rc;
       }},
      {"KOVIMovable::GetPosition",
       [](ThreePoints& s) {
         KOVMathTransformation position;
         return KOVIMovable_var(s.route)->GetPosition(position);
       }},
      {"KOVGetEnv", [](ThreePoints&) { return KOVGetEnv("PATH") ? S_OK : E_FAIL; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    // Stops on a misspelt name before anything is armed under it.
    ASSERT_TRUE(KOVStandIn::IsFaultPoint(c.point));
    EXPECT_TRUE(SUCCEEDED(c.call(*scene)));
    KOVStandIn::ArmFault(c.point, KOVStandIn::FaultKind::Fail, KOVStandIn::FaultCount::Once);
    EXPECT_TRUE(FAILED(c.call(*scene)));
    EXPECT_TRUE(SUCCEEDED(c.call(*scene)));
    EXPECT_EQ(KOVStandIn::FaultHits(c.point), 1);
    // The calls are one unarmed, one failing and one after the fault is spent. The failing call
    // counts as well, giving 3 calls for 1 hit. The points in the table differ, so the counters
    // need no reset between cases.
    EXPECT_EQ(KOVStandIn::CallCount(c.point), 3);
  }
}

TEST_F(FaultRegistryTest, CallsAreCountedWithoutFiring) {
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(NumberOfPoints(*scene), S_OK);
  EXPECT_EQ(KOVStandIn::CallCount("KOVIL3gGeomRoute::GetNumberOfPoints"), 3);
  // This looks up the name among the keys, so 1 means that the point has an entry, not that it was
  // called once.
  EXPECT_EQ(KOVStandIn::CallCounts().count("KOVIL3gGeomRoute::GetNumberOfPoints"), 1u);
  EXPECT_EQ(KOVStandIn::CallCount("KOVIL3gGeomRoute::SetBendRadius"), 0);
  KOVStandIn::ResetCallCounts();
  // A reset removes the entries instead of setting them to zero.
  EXPECT_TRUE(KOVStandIn::CallCounts().empty());
}

// The record reads the route's position through the route's own entry point: that read is
// the stand-in's, and neither fires nor counts; the same call from outside does both.
TEST_F(FaultRegistryTest, CallsFromInsideTheStandInNeverFire) {
  KOVStandIn::ScopedFault fault("KOVIFluMovable::GetPosition", KOVStandIn::FaultKind::Raise);
  KOVL3dPortDataRoutePoint node(scene->route, 2, 0.0);
  KOVMathPoint position;
  EXPECT_EQ(node.GetPortPosition(position), S_OK);
  EXPECT_EQ(KOVStandIn::FaultHits("KOVIFluMovable::GetPosition"), 0);
  EXPECT_EQ(KOVStandIn::CallCount("KOVIFluMovable::GetPosition"), 0);
  // The outer call does count, and under the base record's name although the object is a route
  // point record.
  EXPECT_EQ(KOVStandIn::CallCount("KOVL3dPortData::GetPortPosition"), 1);
  EXPECT_FALSE(KOVStandIn::InsideStandIn());

  KOVError* caught = nullptr;
  try {
    ZRTTkCompatCtx guard;
    KOVMathTransformation read;
    // The same read made directly by the test fires the fault, which shows that it was armed all
    // along and that the silence above came from where the call was made.
    KOVIFluMovable_var(scene->route)->GetPosition(read, 1);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    caught = error;
  }
  EXPECT_NE(caught, nullptr);
  Flush(caught);
  EXPECT_EQ(KOVStandIn::FaultHits("KOVIFluMovable::GetPosition"), 1);
  EXPECT_FALSE(KOVStandIn::InsideStandIn());  // the raise left no call marked as running
}

// On return the work stays done and the failure is answered; passes count calls.
TEST_F(FaultRegistryTest, FaultsOnReturnFollowTheWork) {
  struct Case {
    const char* what;
    KOVStandIn::FaultKind kind;
    int passes;
  };
  for (const Case& c : {Case{"fail", KOVStandIn::FaultKind::Fail, 0},
                        Case{"raise", KOVStandIn::FaultKind::Raise, 0},
                        Case{"fail after a pass", KOVStandIn::FaultKind::Fail, 1}}) {
    SCOPED_TRACE(c.what);
    // Sets a known radius different from 200, so the later reading proves that the failing call
    // did its work.
    ASSERT_EQ(scene->geometry->SetBendRadius(2, 100.0), S_OK);
    // With one pass, the call setting 150 succeeds and the one setting 200 fires. With no passes,
    // the call setting 200 fires at once.
    KOVStandIn::ArmFaultAfter("KOVIL3gGeomRoute::SetBendRadius", c.passes, c.kind,
                              KOVStandIn::FaultCount::Once, KOVStandIn::FaultPhase::OnReturn);
    for (int pass = 0; pass < c.passes; ++pass)
      EXPECT_EQ(scene->geometry->SetBendRadius(2, 150.0), S_OK);
    // When the call raises, the assignment to rc never happens and this initial value survives.
    // That is why the raise case below expects S_OK.
    long rc = S_OK;
    KOVError* caught = nullptr;
    try {
      ZRTTkCompatCtx guard;
      rc = scene->geometry->SetBendRadius(2, 200.0);
    } catch (KOVError* error) {
      KOVXHContextCxx::CatchBlockProlog(error);
      caught = error;
    }
    EXPECT_EQ(caught != nullptr, c.kind == KOVStandIn::FaultKind::Raise);
    // In the cases that fail by return code nothing was caught and this flushes null, which is
    // accepted.
    Flush(caught);
    EXPECT_EQ(rc, c.kind == KOVStandIn::FaultKind::Fail ? E_FAIL : S_OK);
    EXPECT_NEAR(BendRadius(*scene), 200.0, 1e-9);  // the radius was set
    EXPECT_EQ(KOVStandIn::FaultHits("KOVIL3gGeomRoute::SetBendRadius"), 1);
    EXPECT_EQ(scene->geometry->SetBendRadius(2, 250.0), S_OK);  // spent
  }
  // A fault on return never fires at entry, nor one at entry on return.
  KOVStandIn::ArmFault("KOVIL3gGeomRoute::GetNumberOfPoints", KOVStandIn::FaultKind::Fail,
                       KOVStandIn::FaultCount::Always, KOVStandIn::FaultPhase::OnReturn);
  EXPECT_EQ(NumberOfPoints(*scene), S_OK);  // a read has no failure after its work
  EXPECT_EQ(KOVStandIn::FaultHits("KOVIL3gGeomRoute::GetNumberOfPoints"), 0);
}

// A creation that fails on return leaves the object made in the model and hands nothing out.
TEST_F(FaultRegistryTest, ACreationFailingOnReturnHandsNothingOut) {
  // A new set without children, so the child count at the end can come only from the creation
  // below.
  KOVISpecObject_var set = KOVStandIn::Builder::GeometricalSet(scene->route, "Points");
  ASSERT_NE(set, NULL_var);
  KOVStandIn::ScopedFault fault("KOVFluGeometryServices::CreateCoordPoint",
                                KOVStandIn::FaultKind::Fail, KOVStandIn::FaultCount::Once,
                                KOVStandIn::FaultPhase::OnReturn);
  KOVISpecObject* point = nullptr;
  EXPECT_EQ(KOVFluGeometryServices::CreateCoordPoint(KOVMathPoint(1, 2, 3), set, point, 0), E_FAIL);
  EXPECT_EQ(point, nullptr);
  // The set is asked directly because the caller got no pointer. After such a failure, code that
  // needs the object gone has to find it through its parent.
  KOVListValKOVBaseUnknown_var children;
  ASSERT_EQ(KOVIDescendants_var(set)->GetDirectChildren(nullptr, children), S_OK);
  EXPECT_EQ(children.Size(), 1);
}

// A counted refusal takes outside queries only, after its passes, then the object answers.
TEST_F(FaultRegistryTest, AnInterfaceIsRefusedAGivenNumberOfTimes) {
  // The count of 2 refusals starts after 1 pass: query 0 is answered, queries 1 and 2 are refused,
  // and query 3 is answered again.
  KOVStandIn::Refuse(scene->route, IID_KOVIFluMovable, 2, 1);
  std::vector<bool> answered;
  KOVL3dPortDataRoutePoint node(scene->route, 2, 0.0);
  KOVMathPoint position;
  for (int query = 0; query < 4; ++query) {
    // This makes queries of its own on the same route. If they used up the pass or the refusals,
    // the sequence recorded below would shift.
    EXPECT_EQ(node.GetPortPosition(position), S_OK);  // the stand-in's own queries answered
    answered.push_back(KOVIFluMovable_var(scene->route) != NULL_var);
  }
  EXPECT_EQ(answered, (std::vector<bool>{true, false, false, true}));

  KOVStandIn::Refuse(scene->route, IID_KOVIFluMovable, 5);
  // Withdraws the refusal at once, although none of its five has been used.
  KOVStandIn::Answer(scene->route, IID_KOVIFluMovable);
  EXPECT_NE(KOVIFluMovable_var(scene->route), NULL_var);
}

}  // namespace
