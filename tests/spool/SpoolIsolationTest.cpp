// The external references of a spool's routes: which leave the spool, cutting them, and holding
// them with an engineering connection at the route end before resynchronising them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVIMechanicalImportInternal.h"
#include "KOVIMmiImportExtLink.h"
#include "KOVL3dSpoolImpactAnalyzer.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdLinkServices.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "support/MoveScene.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

// The two steps named here are otherwise reached through the larger calls. Making them callable
// lets the tests check their own return codes.
struct Analyzer : KOVL3dSpoolImpactAnalyzer {
  using KOVL3dSpoolImpactAnalyzer::ChangeContextOfExtRefUnderSpool;
  using KOVL3dSpoolImpactAnalyzer::GetPOFIUptoSpool;
};

// A copy counts as an import as long as it answers to the import interface. Isolation takes that
// away, whereas holding the link does not.
bool IsImport(const KOVISpecObject_var& copy) {
  return KOVIMechanicalImportInternal_var(copy.get()) != NULL_var;
}

// 1 when the copy's link follows its source, 0 when it is held; -1 without a link.
int Synchronized(const KOVISpecObject_var& copy) {
  KOVIMmiImportExtLink_var link(copy.get());
  KOVListPtrKOVOmbOutputRelation relations;
  // The order of the tests matters: the link is checked before it is used, and the size before
  // relations[1] is read. A failed query also gives -1.
  if (link == NULL_var || FAILED(link->GetOutputRelations(relations)) || relations.Size() == 0)
    return -1;
  return relations[1]->GetSynchronizationState();
}

// A spool holding a pipe from (0,0,0) to (1000,0,0) whose start stands on the port of a valve
// outside the spool and whose end stands on the port of a valve inside it. The pipe's ends rest
// on copies of the ports' geometry; no engineering connection joins them.
class SpoolIsolation : public KOVTest::MoveScene {
 protected:
  // The base scene is set up first, since the builder, the root and the helpers used below belong
  // to it. The pipe and its ports must exist before RestOn can move its points onto the copies.
  void SetUp() override {
    MoveScene::SetUp();
    spool = builder.SpoolProduct(root, "S");
    pipe = builder.RigidRoute(spool, Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
    Builder::AddToSpool(spool, pipe);
    routePorts = Builder::AddExtremityPorts(pipe);
    outside = Inline("Outside", KOVMathPoint(-50, 0, 0));
    Builder::MakePhysical(outside);
    // The valve's centre is at x = 1050 and its first port lies 50 before it, so that port is at
    // 1000, exactly where the pipe ends.
    inside = ValveIn(spool, "Inside", KOVMathPoint(1050, 0, 0));
    outward = RestOn(1, outside, 2);
    inward = RestOn(2, inside, 1);
  }
  KOVIPLMNavOccurrence_var ValveIn(KOVIPLMNavOccurrence* father, const std::string& name,
                                   const KOVMathPoint& at) {
    std::vector<KOVStandIn::PortSpec> specs(2);
    specs[0].name = name + ".P1";
    specs[0].origin = KOVMathPoint(-50, 0, 0);
    specs[0].direction = KOVMathVector(-1, 0, 0);
    specs[1].name = name + ".P2";
    specs[1].origin = KOVMathPoint(50, 0, 0);
    // Subtracting the default point turns the position into a vector, which the transformation
    // uses as the shift of the part from the origin.
    KOVIPLMNavOccurrence_var valve = builder.ApplicationPart(
        father, "KOVValve", name, "KOVPiping", specs, KOVMathTransformation(at - KOVMathPoint()));
    Builder::MakePhysical(valve);
    Builder::AddToSpool(spool, valve);
    return valve;
  }
  // The pipe's point at the index becomes a port point on a copy of the part's port geometry.
  KOVISpecObject_var RestOn(int index, KOVBaseUnknown* part, int port) {
    const KOVBaseUnknown_var plmPort = Builder::PortsOf(part)[port];
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, plmPort, geometry);
    // The copy is made in the pipe from the part's port geometry, and its link back to the part is
    // what the tests watch. It is returned so that they can ask later whether it is still linked
    // and in step.
    const KOVISpecObject_var copy =
        Builder::Import(KOVISpecObject_var(KOVTest::Held(geometry).get()), part, pipe);
    Geometry(pipe)->ReplacePoint(Builder::PortPoint(pipe, copy), index, 0);
    return copy;
  }
  // The connections at the pipe's start and end ports.
  int ConnectionsAtEnd(int end) {
    // The index goes straight into routePorts: 1 is the port at the pipe's start, 2 the one at its
    // end.
    KOVListValKOVBaseUnknown_var connections;
    KOVTevProdLinkServices::ListPortConnections(pipe, routePorts[end], connections);
    return connections.Size();
  }
  KOVListValKOVBaseUnknown_var Pipes() { return {KOVBaseUnknown_var(pipe)}; }

  Analyzer analyzer;
  KOVIPLMNavOccurrence_var spool, pipe, outside, inside;
  // The copy at the pipe's start comes from the valve outside the spool, the one at its end from
  // the valve inside. The tests expect changes on the first and none on the second.
  KOVISpecObject_var outward, inward;
  KOVListValKOVBaseUnknown_var routePorts;
};

TEST_F(SpoolIsolation, TheAnalysisFindsTheRouteWhoseReferenceLeavesTheSpool) {
  KOVListValKOVBaseUnknown_var toIsolate, unresolved;
  unsigned char changeContext = 7;
  ASSERT_EQ(analyzer.AnalyzeIfExtRefsExistFromObjectsOutsideSelSpool(spool, toIsolate, unresolved,
                                                                     changeContext),
            S_OK);
  // The pipe also carries a copy from the inside valve, yet it is listed once and on account of
  // the outside one.
  ASSERT_EQ(toIsolate.Size(), 1);
  EXPECT_EQ(KOVComCmp(toIsolate[1], pipe), 1);
  EXPECT_EQ(unresolved.Size(), 0);
  EXPECT_EQ(changeContext, 0);
}

TEST_F(SpoolIsolation, HoldingAndResynchronisingPutsAConnectionAtTheRouteEndAndTakesItAway) {
  // The starting state matters: the pipe rests on copied geometry alone, so a connection counted
  // later was made by the analyzer.
  ASSERT_EQ(ConnectionsAtEnd(1), 0);
  int changed = -1;
  KOVListValKOVBaseUnknown_var pipes = Pipes();
  // The third argument chooses the direction: 0 holds the links that leave the spool, 1 brings
  // them back in step.
  ASSERT_EQ(analyzer.ManageExternalRefSynchronization(spool, pipes, 0, changed), S_OK);
  // Only the reference from outside is held, and a connection stands in for it.
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Synchronized(outward), 0);
  EXPECT_EQ(Synchronized(inward), 1);
  EXPECT_EQ(ConnectionsAtEnd(1), 1);
  EXPECT_EQ(ConnectionsAtEnd(2), 0);

  // Holding again changes nothing and makes nothing.
  ASSERT_EQ(analyzer.ManageExternalRefSynchronization(spool, pipes, 0, changed), S_OK);
  // The count belongs to the single call and is not added up: the link is already held, so the 1
  // from before becomes 0.
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(ConnectionsAtEnd(1), 1);

  // Back in step: the links and connections are as before.
  ASSERT_EQ(analyzer.ManageExternalRefSynchronization(spool, pipes, 1, changed), S_OK);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(Synchronized(outward), 1);
  EXPECT_EQ(Synchronized(inward), 1);
  // The connection was there to stand in for the held link, so it goes once the link follows its
  // source again.
  EXPECT_EQ(ConnectionsAtEnd(1), 0);
  EXPECT_TRUE(IsImport(outward));
  EXPECT_TRUE(IsImport(inward));
}

TEST_F(SpoolIsolation, IsolationCutsOnlyTheReferenceFromOutsideTheSpool) {
  KOVListValKOVBaseUnknown_var pipes = Pipes();
  // Isolation is final where holding is not: the outside copy stops being an import and has no
  // link left to resynchronise.
  ASSERT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(spool, pipes), S_OK);
  EXPECT_FALSE(IsImport(outward));
  EXPECT_TRUE(IsImport(inward));
  // Nothing leaves the spool any more.
  KOVListValKOVBaseUnknown_var toIsolate, unresolved;
  unsigned char changeContext = 0;
  // The spool still has a route to look at, so the answer is S_OK with an empty list, not the
  // S_FALSE given for a spool without routes.
  ASSERT_EQ(analyzer.AnalyzeIfExtRefsExistFromObjectsOutsideSelSpool(spool, toIsolate, unresolved,
                                                                     changeContext),
            S_OK);
  EXPECT_EQ(toIsolate.Size(), 0);
  // The synchronisation leaves the cut copy alone.
  int changed = -1;
  ASSERT_EQ(analyzer.ManageExternalRefSynchronization(spool, pipes, 0, changed), S_OK);
  EXPECT_EQ(changed, 0);
  // No link was held, so no connection was made to stand in for one.
  EXPECT_EQ(ConnectionsAtEnd(1), 0);
}

TEST_F(SpoolIsolation, AnIsolationOfNoOccurrenceOnlyChangesTheContext) {
  KOVListValKOVBaseUnknown_var none;
  // An empty list is accepted here, while ManageExternalRefSynchronization refuses one.
  EXPECT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(spool, none), S_OK);
  EXPECT_TRUE(IsImport(outward));
  EXPECT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(nullptr, none), E_INVALIDARG);
  {
    // The braces end this fault before the next one is set, so that each call meets a single
    // failure.
    ScopedFault fault("KOVIPLOInfoFactory::CreateInfo", FaultKind::Fail);
    // No link runs through the spool, so no context information is needed.
    EXPECT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(spool, none), S_OK);
  }
  ScopedFault fault("KOVInstantiateComponent", FaultKind::Fail);
  // Even with no occurrence to isolate the call fails, which shows that the context change is
  // carried out for an empty list too.
  EXPECT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(spool, none), E_FAIL);
}

TEST_F(SpoolIsolation, ASpoolWithoutRoutesIsNothingToAnalyseAndNoContextToChange) {
  KOVIPLMNavOccurrence_var empty = builder.SpoolProduct(root, "Empty");
  ValveIn(empty, "Lone", KOVMathPoint(0, 500, 0));
  // The list is filled beforehand to show that the call returns without touching it when there are
  // no routes, although the flag is still reset from 1 to 0.
  KOVListValKOVBaseUnknown_var toIsolate{KOVBaseUnknown_var(pipe)}, unresolved;
  unsigned char changeContext = 1;
  EXPECT_EQ(analyzer.AnalyzeIfExtRefsExistFromObjectsOutsideSelSpool(empty, toIsolate, unresolved,
                                                                     changeContext),
            S_FALSE);
  EXPECT_EQ(changeContext, 0);
  EXPECT_EQ(toIsolate.Size(), 1);
  // The same spool that the analysis answers with S_FALSE makes the context change itself fail.
  EXPECT_EQ(analyzer.ChangeContextOfExtRefUnderSpool(empty), E_FAIL);
}

TEST_F(SpoolIsolation, RefusalsAndAMissingExternalReferencesSet) {
  KOVListValKOVBaseUnknown_var pipes = Pipes(), none, toIsolate, unresolved;
  int changed = 5;
  unsigned char flag = 0;
  EXPECT_EQ(analyzer.ManageExternalRefSynchronization(nullptr, pipes, 0, changed), E_INVALIDARG);
  EXPECT_EQ(analyzer.ManageExternalRefSynchronization(spool, none, 0, changed), E_INVALIDARG);
  EXPECT_EQ(analyzer.AnalyzeIfExtRefsExistFromObjectsOutsideSelSpool(nullptr, toIsolate, unresolved,
                                                                     flag),
            E_INVALIDARG);
  KOVListValKOVBaseUnknown_var path{KOVBaseUnknown_var(pipe)};
  // The path list must be empty on entry, so the pipe already in it is reason enough for the
  // refusal.
  EXPECT_EQ(analyzer.GetPOFIUptoSpool(pipe, path), E_INVALIDARG);
  EXPECT_EQ(analyzer.GetPOFIUptoSpool(nullptr, none), E_INVALIDARG);

  // A route whose part has no "External References" set.
  KOVIPLMNavOccurrence_var bare =
      builder.RigidRoute(spool, Spec({KOVMathPoint(0, 200, 0), KOVMathPoint(500, 200, 0)}));
  KOVListValKOVBaseUnknown_var withBare{KOVBaseUnknown_var(bare)};
  EXPECT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(spool, withBare), E_FAIL);
  EXPECT_EQ(analyzer.ManageExternalRefSynchronization(spool, withBare, 0, changed), E_FAIL);
  // The count started at 5, so 0 shows that it does not keep its old value when the call fails.
  EXPECT_EQ(changed, 0);
  // An empty entry.
  KOVListValKOVBaseUnknown_var withEmpty{KOVBaseUnknown_var()};
  EXPECT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(spool, withEmpty), E_FAIL);
  EXPECT_TRUE(IsImport(outward));
}

TEST_F(SpoolIsolation, ThePathBelowTheSpoolFailsWithoutTheOccurrencesPath) {
  KOVListValKOVBaseUnknown_var path;
  ASSERT_EQ(analyzer.GetPOFIUptoSpool(pipe, path), S_OK);
  ScopedFault fault("KOVIOccurrenceServices::ListInstancePath", FaultKind::Fail);
  // A fresh list is needed: the filled one from the first call would be refused before the failing
  // path lookup was reached.
  KOVListValKOVBaseUnknown_var failed;
  EXPECT_EQ(analyzer.GetPOFIUptoSpool(pipe, failed), E_FAIL);
}

TEST_F(SpoolIsolation, AReferenceWithoutTraceableSourceIsLeftBySynchronisationAndCutByIsolation) {
  KOVIPLMNavOccurrence_var lost =
      builder.RigidRoute(spool, Spec({KOVMathPoint(0, 300, 0), KOVMathPoint(500, 300, 0)}));
  Builder::AddToSpool(spool, lost);
  KOVIPLMNavOccurrence_var gone = Inline("Gone", KOVMathPoint(0, 300, 0));
  const KOVISpecObject_var copy =
      Builder::Import(Builder::Point(gone, KOVMathPoint(0, 0, 0)), gone, lost);
  ASSERT_NE(copy, NULL_var);
  // Removing the valve after the import leaves a copy whose source cannot be found any more.
  ASSERT_EQ(KOVTevProdServices::RemoveProduct(gone), S_OK);
  gone = NULL_var;
  KOVListValKOVBaseUnknown_var justLost{KOVBaseUnknown_var(lost)};
  int changed = -1;
  EXPECT_EQ(analyzer.ManageExternalRefSynchronization(spool, justLost, 0, changed), S_OK);
  EXPECT_EQ(changed, 0);
  // With no source to join, no connection could stand in for the link, so it is neither held nor
  // counted, and the call still succeeds.
  EXPECT_EQ(Synchronized(copy), 1);
  EXPECT_TRUE(IsImport(copy));

  // The untraceable route comes first, so the test also shows that it does not keep the pipe
  // behind it from being handled.
  KOVListValKOVBaseUnknown_var both{KOVBaseUnknown_var(lost), KOVBaseUnknown_var(pipe)};
  ASSERT_EQ(analyzer.IsolateExtRefsFromObjectsOutsideSpool(spool, both), S_OK);
  EXPECT_FALSE(IsImport(copy));
  EXPECT_FALSE(IsImport(outward));
  EXPECT_TRUE(IsImport(inward));
}

}  // namespace
