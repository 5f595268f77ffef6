// The resize retriever: the walk crosses objects of the start's nominal size and shape, keeps a
// reducer to another size without crossing it, crosses a tee two of whose ports match (in
// modes 2 and 3 it stops there), and makes the part beside an equipment an equipment-side part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/NetworkScene.h"

namespace {

using KOVStandIn::Builder;
using Names = std::vector<std::string>;

class Resize : public KOVTest::NetworkScene {
 protected:
  KOVIL3dRetrieveNetwork_var retriever = Retriever("KOVL3dRetrieveNetworkForResize");

  // A part whose ports have the sizes given (and the round shape), its own size the first.
  KOVIPLMNavOccurrence_var Sized(const std::string& name, const std::vector<std::string>& sizes) {
    // The number of sizes is the number of ports: three make a tee, any other count a pipe. At
    // least one size is needed, as sizes[0] is read below.
    KOVIPLMNavOccurrence_var part =
        B().NetworkPart(Root(), sizes.size() == 3 ? "NetworkTee" : "NetworkPipe", name,
                        static_cast<int>(sizes.size()));
    Builder::SetAttribute(part, "V_NominalSize", sizes[0]);
    Builder::SetAttribute(part, "V_Shape", "Round");
    const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(part);
    // Ports count from 1 and sizes from 0, so with {"50", "50", "80"} port 3 takes the 80.
    for (int k = 1; k <= ports.Size(); ++k) {
      Builder::SetAttribute(ports[k], "V_NominalSize", sizes[static_cast<std::size_t>(k - 1)]);
      Builder::SetAttribute(ports[k], "V_Shape", "Round");
    }
    return part;
  }
};

// Reducer's first port matches the start's 50 and makes it a member; its second, 80, does not
// match and ends the walk. Beyond goes into no list, not even the extremities, unlike the branch
// of a tee.
TEST_F(Resize, AReducerIsKeptAndNotCrossed) {
  KOVIPLMNavOccurrence_var first = Sized("First", {"50", "50"}),
                           second = Sized("Second", {"50", "50"}),
                           reducer = Sized("Reducer", {"50", "80"}),
                           beyond = Sized("Beyond", {"80", "80"});
  Builder::Join(first, 2, second, 1);
  Builder::Join(second, 2, reducer, 1);
  Builder::Join(reducer, 2, beyond, 1);
  const KOVTest::WalkResult result = Walk(retriever, first);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"First", "Second", "Reducer"}), result.members);
  EXPECT_TRUE(result.extremities.empty());
}

TEST_F(Resize, ATeeOfTwoMatchingPortsIsCrossedButInModesTwoAndThree) {
  KOVIPLMNavOccurrence_var start = Sized("Start", {"50", "50"}),
                           tee = Sized("Tee", {"50", "50", "80"}), run = Sized("Run", {"50", "50"}),
                           branch = Sized("Branch", {"80", "80"});
  Builder::Join(start, 2, tee, 1);
  Builder::Join(tee, 2, run, 1);
  Builder::Join(tee, 3, branch, 1);
  // The walk enters the tee by port 1 and leaves by port 2, both 50. Branch, at the port of 80, is
  // reported as an extremity and not crossed. One retriever serves all five walks, so results left
  // over from one mode would show in the next.
  for (int mode : {1, 4, 5}) {
    SCOPED_TRACE(mode);
    Call call;
    call.mode = mode;
    const KOVTest::WalkResult result = Walk(retriever, start, call);
    EXPECT_EQ((Names{"Start", "Tee", "Run"}), result.members);
    EXPECT_EQ((Names{"Branch"}), result.extremities);
  }
  // Tee is the last member and the extremity at once, and Run is not reached although its size
  // matches.
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    Call call;
    call.mode = mode;
    const KOVTest::WalkResult result = Walk(retriever, start, call);
    EXPECT_EQ((Names{"Start", "Tee"}), result.members);
    EXPECT_EQ((Names{"Tee"}), result.extremities);
  }
}

// NozzlePipe matches in size, yet it is expected among the equipment-side parts and not among the
// members, with Pump as the extremity.
TEST_F(Resize, APartBesideAnEquipmentIsEquipmentSide) {
  KOVIPLMNavOccurrence_var start = Sized("Start", {"50", "50"}),
                           nozzlePipe = Sized("NozzlePipe", {"50", "50"});
  KOVIPLMNavOccurrence_var pump = B().EquipmentWithNozzles(Root(), "Pump", 1);
  Builder::Join(start, 2, nozzlePipe, 1);
  Builder::Join(nozzlePipe, 2, pump, 1);
  const KOVTest::WalkResult result = Walk(retriever, start);
  EXPECT_EQ(S_OK, result.rc);
  EXPECT_EQ((Names{"Start"}), result.members);
  EXPECT_EQ((Names{"NozzlePipe"}), result.equipmentSide);
  EXPECT_EQ((Names{"Pump"}), result.extremities);
}

TEST_F(Resize, IgnoringShapesComparesSizesOnly) {
  KOVIPLMNavOccurrence_var start = Sized("Start", {"50", "50"}),
                           other = Sized("Other", {"50", "50"});
  Builder::SetAttribute(other, "V_Shape", "Square");
  // The ports carry a shape of their own, so they are changed along with the part. The sizes stay
  // at 50, which leaves the shape as the difference under test.
  for (const KOVBaseUnknown_var& port : Builder::PortsOf(other))
    Builder::SetAttribute(port, "V_Shape", "Square");
  Builder::Join(start, 2, other, 1);
  EXPECT_EQ((Names{"Other"}), Walk(retriever, start).extremities);
  KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide;
  // With 1 as the last argument, the square Other becomes a member where the walk above ended at
  // it. The ASSERT leaves the test on failure, before the list is read.
  ASSERT_EQ(S_OK, retriever->GetAllConnectedParts(1, start, 1, 0, members, extremities, attached,
                                                  equipmentSide, nullptr, nullptr, 0, 0, 1));
  EXPECT_EQ((Names{"Start", "Other"}), KOVTest::Names(members));
}

}  // namespace

namespace {

using KOVStandIn::Builder;
using Names = std::vector<std::string>;

// HVAC with the parametric filtering flag on: sections are compared, the width not at a round
// port.
class ResizeSections : public KOVTest::NetworkScene {
 protected:
  // The variable belongs to the whole process and would reach later tests. gtest runs TearDown
  // after a failed test body too, so it is removed in either case.
  void TearDown() override {
    unsetenv("LA_KRB_ParametricPartFiltering");
    NetworkScene::TearDown();
  }
  // Both ports get the same section, while the duct itself gets only the shape.
  KOVIPLMNavOccurrence_var Duct(const std::string& name, const std::string& shape,
                                const std::string& height, const std::string& width) {
    KOVIPLMNavOccurrence_var duct = B().NetworkPart(Root(), "NetworkDuct", name, 2, "KOVHVAC");
    Builder::SetAttribute(duct, "V_Shape", shape);
    for (const KOVBaseUnknown_var& port : Builder::PortsOf(duct)) {
      Builder::SetAttribute(port, "V_Shape", shape);
      Builder::SetAttribute(port, "V_Height", height);
      Builder::SetAttribute(port, "V_Width", width);
    }
    return duct;
  }
  // Made before the test body sets the flag, so the flag has to be read after that; a value taken
  // at creation would miss it.
  KOVIL3dRetrieveNetwork_var retriever = Retriever("KOVL3dRetrieveNetworkForResize");
};

// Round differs from Start only in width, 999 against 300, and is crossed. Taller differs in
// height, 400 against 300, and ends the walk as an extremity.
TEST_F(ResizeSections, RoundPortsIgnoreTheWidth) {
  KOVIPLMNavOccurrence_var start = Duct("Start", "Circle", "300", "300"),
                           round = Duct("Round", "Circle", "300", "999"),
                           taller = Duct("Taller", "Circle", "400", "300");
  Builder::Join(start, 2, round, 1);
  Builder::Join(round, 2, taller, 1);
  setenv("LA_KRB_ParametricPartFiltering", "1", 1);
  const KOVTest::WalkResult sections = Walk(retriever, start);
  EXPECT_EQ(S_OK, sections.rc);
  EXPECT_EQ((Names{"Start", "Round"}), sections.members);
  EXPECT_EQ((Names{"Taller"}), sections.extremities);
}

// The heights agree at 300, so the width alone, 500 against 600, keeps Wider from being crossed.
TEST_F(ResizeSections, OtherPortsNeedTheWidth) {
  KOVIPLMNavOccurrence_var start = Duct("Start", "Rectangle", "300", "500"),
                           wider = Duct("Wider", "Rectangle", "300", "600");
  Builder::Join(start, 2, wider, 1);
  setenv("LA_KRB_ParametricPartFiltering", "1", 1);
  EXPECT_EQ((Names{"Wider"}), Walk(retriever, start).extremities);
}

}  // namespace
