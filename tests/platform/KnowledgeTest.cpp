// Volatile knowledge parameters: typed values, text conversions and valuations.
#include <gtest/gtest.h>

#include "KOVParmDictionary.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "support/Held.h"
#include "support/Scene.h"

namespace {

using KOVTest::Held;

// The fixture checks that every parameter is released once its test is over.
class Knowledge : public KOVTest::Scene {};

// A parameter moves here from set to changed to unset. The refused text "long" must leave 2.5 in
// place, because a valuation that fails may not touch the value.
TEST_F(Knowledge, LengthsAreMetresAndShowAsNumbers) {
  KOVIVrqParm_var length = Held(KOVParmDictionary::CreateLength("LENGTH", 0.15));
  EXPECT_EQ(KOVUnicodeString("LENGTH"), length->GetTypeName());
  EXPECT_EQ(1, length->HasValue());
  EXPECT_DOUBLE_EQ(0.15, length->Value());
  EXPECT_EQ(KOVUnicodeString("0.15"), length->Show());
  EXPECT_EQ(S_OK, length->Valuate(KOVUnicodeString("2.5")));
  EXPECT_DOUBLE_EQ(2.5, length->Value());
  EXPECT_EQ(E_FAIL, length->Valuate(KOVUnicodeString("long")));  // not a number: unchanged
  EXPECT_DOUBLE_EQ(2.5, length->Value());
  length->Unset();
  EXPECT_EQ(0, length->HasValue());
  // An unset parameter shows as empty text rather than as "0", so a reader can tell it from a real
  // zero.
  EXPECT_EQ(KOVUnicodeString(), length->Show());
}

TEST_F(Knowledge, TextParametersKeepText) {
  KOVIVrqParm_var text = Held(KOVParmDictionary::CreateString("V_Standard", "ASME"));
  EXPECT_EQ(KOVUnicodeString("ASME"), text->Show());
  // Text that is not a number reads as 0.0, so Value alone cannot tell "ASME" from zero.
  EXPECT_EQ(0.0, text->Value());
  EXPECT_EQ(S_OK, text->Valuate(3.0));
  // The number is turned into text without trailing decimals: 3.0 is kept as "3".
  EXPECT_EQ(KOVUnicodeString("3"), text->Show());
}

TEST_F(Knowledge, ValuateFromAnotherParameter) {
  KOVIVrqParm_var source = Held(KOVParmDictionary::CreateReal("Angle", 1.25));
  // Create takes a name and a type but no value, so the parameter starts unset.
  KOVIVrqParm_var target = Held(KOVParmDictionary::Create("Target", "REAL"));
  EXPECT_EQ(0, target->HasValue());
  EXPECT_EQ(S_OK, target->ValuateFrom(source));
  EXPECT_DOUBLE_EQ(1.25, target->Value());
  KOVIVrqParm_var empty = Held(KOVParmDictionary::Create("Empty", "REAL"));
  // An unset source and a null source are both refused, and the target keeps its 1.25.
  EXPECT_EQ(E_FAIL, target->ValuateFrom(empty));
  EXPECT_EQ(E_FAIL, target->ValuateFrom(nullptr));
  EXPECT_DOUBLE_EQ(1.25, target->Value());
}

TEST_F(Knowledge, ValuationCanBeArmedToFail) {
  KOVIVrqParm_var real = Held(KOVParmDictionary::CreateReal("R", 1.0));
  // The fault stays armed until the end of the scope, so the valuation to 2.0 fails and 1.0
  // remains.
  KOVStandIn::ScopedFault fault("KOVIVrqParm::Valuate", KOVStandIn::FaultKind::Fail);
  EXPECT_EQ(E_FAIL, real->Valuate(2.0));
  EXPECT_DOUBLE_EQ(1.0, real->Value());
}

}  // namespace
