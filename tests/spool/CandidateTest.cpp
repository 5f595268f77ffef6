// The candidate test: which objects a spool may take, with item management on or off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "KOVL3dCreateAutoSpools.h"
#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;

// Makes the candidate test callable from outside the engine.
struct Engine : KOVL3dCreateAutoSpools {
  using KOVL3dCreateAutoSpools::IsValidObjToAddInSpool;
};

// The fixture supplies plain parts under the root and cleans up the environment.
class Candidate : public KOVTest::NetworkScene {
 protected:
  // Needed even though the loop below also unsets the variable: a test that is left early would
  // otherwise pass it on to the next one.
  void TearDown() override {
    unsetenv("LA_QMR_AutoSpoolUpdate");
    NetworkScene::TearDown();
  }
  KOVIPLMNavOccurrence_var Part(const std::string& name) {
    return B().NetworkPart(Root(), "SpoolPart", name, 2);
  }
};

TEST_F(Candidate, ObjectsASpoolMayTake) {
  struct Case {
    const char* label;
    // A function and not a finished object, so that each case is built in its own turn. Were they
    // built together, the variable set by one case would already hold for the cases before it.
    std::function<KOVBaseUnknown_var(Candidate&)> make;
    long rc;
    int valid;
  } cases[] = {
      {"a part", [this](Candidate&) { return KOVBaseUnknown_var(Part("P")); }, S_OK, 1},
      {"an insulation",
       [this](Candidate&) {
         KOVIPLMNavOccurrence_var part = B().NetworkPart(Root(), "Insul", "I", 2);
         Builder::MakeInsulation(part);
         return KOVBaseUnknown_var(part);
       },
       S_OK, 0},
      {"a support",
       [this](Candidate&) {
         KOVIPLMNavOccurrence_var part = B().NetworkPart(Root(), "Supp", "S", 1);
         Builder::MakeSupport(part);
         return KOVBaseUnknown_var(part);
       },
       S_OK, 0},
      {"a part already in a spool",
       [this](Candidate&) {
         KOVIPLMNavOccurrence_var part = Part("Q");
         // Membership in a spool rules the part out here; the next case differs only in the
         // variable.
         Builder::AddToSpool(Builder::Spool("S1"), part);
         return KOVBaseUnknown_var(part);
       },
       S_OK, 0},
      {"a part already in a spool, spools updated",
       [this](Candidate&) {
         // Set after the engine was constructed, so the engine has to read the variable later than
         // in its constructor for this case to pass.
         setenv("LA_QMR_AutoSpoolUpdate", "1", 1);
         KOVIPLMNavOccurrence_var part = Part("R");
         Builder::AddToSpool(Builder::Spool("S2"), part);
         return KOVBaseUnknown_var(part);
       },
       S_OK, 1},
      {"no object", [](Candidate&) { return KOVBaseUnknown_var(); }, E_INVALIDARG, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Engine engine;
    KOVBaseUnknown_var object = c.make(*this);
    // A value that is neither 0 nor 1 shows that the flag is written in every case, including the
    // one without an object, where the call fails.
    unsigned char valid = 7;
    EXPECT_EQ(c.rc, engine.IsValidObjToAddInSpool(object, valid));
    EXPECT_EQ(c.valid, valid);
    // Keeps the variable from reaching the case that follows.
    unsetenv("LA_QMR_AutoSpoolUpdate");
  }
}

TEST_F(Candidate, UnderItemManagementAPartIsACandidateWhenItsItemShowsALogicalLineLast) {
  // The second part serves as the object an item shows beside the line, and later as a part for
  // which this test sets no item.
  KOVIPLMNavOccurrence_var part = Part("P"), other = Part("O");
  const KOVBaseUnknown_var line = Builder::LogicalLine("L1");
  struct Case {
    const char* label;
    int facets;
    bool twoDimensional;
    bool lineLast;
    int valid;
  } cases[] = {
      {"a logical line last", 1, true, true, 1},
      {"a part last", 1, true, false, 0},
      {"two facets: the check fails, the part stays valid", 2, true, false, 1},
      {"a facet of another kind: the same", 1, false, false, 1},
  };
  // Item management has to be on before the loop, or the items set there would not decide the
  // result.
  Builder::SetItemManagement(true, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both orders hold the same two objects, so only the last position can make the difference:
    // part then line gives 1, line then part gives 0.
    KOVListValKOVBaseUnknown_var shown;
    shown.Append(c.lineLast ? KOVBaseUnknown_var(other) : line);
    shown.Append(c.lineLast ? line : KOVBaseUnknown_var(other));
    // The same part gets a new item in each turn. The last two cases use the order that gave 0
    // with one two-dimensional facet; their result of 1 therefore comes from the failed check and
    // not from the order.
    Builder::SetItem(part, c.facets, c.twoDimensional, shown);
    Engine engine;
    KOVBaseUnknown_var object(part);
    unsigned char valid = 7;
    // A failed item check is not passed on: the result is S_OK in all four cases.
    EXPECT_EQ(S_OK, engine.IsValidObjToAddInSpool(object, valid));
    EXPECT_EQ(c.valid, valid);
  }
  // Without an item manager every object passes; without the preference the test fails.
  Builder::SetItemManagement(true, true, false);
  Engine engine;
  KOVBaseUnknown_var object(other);
  // Starts at 0, so the 1 below must have been written by the call.
  unsigned char valid = 0;
  EXPECT_EQ(S_OK, engine.IsValidObjToAddInSpool(object, valid));
  EXPECT_EQ(1, valid);
  Builder::SetItemManagement(false, true);
  EXPECT_EQ(E_UNEXPECTED, engine.IsValidObjToAddInSpool(object, valid));
  // The flag was 1 from the call before, so a failing test also resets it and leaves no stale
  // approval.
  EXPECT_EQ(0, valid);
}

}  // namespace
