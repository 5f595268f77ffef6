// Product services, the application-object service and the parametric-part record on plant
// scenes of the stand-in: parametric parts and networks, supports linked to a route, logical
// lines, related objects, branches on a bent main route, placing a product, and the base object
// of an application object.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "KOVIFluMovable.h"
#include "KOVIL3dRoute.h"
#include "KOVIPrdObject.h"
#include "KOVITevExtAttribute.h"
#include "KOVITevPhysical.h"
#include "KOVITevRoute.h"
#include "KOVL3dAppObjectServices.h"
#include "KOVL3dFluParametricPartData.h"
#include "KOVL3dProductServices.h"
#include "KOVListPtrKOVL3dFluParametricPartData.h"
#include "KOVMathConstants.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/PlantScene.h"
#include "support/RouteScene.h"

namespace {

using PS = KOVL3dProductServices;
using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

KOVMathTransformation Translated(double x, double y, double z) {
  return KOVMathTransformation::Translation(KOVMathVector(x, y, z));
}

::testing::AssertionResult Near(const KOVMathVector& expected, const KOVMathVector& actual) {
  // The test is an absolute distance, strictly below 1e-6, so a difference of exactly 1e-6 fails.
  // A NaN in either vector fails too, because every comparison with NaN is false.
  if ((expected - actual).Norm() < 1e-6)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected (" << expected.GetX() << ", " << expected.GetY() << ", " << expected.GetZ()
         << "), got (" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ")";
}

// Gives back a list that the service allocated: one Release for each non-null item, then the list
// itself. Taking the pointer by reference lets it end as null, so the same variable can go
// straight into the next call, which demands null on entry. A null list is accepted.
void Release(KOVListPtrKOVBaseUnknown*& list) {
  if (!list)
    return;
  for (KOVBaseUnknown* item : *list)
    if (item)
      item->Release();
  delete list;
  list = nullptr;
}

// Shared fixture for the service tests. It adds to the route scene the three kinds of object they
// need: piping parts with or without the two attributes that decide on parametric, a straight
// pipe, and shoes tied to that pipe through one of its points.
class ProductServices : public KOVTest::RouteScene {
 protected:
  // The application has to be set here. A part without one makes CheckIfParametricPart answer
  // E_FAIL, as the Bare valve shows, before the rule and the mode could matter.
  KOVIPLMNavOccurrence_var PipingPart(const std::string& name) {
    KOVIPLMNavOccurrence_var part = builder.Part(root, "Valve", name);
    Builder::SetApplication(part, "KOVPiping");
    return part;
  }
  KOVIPLMNavOccurrence_var Parametric(const std::string& rule, const std::string& mode) {
    KOVIPLMNavOccurrence_var part = PipingPart("Valve");
    // An empty argument leaves the attribute unset rather than set to an empty text. The "no rule"
    // and "no mode" cases depend on this, since they expect the failure of a missing attribute.
    if (!rule.empty())
      Builder::SetAttribute(part, "V_InstanciationRule", rule);
    if (!mode.empty())
      Builder::SetAttribute(part, "V_ReferenceMode", mode);
    return part;
  }
  // A rigid pipe of seven points along X.
  KOVIPLMNavOccurrence_var Pipe() {
    std::vector<KOVMathPoint> points;
    // The points lie at x = 0, 100, up to 600. Point numbers on the route start at 1, so point 2
    // is at x = 100 and point 7 closes the pipe.
    for (int i = 0; i < 7; ++i)
      points.emplace_back(100.0 * i, 0, 0);
    return Rigid(Spec(points));
  }
  // A shoe whose element is imported at the route's point, replacing it.
  KOVIPLMNavOccurrence_var ShoeAt(KOVIPLMNavOccurrence* pipe, int index, bool projected) {
    // The shoe gets an element of its own, which is imported into the pipe's part and then takes
    // the place of the route point at index. That replaced point is the only tie between pipe and
    // shoe. With projected set, the route receives a projection of the imported point onto an axis
    // curve instead, so the way back to the shoe is one step longer. The index also goes into the
    // name, which keeps several shoes apart.
    KOVIPLMNavOccurrence_var shoe = builder.Part(root, "Shoe", "Shoe" + std::to_string(index));
    KOVISpecObject_var element = Builder::SupportElement(shoe, {0, 0, 0}, "A");
    KOVISpecObject_var point = Builder::Import(element, shoe, pipe);
    if (projected)
      point = Builder::Projection(pipe, point,
                                  Builder::PolylineCurve(pipe, {{0, 0, 0}, {0, 0, 100}}, "Axis"));
    KOVIL3dRoute_var route = pipe;
    EXPECT_EQ(S_OK, route->ReplacePoint(point, index, pipe, 1, 0));
    return shoe;
  }
};

// ------------------------------------------------------------------------- parametric record

class FluParametricPartData : public KOVTest::PlantScene {};

TEST_F(FluParametricPartData, HandsOutItsPartAndListsOnlyWhenComplete) {
  KOVBaseUnknown_var part(builder.Part(root, "Valve", "V").get());
  KOVBaseUnknown_var other(builder.Part(root, "Valve", "W").get());
  const KOVListValKOVBaseUnknown_var one{other}, none;
  // Taken after the list one was built, so the reference held by that list is already part of the
  // baseline and the differences below count the records alone.
  const unsigned long before = KOVStandIn::RefCount(other);

  struct Case {
    const char* name;
    KOVBaseUnknown_var part;
    const KOVListValKOVBaseUnknown_var *first, *second, *third;
  };
  // Each case lacks exactly one of the four inputs. The record can still be constructed, but it
  // answers E_FAIL and hands out nothing at all, not even the parts of it that were given.
  for (const Case& c :
       {Case{"no part", KOVBaseUnknown_var(), &one, &one, &one},
        Case{"first empty", part, &none, &one, &one}, Case{"second empty", part, &one, &none, &one},
        Case{"third empty", part, &one, &one, &none}}) {
    SCOPED_TRACE(c.name);
    KOVL3dFluParametricPartData record(c.part, *c.first, *c.second, *c.third);
    KOVBaseUnknown_var gotPart;
    KOVListValKOVBaseUnknown_var a, b, d;
    EXPECT_EQ(E_FAIL, record.GetParametricPartData(gotPart, a, b, d));
    EXPECT_EQ(nullptr, gotPart.get());
    EXPECT_EQ(0, a.Size() + b.Size() + d.Size());
  }

  // The record keeps its own copy of each list. The object is in all three, which makes three more
  // references.
  auto* record = new KOVL3dFluParametricPartData(part, one, one, one);
  EXPECT_EQ(before + 3, KOVStandIn::RefCount(other));
  // A copy starts with a reference count of its own, 1, and does not share the lists: its three
  // copies bring the total to six above the baseline.
  KOVL3dFluParametricPartData copy(*record);
  EXPECT_EQ(1ul, KOVStandIn::RefCount(&copy));
  EXPECT_EQ(before + 6, KOVStandIn::RefCount(other));
  KOVListPtrKOVL3dFluParametricPartData records{record, &copy};
  // This drops the only reference to the heap record, which destroys it and frees its three
  // references. The pointer list does not own its entries, so entry 1 must not be read from here
  // on and the test goes on with entry 2, the copy on the stack.
  record->Release();
  EXPECT_EQ(before + 3, KOVStandIn::RefCount(other));

  KOVBaseUnknown_var gotPart;
  KOVListValKOVBaseUnknown_var a, b, d;
  ASSERT_EQ(S_OK, records[2]->GetParametricPartData(gotPart, a, b, d));
  EXPECT_EQ(1, KOVComCmp(gotPart, part));
  EXPECT_EQ(1, a.Size());
  // These lists count from 1, so with one entry per list, d[1] is the whole third list.
  EXPECT_EQ(1, KOVComCmp(d[1], other));
}

// ---------------------------------------------------------------------------- parametric part

TEST_F(ProductServices, ParametricPartNeedsNewReferenceRuleAndNewFromMode) {
  struct Case {
    const char* name;
    std::string rule, mode;
    long rc;
    unsigned char flag;
  };
  // Both attributes must be present for an answer: when one is missing the call fails, while a
  // present but different value is a valid "no" with S_OK and flag 0. Only the pair NewReference
  // and NewFrom gives 1.
  for (const Case& c :
       {Case{"parametric", "NewReference", "NewFrom", S_OK, 1},
        Case{"reused", "NewReference", "Reuse", S_OK, 0},
        Case{"other rule", "Reuse", "NewFrom", S_OK, 0}, Case{"no rule", "", "NewFrom", E_FAIL, 0},
        Case{"no mode", "NewReference", "", E_FAIL, 0}}) {
    SCOPED_TRACE(c.name);
    // The flag starts at 7, a value that is neither answer, so the check also proves that the
    // service writes 0 when it fails. Other tests here use the same start value.
    unsigned char flag = 7;
    EXPECT_EQ(c.rc, PS::CheckIfParametricPart(Parametric(c.rule, c.mode), flag));
    EXPECT_EQ(c.flag, flag);
  }
}

TEST_F(ProductServices, ParametricPartRefusesRoutesAndNeedsAnApplicationAndAnInstance) {
  unsigned char flag = 7;
  EXPECT_EQ(E_INVALIDARG, PS::CheckIfParametricPart(KOVIPLMNavOccurrence_var(), flag));
  EXPECT_EQ(0, flag);
  // A route is refused as a wrong argument, like a null occurrence, whereas a part that merely
  // lacks its application or its instance answers E_FAIL.
  EXPECT_EQ(E_INVALIDARG, PS::CheckIfParametricPart(Pipe(), flag));
  KOVIPLMNavOccurrence_var bare = builder.Part(root, "Valve", "Bare");
  EXPECT_EQ(E_FAIL, PS::CheckIfParametricPart(bare, flag));
  // A root has no instance.
  Builder::SetApplication(root, "KOVPiping");
  EXPECT_EQ(E_FAIL, PS::CheckIfParametricPart(root, flag));
  {
    // The fault holds until the block closes. The part itself would pass, so the E_FAIL can only
    // come from the failed read of the application instance.
    ScopedFault fault("KOVTevExtServices::GetAppInstInterfaces", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, PS::CheckIfParametricPart(Parametric("NewReference", "NewFrom"), flag));
    EXPECT_EQ(0, flag);
  }
}

TEST_F(ProductServices, NetworkIsParametricOnlyWhenEveryObjectPasses) {
  KOVIPLMNavOccurrence_var insulation = builder.Part(root, "Lagging", "L1");
  Builder::MakeInsulation(insulation);
  KOVIPLMNavOccurrence_var parametric = Parametric("NewReference", "NewFrom");
  KOVIPLMNavOccurrence_var plain = Parametric("NewReference", "Reuse");
  KOVIPLMNavOccurrence_var pipe = Pipe();  // piping: its HVAC check fails with flag 0
  KOVBaseUnknown_var feature(Builder::PartOf(plain).get());

  struct Case {
    const char* name;
    KOVListValKOVBaseUnknown_var objects;
    long rc;
    unsigned char flag;
  };
  const KOVBaseUnknown_var i(insulation.get()), p(parametric.get()), n(plain.get()), r(pipe.get());
  // The order of the objects matters. The walk stops at the first object that is not parametric,
  // so {n, feature} answers S_OK with 0 and never reaches the feature, while in {i, feature} the
  // insulation passes and the feature then fails the call. An insulation counts as passed, and the
  // same one may be listed twice. An empty network is a failure, not a "yes" for want of objects.
  for (const Case& c : {Case{"insulations only", {i, i}, S_OK, 1}, Case{"empty", {}, E_FAIL, 0},
                        Case{"not an occurrence", {i, feature}, E_FAIL, 0},
                        Case{"non-parametric part ends it", {n, feature}, S_OK, 0},
                        Case{"piping route", {i, r}, S_OK, 0}}) {
    SCOPED_TRACE(c.name);
    unsigned char flag = 7;
    EXPECT_EQ(c.rc, PS::CheckIfNetworkIsParameteric(c.objects, flag));
    EXPECT_EQ(c.flag, flag);
  }
  unsigned char flag = 7;
  EXPECT_EQ(S_OK, PS::CheckIfNetworkIsParameteric({p, i}, flag));
  EXPECT_EQ(1, flag);
}

// ---------------------------------------------------------------------------- pass-throughs

TEST_F(ProductServices, ApplicationInstanceAndV1TypePassThrough) {
  KOVIPLMNavOccurrence_var part = Parametric("NewReference", "NewFrom");
  KOVBaseUnknown* rawInstance = nullptr;
  part->GetRelatedInstance(rawInstance);
  KOVBaseUnknown_var instance;
  instance.Attach(rawInstance);
  void* out = nullptr;
  ASSERT_EQ(S_OK, PS::GetAppInstInterfaces(instance, IID_KOVITevExtAttribute, out));
  KOVITevExtAttribute_var attributes;
  attributes.Attach(static_cast<KOVITevExtAttribute*>(out));
  KOVUnicodeString mode;
  EXPECT_EQ(S_OK, attributes->GetStringValue(KOVUnicodeString("V_ReferenceMode"), mode));
  EXPECT_EQ(KOVUnicodeString("NewFrom"), mode);
  // out still holds the pointer from the successful call above, so the null check after this line
  // shows that a failed call clears it.
  EXPECT_EQ(E_FAIL, PS::GetAppInstInterfaces(nullptr, IID_KOVITevExtAttribute, out));
  EXPECT_EQ(nullptr, out);

  unsigned char yes = 7;
  EXPECT_EQ(S_OK, PS::IsV1TypeObject(part, KOVUnicodeString("Valve"), KOVUnicodeString(), yes));
  EXPECT_EQ(1, yes);
  // A type that does not match is answered with S_FALSE, which still counts as success in a
  // SUCCEEDED test. Callers must compare the code or read the flag to tell it from a match.
  EXPECT_EQ(S_FALSE, PS::IsV1TypeObject(part, KOVUnicodeString("Pump"), KOVUnicodeString(), yes));
  EXPECT_EQ(0, yes);
  EXPECT_EQ(E_FAIL,
            PS::IsV1TypeObject(nullptr, KOVUnicodeString("Valve"), KOVUnicodeString(), yes));
}

TEST_F(ProductServices, BaseObjectIsTheExtendedObject) {
  KOVIPLMNavOccurrence_var part = Parametric("NewReference", "NewFrom");
  KOVITevExtAttribute_var extension = part;  // an extension of the occurrence
  ASSERT_NE(nullptr, extension.get());
  // Starts as a pointer that is not null and not usable, so the result must really have been
  // written by the call before it is put into base.
  void* out = reinterpret_cast<void*>(1);
  ASSERT_EQ(S_OK, KOVL3dAppObjectServices::GetBaseObject(extension, IID_KOVIPrdObject, out));
  KOVIPrdObject_var base;
  base.Attach(static_cast<KOVIPrdObject*>(out));
  EXPECT_EQ(1, KOVComCmp(base, part));

  EXPECT_EQ(E_FAIL, KOVL3dAppObjectServices::GetBaseObject(nullptr, IID_KOVIPrdObject, out));
  EXPECT_EQ(nullptr, out);
  // The part exists but is no route, so asking for the route interface fails with E_FAIL and a
  // null result, the same answer as for a null object.
  EXPECT_EQ(E_FAIL, KOVL3dAppObjectServices::GetBaseObject(part, IID_KOVIL3dRoute, out));
  EXPECT_EQ(nullptr, out);
}

// ----------------------------------------------------------------------------- route supports

TEST_F(ProductServices, LinkedSupportsComeWithThePointsAroundThem) {
  KOVIPLMNavOccurrence_var pipe = Pipe();
  KOVIPLMNavOccurrence_var direct = ShoeAt(pipe, 2, false);
  KOVIPLMNavOccurrence_var projected = ShoeAt(pipe, 4, true);

  KOVListPtrKOVBaseUnknown supports;
  // Both lists start with a stray 9. The comparisons below expect exactly two entries, so the
  // service has to empty the lists before it fills them.
  KOVRawCollint first{9}, second{9};
  ASSERT_EQ(S_OK, PS::GetLinkedSupportsFromRoute(pipe, supports, &first, &second));
  ASSERT_EQ(2, supports.Size());
  EXPECT_EQ(1, KOVComCmp(supports[1], direct));
  EXPECT_EQ(1, KOVComCmp(supports[2], projected));
  // The two lists are read side by side, one entry for each support: the direct shoe on point 2
  // has 2 and 3, the projected shoe on point 4 has 5 and 4. The second pair runs downwards, so
  // code using these lists must not assume that the first index is the smaller.
  EXPECT_EQ((KOVRawCollint{2, 5}), first);
  EXPECT_EQ((KOVRawCollint{3, 4}), second);
  // The list hands out a reference with each support but does not release them itself. They have
  // to be released before RemoveAll, which would drop the last pointers to them.
  for (KOVBaseUnknown* support : supports)
    support->Release();
  supports.RemoveAll();

  // The index lists are optional.
  ASSERT_EQ(S_OK, PS::GetLinkedSupportsFromRoute(pipe, supports, nullptr, nullptr));
  EXPECT_EQ(2, supports.Size());
  // The index lists go together: both or neither. Giving only one is refused on a route that has
  // supports.
  EXPECT_EQ(E_INVALIDARG, PS::GetLinkedSupportsFromRoute(pipe, supports, &first, nullptr));
  for (KOVBaseUnknown* support : supports)
    support->Release();
}

TEST_F(ProductServices, LinkedSupportsOfNoSupportOrNoRoute) {
  KOVListPtrKOVBaseUnknown supports;
  KOVRawCollint first{9};
  // Only one index list is given here as well, yet the answer is S_FALSE and not E_INVALIDARG,
  // since this pipe has no support. The stray 9 in first is removed all the same.
  EXPECT_EQ(S_FALSE, PS::GetLinkedSupportsFromRoute(Pipe(), supports, &first, nullptr));
  EXPECT_EQ(0, supports.Size() + first.Size());
  EXPECT_EQ(E_INVALIDARG, PS::GetLinkedSupportsFromRoute(nullptr, supports, nullptr, nullptr));
  EXPECT_EQ(E_FAIL, PS::GetLinkedSupportsFromRoute(PipingPart("V"), supports, nullptr, nullptr));
}

// ------------------------------------------------------------------------------ logical lines

TEST_F(ProductServices, LogicalLineIsTheFirstGroup) {
  KOVIPLMNavOccurrence_var pipe = Pipe();
  KOVBaseUnknown* line = nullptr;
  // A pipe in no group is a normal case, answered with S_FALSE and a null line, not with an error.
  EXPECT_EQ(S_FALSE, PS::GetLogicalLine(pipe, line));
  EXPECT_EQ(nullptr, line);

  KOVBaseUnknown_var first = Builder::LogicalLine("L-100"), second = Builder::LogicalLine("L-200");
  Builder::AddToLogicalLine(pipe, first);
  Builder::AddToLogicalLine(pipe, second);
  ASSERT_EQ(S_OK, PS::GetLogicalLine(pipe, line));
  EXPECT_EQ(1, KOVComCmp(line, first));
  EXPECT_EQ(E_INVALIDARG, PS::GetLogicalLine(pipe, line));  // must be null on entry
  // The line comes with a reference that belongs to the caller. It must be released and the
  // pointer set to null before the variable can be used in another call.
  line->Release();
  line = nullptr;

  EXPECT_EQ(E_INVALIDARG, PS::GetLogicalLine(nullptr, line));
  KOVBaseUnknown_var notGroupable(Builder::PartOf(pipe).get());
  EXPECT_EQ(E_FAIL, PS::GetLogicalLine(notGroupable, line));
  KOVIPLMNavOccurrence_var part = Pipe();
  // A null entry as first group is an error, E_FAIL, unlike the S_FALSE of a pipe that has no
  // group at all.
  Builder::AddToLogicalLine(part, nullptr);
  EXPECT_EQ(E_FAIL, PS::GetLogicalLine(part, line));
  EXPECT_EQ(nullptr, line);
}

// ---------------------------------------------------------------------------- related objects

TEST_F(ProductServices, RelatedObjectsOfRoutesAndInsulatedParts) {
  KOVIPLMNavOccurrence_var pipe = Pipe();
  KOVIPLMNavOccurrence_var shoe = ShoeAt(pipe, 3, false);
  KOVListPtrKOVBaseUnknown* related = nullptr;
  ASSERT_EQ(S_OK, PS::GetRelatedObject(pipe, related));
  ASSERT_NE(nullptr, related);
  ASSERT_EQ(1, related->Size());
  EXPECT_EQ(1, KOVComCmp((*related)[1], shoe));
  EXPECT_EQ(E_INVALIDARG, PS::GetRelatedObject(pipe, related));  // must be null on entry
  Release(related);

  KOVIPLMNavOccurrence_var valve = PipingPart("Valve");
  Builder::MakeInsulatedPart(valve);
  // An insulated part with nothing related answers S_OK and leaves the list null. Success
  // therefore does not promise a list, and callers must test the pointer before they use it.
  EXPECT_EQ(S_OK, PS::GetRelatedObject(valve, related));
  EXPECT_EQ(nullptr, related);
  KOVIPLMNavOccurrence_var lagging = builder.Part(root, "Lagging", "L1");
  Builder::AddRelatedObject(valve, lagging);
  ASSERT_EQ(S_OK, PS::GetRelatedObject(valve, related));
  ASSERT_NE(nullptr, related);
  EXPECT_EQ(1, KOVComCmp((*related)[1], lagging));
  Release(related);
  {
    // A failed listing gives the same answer as an empty one, S_OK with a null list, even though
    // the lagging is still related to the valve. The caller cannot tell the two apart.
    ScopedFault fault("KOVITevInsulatedPart::ListRelatedObjects", FaultKind::Fail);
    EXPECT_EQ(S_OK, PS::GetRelatedObject(valve, related));
    EXPECT_EQ(nullptr, related);
  }
}

// Each object misses the conditions for a different reason: the shoe is an insulated piping part
// but also a support, the pump is insulated but belongs to equipment, the valve is piping but not
// insulated and no route, and the feature is no occurrence. All four answer E_FAIL; only null is
// E_INVALIDARG.
TEST_F(ProductServices, RelatedObjectsRefuseSupportsEquipmentAndOtherObjects) {
  KOVIPLMNavOccurrence_var shoe = builder.Part(root, "Shoe", "S");
  Builder::SetApplication(shoe, "KOVPiping");
  Builder::MakeSupport(shoe);
  Builder::MakeInsulatedPart(shoe);
  KOVIPLMNavOccurrence_var pump = builder.Part(root, "Pump", "P");
  Builder::SetApplication(pump, "KOVEquipment");
  Builder::MakeInsulatedPart(pump);
  KOVIPLMNavOccurrence_var valve = PipingPart("Valve");
  KOVBaseUnknown_var feature(Builder::PartOf(valve).get());

  for (KOVBaseUnknown* object :
       {static_cast<KOVBaseUnknown*>(shoe.get()), static_cast<KOVBaseUnknown*>(pump.get()),
        static_cast<KOVBaseUnknown*>(valve.get()), feature.get()}) {
    KOVListPtrKOVBaseUnknown* related = nullptr;
    EXPECT_EQ(E_FAIL, PS::GetRelatedObject(object, related)) << object->IsA();
    EXPECT_EQ(nullptr, related);
  }
  KOVListPtrKOVBaseUnknown* related = nullptr;
  EXPECT_EQ(E_INVALIDARG, PS::GetRelatedObject(nullptr, related));
}

// ---------------------------------------------------------------------- branches on a route

// The main route runs (0, 0, 0) - (500, 0, 0) - (500, 500, 0) with a bend of radius 100 at its
// corner: 400 straight, a 157.08 arc, 400 straight. A branch end rests on it as a point on a
// copy of its curve in the branch's part, at an offset from a copy of one of its points.
class Branches : public ProductServices {
 protected:
  // Half the arc is 100 * (pi / 2) / 2 = 78.54, so the corner point counts as lying at 478.54
  // along the curve. The arc ends at 557.08 and the whole curve at 957.08.
  static constexpr double kToCorner = 400.0 + 50.0 * KOVPIBY2;  // the arc's middle

  // The base set-up comes first, because Bent needs the scene it prepares.
  void SetUp() override {
    ProductServices::SetUp();
    main = Bent();
  }
  KOVIPLMNavOccurrence_var Bent() {
    KOVIPLMNavOccurrence_var route = Rigid(Spec({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}}));
    // Point 2 is the corner. At a right angle a bend takes its radius off each leg, so each
    // straight keeps 500 - 100 = 400.
    EXPECT_EQ(S_OK, Geometry(route)->SetBendRadius(2, 100.0));
    return route;
  }
  // Where a branch end rests: on the curve of the route, the offset (m) from its point.
  struct End {
    // The route is not owned here, so it has to outlive the call to Branch. The offset is in
    // metres while positions come back in millimetres: 0.2 from point 1 is found at 200.
    KOVIPLMNavOccurrence* route;
    int point;
    double offset;
  };
  // A branch in a frame of its own, listed on the main route; each end rests where it is told,
  // or is a plain point.
  KOVIPLMNavOccurrence_var Branch(std::optional<End> first, std::optional<End> last) {
    KOVStandIn::RouteSpec spec = Spec({{0, -300, 0}, {100, -300, 0}, {200, -300, 0}});
    spec.name = "Branch";
    // The frame is shifted, so the branch's own coordinates differ from those of the main route.
    // The curve and the point it rests on are therefore imported into the branch's part before an
    // end is built on them.
    spec.position = Translated(50, 0, 200);
    KOVIPLMNavOccurrence_var branch = Rigid(spec);
    const std::optional<End> ends[] = {first, last};
    for (int i = 0; i < 2; ++i) {
      if (!ends[i])
        continue;
      KOVIPLMNavOccurrence* on = ends[i]->route;
      KOVISpecObject_var curve = Builder::Import(Curve(on), on, branch);
      KOVISpecObject_var reference = Builder::Import(Point(on, ends[i]->point), on, branch);
      KOVISpecObject_var end = Builder::PointOnCurve(branch, curve, reference, ends[i]->offset);
      // Replaces the first or the third of the three points. An end without a value keeps its
      // plain point, which rests on no curve.
      EXPECT_EQ(S_OK, Geometry(branch)->ReplacePoint(end, i == 0 ? 1 : 3, 1));
    }
    // Registers the branch at the corner of the current main route wherever its ends rest, even on
    // another route or on none. The service therefore meets every branch and has to decide from
    // the ends themselves. A test that assigns a new main must do so before it calls this.
    Builder::AddBranchPoint(main, Point(main, 2), branch);
    return branch;
  }
  static KOVISpecObject_var Curve(KOVBaseUnknown* route) {
    KOVISpecObject* raw = nullptr;
    Geometry(route)->GetRouteCurve(raw);
    return KOVTest::Held(raw);
  }
  static KOVISpecObject_var Point(KOVBaseUnknown* route, int index) {
    KOVISpecObject* raw = nullptr;
    Geometry(route)->GetPoint(index, raw);
    return KOVTest::Held(raw);
  }

  KOVIPLMNavOccurrence_var main;
};

TEST_F(Branches, EachEndOnTheMainRouteIsListedWithItsPositionAlongTheBentCurve) {
  KOVIPLMNavOccurrence_var other = Bent();
  KOVIPLMNavOccurrence_var onStart = Branch(End{main, 1, 0.2}, std::nullopt);
  KOVIPLMNavOccurrence_var pastCorner = Branch(std::nullopt, End{main, 2, 0.1});
  KOVIPLMNavOccurrence_var bothEnds = Branch(End{main, 1, 0.0}, End{main, 1, 0.9});
  KOVIPLMNavOccurrence_var onOther = Branch(End{other, 1, 0.2}, std::nullopt);
  KOVIPLMNavOccurrence_var plain = Branch(std::nullopt, std::nullopt);

  KOVListPtrKOVBaseUnknown* branches = nullptr;
  KOVRawColldouble positions;
  ASSERT_EQ(S_OK, PS::ListGeometricalBranch(main, branches, positions));
  ASSERT_NE(nullptr, branches);
  // Five branches are registered and four entries come back: one each for onStart and pastCorner,
  // two for bothEnds, and none for onOther, which rests on another route, or for plain. The order
  // is that of registration, with the first end of a branch before its last.
  ASSERT_EQ(4, branches->Size());
  ASSERT_EQ(4, positions.Size());
  // From the curve's start; the corner's nearest place is the arc's middle; an end at the very
  // start is at 0, which is no negative position.
  const KOVBaseUnknown* expected[] = {onStart, pastCorner, bothEnds, bothEnds};
  // The offset adds to the position of the reference point along the curve. For pastCorner that is
  // 478.54 + 100 = 578.54, which is 21.46 beyond the end of the arc, on the second straight.
  const double at[] = {200.0, kToCorner + 100.0, 0.0, 900.0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(1, KOVComCmp((*branches)[i + 1], const_cast<KOVBaseUnknown*>(expected[i])));
    EXPECT_NEAR(at[i], positions[i + 1], 1e-6);
  }
  const unsigned long held = KOVStandIn::RefCount(bothEnds);
  Release(branches);
  // The branch is in the list twice and each entry holds its own reference, so releasing the list
  // takes the count down by two.
  EXPECT_EQ(held - 2, KOVStandIn::RefCount(bothEnds));
}

TEST_F(Branches, ErrorsAndEndsThatAreNotListed) {
  KOVListPtrKOVBaseUnknown* branches = nullptr;
  KOVRawColldouble positions;
  EXPECT_EQ(S_FALSE, PS::ListGeometricalBranch(main, branches, positions));
  EXPECT_EQ(nullptr, branches);
  EXPECT_EQ(E_INVALIDARG, PS::ListGeometricalBranch(nullptr, branches, positions));
  EXPECT_EQ(E_FAIL, PS::ListGeometricalBranch(PipingPart("V"), branches, positions));
  KOVIPLMNavOccurrence_var branch = Branch(End{main, 1, 0.2}, std::nullopt);
  {
    ScopedFault fault("KOVITevRoute::ListBranches", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, PS::ListGeometricalBranch(main, branches, positions));
  }
  // The positions must be empty on entry, just as the branch list must be null. Otherwise the two
  // could not be matched entry by entry.
  KOVRawColldouble notEmpty{1.0};
  EXPECT_EQ(E_INVALIDARG, PS::ListGeometricalBranch(main, branches, notEmpty));
  ASSERT_EQ(S_OK, PS::ListGeometricalBranch(main, branches, positions));
  EXPECT_EQ(E_INVALIDARG, PS::ListGeometricalBranch(main, branches, positions));  // null on entry
  Release(branches);

  // An end whose curve, reference, main route or position cannot be had is not listed.
  for (const char* failing :
       {"KOVIRPFPointOnCurve::GetCurve", "KOVIRPFPointOnCurve::GetReferencePoint",
        "KOVTevPhysAppServices::GetMainPipeOccFromBranchEndPoint",
        "KOVZRTCreateLengthFromBodyOnWire"}) {
    SCOPED_TRACE(failing);
    ScopedFault fault(failing, FaultKind::Fail);
    KOVRawColldouble none;
    // Losing an end is not an error: the answer is S_OK with a null list. That differs from the
    // S_FALSE of a route on which no branch is registered at all.
    EXPECT_EQ(S_OK, PS::ListGeometricalBranch(main, branches, none));
    EXPECT_EQ(nullptr, branches);
    EXPECT_EQ(0, none.Size());
  }

  // A branch that is no route, or no product, fails the listing; the next ones are still
  // handed out.
  for (const bool isRoute : {false, true}) {
    SCOPED_TRACE(isRoute ? "no product" : "no route");
    // A fresh main route for each pass keeps the branches registered earlier out of the count of
    // one below.
    main = Bent();
    KOVIPLMNavOccurrence_var refused =
        isRoute ? Branch(std::nullopt, std::nullopt) : PipingPart("V");
    if (isRoute)
      KOVStandIn::Refuse(refused, IID_KOVIPrdObject);
    else
      Builder::AddBranchPoint(main, Point(main, 2), refused);
    // Registered after the refused one, so it can only be found if the walk goes on past the
    // failure.
    KOVIPLMNavOccurrence_var listed = Branch(End{main, 1, 0.2}, std::nullopt);
    KOVRawColldouble found;
    // The call fails and still hands out a list. The caller has to release it on E_FAIL too, or
    // the references in it are lost.
    EXPECT_EQ(E_FAIL, PS::ListGeometricalBranch(main, branches, found));
    ASSERT_NE(nullptr, branches);
    ASSERT_EQ(1, branches->Size());
    EXPECT_EQ(1, KOVComCmp((*branches)[1], listed));
    EXPECT_NEAR(200.0, found[1], 1e-6);
    Release(branches);
    KOVStandIn::Answer(refused, IID_KOVIPrdObject);
  }
}

// ----------------------------------------------------------------------- HVAC size tables

class HVACSizes : public ProductServices {
 protected:
  KOVStandIn::SizeTableSpec Table() {
    KOVStandIn::SizeTableSpec table;
    table.rows = {{"300x200", "Rectangular"}, {"400", "Round"}};
    return table;
  }
  // A straight route of the HVAC application. Its size and shape are compared with the rows of the
  // table, so the defaults match the Round row when the size is 400.
  KOVIPLMNavOccurrence_var Duct(const std::string& size, const std::string& shape = "Round") {
    KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}});
    spec.application = "KOVHVAC";
    spec.name = "Duct";
    KOVIPLMNavOccurrence_var duct = Rigid(spec);
    Builder::SetAttribute(duct, "V_Size", size);
    Builder::SetAttribute(duct, "V_Shape", shape);
    return duct;
  }
};

TEST_F(HVACSizes, RouteIsNonStandardWhenNoRowOfItsSpecificationsTableMatches) {
  Builder::SizeTable(Table());
  struct Case {
    const char* name;
    std::string size, shape;
    unsigned char flag;
  };
  // A row has to match in every criterion at once. 400 is in the table, but only as Round, so 400
  // with Flat is non-standard just like the unknown 999.
  for (const Case& c : {Case{"listed", "400", "Round", 0}, Case{"other shape", "400", "Flat", 1},
                        Case{"unknown size", "999", "Round", 1}}) {
    SCOPED_TRACE(c.name);
    unsigned char flag = 7;
    EXPECT_EQ(S_OK, PS::CheckIfHVACRouteIsNonStandard(Duct(c.size, c.shape), flag));
    EXPECT_EQ(c.flag, flag);
  }
  // A route whose specification the physical view does not know is looked up by name.
  ScopedFault fault("KOVITevPhysical::GetSpecification", FaultKind::Fail);
  unsigned char flag = 7;
  EXPECT_EQ(S_OK, PS::CheckIfHVACRouteIsNonStandard(Duct("999"), flag));
  EXPECT_EQ(1, flag);
}

TEST_F(HVACSizes, WallThicknessIsNoCriterion) {
  KOVStandIn::SizeTableSpec table = Table();
  // This leaves wall thickness as the only sizing attribute. The check ignores it, so no criterion
  // remains and any row will do, even for a duct of size 999.
  table.portAttributes = {"V_WallThickness"};
  Builder::SizeTable(table);
  KOVIPLMNavOccurrence_var duct = Duct("999");
  // The duct is given the attribute so that the result cannot be mixed up with the failure of a
  // route that lacks a sizing attribute, which ErrorsOfTheCheck covers.
  Builder::SetLengthAttribute(duct, "V_WallThickness", 0.001);
  unsigned char flag = 7;
  EXPECT_EQ(S_OK, PS::CheckIfHVACRouteIsNonStandard(duct, flag));
  EXPECT_EQ(0, flag) << "no criteria: every row matches";
  table.rows.clear();
  Builder::SizeTable(table);
  // With no criteria and no rows there is nothing left to match, and the same duct becomes
  // non-standard.
  EXPECT_EQ(S_OK, PS::CheckIfHVACRouteIsNonStandard(duct, flag));
  EXPECT_EQ(1, flag);
}

TEST_F(HVACSizes, ErrorsOfTheCheck) {
  struct Case {
    const char* name;
    long rc;
    void (*setUp)(KOVStandIn::SizeTableSpec&);
    const char* fault;
  };
  const Case cases[] = {
      {"switch off", E_INVALIDARG, [](KOVStandIn::SizeTableSpec& t) { t.resourceSwitch = 0; },
       nullptr},
      {"no main specification", E_FAIL,
       [](KOVStandIn::SizeTableSpec& t) { t.mainSpecification.clear(); }, nullptr},
      {"no sizing attributes", E_FAIL,
       [](KOVStandIn::SizeTableSpec& t) { t.portAttributes.clear(); }, nullptr},
      {"attribute the route lacks", E_FAIL,
       [](KOVStandIn::SizeTableSpec& t) { t.portAttributes.push_back("V_Width"); }, nullptr},
      {"attribute without column", E_FAIL,
       [](KOVStandIn::SizeTableSpec& t) { t.columns.pop_back(); }, nullptr},
      {"table read fails", E_FAIL, [](KOVStandIn::SizeTableSpec&) {},
       "KOVITevSpecResource::GetTable"},
      {"no row filter", E_FAIL, [](KOVStandIn::SizeTableSpec&) {},
       "KOVITevSpecResource::GetRowFilter"},
      {"attribute read fails", E_FAIL, [](KOVStandIn::SizeTableSpec&) {},
       "KOVITevAttribute::GetAttribute"},
  };
  // Each case starts from a fresh table and either changes it before it is installed or arms a
  // fault, never both. Only the switched-off resource counts as a wrong argument; the others
  // answer E_FAIL. Size 999 would give flag 1 if the check went through, so the 0 shows that an
  // error never reports non-standard.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVStandIn::SizeTableSpec table = Table();
    c.setUp(table);
    Builder::SizeTable(table);
    KOVIPLMNavOccurrence_var duct = Duct("999");
    std::optional<ScopedFault> fault;
    // Armed only after the table and the duct are built, so the fault hits the check and not the
    // set-up. It is lifted at the end of each pass.
    if (c.fault)
      fault.emplace(c.fault, FaultKind::Fail);
    unsigned char flag = 7;
    EXPECT_EQ(c.rc, PS::CheckIfHVACRouteIsNonStandard(duct, flag));
    EXPECT_EQ(0, flag);
  }
}

TEST_F(HVACSizes, OtherApplicationsAndObjectsAreRefused) {
  Builder::SizeTable(Table());
  unsigned char flag = 7;
  EXPECT_EQ(E_INVALIDARG, PS::CheckIfHVACRouteIsNonStandard(Pipe(), flag));
  EXPECT_EQ(0, flag);
  EXPECT_EQ(E_INVALIDARG, PS::CheckIfHVACRouteIsNonStandard(PipingPart("V"), flag));
  EXPECT_EQ(E_INVALIDARG, PS::CheckIfHVACRouteIsNonStandard(KOVIPLMNavOccurrence_var(), flag));
  KOVIPLMNavOccurrence_var duct = Duct("999");
  // A duct without the physical interface fails, while a duct whose physical view merely cannot
  // name its specification is still checked by name.
  KOVStandIn::Refuse(duct, IID_KOVITevPhysical);
  EXPECT_EQ(E_FAIL, PS::CheckIfHVACRouteIsNonStandard(duct, flag));
}

TEST_F(HVACSizes, NetworkOfDuctsAndParts) {
  Builder::SizeTable(Table());
  const KOVBaseUnknown_var standard(Duct("400").get()), special(Duct("999").get()),
      parametric(Parametric("NewReference", "NewFrom").get());
  unsigned char flag = 7;
  // For a duct the network asks the size check instead of the two attributes: a non-standard duct
  // counts as parametric, a standard one does not. The listed 400 duct thus makes the whole answer
  // 0 although the valve passes.
  EXPECT_EQ(S_OK, PS::CheckIfNetworkIsParameteric({standard, parametric}, flag));
  EXPECT_EQ(0, flag);
  EXPECT_EQ(S_OK, PS::CheckIfNetworkIsParameteric({special, parametric}, flag));
  EXPECT_EQ(1, flag);
}

// --------------------------------------------------------------------------- placing products

class PositionProduct : public ProductServices {
 protected:
  void SetUp() override {
    ProductServices::SetUp();
    // The skid is raised by 500 and the pump sits at its origin, so the pump starts at (0, 0, 500)
    // in the plant. The offset makes a mix-up of local and global coordinates show in the results.
    skid = builder.Part(root, "Skid", "Skid", Translated(0, 0, 500));
    pump = builder.Part(skid, "Pump", "Pump");
    // A box whose base centre is (10, 0, 0) in the pump's frame.
    Builder::Point(pump, KOVMathPoint(0, -5, 0));
    Builder::Point(pump, KOVMathPoint(20, 5, 10));
  }
  KOVMathVector Origin() {
    KOVMathTransformation position;
    // The argument 1 asks for the position in the plant and not relative to the skid, which is why
    // an unmoved pump reads (0, 0, 500).
    KOVIFluMovable_var(pump)->GetPosition(position, 1);
    return position.GetTranslation();
  }
  KOVIPrdObject* Pump() { return KOVIPrdObject_var(pump).get(); }

  KOVIPLMNavOccurrence_var skid, pump;
};

TEST_F(PositionProduct, PlacesTheOriginOrTheBaseCentreInGlobalCoordinates) {
  const KOVIPrdObject_var product = pump;
  EXPECT_EQ(S_OK, PS::PositionProduct(product, Translated(100, 200, 300), 0));
  EXPECT_TRUE(Near(KOVMathVector(100, 200, 300), Origin()));

  // Takes the pump away from the first target, so the second placement cannot pass on the strength
  // of the first.
  KOVIFluMovable_var(pump)->SetPosition(KOVMathTransformation(), 0);
  EXPECT_EQ(S_OK, PS::PositionProduct(product, Translated(100, 200, 300), 1));
  // In mode 1 the base centre lands on the target, so the origin ends up short of it by the
  // centre's offset: 100 - 10 = 90 in X, with Y and Z unchanged.
  EXPECT_TRUE(Near(KOVMathVector(90, 200, 300), Origin()));
}

TEST_F(PositionProduct, RefusedMoveIsAnsweredAndRootsAndOrphansAreRefused) {
  const KOVIPrdObject_var product = pump;
  {
    ScopedFault fault("KOVIFluMovable::SetRelativePosition", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, PS::PositionProduct(product, Translated(100, 0, 0), 0));
    EXPECT_TRUE(Near(KOVMathVector(0, 0, 500), Origin()));
  }
  {
    // A parent that cannot be read is a failure, E_FAIL. The root, which has no parent to be
    // placed in, is refused as a wrong argument further down.
    ScopedFault fault("KOVIPrdObject::GetFatherProduct", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, PS::PositionProduct(product, Translated(100, 0, 0), 0));
  }
  {
    // Here the call raises instead of returning a failure. The service has to turn that into
    // E_FAIL and not let it through to the caller.
    ScopedFault fault("KOVIFluMovable::GetPosition", FaultKind::Raise);
    EXPECT_EQ(E_FAIL, PS::PositionProduct(product, Translated(100, 0, 0), 0));
  }
  EXPECT_EQ(E_INVALIDARG, PS::PositionProduct(nullptr, Translated(100, 0, 0), 0));
  EXPECT_EQ(E_INVALIDARG, PS::PositionProduct(KOVIPrdObject_var(root), Translated(1, 0, 0), 0));
  KOVStandIn::Refuse(pump, IID_KOVIFluMovable);
  EXPECT_EQ(E_INVALIDARG, PS::PositionProduct(product, Translated(100, 0, 0), 0));
  // The interface must answer again before Origin is called, because Origin reads the position
  // through it.
  KOVStandIn::Answer(pump, IID_KOVIFluMovable);
  EXPECT_TRUE(Near(KOVMathVector(0, 0, 500), Origin()));
}

// The local position needs the parent's position and, in mode 1, the base centre: when either
// read fails the product stays where it is and the failure is answered.
TEST_F(PositionProduct, UnreadParentPositionOrBaseCentreLeavesTheProduct) {
  const KOVIPrdObject_var product = pump;
  struct Case {
    const char* point;
    int mode;
  };
  for (const Case& c :
       {Case{"KOVIFluMovable::GetPosition", 0}, Case{"KOV3DBoundingBoxRender::GetBoundingBox", 1},
        Case{"KOVI3DGeoVisu::GetRep", 1}}) {
    SCOPED_TRACE(c.point);
    // The fault fires once, and the hit count below proves that the service really reached this
    // call. Without that count, an E_FAIL from some other cause would pass as well.
    KOVStandIn::ArmFault(c.point, FaultKind::Fail, KOVStandIn::FaultCount::Once);
    EXPECT_EQ(E_FAIL, PS::PositionProduct(product, Translated(100, 200, 300), c.mode));
    EXPECT_EQ(1, KOVStandIn::FaultHits(c.point));
    // Disarmed before Origin, which calls GetPosition itself and must read the true place of the
    // pump.
    KOVStandIn::DisarmFault(c.point);
    EXPECT_TRUE(Near(KOVMathVector(0, 0, 500), Origin()));
  }
  // A parent that can be moved but not read in the plant's coordinates.
  KOVStandIn::Refuse(skid, IID_KOVIFluMovable);
  EXPECT_EQ(E_FAIL, PS::PositionProduct(product, Translated(100, 200, 300), 0));
  KOVStandIn::Answer(skid, IID_KOVIFluMovable);
  EXPECT_TRUE(Near(KOVMathVector(0, 0, 500), Origin()));
  // A product with nothing to measure has no base centre to place.
  KOVIPLMNavOccurrence_var empty = builder.Part(skid, "Pump", "Empty");
  // Mode 1 has to measure the part and fails on one without geometry. Mode 0 only moves the
  // origin, so the same part can be placed in the next line.
  EXPECT_EQ(E_FAIL, PS::PositionProduct(KOVIPrdObject_var(empty), Translated(100, 0, 0), 1));
  EXPECT_EQ(S_OK, PS::PositionProduct(KOVIPrdObject_var(empty), Translated(100, 0, 0), 0));
}

}  // namespace
