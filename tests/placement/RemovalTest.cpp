// The removal preparation and the delete update: what is left of the model around an object,
// or a selection, that the host is about to delete; and the requests that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "model/Builder.h"
#include "support/DeleteScene.h"
#include "support/Held.h"

// The tests' view of the branch port step.
struct KOVL3dUpdatePartServicesRemovalProbe {
  // Runs the branch port step on its own, so that its answer can be checked. The removal of a
  // single object answers S_OK even when its steps fail, which would hide the codes tested here.
  static long DeleteBranchPort(KOVIL3dRoute* branch, KOVIPrdObject_var main,
                               KOVBaseUnknown_var port, int index) {
    return KOVL3dUpdatePartServices::DeleteBranchPort(branch, main, port, index);
  }
};

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using KOVTest::Held;
using Probe = KOVL3dUpdatePartServicesRemovalProbe;

class Removal : public KOVTest::DeleteScene {
 protected:
  // Pipe A (0 to 400), a valve from 400 to 600, pipe B (600 to 1000), joined.
  void ValveBetweenPipes() {
    // The end of A meets port 1 at 400 and the start of B meets port 2 at 600; the flag picks the
    // end or the start of the route. The valve so begins with two connections, the count that the
    // refusal tests look for afterwards.
    a = Pipe(0, 400, "A");
    valve = Inline(500);
    b = Pipe(600, 1000, "B");
    JoinRoute(a, true, valve, 1);
    JoinRoute(b, false, valve, 2);
  }
  // Holds the raw pointer in a handle for the length of the call. The tests here keep the default
  // merge flag of 1.
  static long Prepare(KOVIPLMNavOccurrence* object, unsigned char merge = 1) {
    KOVIPLMNavOccurrence_var held(object);
    return KOVL3dUpdatePartServices::PrepareInstanceRemoval(held, merge);
  }
  // Keeps the order of the objects. The tests rely on it: an entry that stops the selection is put
  // first where the others must be left untouched.
  static KOVListValKOVBaseUnknown_var Selection(std::vector<KOVBaseUnknown*> objects) {
    KOVListValKOVBaseUnknown_var selection;
    for (KOVBaseUnknown* object : objects)
      selection.Append(KOVBaseUnknown_var(object));
    return selection;
  }

  KOVIPLMNavOccurrence_var a, b, valve;
};

// ------------------------------------------------------------------------ refused descriptors

TEST_F(Removal, TheDeleteUpdateTakesOnlyAWholeObject) {
  ValveBetweenPipes();
  KOVL3dUpdateManager manager;
  EXPECT_EQ(E_INVALIDARG, manager.UpdateForDelete(nullptr, nullptr, nullptr, 1));
  // Four descriptors that name a piece of an object: a port of the valve, the end of pipe A, its
  // first node, and a point 200 along its first segment. The update must refuse them by kind,
  // although the objects behind them are sound.
  const std::vector<KOVSmartPtr<KOVL3dPortData>> refused{
      Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, PortOf(valve, 1))),
      Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(a, 2, 0.0, KOVL3dPortTypeExtremityNode)),
      Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(a, 1, 0.0, KOVL3dPortTypeNode)),
      Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(a, 1, 200.0, KOVL3dPortTypeSegmentPoint))};
  for (const KOVSmartPtr<KOVL3dPortData>& descriptor : refused) {
    SCOPED_TRACE(descriptor->PortType());
    EXPECT_EQ(E_INVALIDARG, manager.UpdateForDelete(descriptor, nullptr, nullptr, 1));
  }
  // A part descriptor is the accepted kind, but this one holds no occurrence, so the answer is
  // E_FAIL and not E_INVALIDARG.
  const KOVSmartPtr<KOVL3dPortData> noContext =
      Held<KOVL3dPortData>(new KOVL3dPortDataPart(nullptr));
  EXPECT_EQ(E_FAIL, manager.UpdateForDelete(noContext, nullptr, nullptr, 1));
  // Nothing was touched.
  EXPECT_EQ(2, ConnectionsOf(valve));
  EXPECT_EQ((std::vector<double>{0, 400}), Xs(a));
  EXPECT_EQ((std::vector<double>{600, 1000}), Xs(b));
  // A delete update that runs hands over a list of insulations even when it is empty, so no entry
  // at all means that it stopped before that step.
  EXPECT_TRUE(HandedInsulations().empty());
}

TEST_F(Removal, ASelectionUpdateNeedsTwoConnectableObjects) {
  ValveBetweenPipes();
  KOVL3dUpdateManager manager;
  KOVListValKOVBaseUnknown_var one = Selection({valve});
  // One entry is an invalid argument by its count alone, although the valve itself could be
  // deleted.
  EXPECT_EQ(E_INVALIDARG, manager.UpdateMultiplePartsForDelete(one, 1, 1));
  const KOVBaseUnknown_var group = Builder::Group("G");
  // Two entries pass the count, but the group cannot be connected, which leaves one usable object.
  // That is a failure and not an invalid argument.
  KOVListValKOVBaseUnknown_var withGroup = Selection({valve, group});
  EXPECT_EQ(E_FAIL, manager.UpdateMultiplePartsForDelete(withGroup, 1, 1));
  EXPECT_EQ(2, ConnectionsOf(valve));
  // Two routes are still there, so the pipes on either side of the valve were not made into one.
  // The empty journal below adds that no part was told to get ready for deletion.
  EXPECT_EQ(2u, Routes().size());
  EXPECT_TRUE(KOVStandIn::JournalOf("KOVITevPhysical::PrepareForDelete").empty());
}

// ------------------------------------------------------------------------ insulations, spools

TEST_F(Removal, AnInsulatedPartLosesTheConnectionsToItsInsulations) {
  ValveBetweenPipes();
  Builder::MakeInsulatedPart(valve);
  const KOVIPLMNavOccurrence_var first = builder.Insulate(root, valve, 1);
  const KOVIPLMNavOccurrence_var second = builder.Insulate(root, valve, 2);
  // Checked first, so that the zeros after the removal show connections that were cut and not ones
  // that were missing from the start.
  ASSERT_EQ(1, ConnectionsOf(first));
  ASSERT_EQ(1, ConnectionsOf(second));
  EXPECT_EQ(S_OK, Prepare(valve));
  EXPECT_EQ(0, ConnectionsOf(first));
  EXPECT_EQ(0, ConnectionsOf(second));
  // The list of the two, then the empty list of the delete update.
  EXPECT_EQ((std::vector<std::string>{"2", "0"}), HandedInsulations());
}

TEST_F(Removal, AnInsulationWhoseConnectionCannotBeReadIsSkipped) {
  ValveBetweenPipes();
  Builder::MakeInsulatedPart(valve);
  const KOVIPLMNavOccurrence_var loose = builder.Insulate(root, valve);  // listed, not connected
  // Made after the loose one, so the removal has to get past an insulation it cannot read before
  // it cuts this connection.
  const KOVIPLMNavOccurrence_var held = builder.Insulate(root, valve, 1);
  EXPECT_EQ(S_OK, Prepare(valve));
  EXPECT_EQ(0, ConnectionsOf(held));
  // Strictly, the selection stops at the loose one before anything is deleted.
  const KOVIPLMNavOccurrence_var other = Inline(1200, "KOVValve", "Other");
  Builder::MakeInsulatedPart(other);
  // The same layout again: a loose insulation listed ahead of a connected one. Removing a single
  // part would skip the loose one and cut the other, so the connection still there at the end
  // tells the strict handling from the lenient one.
  builder.Insulate(root, other);
  const KOVIPLMNavOccurrence_var kept = builder.Insulate(root, other, 1);
  KOVListValKOVBaseUnknown_var selection = Selection({other, valve});
  EXPECT_EQ(E_FAIL, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(selection, 1, 0));
  EXPECT_EQ(1, ConnectionsOf(kept));
}

TEST_F(Removal, ARemovedPartLeavesItsSpoolAndTheOthersStay) {
  ValveBetweenPipes();
  // Stands apart at 1200, beyond the end of pipe B at 1000, and is joined to nothing. Its
  // membership must outlast the valve's removal, and must end with its own even though it has no
  // neighbours.
  const KOVIPLMNavOccurrence_var other = Inline(1200, "KOVValve", "Other");
  ASSERT_TRUE(Builder::MakePhysical(valve));
  const KOVBaseUnknown_var spool = Builder::Spool("S1");
  ASSERT_TRUE(Builder::AddToSpool(spool, valve));
  ASSERT_TRUE(Builder::AddToSpool(spool, other));
  EXPECT_EQ(S_OK, Prepare(valve));
  EXPECT_EQ(1, MembersOf(spool));
  EXPECT_EQ(S_OK, Prepare(other));
  EXPECT_EQ(0, MembersOf(spool));
}

TEST_F(Removal, OneObjectIsBestEffortAndAnswersOkWhateverItsStepsGive) {
  ValveBetweenPipes();
  // The missing object is the one refusal left to this call: there is nothing to prepare, so
  // E_INVALIDARG comes back and not the usual S_OK.
  KOVIPLMNavOccurrence_var none;
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdatePartServices::PrepareInstanceRemoval(none, 1));
  Builder::MakeInsulatedPart(valve);
  const KOVIPLMNavOccurrence_var insulation = builder.Insulate(root, valve, 1);
  ASSERT_TRUE(Builder::MakePhysical(valve));
  const KOVBaseUnknown_var spool = Builder::Spool("S1");
  ASSERT_TRUE(Builder::AddToSpool(spool, valve));
  // Every step failing: still S_OK, with what those steps would have done left undone.
  ScopedFault insulations("KOVITevInsulatedPart::ListRelatedObjects", FaultKind::Fail);
  ScopedFault membership("KOVITevGroupable::GetSpool", FaultKind::Fail);
  // This step raises where the two above return a failure, so S_OK also requires that the error
  // does not get out of the removal. The faults last to the end of the test and are still armed
  // while the results are read.
  ScopedFault weldCase("KOVIL3dPart::GetWeldCase", FaultKind::Raise);
  EXPECT_EQ(S_OK, Prepare(valve));
  EXPECT_EQ(1, ConnectionsOf(insulation));
  EXPECT_EQ(1, MembersOf(spool));
}

TEST_F(Removal, ASelectionOfOneIsRefusedBeforeAnythingIsDeleted) {
  ValveBetweenPipes();
  Builder::MakeInsulatedPart(valve);
  const KOVIPLMNavOccurrence_var insulation = builder.Insulate(root, valve, 1);
  ASSERT_TRUE(Builder::MakePhysical(valve));
  const KOVBaseUnknown_var spool = Builder::Spool("S1");
  ASSERT_TRUE(Builder::AddToSpool(spool, valve));
  // An empty selection and a selection of one get different codes: E_INVALIDARG for nothing at
  // all, E_FAIL for the single valve.
  KOVListValKOVBaseUnknown_var empty;
  EXPECT_EQ(E_INVALIDARG, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(empty, 1, 0));
  KOVListValKOVBaseUnknown_var one = Selection({valve});
  EXPECT_EQ(E_FAIL, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(one, 1, 0));
  EXPECT_EQ(1, ConnectionsOf(insulation));
  EXPECT_EQ(1, MembersOf(spool));
  // Three connections: the two pipes and the insulation. The refusal came before any of them was
  // cut.
  EXPECT_EQ(3, ConnectionsOf(valve));
  // An entry that is no occurrence stops the selection where it stands.
  KOVListValKOVBaseUnknown_var withGroup = Selection({Builder::Group("G"), valve});
  // There are two entries here, so the count is not what stops the call. The group stands first,
  // and the valve behind it keeps its insulation.
  EXPECT_EQ(E_FAIL, KOVL3dUpdatePartServices::PrepareMultiInstanceRemoval(withGroup, 1, 0));
  EXPECT_EQ(1, ConnectionsOf(insulation));
}

// ------------------------------------------------------------------------ branch ports

class BranchPortRemoval : public Removal {
 protected:
  // Builds the chain that the removal has to follow back: a branch port on the main route, its
  // geometry, the copy of that geometry in the branch, and the branch point made on the copy. Each
  // link needs the one before it, so the order is fixed. A failed ASSERT in here keeps the test
  // body from running on half a scene.
  void SetUp() override {
    Removal::SetUp();
    main = Pipe(0, 1000, "Main");
    KOVStandIn::BranchPlaneSpec spec;
    spec.name = "BranchPort.1";
    spec.origin = {400, 0, 0};
    spec.normal = {1, 0, 0};
    spec.first = {0, 1, 0};
    spec.reference = {350, 0, 0};
    spec.planePoint = {400, 250, 0};
    features = Builder::BranchPlane(main, spec);
    ASSERT_NE(NULL_var, features.port);
    // The call hands the geometry out as a raw pointer, which Held then takes over, so it is not
    // released by hand.
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(main, features.port, geometry);
    portGeometry = Held(geometry);
    ASSERT_NE(NULL_var, portGeometry);
    // The branch starts at (400, 0, 0), the origin of the branch port, and runs 500 along Y. Its
    // first point so keeps its place when it is replaced by the port point.
    KOVStandIn::RouteSpec branchSpec = Spec({KOVMathPoint(400, 0, 0), KOVMathPoint(400, 500, 0)});
    branchSpec.name = "Branch";
    branch = Rigid(branchSpec);
    // The branch's first point is built on the main route's branch port.
    imported = Builder::Import(KOVISpecObject_var(portGeometry.get()), main, branch);
    ASSERT_NE(NULL_var, imported);
    ASSERT_EQ(S_OK, KOVIL3dRoute_var(branch)->ReplacePoint(Builder::PortPoint(branch, imported), 1,
                                                           branch, 1, 0));
  }
  // Asks the reference behind the main route, not the occurrence, for its branch ports. The three
  // lists are filled together; the number of listed ports is enough here.
  int BranchPorts() {
    KOVBaseUnknown* reference = nullptr;
    main->GetRelatedReference(reference);
    const KOVITevBranchPortsMgr_var ports(Held(reference).get());
    KOVListValKOVBaseUnknown_var listed, objects;
    KOVListValKOVMathPoint positions;
    ports->ListBranchPorts(listed, objects, positions);
    return listed.Size();
  }
  // Whether the branch's copy of the port geometry still follows it.
  bool StillImported() {
    // Looks from the source side, at what is imported from the port geometry. A cut link shows up
    // here even if the copy itself is still in the branch.
    KOVListValKOVBaseUnknown_var imports;
    KOVTevProdServices::ListImportsOfFeature(portGeometry, main, imports);
    return imports.Size() > 0;
  }

  KOVIPLMNavOccurrence_var main, branch;
  KOVStandIn::BranchPlaneFeatures features;
  KOVBaseUnknown_var portGeometry;
  KOVISpecObject_var imported;
};

TEST_F(BranchPortRemoval, TheBranchPortUnderTheBranchPointIsRemoved) {
  ASSERT_EQ(1, BranchPorts());
  ASSERT_TRUE(StillImported());
  // Index 1 is the branch point that SetUp built on the import; the geometry passed in is the
  // source of that import, in the main route.
  EXPECT_EQ(S_OK, Probe::DeleteBranchPort(KOVIL3dRoute_var(branch), KOVIPrdObject_var(main),
                                          portGeometry, 1));
  EXPECT_EQ(0, BranchPorts());
}

TEST_F(BranchPortRemoval, NothingIsBrokenWhenThePointOrThePortCannotBeFound) {
  const KOVIL3dRoute_var route(branch);
  // No point at the index.
  EXPECT_EQ(E_FAIL, Probe::DeleteBranchPort(route, KOVIPrdObject_var(main), portGeometry, 9));
  // A source that is no port's geometry: the PLM port is looked for before any link is cut.
  const KOVISpecObject_var loose = Builder::Point(main, {10, 0, 0}, "Loose");
  EXPECT_EQ(E_FAIL, Probe::DeleteBranchPort(route, KOVIPrdObject_var(main),
                                            KOVBaseUnknown_var(loose.get()), 1));
  EXPECT_TRUE(StillImported());
  EXPECT_EQ(1, BranchPorts());
  // Missing inputs, and a main route product that is a reference.
  EXPECT_EQ(E_INVALIDARG,
            Probe::DeleteBranchPort(nullptr, KOVIPrdObject_var(main), portGeometry, 1));
  EXPECT_EQ(E_INVALIDARG, Probe::DeleteBranchPort(route, KOVIPrdObject_var(), portGeometry, 1));
  EXPECT_EQ(E_INVALIDARG,
            Probe::DeleteBranchPort(route, KOVIPrdObject_var(main), KOVBaseUnknown_var(), 1));
  EXPECT_EQ(E_INVALIDARG, Probe::DeleteBranchPort(route, KOVIPrdObject_var(root), portGeometry, 1));
  EXPECT_EQ(1, BranchPorts());
}

TEST_F(BranchPortRemoval, ARemovedBranchRouteTakesItsBranchPortAlong) {
  // The call is given the branch alone. It has to find the main route and the port by itself, from
  // the branch's first point, which the direct calls above are told.
  EXPECT_EQ(S_OK, Prepare(branch));
  EXPECT_EQ(0, BranchPorts());
}

}  // namespace
