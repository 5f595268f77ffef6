// The logical retriever over schematic networks: the start checks, a line from equipment to
// equipment walked in modes 4 and 5, branches, other lines, destinations and ignored objects,
// and one retriever serving walks in a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVL3dPortDataLogicalPort.h"
#include "KOVL3dPortDataTevPort.h"
#include "control/Faults.h"
#include "support/NetworkScene.h"

namespace KOVTest {
namespace {

class LogicalNetwork : public NetworkScene {
 protected:
  void SetUp() override {
    NetworkScene::SetUp();
    line = B().LogicalLine("L1");
    // E1 - P1 - V - P2 - E2, port 2 of each to port 1 of the next.
    e1 = Part("PLMTevLogicalEquipment", "E1", 1);
    p1 = Part("Piping_Logical_Pipe", "P1", 2);
    v = Part("Piping_Logical_Valve", "V", 2);
    p2 = Part("Piping_Logical_Pipe", "P2", 2);
    e2 = Part("PLMTevLogicalEquipment", "E2", 1);
    ASSERT_TRUE(B().Join(e1, 1, p1, 1));
    ASSERT_TRUE(B().Join(p1, 2, v, 1));
    ASSERT_TRUE(B().Join(v, 2, p2, 1));
    ASSERT_TRUE(B().Join(p2, 2, e2, 1));
    logical = Retriever("KOVL3dRetrieveLogicalNetwork");
    ASSERT_NE(NULL_var, logical);
  }
  void TearDown() override {
    logical = NULL_var;
    owners.RemoveAll();
    line = NULL_var;
    NetworkScene::TearDown();
  }

  KOVIPLMNavOccurrence_var Part(const char* type, const char* name, int ports,
                                KOVBaseUnknown* inLine = nullptr) {
    KOVIPLMNavOccurrence_var part =
        B().LogicalPart(Root(), type, name, ports, inLine ? inLine : line.get());
    owners.Append(part);
    return part;
  }
  static KOVBaseUnknown_var PortOf(KOVBaseUnknown* object, int i) {
    return KOVStandIn::Builder::PortsOf(object)[i];
  }
  // The extremities with the names of their objects and the number of their ports on them.
  std::vector<std::string> ExtremitiesWithPorts() {
    KOVListValKOVBaseUnknown_var parts, ports;
    EXPECT_EQ(S_OK, logical->GetListOfExtremityPartsWithPorts(parts, ports));
    std::vector<std::string> named = Names(parts);
    for (int k = 1; k <= parts.Size(); ++k) {
      std::string where = "-";
      for (const KOVBaseUnknown_var& owner : owners)
        for (int i = 1; i <= KOVStandIn::Builder::PortsOf(owner).Size(); ++i)
          if (ports[k] != NULL_var && ports[k]->GetImpl() == PortOf(owner, i)->GetImpl())
            where = Names(KOVListValKOVBaseUnknown_var{owner})[0] + "." + std::to_string(i);
      named[static_cast<std::size_t>(k - 1)] += "@" + where;
    }
    return named;
  }

  KOVBaseUnknown_var line;
  KOVListValKOVBaseUnknown_var owners;  // every logical part made, to name the ports
  KOVIPLMNavOccurrence_var e1, p1, v, p2, e2;
  KOVIL3dRetrieveNetwork_var logical;
};

using Names_ = std::vector<std::string>;

TEST_F(LogicalNetwork, RefusedStartsLeaveEmptyOutputs) {
  KOVIPLMNavOccurrence_var physical = B().NetworkPart(Root(), "NetworkPipe", "Physical", 2);
  KOVL3dPortDataTevPort partPort(v, PortOf(v, 1));
  KOVL3dPortDataLogicalPort otherObjectsPort(p1, PortOf(p1, 1));
  struct Case {
    const char* name;
    int mode;
    KOVBaseUnknown* start;
    unsigned char stopAtOtherGroup, stayInStartGroup;
    KOVL3dPortData* startPort;
  } cases[] = {
      {"null start", 5, nullptr, 0, 0, nullptr},
      {"mode 1", 1, v.get(), 0, 0, nullptr},
      {"mode 2", 2, v.get(), 0, 0, nullptr},
      {"mode 3", 3, v.get(), 0, 0, nullptr},
      {"mode 6", 6, v.get(), 0, 0, nullptr},
      {"both group options", 5, v.get(), 1, 1, nullptr},
      {"physical start", 5, physical.get(), 0, 0, nullptr},
      {"part port descriptor", 5, v.get(), 0, 0, &partPort},
      {"another object's port", 5, v.get(), 0, 0, &otherObjectsPort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVListValKOVBaseUnknown_var members{p1}, extremities{p1}, attached{p1}, equipmentSide{p1};
    EXPECT_EQ(E_INVALIDARG,
              logical->GetAllConnectedParts(c.mode, c.start, 1, 0, members, extremities, attached,
                                            equipmentSide, c.startPort, nullptr, c.stopAtOtherGroup,
                                            c.stayInStartGroup, 0));
    EXPECT_EQ(0, members.Size() + extremities.Size() + attached.Size() + equipmentSide.Size());
  }
}

TEST_F(LogicalNetwork, AnEquipmentStartNeedsItsPortAndAnObjectThatIsNoEquipment) {
  EXPECT_EQ(E_FAIL, Walk(logical, e1, {.mode = 5}).rc);
  KOVIPLMNavOccurrence_var tank = Part("PLMTevLogicalEquipment", "Tank", 1);
  KOVIPLMNavOccurrence_var pump = Part("PLMTevLogicalEquipment", "Pump", 1);
  ASSERT_TRUE(B().Join(tank, 1, pump, 1));
  KOVL3dPortDataLogicalPort tankPort(tank, PortOf(tank, 1));
  EXPECT_EQ(E_FAIL, Walk(logical, tank, {.mode = 5, .startPort = &tankPort}).rc);
  // From the equipment's port the walk runs beside it, the equipment an extremity at its port.
  KOVL3dPortDataLogicalPort e1Port(e1, PortOf(e1, 1));
  const WalkResult r = Walk(logical, e1, {.mode = 5, .startPort = &e1Port});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"P1", "V", "P2"}), r.members);
  EXPECT_EQ((Names_{"E1@E1.1", "E2@E2.1"}), ExtremitiesWithPorts());
}

TEST_F(LogicalNetwork, ALineFromEquipmentToEquipment) {
  // Mode 5: the walk enters the equipment, recorded at their own ports.
  WalkResult r = Walk(logical, v, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"V", "P1", "P2"}), r.members);
  EXPECT_EQ((Names_{"E1", "E2"}), r.extremities);
  EXPECT_EQ((Names_{"P1", "P2"}), r.equipmentSide);
  EXPECT_EQ((Names_{"E1@E1.1", "E2@E2.1"}), ExtremitiesWithPorts());
  // Mode 4: the hook finds the equipment and records them with the pipes' ports.
  r = Walk(logical, v, {.mode = 4});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"V", "P1", "P2"}), r.members);
  EXPECT_EQ((Names_{"P1", "P2"}), r.equipmentSide);
  EXPECT_EQ((Names_{"E1@P1.1", "E2@P2.2"}), ExtremitiesWithPorts());
}

TEST_F(LogicalNetwork, AnObjectLinkedToItsPhysicalOneIsAnExtremity) {
  ASSERT_TRUE(KOVStandIn::Builder::SetPhysicalLink(v, true));
  // Met by the hook in the first pass, before the equipment is entered: recorded with the
  // current object's own port, not entered.
  WalkResult r = Walk(logical, p1, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"P1"}), r.members);
  EXPECT_EQ((Names_{"V@P1.2", "E1@E1.1"}), ExtremitiesWithPorts());
  // As the start: an extremity without a port, and the walk goes on through it.
  r = Walk(logical, v, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"P1", "P2"}), r.members);
  EXPECT_EQ((Names_{"V@-", "E1@E1.1", "E2@E2.1"}), ExtremitiesWithPorts());
}

// Linked objects are extremities, never members: a loop of linked routes is walked once round.
TEST_F(LogicalNetwork, ALoopOfLinkedRoutesIsWalkedOnce) {
  KOVIPLMNavOccurrence_var a = Part("Piping_Logical_Pipe", "A", 2);
  KOVIPLMNavOccurrence_var b = Part("Piping_Logical_Pipe", "B", 2);
  KOVIPLMNavOccurrence_var c = Part("Piping_Logical_Pipe", "C", 2);
  ASSERT_TRUE(B().Join(a, 2, b, 1));
  ASSERT_TRUE(B().Join(b, 2, c, 1));
  ASSERT_TRUE(B().Join(c, 2, a, 1));
  for (KOVBaseUnknown* object : {a.get(), b.get(), c.get()})
    ASSERT_TRUE(KOVStandIn::Builder::SetPhysicalLink(object, true));
  const WalkResult r = Walk(logical, a, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_TRUE(r.members.empty());
  EXPECT_EQ((Names_{"A", "B", "C"}), r.extremities);
}

TEST_F(LogicalNetwork, APlatformErrorInOneObjectFailsTheWalkAndKeepsWhatWasFound) {
  // P1's connections, read second, raise: its walk ends before it reaches E1.
  KOVStandIn::ArmFaultAfter("KOVITevConnectable::ListConnections", 1, KOVStandIn::FaultKind::Raise);
  WalkResult r = Walk(logical, v, {.mode = 5});
  EXPECT_EQ(E_FAIL, r.rc);
  EXPECT_EQ((Names_{"V", "P1", "P2"}), r.members);
  EXPECT_EQ((Names_{"E2"}), r.extremities);
  KOVStandIn::DisarmAllFaults();
  // An equipment test that cannot read a type does not answer for the network either.
  KOVStandIn::ArmFaultAfter("KOVITevAppObject::GetTypeName", 3, KOVStandIn::FaultKind::Fail,
                            KOVStandIn::FaultCount::Always);
  EXPECT_EQ(E_FAIL, Walk(logical, v, {.mode = 5}).rc);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(S_OK, Walk(logical, v, {.mode = 5}).rc);
}

TEST_F(LogicalNetwork, WithoutExtremitiesTheGetterLeavesItsOutputs) {
  KOVIPLMNavOccurrence_var a = Part("Piping_Logical_Pipe", "A", 2);
  KOVIPLMNavOccurrence_var b = Part("Piping_Logical_Pipe", "B", 2);
  ASSERT_TRUE(B().Join(a, 2, b, 1));
  const WalkResult r = Walk(logical, a, {.mode = 5, .includeStart = 0});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"A", "B"}), r.members);
  KOVListValKOVBaseUnknown_var parts{a}, ports{b};
  EXPECT_EQ(S_FALSE, logical->GetListOfExtremityPartsWithPorts(parts, ports));
  EXPECT_EQ((Names_{"A"}), Names(parts));
  EXPECT_EQ((Names_{"B"}), Names(ports));
}

TEST_F(LogicalNetwork, ABranchEndsItsSideEvenWhenIgnored) {
  KOVIPLMNavOccurrence_var p3 = Part("Piping_Logical_Pipe", "P3", 2);
  KOVIPLMNavOccurrence_var branch = Part("Piping_Logical_Branch", "Br", 2);
  ASSERT_TRUE(B().Join(p3, 2, branch, 1));
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "ignored" : "not ignored");
    if (ignored) {
      ASSERT_EQ(S_OK, logical->SetListOfPartsToIgnore({branch}));
    }
    const WalkResult r = Walk(logical, p3, {.mode = 5});
    EXPECT_EQ(S_OK, r.rc);
    EXPECT_EQ((Names_{"P3"}), r.members);
    EXPECT_EQ((Names_{"Br@Br.1"}), ExtremitiesWithPorts());
  }
}

TEST_F(LogicalNetwork, AnObjectOfAnotherLineEndsTheWalk) {
  KOVBaseUnknown_var other = B().LogicalLine("L2");
  KOVIPLMNavOccurrence_var foreign = Part("Piping_Logical_Pipe", "Foreign", 2, other.get());
  KOVIPLMNavOccurrence_var a = Part("Piping_Logical_Valve", "A", 2);
  KOVIPLMNavOccurrence_var b = Part("Piping_Logical_Pipe", "B", 2);
  ASSERT_TRUE(B().Join(a, 1, foreign, 1));
  ASSERT_TRUE(B().Join(a, 2, b, 1));
  const WalkResult r = Walk(logical, a, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  // Meeting the foreign pipe first stops the walk at A: B is not entered.
  EXPECT_EQ((Names_{"A"}), r.members);
  EXPECT_TRUE(r.extremities.empty());
}

TEST_F(LogicalNetwork, ADestinationStopsTheWalkAndTheNextWalkStartsUnstopped) {
  ASSERT_EQ(S_OK, logical->SetDestinationObject(p2));
  WalkResult r = Walk(logical, v, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"V"}), r.members);
  EXPECT_EQ((Names_{"P2@V.2"}), ExtremitiesWithPorts());
  // The same retriever without a destination (a null one clears it): the walk starts
  // unstopped and nothing of the first walk is left.
  EXPECT_EQ(E_INVALIDARG, logical->SetDestinationObject(NULL_var));
  r = Walk(logical, v, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"V", "P1", "P2"}), r.members);
  EXPECT_EQ((Names_{"E1@E1.1", "E2@E2.1"}), ExtremitiesWithPorts());
  EXPECT_EQ((Names_{"P1", "P2"}), r.equipmentSide);
}

TEST_F(LogicalNetwork, AnIgnoredObjectIsNeitherEnteredNorListed) {
  EXPECT_EQ(E_INVALIDARG, logical->SetListOfPartsToIgnore({}));
  ASSERT_EQ(S_OK, logical->SetListOfPartsToIgnore({p2}));
  const WalkResult r = Walk(logical, v, {.mode = 5});
  EXPECT_EQ(S_OK, r.rc);
  EXPECT_EQ((Names_{"V", "P1"}), r.members);
  EXPECT_EQ((Names_{"E1"}), r.extremities);
}

}  // namespace
}  // namespace KOVTest
