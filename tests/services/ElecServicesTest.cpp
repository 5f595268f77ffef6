// Electrical segment services on stand-in segments, extremities and raceway trays: entity
// kinds, representation, rectangular profiles, trays ordered from a segment's first
// extremity, and the operations passed to the fluidic electrical services.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KOVL3dElecServices.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/RouteScene.h"

namespace {

using ES = KOVL3dElecServices;
using Kind = KOVStandIn::ElecSpec::Kind;
using KOVStandIn::Builder;
using KOVStandIn::ElecSpec;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

// Builds electrical entities, a harness and raceway trays for tests that call the static functions
// of KOVL3dElecServices. The tray tests call MakeSegment first, which fills the shared segment,
// extremity and harness, and then Order, which passes all three on with the list to be sorted in
// place. The other tests make their own entities and leave those members empty.
class ElecServices : public KOVTest::RouteScene {
 protected:
  // With the default profile type 0 the segment counts as having no profile, which the rectangular
  // test uses.
  static KOVBaseUnknown_var Entity(Kind kind, int profileType = 0,
                                   const std::string& subType = "") {
    ElecSpec spec;
    spec.kind = kind;
    spec.profileType = profileType;
    spec.subType = subType;
    return Builder::ElecEntity(spec);
  }
  // A segment of a multi-branchable, with its first extremity at the point of the harness.
  void MakeSegment(const KOVMathPoint& at) {
    ElecSpec spec;
    // The ordering retrieves the multi-branchable of the segment and fails for a segment without
    // one, so it has to be set even though the tests never look at it.
    spec.multiBranchable = Entity(Kind::MultiBranchable);
    segment = Builder::ElecEntity(spec);
    // The harness is shifted by 100 in z so that its own coordinates differ from those of the
    // plant. The extremity is given in the harness, the trays in the plant.
    harness = builder.Part(root, "Harness", "H", KOVMathTransformation::Translation({0, 0, 100}));
    extremity = Builder::SegmentExtremity(Builder::Point(harness, at));
  }
  KOVBaseUnknown_var Tray(const std::vector<KOVMathPoint>& points) {
    KOVStandIn::RouteSpec spec = Spec(points);
    // The trays are ordinary routes of the scene; the application is what makes them raceway ones.
    spec.application = "KOVRaceway";
    return KOVBaseUnknown_var(Rigid(spec).get());
  }
  // Needs MakeSegment to have run. The list is both input and output.
  long Order(KOVListValKOVBaseUnknown_var& trays) {
    return ES::GetOrderedTraysFromSegmentFirstExtremity(segment, extremity,
                                                        KOVBaseUnknown_var(harness.get()), trays);
  }

  KOVBaseUnknown_var segment, extremity;
  KOVIPLMNavOccurrence_var harness;
};

// A bundle or a plain part is a valid question with the answer 0, so the call still returns S_OK.
// Callers must read the flag and not just the code.
TEST_F(ElecServices, EntitiesAreSegmentsBranchesAndMultiBranchables) {
  for (Kind kind : {Kind::Segment, Kind::Branch, Kind::MultiBranchable, Kind::Bundle}) {
    // The value 7 is neither answer, so a call that left the flag alone would be noticed.
    unsigned char valid = 7;
    EXPECT_EQ(S_OK, ES::CheckIfValidElecEntity(Entity(kind), valid));
    EXPECT_EQ(kind == Kind::Bundle ? 0 : 1, valid);
  }
  unsigned char valid = 7;
  EXPECT_EQ(S_OK, ES::CheckIfValidElecEntity(builder.Part(root, "Valve", "V"), valid));
  EXPECT_EQ(0, valid);
  EXPECT_EQ(E_INVALIDARG, ES::CheckIfValidElecEntity(nullptr, valid));
  EXPECT_EQ(0, valid);
}

TEST_F(ElecServices, RepresentationIsTheSegmentsOwnAnswer) {
  KOVIPLMNavOccurrence_var part = builder.Part(root, "Harness", "H");
  ElecSpec spec;
  spec.representation = Builder::Point(part, {0, 0, 0}, "Rep");
  const KOVBaseUnknown_var withRep = Builder::ElecEntity(spec);
  KOVISpecObject_var representation;
  EXPECT_EQ(S_OK, ES::GetElecSegmentRepresentation(KOVISpecObject_var(withRep), representation));
  // Handles are compared by object identity; 1 means that both refer to the same object.
  EXPECT_EQ(1, KOVComCmp(representation, spec.representation));
  // A segment without one answers its own failure.
  EXPECT_EQ(E_FAIL, ES::GetElecSegmentRepresentation(KOVISpecObject_var(Entity(Kind::Segment)),
                                                     representation));

  // KOVISpecObject_var of a segment that is no feature is empty: nothing to do.
  representation = NULL_var;
  EXPECT_EQ(S_OK, ES::GetElecSegmentRepresentation(KOVISpecObject_var(), representation));
  EXPECT_EQ(nullptr, representation.get());
  // A feature that is no segment is treated like an empty one: success, with nothing handed out.
  EXPECT_EQ(S_OK, ES::GetElecSegmentRepresentation(spec.representation, representation));
  EXPECT_EQ(nullptr, representation.get());
}

// Profile type 3 gives flag 1, and a segment of another type or without a profile gives E_FAIL
// with flag 0. "type unread" uses the same segment as "rectangular", so the armed fault alone
// makes the difference.
TEST_F(ElecServices, RectangularProfileIsType3) {
  struct Case {
    const char* name;
    KOVBaseUnknown_var segment;
    const char* fault;
    long rc;
    unsigned char flag;
  };
  const KOVBaseUnknown_var rectangular = Entity(Kind::Segment, 3);
  for (const Case& c :
       {Case{"rectangular", rectangular, nullptr, S_OK, 1},
        Case{"round", Entity(Kind::Segment, 1), nullptr, E_FAIL, 0},
        Case{"no profile", Entity(Kind::Segment), nullptr, E_FAIL, 0},
        Case{"no profile view", Entity(Kind::Branch), nullptr, E_FAIL, 0},
        Case{"type unread", rectangular, "KOVITevSegmentProfile::GetProfileType", E_FAIL, 0}}) {
    SCOPED_TRACE(c.name);
    // The optional arms a fault for the cases that name one and disarms it at the end of the pass,
    // before the next case runs.
    std::optional<ScopedFault> fault;
    if (c.fault)
      fault.emplace(c.fault, FaultKind::Fail);
    unsigned char flag = 7;
    EXPECT_EQ(c.rc, ES::IsRectangularElecSeg(c.segment, flag));
    EXPECT_EQ(c.flag, flag);
  }
  {
    // The profile is made, then taken back with the failure.
    ScopedFault fault("KOVITevSegmentProfileMgt::GetProfile", FaultKind::Fail,
                      KOVStandIn::FaultCount::Always, KOVStandIn::FaultPhase::OnReturn);
    unsigned char flag = 7;
    EXPECT_EQ(E_FAIL, ES::IsRectangularElecSeg(rectangular, flag));
    EXPECT_EQ(0, flag);
  }
  unsigned char flag = 7;
  EXPECT_EQ(S_OK, ES::IsRectangularElecSeg(KOVBaseUnknown_var(), flag));
  // An empty segment returns S_OK without writing the flag, so a caller has to set the flag
  // beforehand to get a defined answer.
  EXPECT_EQ(7, flag);
}

TEST_F(ElecServices, TraysListedFromTheFarEndAreReversed) {
  MakeSegment({0, 0, 0});  // at (0, 0, 100) in the plant
  // The last tray ends 0.2 mm from the extremity, the first one 5 mm.
  const KOVBaseUnknown_var far = Tray({{1000, 0, 105}, {5, 0, 100}}),
                           middle = Tray({{1000, 0, 100}, {2000, 0, 100}}),
                           near = Tray({{0.2, 0, 100}, {-1000, 0, 100}});
  // The first tray comes within 5 mm of the extremity at (0, 0, 100) and the last one within 0.2
  // mm, so the whole list is turned round. The nearest point is the second of the first tray but
  // the first of the last tray, so both ends of a tray count.
  KOVListValKOVBaseUnknown_var trays{far, middle, near};
  ASSERT_EQ(S_OK, Order(trays));
  EXPECT_EQ((KOVListValKOVBaseUnknown_var{near, middle, far}), trays);

  // Listed from the near end already: unchanged.
  ASSERT_EQ(S_OK, Order(trays));
  // Now the first tray is the 0.2 mm one and the last the 5 mm one. Ordering twice therefore does
  // no harm.
  EXPECT_EQ((KOVListValKOVBaseUnknown_var{near, middle, far}), trays);
}

// Lists the cases in which the order is kept and the call still succeeds.
TEST_F(ElecServices, TraysCloserThanTheToleranceOrWithAnEmptyEntryStay) {
  MakeSegment({0, 0, 0});
  const KOVBaseUnknown_var first = Tray({{0.2005, 0, 100}, {1000, 0, 100}}),
                           last = Tray({{0.2, 0, 100}, {-1000, 0, 100}});
  // The last tray is nearer by only 0.2005 - 0.2 = 0.0005 mm, which is too little to turn the list
  // round.
  KOVListValKOVBaseUnknown_var trays{first, last};
  EXPECT_EQ(S_OK, Order(trays));
  EXPECT_EQ((KOVListValKOVBaseUnknown_var{first, last}), trays);

  const KOVBaseUnknown_var far = Tray({{5, 0, 100}, {1000, 0, 100}});
  // By distance, 5 mm against 0.2 mm, this list would be reversed. The empty entry in the middle
  // is what holds it back.
  KOVListValKOVBaseUnknown_var holed{far, KOVBaseUnknown_var(), last};
  EXPECT_EQ(S_OK, Order(holed));
  EXPECT_EQ((KOVListValKOVBaseUnknown_var{far, KOVBaseUnknown_var(), last}), holed);

  KOVListValKOVBaseUnknown_var single{far};
  EXPECT_EQ(S_OK, Order(single));
  EXPECT_EQ(1, single.Size());
  // These two would be reversed as well if there were an extremity to measure from.
  KOVListValKOVBaseUnknown_var two{far, last};
  EXPECT_EQ(S_OK, ES::GetOrderedTraysFromSegmentFirstExtremity(
                      segment, KOVBaseUnknown_var(), KOVBaseUnknown_var(harness.get()), two));
  EXPECT_EQ((KOVListValKOVBaseUnknown_var{far, last}), two);
}

// Each case spoils one input or one call of an ordering that would otherwise reverse the list, so
// an unchanged list shows that nothing is written before a failure.
TEST_F(ElecServices, TrayOrderingFailuresLeaveTheList) {
  MakeSegment({0, 0, 0});
  const KOVBaseUnknown_var far = Tray({{5, 0, 100}, {1000, 0, 100}}),
                           near = Tray({{0.2, 0, 100}, {-1000, 0, 100}}),
                           lone = Tray({{0, 0, 100}});
  // Used twice: as a segment that lacks a multi-branchable, and as a list entry that is no tray.
  const KOVBaseUnknown_var plain = Entity(Kind::Segment);  // of no multi-branchable
  const KOVBaseUnknown_var branch = Entity(Kind::Branch);
  struct Case {
    const char* name;
    KOVBaseUnknown_var segment, extremity, last;
    const char* fault;
  };
  for (const Case& c : {Case{"no branch segment", branch, extremity, near, nullptr},
                        Case{"no multi-branchable", plain, extremity, near, nullptr},
                        Case{"retrieval fails", segment, extremity, near,
                             "KOVFluElecServices::RetrieveMultiBranchable"},
                        Case{"no extremity view", segment, segment, near, nullptr},
                        Case{"no extremity point", segment, extremity, near,
                             "KOVITevBranchSegmentExtremity::GetPoint"},
                        Case{"tray of one point", segment, extremity, lone, nullptr},
                        Case{"tray that is no route", segment, extremity, plain, nullptr}}) {
    SCOPED_TRACE(c.name);
    std::optional<ScopedFault> fault;
    if (c.fault)
      fault.emplace(c.fault, FaultKind::Fail);
    // The list is made anew for each case, since a successful ordering would change it.
    KOVListValKOVBaseUnknown_var trays{far, c.last};
    EXPECT_EQ(E_FAIL, ES::GetOrderedTraysFromSegmentFirstExtremity(
                          c.segment, c.extremity, KOVBaseUnknown_var(harness.get()), trays));
    EXPECT_EQ((KOVListValKOVBaseUnknown_var{far, c.last}), trays);
  }
}

// The signal segment has everything these calls ask for, the power segment just a sub type.
// Together they give one success and one failure for most of the calls.
TEST_F(ElecServices, PassThroughsAnswerWhatTheFluidicServicesAnswer) {
  ElecSpec spec;
  spec.subType = "Signal";
  spec.multiBranchable = Entity(Kind::MultiBranchable);
  spec.reference = KOVBaseUnknown_var(builder.Part(root, "Harness", "H").get());
  const KOVBaseUnknown_var signal = Builder::ElecEntity(spec);
  const KOVBaseUnknown_var power = Entity(Kind::Segment, 0, "Power");

  KOVBaseUnknown* multiBranchable = nullptr;
  EXPECT_EQ(S_OK, ES::RetrieveMultiBranchable(signal, multiBranchable, nullptr));
  EXPECT_EQ(1, KOVComCmp(multiBranchable, spec.multiBranchable));
  // The pointer comes with a reference that the caller must release, here and after the next call.
  multiBranchable->Release();
  EXPECT_EQ(S_OK, ES::GetMultiBranchableInContext(signal, nullptr, multiBranchable));
  multiBranchable->Release();
  EXPECT_EQ(E_FAIL, ES::GetMultiBranchableInContext(power, nullptr, multiBranchable));
  // The variable still held the released pointer from before, so the failing call has to clear it;
  // otherwise a caller could release it a second time.
  EXPECT_EQ(nullptr, multiBranchable);

  KOVBaseUnknown_var reference;
  EXPECT_EQ(S_OK, ES::GetPLMReferenceFromSegment(signal, reference));
  EXPECT_EQ(1, KOVComCmp(reference, spec.reference));
  EXPECT_EQ(E_FAIL, ES::GetPLMReferenceFromSegment(power, reference));

  // The two spellings are two operations.
  KOVUnicodeString subType, otherSubType;
  unsigned char same = 7;
  EXPECT_EQ(S_OK, ES::GetSubTypeFromElecEntity(signal, power, subType, otherSubType, same));
  EXPECT_EQ(KOVUnicodeString("Signal"), subType);
  EXPECT_EQ(KOVUnicodeString("Power"), otherSubType);
  // Both sub types are read successfully and differ, so the call returns S_OK and the difference
  // shows in the flag alone.
  EXPECT_EQ(0, same);
  KOVUnicodeString alone;
  EXPECT_EQ(S_OK, ES::GetSubtypeFromElecEntity(power, alone));
  EXPECT_EQ(KOVUnicodeString("Power"), alone);
  EXPECT_EQ(E_FAIL, ES::GetSubtypeFromElecEntity(nullptr, alone));

  ElecSpec bundleSpec;
  bundleSpec.kind = Kind::Bundle;
  bundleSpec.segments = {signal, power};
  KOVListValKOVBaseUnknown_var segments;
  EXPECT_EQ(S_OK, ES::ListBundleSegments(Builder::ElecEntity(bundleSpec), segments));
  // The segments come back in the order in which the bundle was given them.
  EXPECT_EQ((KOVListValKOVBaseUnknown_var{signal, power}), segments);
  EXPECT_EQ(E_FAIL, ES::ListBundleSegments(signal, segments));
}

}  // namespace
