// Branch references on a main route: the searches of the update manager for the branch
// routes, rigid branches and insulations resting on a main-route point, and the re-anchoring
// services of the update-part services that move such references to another route point with
// their offsets recomputed, so that the branch or the insulation stays where it was.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KOVError.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVMathConstants.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

// The private steps of the update manager's branch references.
struct KOVL3dUpdateManagerBranchProbe {
  // With `onMain` 0 the test passes each point on curve together with its branch route; with
  // `onMain` 1 it passes the rigid branch's point and leaves `routes` empty. An empty `references`
  // list beside a filled `routes` list gives E_FAIL.
  static long ForPlaceOnPort(KOVL3dUpdateManager& manager, KOVISpecObject* point,
                             const KOVListValKOVBaseUnknown_var& references,
                             const KOVListValKOVBaseUnknown_var& routes, KOVIL3dRoute* main,
                             unsigned char onMain) {
    return manager.ManageFlexAndRigidBranchCaseForPlaceOnPort(point, references, routes, main,
                                                              onMain);
  }
  // `index` counts the route points from 1, and an index past the last one gives E_INVALIDARG. The
  // three result lists must be empty on entry. S_FALSE with `found` 0 means that nothing rests on
  // the node. On success the caller owns the pointers in `products` and `points` and has to
  // release them.
  static long AtNodeBeingRemoved(KOVL3dUpdateManager& manager, KOVIL3dRoute* main, int index,
                                 unsigned char& found, KOVListPtrKOVBaseUnknown& products,
                                 KOVListPtrKOVBaseUnknown& points, KOVRawCollint& directions) {
    return manager.GetBranchWithExtrPointingToNodeBeingRemoved(main, index, found, products, points,
                                                               directions);
  }
  static long GridParts(KOVL3dUpdateManager& manager, KOVBaseUnknown* main, KOVISpecObject* point,
                        unsigned char& found, KOVListValKOVBaseUnknown_var& references,
                        KOVListValKOVBaseUnknown_var& objects) {
    return manager.CheckIfPtIsReferredByRigidBranchOrGridPart(main, point, found, references,
                                                              objects);
  }
  // The request must already hold both the route extremity and the part port placed there. A null
  // request gives E_FAIL.
  static long ForBranchCases(KOVL3dUpdateManager& manager, KOVIL3dRoute* main,
                             KOVL3dPartPositionData* request) {
    return manager.ManageForBranchCases(main, request);
  }
  // The contract is the one of the branch search above: S_FALSE for nothing found, E_INVALIDARG
  // for an index outside the route, and pointers in the first two lists that the caller releases.
  static long InsulationsAtNode(KOVL3dUpdateManager& manager, KOVIL3dRoute* main, int index,
                                unsigned char& found, KOVListPtrKOVBaseUnknown& first,
                                KOVListPtrKOVBaseUnknown& second, KOVRawCollint& third) {
    return manager.GetInsulationWithExtrPointingToNodeBeingRemoved(main, index, found, first,
                                                                   second, third);
  }
};

namespace {

using KOVStandIn::BranchSpec;
using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using KOVTest::Held;
using KOVTest::Near;

// The whole quarter arc is 50 pi, about 157.08 mm, so this is about 78.54 mm. Tests add it twice
// to walk through the whole bend and once to measure from the middle of the bend.
constexpr double kHalfQuarterArc100 = 25.0 * KOVPI;  // half of a quarter bend of radius 100

// These lists hold bare pointers, so emptying one would not give the references back. Each entry
// that is not null is released first, counting from 1, and the list is then emptied so that it can
// be handed to a search again.
void ReleaseAll(KOVListPtrKOVBaseUnknown& list) {
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i])
      list[i]->Release();
  list.RemoveAll();
}

// A test calls `Main` first, because `Branch`, `OnCurve` and `ChangeRef` all work on the `main`
// route it sets. Coordinates are in millimetres while curve offsets are in thousands of them:
// `Branch(1, 0.4)` on a straight route starting at 0 rests at x = 400.
class BranchReferences : public KOVTest::RouteScene {
 protected:
  // A main route through the points (radius 100 at its inner corners) with insulation.
  void Main(std::vector<KOVMathPoint> points) {
    KOVStandIn::RouteSpec spec = Spec(std::move(points));
    spec.name = "Main";
    spec.insulated = true;
    main = Rigid(spec);
    mainRoute = main;
    int count = 0;
    mainRoute->GetNumberOfPoints(count);
    // Only inner points can carry a bend, so the first and the last are left out. A route of three
    // points gets one radius, at point 2, and a route of two points gets none.
    for (int i = 2; i < count; ++i)
      Geometry(main)->SetBendRadius(i, 100.0);
  }
  // `node` is the 1-based route point the branch is anchored on and `offset` the distance along
  // the route from there, so node 2 at x = 500 with offset 0.1 puts the branch end at x = 600.
  KOVIPLMNavOccurrence_var Branch(int node, double offset, const char* name = "Branch",
                                  bool rigid = false) {
    BranchSpec spec;
    spec.name = name;
    spec.node = node;
    spec.offset = offset;
    spec.rigid = rigid;
    spec.points = {{0, -800, 0}};
    return builder.Branch(root, main, spec);
  }
  KOVISpecObject_var OnCurve(KOVBaseUnknown* branch) {
    return Builder::BranchPointOnCurve(branch, main);
  }
  // A failed expectation does not stop the test, so `at` is returned even when the point could not
  // be read. The comparison in the caller then works on its initial value.
  static KOVMathPoint Global(const KOVISpecObject_var& point, KOVBaseUnknown* context) {
    KOVMathPoint at;
    EXPECT_EQ(S_OK, KOVL3dGeometryServices::GetMathPoint(point, at, context));
    return at;
  }
  // The value is read while the temporary holder still owns the parameter; the holder gives it
  // back at the end of the statement. The getter's result is not checked, so use this only on a
  // point on curve that has an offset parameter.
  static double Offset(const KOVISpecObject_var& onCurve) {
    KOVIVrqParm* raw = nullptr;
    KOVIRPFPointOnCurve_var(onCurve)->GetOffsetParameter(raw);
    return Held(raw)->Value();
  }
  static KOVISpecObject_var Reference(const KOVISpecObject_var& onCurve) {
    KOVISpecObject* raw = nullptr;
    KOVIRPFPointOnCurve_var(onCurve)->GetReferencePoint(raw);
    return Held(raw);
  }
  // The main-route point the reference copies (the reference itself when it is no copy).
  static KOVBaseUnknown_var Anchor(const KOVISpecObject_var& onCurve) {
    const KOVISpecObject_var reference = Reference(onCurve);
    KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
    KOVTevProdServices::GetImportFeatureSourceShallow(reference, product, source, sourceProduct, 0,
                                                      0, nullptr);
    // The two products are not needed, but the call hands them out as references to be released. A
    // temporary holder that ends with the statement does that.
    Held(product);
    Held(sourceProduct);
    return source ? Held(source) : KOVBaseUnknown_var(reference.get());
  }
  // The list holds just the one point on curve. With both flags 0 the offset becomes the straight
  // distance from the new route point; `routeBranch` 1 measures it along the route from the middle
  // of the bend; `other` 1 lets `branch` be null and makes the route point itself the reference.
  long ChangeRef(KOVBaseUnknown* branch, int index, const KOVISpecObject_var& onCurve,
                 unsigned char routeBranch = 0, unsigned char other = 0) {
    KOVBaseUnknown_var branchObject(branch);
    KOVListValKOVBaseUnknown_var list;
    list.Append(KOVBaseUnknown_var(onCurve.get()));
    return KOVL3dUpdatePartServices::ChangeExtRefOfBranch(branchObject, KOVBaseUnknown_var(main),
                                                          index, list, routeBranch, other);
  }

  KOVIPLMNavOccurrence_var main;
  KOVIL3dRoute_var mainRoute;
};

// ---------------------------------------------------------------- re-anchoring

TEST_F(BranchReferences, StraightReanchoringMeasuresTheDistanceAndKeepsTheBranchEnd) {
  // The points lie on one line, so the radius at point 2 makes no bend and distances can be read
  // from x. The branch end at 400 is 250 past point 2 at 150, which gives the new offset 0.25.
  Main({{0, 0, 0}, {150, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(1, 0.4);
  const KOVISpecObject_var onCurve = OnCurve(branch);
  // Keep hold of the old reference before the change, since afterwards the point on curve no
  // longer leads to it and its removal from the model could not be checked.
  const KOVISpecObject_var oldReference = Reference(onCurve);
  ASSERT_TRUE(Near({400, 0, 0}, Global(onCurve, branch)));

  ASSERT_EQ(S_OK, ChangeRef(branch, 2, onCurve));
  EXPECT_NEAR(0.25, Offset(onCurve), 1e-12);
  EXPECT_EQ(1, KOVComCmp(Anchor(onCurve), PointAt(mainRoute, 2)));
  EXPECT_TRUE(Near({400, 0, 0}, Global(onCurve, branch), 1e-9));
  // Nothing points to the old reference any more: it is gone from the model.
  EXPECT_EQ(nullptr, Held(oldReference->GetFather()).get());
}

TEST_F(BranchReferences, RouteBranchOffsetRunsFromTheMiddleOfTheBend) {
  Main({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  // 300 mm past the corner on the outgoing leg: 900 straight, the quarter arc, 200 straight.
  const KOVIPLMNavOccurrence_var branch =
      Branch(1, (900.0 + 2 * kHalfQuarterArc100 + 200.0) / 1000);
  const KOVISpecObject_var onCurve = OnCurve(branch);
  ASSERT_TRUE(Near({1000, 300, 0}, Global(onCurve, branch), 1e-9));

  // Point 2 is the corner itself, but the route passes it on the arc. The service therefore starts
  // from the middle of the arc: half the arc, 78.54, plus 200 of straight gives 278.54, or
  // 0.27854. The straight distance from the corner would have been 0.3.
  ASSERT_EQ(S_OK, ChangeRef(branch, 2, onCurve, 1));
  EXPECT_NEAR(0.27854, Offset(onCurve), 1e-5);
  EXPECT_NEAR((200.0 + kHalfQuarterArc100) / 1000.0, Offset(onCurve), 1e-12);
  // The route point itself is the reference; the end has not moved.
  EXPECT_EQ(1, KOVComCmp(Reference(onCurve), PointAt(mainRoute, 2)));
  EXPECT_TRUE(Near({1000, 300, 0}, Global(onCurve, branch), 1e-9));

  // At the first point there is no bend: the straight distance. At the last, no segment runs
  // forward from it.
  ASSERT_EQ(S_OK, ChangeRef(branch, 1, onCurve, 1));
  // The straight line from the origin to (1000, 300) is about 1044.03 long, so the offset is about
  // 1.04403 and not the 1.25708 measured along the route when the branch was made.
  EXPECT_NEAR(std::hypot(1000.0, 300.0) / 1000.0, Offset(onCurve), 1e-12);
  // Index 3 is a valid point of this route, hence E_FAIL from the measurement and not the
  // E_INVALIDARG that an index outside 1 to 3 gives.
  EXPECT_EQ(E_FAIL, ChangeRef(branch, 3, onCurve, 1));
}

TEST_F(BranchReferences, ReanchoringRefusesBadInputWithNothingChanged) {
  Main({{0, 0, 0}, {150, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(1, 0.4);
  const KOVISpecObject_var onCurve = OnCurve(branch);
  const KOVBaseUnknown_var anchor = Anchor(onCurve);
  // The route has three points counted from 1, so 0 and 4 are the nearest indices outside the
  // range on either side.
  for (const int index : {0, 4})
    EXPECT_EQ(E_INVALIDARG, ChangeRef(branch, index, onCurve)) << index;
  EXPECT_EQ(E_INVALIDARG, ChangeRef(nullptr, 2, onCurve));
  // A route point in the list is refused because it is no point on curve: it has neither a
  // reference nor an offset that could be replaced.
  EXPECT_EQ(E_INVALIDARG, ChangeRef(branch, 2, KOVISpecObject_var(PointAt(mainRoute, 1))));
  KOVBaseUnknown_var branchObject(branch.get());
  // The empty list is what is refused here. The index is passed as an lvalue whose owner is a
  // temporary; that temporary lives until the end of the full expression, so the integer outlasts
  // the call.
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdatePartServices::ChangeExtRefOfBranch(
                              branchObject, KOVBaseUnknown_var(main), *std::make_unique<int>(2),
                              KOVListValKOVBaseUnknown_var(), 0, 0));
  // The anchor and the offset are checked together, since changing one without the other would
  // shift the branch along the route.
  EXPECT_EQ(1, KOVComCmp(Anchor(onCurve), anchor));
  EXPECT_NEAR(0.4, Offset(onCurve), 1e-12);

  // Another object: the branch is not looked at, the route point itself becomes the reference.
  ASSERT_EQ(S_OK, ChangeRef(nullptr, 2, onCurve, 0, 1));
  EXPECT_EQ(1, KOVComCmp(Reference(onCurve), PointAt(mainRoute, 2)));
  EXPECT_NEAR(0.25, Offset(onCurve), 1e-12);
}

TEST_F(BranchReferences, AReferenceWhoseOffsetCannotBeHadKeepsItsOldReference) {
  Main({{0, 0, 0}, {150, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(1, 0.4);
  const KOVISpecObject_var onCurve = OnCurve(branch);
  const KOVISpecObject_var oldReference = Reference(onCurve);
  {
    // With the offset parameter out of reach the old position cannot be carried over, so the call
    // has to fail and leave the reference as it is.
    ScopedFault fault("KOVIRPFPointOnCurve::GetOffsetParameter", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, ChangeRef(branch, 2, onCurve));
  }
  // A bend offset that cannot be measured (no segment forward of the last point).
  EXPECT_EQ(E_FAIL, ChangeRef(branch, 3, onCurve, 1));
  // An offset that cannot be valuated or set back: the new reference is taken back with it.
  for (const char* call : {"KOVIVrqParm::Valuate", "KOVIRPFPointOnCurve::SetOffsetParameter"})
    for (const KOVStandIn::FaultKind kind : {FaultKind::Fail, FaultKind::Raise}) {
      SCOPED_TRACE(call);
      // The fault strikes once, so only the first call of that name is hit and later calls, such
      // as those made while undoing the change, go through.
      ScopedFault fault(call, kind, KOVStandIn::FaultCount::Once);
      try {
        // A raised error may either come back as E_FAIL or leave the service as a thrown KOVError,
        // and the test accepts both. The handler below makes sure that a plain failure does not
        // throw.
        EXPECT_EQ(E_FAIL, ChangeRef(branch, 2, onCurve));
      } catch (KOVError* error) {
        EXPECT_EQ(FaultKind::Raise, kind);
        Flush(error);
      }
    }
  // The raised faults can leave a last error behind; it is cleared before the state of the model
  // is judged.
  KOVError::KOVCleanLastError();
  // This compares the reference object itself and not its anchor: a fresh copy of the same route
  // point would pass an anchor check although the old reference had been lost.
  EXPECT_EQ(1, KOVComCmp(Reference(onCurve), oldReference));
  EXPECT_TRUE(Near({400, 0, 0}, Global(onCurve, branch), 1e-9));
}

TEST_F(BranchReferences, AnOldReferenceOtherFeaturesStillUseStays) {
  Main({{0, 0, 0}, {150, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(1, 0.4);
  const KOVISpecObject_var onCurve = OnCurve(branch);
  const KOVISpecObject_var oldReference = Reference(onCurve);
  // The projection is a second user of the old reference. When the branch lets go of that
  // reference it still has this user, so it must keep its father in the model, unlike in the
  // straight re-anchoring test.
  const KOVISpecObject_var user = Builder::Projection(branch, oldReference, oldReference);
  ASSERT_EQ(S_OK, ChangeRef(branch, 2, onCurve));
  EXPECT_NE(nullptr, Held(oldReference->GetFather()).get());
}

TEST_F(BranchReferences, PassThroughsGiveTheBranchServicesAnswers) {
  Main({{0, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(1, 0.4);
  const KOVIPLMNavOccurrence_var rigid = Branch(1, 0.2, "Rigid", true);
  KOVListValKOVBaseUnknown_var points;
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::GetThePtOnCurveOnBranchRoute(
                      KOVBaseUnknown_var(branch), KOVBaseUnknown_var(main), points));
  ASSERT_EQ(1, points.Size());
  EXPECT_EQ(1, KOVComCmp(points[1], OnCurve(branch)));
  KOVBaseUnknown_var onMain;
  KOVISpecObject* branchPoint = nullptr;
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::GetThePtOnCurveOnMainRoute(
                      KOVBaseUnknown_var(rigid), KOVBaseUnknown_var(main), KOVBaseUnknown_var(),
                      onMain, branchPoint));
  Held(branchPoint);
  EXPECT_EQ(1, KOVComCmp(onMain, OnCurve(rigid)));
  KOVBaseUnknown_var moved(rigid.get());
  EXPECT_EQ(S_OK,
            KOVL3dUpdatePartServices::MoveBranchPort(moved, KOVBaseUnknown_var(main), {0, 0, 5}));
  // The rigid branch rests on the main route and not on this other branch, so naming the latter as
  // its main route fails.
  EXPECT_EQ(E_FAIL,
            KOVL3dUpdatePartServices::MoveBranchPort(moved, KOVBaseUnknown_var(branch), {0, 0, 5}));
}

// ---------------------------------------------------------------- searches

TEST_F(BranchReferences, BranchSearchReportsEachPointOnCurveOfTheBranchesOnThePoint) {
  Main({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  KOVL3dUpdateManager manager;
  // Start from 1 so that the 0 expected below proves the search wrote the flag even though it
  // found nothing.
  unsigned char found = 1;
  KOVListValKOVBaseUnknown_var references, routes;
  KOVListValKOVMathPoint positions;
  // No branch at all.
  ASSERT_EQ(S_OK, manager.CheckIfPtIsReferredByBranch(main, PointAt(mainRoute, 2), found,
                                                      references, routes, &positions));
  EXPECT_EQ(0, found);
  EXPECT_EQ(0, references.Size());

  const KOVIPLMNavOccurrence_var near = Branch(2, 0.1, "Near");
  // This one is anchored on point 1 and lies at x = 100. It must not be reported for point 2,
  // which is why two references are expected below from three branches.
  const KOVIPLMNavOccurrence_var other = Branch(1, 0.1, "Other");
  BranchSpec bypass;
  bypass.name = "Bypass";
  bypass.node = 2;
  bypass.offset = 0.3;
  bypass.points = {{0, -500, 0}};
  const KOVIPLMNavOccurrence_var both = builder.Branch(root, main, bypass);
  // Its other end rests on the same point, further along.
  {
    KOVISpecObject_var curve = Reference(OnCurve(both));
    (void)curve;
  }
  ASSERT_EQ(S_OK, manager.CheckIfPtIsReferredByBranch(main, PointAt(mainRoute, 2), found,
                                                      references, routes, &positions));
  EXPECT_EQ(1, found);
  ASSERT_EQ(2, references.Size());
  ASSERT_EQ(2, routes.Size());
  ASSERT_EQ(2, positions.Size());
  EXPECT_EQ(1, KOVComCmp(references[1], OnCurve(near)));
  EXPECT_EQ(1, KOVComCmp(routes[1], near));
  EXPECT_EQ(1, KOVComCmp(routes[2], both));
  EXPECT_TRUE(Near({600, 0, 0}, positions[1]));
  EXPECT_TRUE(Near({800, 0, 0}, positions[2]));

  // The refusal comes before the results are touched: the lists still hold the two entries of the
  // previous search. The positions are optional, as the null last argument shows.
  EXPECT_EQ(E_INVALIDARG, manager.CheckIfPtIsReferredByBranch(nullptr, PointAt(mainRoute, 2), found,
                                                              references, routes, nullptr));
  EXPECT_EQ(2, references.Size());
  {
    ScopedFault fault("KOVFluBranchServices::GetThePtOnCurveOnBranchRoute", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, manager.CheckIfPtIsReferredByBranch(main, PointAt(mainRoute, 2), found,
                                                          references, routes, nullptr));
  }
}

TEST_F(BranchReferences, RigidBranchSearchReadsTheBranchPortsOfTheMainRoute) {
  Main({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  KOVL3dUpdateManager manager;
  unsigned char found = 0;
  KOVListValKOVBaseUnknown_var references, routes;
  KOVListValKOVMathPoint positions;
  // No branch port yet: nothing found.
  found = 1;
  EXPECT_EQ(S_OK, manager.CheckIfPtIsReferredByRigidBranch(main, PointAt(mainRoute, 2), found,
                                                           references, routes, nullptr));
  EXPECT_EQ(0, found);
  EXPECT_EQ(0, references.Size());
  // Anchored on point 2 at x = 500 with offset 0.25, it should be reported at x = 750. The other
  // rigid branch, on point 1, serves to show that the search filters by point.
  const KOVIPLMNavOccurrence_var rigid = Branch(2, 0.25, "Rigid", true);
  const KOVIPLMNavOccurrence_var elsewhere = Branch(1, 0.1, "Elsewhere", true);
  ASSERT_EQ(S_OK, manager.CheckIfPtIsReferredByRigidBranch(main, PointAt(mainRoute, 2), found,
                                                           references, routes, &positions));
  EXPECT_EQ(1, found);
  ASSERT_EQ(1, references.Size());
  EXPECT_EQ(1, KOVComCmp(references[1], OnCurve(rigid)));
  EXPECT_EQ(1, KOVComCmp(routes[1], rigid));
  EXPECT_TRUE(Near({750, 0, 0}, positions[1]));

  KOVListValKOVBaseUnknown_var objects;
  // Asking for point 1 turns the answer round: now only `elsewhere` is reported. The list
  // `references` still holds the result of the search before, and only `objects` is checked here.
  ASSERT_EQ(S_OK, KOVL3dUpdateManagerBranchProbe::GridParts(manager, main, PointAt(mainRoute, 1),
                                                            found, references, objects));
  ASSERT_EQ(1, objects.Size());
  EXPECT_EQ(1, KOVComCmp(objects[1], elsewhere));
  {
    ScopedFault fault("KOVITevRoute::ListObjectsAtBranchPorts", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, manager.CheckIfPtIsReferredByRigidBranch(main, PointAt(mainRoute, 2), found,
                                                               references, routes, nullptr));
  }
}

TEST_F(BranchReferences, PlacementCorrectionSetsTheDistanceFromTheNodePoint) {
  Main({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(1, 0.75);  // at 750
  const KOVIPLMNavOccurrence_var rigid = Branch(1, 0.6, "Rigid", true);
  KOVL3dUpdateManager manager;
  KOVListValKOVBaseUnknown_var references, routes;
  references.Append(KOVBaseUnknown_var(OnCurve(branch).get()));
  routes.Append(KOVBaseUnknown_var(branch.get()));
  // The point the part was placed on: 250 mm before the branch end.
  ASSERT_EQ(S_OK, KOVL3dUpdateManagerBranchProbe::ForPlaceOnPort(manager, PointAt(mainRoute, 2),
                                                                 references, routes, mainRoute, 0));
  EXPECT_NEAR(0.25, Offset(OnCurve(branch)), 1e-12);
  KOVListValKOVBaseUnknown_var onMain;
  // The rigid branch's point lies at x = 600, which is 100 past the node point at 500, so its
  // offset goes from 0.6 to 0.1.
  onMain.Append(KOVBaseUnknown_var(OnCurve(rigid).get()));
  ASSERT_EQ(S_OK, KOVL3dUpdateManagerBranchProbe::ForPlaceOnPort(
                      manager, PointAt(mainRoute, 2), onMain, KOVListValKOVBaseUnknown_var(),
                      mainRoute, 1));
  EXPECT_NEAR(0.1, Offset(OnCurve(rigid)), 1e-12);
  EXPECT_EQ(E_FAIL, KOVL3dUpdateManagerBranchProbe::ForPlaceOnPort(manager, PointAt(mainRoute, 2),
                                                                   KOVListValKOVBaseUnknown_var(),
                                                                   routes, mainRoute, 0));
}

TEST_F(BranchReferences, NodeBeingRemovedSearchesRefuseFilledListsAndFindNothingWithoutBranches) {
  Main({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  KOVL3dUpdateManager manager;
  unsigned char found = 1;
  KOVListPtrKOVBaseUnknown products, points;
  KOVRawCollint directions;
  EXPECT_EQ(S_FALSE, KOVL3dUpdateManagerBranchProbe::AtNodeBeingRemoved(
                         manager, mainRoute, 2, found, products, points, directions));
  EXPECT_EQ(0, found);
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdateManagerBranchProbe::AtNodeBeingRemoved(
                              manager, mainRoute, 4, found, products, points, directions));
  // One entry in one of the three lists is enough for a refusal; the other two are still empty and
  // the index is valid.
  directions.Append(1);
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdateManagerBranchProbe::AtNodeBeingRemoved(
                              manager, mainRoute, 2, found, products, points, directions));

  // Insulations: none at the point, then one.
  KOVRawCollint sides;
  EXPECT_EQ(S_FALSE, KOVL3dUpdateManagerBranchProbe::InsulationsAtNode(manager, mainRoute, 2, found,
                                                                       products, points, sides));
  // The branch is only there to supply a point on curve anchored on point 2, which the insulation
  // reference then uses.
  const KOVIPLMNavOccurrence_var holder = Branch(2, 0.1, "InsulationHolder");
  const KOVBaseUnknown_var insulation = Builder::InsulationRoute("Foam", 30.0);
  Builder::InsulationReference(main, 2, insulation, OnCurve(holder), 1);
  EXPECT_EQ(S_OK, KOVL3dUpdateManagerBranchProbe::InsulationsAtNode(manager, mainRoute, 2, found,
                                                                    products, points, sides));
  EXPECT_EQ(1, found);
  EXPECT_EQ(1, products.Size());
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdateManagerBranchProbe::InsulationsAtNode(
                              manager, mainRoute, 9, found, products, points, sides));
  ReleaseAll(products);
  ReleaseAll(points);
}

TEST_F(BranchReferences, ABranchRouteConnectedAtTheNodeIsFoundWithItsDirection) {
  Main({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(2, 0.1);
  // A part connected at the node too: it is no route and gives nothing.
  KOVStandIn::PortSpec port;
  port.name = "P";
  port.origin = {500, 0, 0};
  const KOVIPLMNavOccurrence_var part =
      builder.ApplicationPart(root, "Valve", "Valve", "KOVPiping", {port});
  // The part's port and the branch's first point are both connected to route point 2, so the
  // search has two connected objects to tell apart and must return only the route.
  ASSERT_NE(nullptr,
            Builder::Connect(main, PointAt(mainRoute, 2), part, Builder::PortsOf(part)[1]).get());
  ASSERT_NE(nullptr, Builder::Connect(main, PointAt(mainRoute, 2), branch,
                                      PointAt(KOVIL3dRoute_var(branch), 1))
                         .get());
  KOVL3dUpdateManager manager;
  unsigned char found = 0;
  KOVListPtrKOVBaseUnknown products, points;
  KOVRawCollint directions;
  ASSERT_EQ(S_OK, KOVL3dUpdateManagerBranchProbe::AtNodeBeingRemoved(manager, mainRoute, 2, found,
                                                                     products, points, directions));
  EXPECT_EQ(1, found);
  ASSERT_EQ(1, products.Size());
  EXPECT_EQ(1, KOVComCmp(products[1], branch));
  EXPECT_EQ(1, KOVComCmp(points[1], OnCurve(branch)));
  ASSERT_EQ(1, directions.Size());
  EXPECT_EQ(1, directions[1]);
  // The next search refuses lists that are not empty, so all three are cleared first. The
  // directions are plain integers and need no release.
  ReleaseAll(products);
  ReleaseAll(points);
  directions.RemoveAll();
  // At another node nothing rests.
  EXPECT_EQ(S_FALSE, KOVL3dUpdateManagerBranchProbe::AtNodeBeingRemoved(
                         manager, mainRoute, 3, found, products, points, directions));
}

// After a part is placed at a route extremity, the branches on the extremity's point take the
// straight distance from it as their offset.
TEST_F(BranchReferences, PlacementAtAnExtremityCorrectsTheBranchesOnItsPoint) {
  Main({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  // 300 mm past the bend: 900 straight, the quarter arc, 200 straight from the first point.
  const double along = (900.0 + 2 * kHalfQuarterArc100 + 200.0) / 1000.0;
  const KOVIPLMNavOccurrence_var branch = Branch(1, along);
  KOVStandIn::PortSpec port;
  port.name = "P";
  const KOVIPLMNavOccurrence_var valve =
      builder.ApplicationPart(root, "Valve", "Valve", "KOVPiping", {port});
  KOVBaseUnknown* geometry = nullptr;
  KOVTevPortServices::GetPortGeometry(valve, Builder::PortsOf(valve)[1], geometry);
  const KOVISpecObject_var copy =
      Builder::Import(KOVISpecObject_var(Held(geometry).get()), valve, main);
  // Point 1 of the route is now a port point built on the imported copy of the valve's port
  // geometry. The branch still refers to the point that was there before, hence the re-anchoring
  // that follows.
  ASSERT_EQ(S_OK, mainRoute->ReplacePoint(Builder::PortPoint(main, copy), 1, main, 1, 0));
  // The port point is the branch's anchor now.
  KOVBaseUnknown_var branchObject(branch.get());
  KOVListValKOVBaseUnknown_var list;
  list.Append(KOVBaseUnknown_var(OnCurve(branch).get()));
  int first = 1;
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::ChangeExtRefOfBranch(
                      branchObject, KOVBaseUnknown_var(main), first, list, 0, 0));
  // The end is read after the re-anchoring and before the correction. The offset expected at the
  // end of the test is the straight distance to this place, not the length along the route used to
  // make the branch.
  const KOVMathPoint end = Global(OnCurve(branch), branch);

  const auto request = Held(
      new KOVL3dPartPositionData(Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(main, 1, 0.0))));
  // The part port has to be assigned before the branch cases are run, because the request ties the
  // route's extremity to the port placed on it.
  ASSERT_EQ(S_OK, request->AssignPartPort(Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(
                                              valve, Builder::PortsOf(valve)[1])),
                                          nullptr, 0));
  KOVL3dUpdateManager manager;
  EXPECT_EQ(E_FAIL, KOVL3dUpdateManagerBranchProbe::ForBranchCases(manager, mainRoute, nullptr));
  ASSERT_EQ(S_OK, KOVL3dUpdateManagerBranchProbe::ForBranchCases(manager, mainRoute, request));
  EXPECT_NEAR(end.DistanceTo(KOVMathPoint(0, 0, 0)) / 1000.0, Offset(OnCurve(branch)), 1e-12);
}

// ---------------------------------------------------------------- corrections

TEST_F(BranchReferences, BranchCorrectionMovesReferencesToTheSegmentHoldingThem) {
  Main({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var branch = Branch(1, 0.75);  // on segment 2
  const KOVIPLMNavOccurrence_var kept = Branch(1, 0.2, "Kept");
  const KOVIPLMNavOccurrence_var rigid = Branch(1, 0.6, "Rigid", true);
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::CorrectBranchReferencePoints(mainRoute));
  EXPECT_EQ(1, KOVComCmp(Anchor(OnCurve(branch)), PointAt(mainRoute, 2)));
  EXPECT_NEAR(0.25, Offset(OnCurve(branch)), 1e-12);
  EXPECT_EQ(1, KOVComCmp(Anchor(OnCurve(kept)), PointAt(mainRoute, 1)));
  EXPECT_NEAR(0.2, Offset(OnCurve(kept)), 1e-12);
  // For the rigid branch the route point itself is the reference, while the flexible ones are
  // compared through their anchor. Its place at x = 600 is 100 past point 2, so the offset becomes
  // 0.1.
  EXPECT_EQ(1, KOVComCmp(Reference(OnCurve(rigid)), PointAt(mainRoute, 2)));
  EXPECT_NEAR(0.1, Offset(OnCurve(rigid)), 1e-12);
  for (const auto& [occurrence, at] :
       {std::pair{branch, KOVMathPoint(750, 0, 0)}, std::pair{kept, KOVMathPoint(200, 0, 0)}})
    EXPECT_TRUE(Near(at, Global(OnCurve(occurrence), occurrence), 1e-9));

  // All on the segment after their anchor now: nothing changes.
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::CorrectBranchReferencePoints(mainRoute));
  // A second run must give the same result: 0.25 is now measured from point 2 and must not be
  // reduced again.
  EXPECT_NEAR(0.25, Offset(OnCurve(branch)), 1e-12);
  EXPECT_EQ(E_FAIL, KOVL3dUpdatePartServices::CorrectBranchReferencePoints(KOVIL3dRoute_var()));
}

TEST_F(BranchReferences, InsulationCorrectionAnchorsForwardOnTheSegmentStartAndBackwardOnItsEnd) {
  Main({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  const KOVIPLMNavOccurrence_var forward = Branch(1, 0.75, "Forward");
  const KOVIPLMNavOccurrence_var backward = Branch(1, 0.25, "Backward");
  const KOVBaseUnknown_var insulation = Builder::InsulationRoute("Foam", 30.0);
  // The last argument is the side of the insulation: 1 for the end looking forward along the
  // route, 2 for the one looking backward.
  Builder::InsulationReference(main, 1, insulation, OnCurve(forward), 1);
  Builder::InsulationReference(main, 1, insulation, OnCurve(backward), 2);
  ASSERT_EQ(S_OK, KOVL3dUpdatePartServices::CorrectInsulationReferencePoints(mainRoute));
  // Forward at 750 lies on segment 2: anchored on point 2, 250 along.
  EXPECT_EQ(1, KOVComCmp(Anchor(OnCurve(forward)), PointAt(mainRoute, 2)));
  EXPECT_NEAR(0.25, Offset(OnCurve(forward)), 1e-12);
  // Backward at 250 lies on segment 1: anchored on point 2, its end.
  EXPECT_EQ(1, KOVComCmp(Anchor(OnCurve(backward)), PointAt(mainRoute, 2)));
  // The distance back from point 2 at 500 to 250 happens to equal the old distance from point 1,
  // so the offset alone would not show the change; the anchor check does.
  EXPECT_NEAR(0.25, Offset(OnCurve(backward)), 1e-12);

  // A route that is not insulated changes nothing.
  KOVStandIn::RouteSpec bare = Spec({{0, 0, 0}, {1000, 0, 0}});
  bare.name = "Bare";
  bare.insulated = false;
  EXPECT_EQ(S_OK, KOVL3dUpdatePartServices::CorrectInsulationReferencePoints(
                      KOVIL3dRoute_var(Rigid(bare))));
}

}  // namespace
