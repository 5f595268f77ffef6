// The source-to-destination retriever: the destination set beforehand ends the walk and goes
// into no list (an extremity in mode 5), the members keep the path explored last, and an
// equipment of another application entered on a dropped path leaves the members by identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
using Names = std::vector<std::string>;

class SourceToDestination : public KOVTest::NetworkScene {
 protected:
  KOVIL3dRetrieveNetwork_var retriever = Retriever("KOVL3dRetrieveNetworkForSourceToDestination");

  KOVIPLMNavOccurrence_var Part(const std::string& name, int ports = 2) {
    return B().NetworkPart(Root(), ports == 3 ? "NetworkTee" : "NetworkPipe", name, ports);
  }
};

TEST_F(SourceToDestination, WithoutADestinationTheWalkFails) {
  KOVListValKOVBaseUnknown_var chain = B().Chain(Root(), 3);
  EXPECT_EQ(E_INVALIDARG, retriever->SetDestinationObject(KOVBaseUnknown_var()));
  EXPECT_EQ(E_FAIL, Walk(retriever, chain[1]).rc);
}

// start - A - tee, the tee leading to C and to B - destination: whichever of its connections
// the tee follows first, the members are the path to the destination.
TEST_F(SourceToDestination, TheMembersAreThePathToTheDestination) {
  for (bool sideFirst : {true, false}) {
    SCOPED_TRACE(sideFirst ? "side branch first" : "destination side first");
    KOVIPLMNavOccurrence_var start = Part("Start"), a = Part("A"), tee = Part("Tee", 3),
                             c = Part("C"), b = Part("B"), destination = Part("Destination");
    Builder::Join(start, 2, a, 1);
    Builder::Join(a, 2, tee, 1);
    Builder::Join(tee, sideFirst ? 2 : 3, c, 1);
    Builder::Join(tee, sideFirst ? 3 : 2, b, 1);
    Builder::Join(b, 2, destination, 1);
    ASSERT_EQ(S_OK, retriever->SetDestinationObject(destination));
    const KOVTest::WalkResult result = Walk(retriever, start);
    EXPECT_EQ(S_OK, result.rc);
    EXPECT_EQ((Names{"Start", "A", "Tee", "B"}), result.members);
    EXPECT_TRUE(result.extremities.empty());
  }
}

TEST_F(SourceToDestination, InModeFiveTheDestinationIsAnExtremity) {
  KOVIPLMNavOccurrence_var start = Part("Start"), destination = Part("Destination");
  Builder::Join(start, 2, destination, 1);
  ASSERT_EQ(S_OK, retriever->SetDestinationObject(destination));
  Call call;
  call.mode = 5;
  const KOVTest::WalkResult result = Walk(retriever, start, call);
  EXPECT_EQ((Names{"Start"}), result.members);
  EXPECT_EQ((Names{"Destination"}), result.extremities);
  // The destination stays for the next walk, which starts unstopped.
  EXPECT_EQ(result, Walk(retriever, start, call));
}

// The start's first connection leads to a pump of another application; its second, after the
// whole list is emptied, to the destination three parts away. The pump was appended at the
// third position, which the path's third part takes later.
TEST_F(SourceToDestination, EquipmentOnADroppedPathLeavesNoOtherMember) {
  KOVIPLMNavOccurrence_var start = Part("Start"), a = Part("A"), b = Part("B"), c = Part("C"),
                           e = Part("E"), destination = Part("Destination");
  KOVIPLMNavOccurrence_var pump = B().EquipmentWithNozzles(Root(), "Pump", 1);
  Builder::Join(start, 1, a, 2);
  Builder::Join(a, 1, pump, 1);
  Builder::Join(start, 2, b, 1);
  Builder::Join(b, 2, c, 1);
  Builder::Join(c, 2, e, 1);
  Builder::Join(e, 2, destination, 1);
  ASSERT_EQ(S_OK, retriever->SetDestinationObject(destination));
  const KOVTest::WalkResult result = Walk(retriever, start);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"B", "C", "E"}), result.members);
  EXPECT_EQ((Names{"A"}), result.equipmentSide);
}

TEST_F(SourceToDestination, DroppedMembersTakeTheirInsulationsOutOfTheAttachedObjects) {
  KOVIPLMNavOccurrence_var start = Part("Start", 3), side = Part("Side"), b = Part("B"),
                           destination = Part("Destination");
  B().Insulate(Root(), side);
  B().Insulate(Root(), b);
  Builder::Join(start, 2, side, 1);
  Builder::Join(start, 3, b, 1);
  Builder::Join(b, 2, destination, 1);
  ASSERT_EQ(S_OK, retriever->SetDestinationObject(destination));
  Call call;
  call.includeStart = 0;
  const KOVTest::WalkResult result = Walk(retriever, start, call);
  EXPECT_EQ((Names{"B"}), result.members);
  EXPECT_EQ((Names{"Insulation"}), result.attached);
}

}  // namespace
