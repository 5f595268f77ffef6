// The physical-in-logical retriever: the walk stays on the start part's logical line, ends at
// an object of another line (which goes into no list), makes extremities of equipment and of
// objects with a related object, compares sizes in mode 5, and fails without a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
using Names = std::vector<std::string>;

// Runs one retriever over small chains of parts set on logical lines and compares the names it
// lists. The retriever and both lines are member initialisers, so they exist before a test body
// starts. A test makes parts with Part, joins them port to port through Builder, passes the start
// to Walk and reads the lists from the result. Which ports a join uses matters, since sizes sit on
// the ports as well as on the part.
class PhysicalInLogical : public KOVTest::NetworkScene {
 protected:
  KOVIL3dRetrieveNetwork_var retriever = Retriever("KOVL3dRetrieveNetworkForPhyInLogDrivenPart");
  KOVBaseUnknown_var line = Builder::LogicalLine("L1");
  KOVBaseUnknown_var otherLine = Builder::LogicalLine("L2");

  // The number of sizes is the number of ports, and sizes[0] is also the part's own size, so the
  // list must not be empty. {"50", "80"} gives a part of 50 with port 1 at 50 and port 2 at 80. A
  // null line leaves the part on none.
  KOVIPLMNavOccurrence_var Part(const std::string& name, KOVBaseUnknown* of,
                                const std::vector<std::string>& sizes = {"50", "50"}) {
    KOVIPLMNavOccurrence_var part =
        B().NetworkPart(Root(), "NetworkPipe", name, static_cast<int>(sizes.size()));
    if (of)
      Builder::AddToLogicalLine(part, of);
    Builder::SetAttribute(part, "V_NominalSize", sizes[0]);
    Builder::SetAttribute(part, "V_Shape", "Round");
    const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(part);
    for (int k = 1; k <= ports.Size(); ++k) {
      Builder::SetAttribute(ports[k], "V_NominalSize", sizes[static_cast<std::size_t>(k - 1)]);
      Builder::SetAttribute(ports[k], "V_Shape", "Round");
    }
    return part;
  }
};

// D is on L1 again but can be reached only through C, so its absence shows that the walk ends at C
// and does not just skip it.
TEST_F(PhysicalInLogical, AnObjectOfAnotherLineEndsTheWalk) {
  KOVIPLMNavOccurrence_var a = Part("A", line), b = Part("B", line), c = Part("C", otherLine),
                           d = Part("D", line);
  Builder::Join(a, 2, b, 1);
  Builder::Join(b, 2, c, 1);
  Builder::Join(c, 2, d, 1);
  const KOVTest::WalkResult result = Walk(retriever, a);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"A", "B"}), result.members);
  EXPECT_TRUE(result.extremities.empty());
}

// B stands beside Linked yet is not on the equipment side: Linked is an extremity through its
// related object, not as equipment.
TEST_F(PhysicalInLogical, EquipmentAndRelatedObjectsAreExtremities) {
  KOVIPLMNavOccurrence_var a = Part("A", line), b = Part("B", line), linked = Part("Linked", line);
  KOVIPLMNavOccurrence_var pump = B().EquipmentWithNozzles(Root(), "Pump", 1);
  Builder::Join(a, 1, pump, 1);
  Builder::Join(a, 2, b, 1);
  Builder::Join(b, 2, linked, 1);
  Builder::SetPhysicalRelated(linked, pump);
  Call call;
  call.mode = 4;
  const KOVTest::WalkResult result = Walk(retriever, a, call);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"Pump", "Linked"}), result.extremities);
  EXPECT_EQ((Names{"A"}), result.equipmentSide);
}

// Both ports of A are 50. Reducer is entered at its 50 side and kept, Other meets A with 80 and
// becomes an extremity, and Beyond, behind the reducer's 80 side, is in neither list.
TEST_F(PhysicalInLogical, InModeFiveAReducerIsKeptAndAnotherSizeIsAnExtremity) {
  KOVIPLMNavOccurrence_var a = Part("A", line, {"50", "50"}),
                           reducer = Part("Reducer", line, {"50", "80"}),
                           other = Part("Other", line, {"80", "80"}),
                           beyond = Part("Beyond", line, {"80", "80"});
  Builder::Join(a, 2, reducer, 1);
  Builder::Join(a, 1, other, 2);
  Builder::Join(reducer, 2, beyond, 1);
  Call call;
  call.mode = 5;
  const KOVTest::WalkResult result = Walk(retriever, a, call);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"A", "Reducer"}), result.members);
  EXPECT_EQ((Names{"Other"}), result.extremities);
}

TEST_F(PhysicalInLogical, AStartWithoutALineFails) {
  KOVIPLMNavOccurrence_var a = Part("A", nullptr), b = Part("B", nullptr);
  Builder::Join(a, 2, b, 1);
  EXPECT_EQ(E_FAIL, Walk(retriever, a).rc);
}

}  // namespace
