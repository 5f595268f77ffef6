// Platform errors and guarded blocks, the last error, the domain's internal error, fault
// injection, and the journaled services (environment, unexpected-error dumps).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KOVError.h"
#include "KOVGetEnv.h"
#include "KOVTevServInternalError.h"
#include "KOVUBRTraceServices.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "support/Scene.h"

namespace {

class ErrorTest : public KOVTest::Scene {};

TEST_F(ErrorTest, GuardedBlockCatchesTheRaisedError) {
  EXPECT_EQ(ZRTTkCompatCtx::Depth(), 0);
  KOVError* const raised = new KOVError("TestFailure", "KOVStandInTest");
  KOVError* caught = nullptr;
  try {
    ZRTTkCompatCtx guard;
    EXPECT_EQ(ZRTTkCompatCtx::Depth(), 1);
    {
      ZRTTkCompatCtx nested;
      EXPECT_EQ(ZRTTkCompatCtx::Depth(), 2);
    }
    KOVThrow(raised);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    EXPECT_EQ(ZRTTkCompatCtx::Depth(), 0);  // the block's context is gone with the block
    caught = error;
  }
  ASSERT_EQ(caught, raised);
  EXPECT_STREQ(caught->IsA(), "KOVError");
  EXPECT_EQ(caught->GetMessageId(), KOVString("TestFailure"));
  EXPECT_EQ(caught->GetMessageCatalog(), KOVString("KOVStandInTest"));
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
      EXPECT_EQ(ZRTTkCompatCtx::Depth(), 1);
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
  EXPECT_EQ(KOVError::GetReturn(first), E_FAIL);
  EXPECT_EQ(KOVError::KOVGetLastError(), first);
  EXPECT_EQ(KOVError::GetReturn(first), E_FAIL);  // the same error again: kept, not released
  EXPECT_EQ(KOVError::KOVGetLastError(), first);

  KOVError* second = new KOVError("Second", "KOVStandInTest");
  EXPECT_EQ(KOVError::GetReturn(second), E_FAIL);  // the first is released
  EXPECT_EQ(KOVError::KOVGetLastError(), second);
  EXPECT_EQ(KOVError::GetReturn(nullptr), E_FAIL);
  EXPECT_EQ(KOVError::KOVGetLastError(), second);

  KOVError::KOVCleanLastError();
  EXPECT_EQ(KOVError::KOVGetLastError(), nullptr);

  // Flushing the last error leaves no dangling last error behind.
  KOVError* third = new KOVError("Third", "KOVStandInTest");
  KOVError::GetReturn(third);
  Flush(third);
  EXPECT_EQ(KOVError::KOVGetLastError(), nullptr);
}

TEST_F(ErrorTest, InternalErrorKeepsItsMessageAndIsJournaled) {
  const KOVListValKOVUnicodeString parameters{"Route1", "12.5"};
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
  auto* internal = dynamic_cast<KOVTevServInternalError*>(caught);
  ASSERT_NE(internal, nullptr);
  EXPECT_EQ(internal->GetErrorType(), KOVTevServInternalError::Warning);
  EXPECT_EQ(internal->GetMessageId(), KOVString("ERR_0042"));
  EXPECT_EQ(internal->GetMessageCatalog(), KOVString("KOVTev3DLayout"));
  EXPECT_EQ(internal->GetNLSParameters(), parameters);
  Flush(caught);

  KOVTevServInternalError byDefault("ERR_0043", "KOVTev3DLayout", {});
  EXPECT_EQ(byDefault.GetErrorType(), KOVTevServInternalError::Error);

  const auto made = KOVStandIn::JournalOf("KOVTevServInternalError");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].arguments,
            (std::vector<std::string>{"ERR_0042", "KOVTev3DLayout", "Route1", "12.5"}));
  EXPECT_EQ(made[1].arguments, (std::vector<std::string>{"ERR_0043", "KOVTev3DLayout"}));
}

TEST_F(ErrorTest, MessageOfAMissingCatalogueIsTheIdentifier) {
  KOVError error("KOVNoSuchKey", "KOVStandInNoSuchCatalog");
  EXPECT_EQ(error.GetNLSMessage(), KOVUnicodeString("KOVNoSuchKey"));
}

TEST_F(ErrorTest, FaultArmedOnceFiresOnceAndAlwaysFiresEveryTime) {
  const char* call = "KOVTestService::Run";
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);  // unarmed

  KOVStandIn::ArmFault(call, KOVStandIn::FaultKind::Fail, KOVStandIn::FaultCount::Once);
  EXPECT_EQ(KOVStandIn::CheckFault(call), 1);
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);
  EXPECT_EQ(KOVStandIn::FaultHits(call), 1);

  KOVStandIn::ArmFault(call, KOVStandIn::FaultKind::Fail);  // Always, hits start again
  EXPECT_EQ(KOVStandIn::FaultHits(call), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(KOVStandIn::CheckFault(call), 1);
  EXPECT_EQ(KOVStandIn::FaultHits(call), 3);
  EXPECT_EQ(KOVStandIn::CheckFault("KOVTestService::Other"), 0);

  KOVStandIn::DisarmFault(call);
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);
  EXPECT_EQ(KOVStandIn::FaultHits(call), 0);
}

TEST_F(ErrorTest, FaultArmedToRaiseThrowsAPlatformError) {
  const char* call = "KOVTestService::Update";
  KOVStandIn::ArmFault(call, KOVStandIn::FaultKind::Raise, KOVStandIn::FaultCount::Once);
  KOVError* caught = nullptr;
  try {
    ZRTTkCompatCtx guard;
    KOVStandIn::CheckFault(call);
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    caught = error;
  }
  EXPECT_NE(caught, nullptr);
  Flush(caught);
  EXPECT_EQ(KOVStandIn::CheckFault(call), 0);  // spent
  EXPECT_EQ(KOVStandIn::FaultHits(call), 1);
}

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
  unsetenv(kUndefined);
  ASSERT_EQ(setenv(kDefined, "on", 1), 0);

  EXPECT_EQ(KOVGetEnv(kUndefined), nullptr);
  ASSERT_NE(KOVGetEnv(kDefined), nullptr);
  EXPECT_STREQ(KOVGetEnv(kDefined), "on");
  EXPECT_EQ(KOVGetEnv(nullptr), nullptr);
  unsetenv(kDefined);

  const auto lookups = KOVStandIn::JournalOf("KOVGetEnv");
  ASSERT_GE(lookups.size(), 2u);
  EXPECT_EQ(lookups[0].arguments, (std::vector<std::string>{kUndefined, "undefined"}));
  EXPECT_EQ(lookups[1].arguments, (std::vector<std::string>{kDefined, "defined"}));
}

TEST_F(ErrorTest, DumpUnexpectedErrorIsJournaledWithItsArguments) {
  KOVUBRTraceServices::DumpUnexpectedError("Placement", "FAILED(rc)", 42, "KOVTest::Place",
                                           "KOVTest.cpp");
  KOVUBRTraceServices::DumpUnexpectedError(nullptr, nullptr, 0, nullptr, nullptr);
  const auto dumps = KOVStandIn::JournalOf("KOVUBRTraceServices::DumpUnexpectedError");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0].arguments, (std::vector<std::string>{"Placement", "FAILED(rc)", "42",
                                                          "KOVTest::Place", "KOVTest.cpp"}));
  EXPECT_EQ(dumps[1].arguments, (std::vector<std::string>{"", "", "0", "", ""}));
}

}  // namespace
