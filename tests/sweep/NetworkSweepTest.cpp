// The fault sweep of the network requests: the plain, spool and logical retrievers' walks of
// small plants and the spool rule services' classification of a part. Both are queries: the model
// stays as it was, and a success gives the clean run's answer.
#include <gtest/gtest.h>

#include <string>

#include "KOVIL3dRetrieveNetwork.h"
#include "KOVL3dSpoolWithRuleServices.h"
#include "KOVObject.h"
#include "support/NetworkScene.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

std::string Joined(const std::string& label, const std::vector<std::string>& names) {
  std::string line = label;
  for (const std::string& name : names)
    line += " " + name;
  return line;
}

// A chain of three parts, an insulation of the middle one and a support at the last one,
// walked from the middle part with the plain retriever.
class PhysicalWalk : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    chain = builder.Chain(root, 3);
    builder.Insulate(root, chain[2]);
    builder.SupportAt(root, chain[3], 2);
    KOVBaseUnknown_var object;
    object.Attach(new KOVObject("KOVL3dRetrieveNetwork"));
    retriever = object;
  }
  long Call() override {
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide, insulations;
    const long rc =
        retriever->GetAllConnectedParts(1, chain[2], 1, 0, members, extremities, attached,
                                        equipmentSide, nullptr, nullptr, 0, 0, 0);
    retriever->GetListOfInsulations(insulations);
    answer = {Joined("members", KOVTest::Names(members)),
              Joined("extremities", KOVTest::Names(extremities)),
              Joined("equipment side", KOVTest::Names(equipmentSide)),
              Joined("attached", KOVTest::Names(attached)),
              Joined("insulations", KOVTest::Names(insulations))};
    return rc;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }
  // The insulation listing's result is not looked at: when it fails, the walk goes on
  // without the part's insulations.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return given.size() == clean.size() && given[0] == clean[0] && given[1] == clean[1] &&
           given[2] == clean[2] && given[3] == "attached Support" && given[4] == "insulations";
  }

 private:
  KOVListValKOVBaseUnknown_var chain;
  KOVIL3dRetrieveNetwork_var retriever;
  Lines answer;
};

// The classification of one object of specification A1 by its rule table; a query.
class Behaviour : public Request {
 public:
  long Call() override {
    KOVITevSpoolRuleTable_var table;
    long rc = KOVL3dSpoolWithRuleServices::GetSpoolRuleTable(object, table);
    auto behaviour = KOVL3dSpoolWithRuleServices::KOVL3dBehaviorNone;
    auto combination = KOVL3dSpoolWithRuleServices::KOVL3dCombinationNone;
    if (rc == S_OK)
      rc = KOVL3dSpoolWithRuleServices::GetBehaviorOfObjectForAllEndStyles(object, table, behaviour,
                                                                           combination);
    answer = {"behaviour " + std::to_string(behaviour),
              "combination " + std::to_string(combination)};
    return rc == S_FALSE ? E_FAIL : rc;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }
  // An object whose application name cannot be read is not classified, with S_OK.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"behaviour 0", "combination 0"};
  }

 protected:
  KOVIPLMNavOccurrence_var object;

 private:
  Lines answer;
};

// A part of three ports of categories 1, 1 and 3 in its specification's rule table.
class SpoolBehaviour : public Behaviour {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    object = builder.NetworkPart(root, "SpoolPart", "Part", 3);
    Builder::SetSpecification(object, "A1");
    KOVStandIn::SpoolRuleSpec spec;
    const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(object);
    spec.categories = {{ports[1], 1}, {ports[2], 1}, {ports[3], 3}};
    Builder::SpoolRules(spec);
  }
};

// A route of specification A1 with two ports of its discipline's route port type, of
// categories 1 and 3.
class RouteBehaviour : public Behaviour {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    KOVStandIn::RouteSpec spec;
    spec.points = {{0, 0, 0}, {500, 0, 0}};
    object = builder.RigidRoute(root, spec);
    Builder::SetSpecification(object, "A1");
    KOVStandIn::PortSpec port;
    port.typeName = "Piping_PipeXPort";
    port.name = "End1";
    const KOVBaseUnknown_var first = Builder::AddPort(object, port, 2);
    port.name = "End2";
    const KOVBaseUnknown_var second = Builder::AddPort(object, port, 2);
    KOVStandIn::SpoolRuleSpec rules;
    rules.categories = {{first, 1}, {second, 3}};
    Builder::SpoolRules(rules);
  }
};

// A chain of three parts under a rule table whose middle part leaves through a border port,
// walked with the spool retriever as the spool engine walks: the spool ends are part of the
// answer.
class SpoolWalk : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    chain = builder.Chain(root, 3);
    Builder::SetSpecification(chain[1], "A1");
    KOVStandIn::SpoolRuleSpec spec;
    spec.categories = {{Builder::PortsOf(chain[2])[2], 2}};
    Builder::SpoolRules(spec);
    KOVBaseUnknown_var object;
    object.Attach(new KOVObject("KOVL3dRetrieveNetworkForSpool"));
    retriever = object;
  }
  long Call() override {
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide, ends;
    KOVRawCollint combinations;
    const long rc =
        retriever->GetAllConnectedParts(2, chain[1], 1, 0, members, extremities, attached,
                                        equipmentSide, nullptr, nullptr, 1, 0, 1);
    retriever->GetListOfExtremityPartsWithBehavCombination(ends, combinations);
    answer = {Joined("members", KOVTest::Names(members)),
              Joined("extremities", KOVTest::Names(extremities)),
              Joined("spool ends", KOVTest::Names(ends))};
    return rc;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }
  // A specification, table or size that cannot be read leaves the walk without a table: the
  // default walk. A category or an application name that cannot be read makes the first
  // connection a spool end.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"members NetworkPipe1 NetworkPipe2 NetworkPipe3", "extremities",
                          "spool ends"} ||
           given ==
               Lines{"members NetworkPipe1", "extremities NetworkPipe1", "spool ends NetworkPipe2"};
  }

 private:
  KOVListValKOVBaseUnknown_var chain;
  KOVIL3dRetrieveNetwork_var retriever;
  Lines answer;
};

// A logical line equipment - pipe - valve - pipe - equipment walked from the valve with the
// logical retriever.
class LogicalWalk : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    line = Builder::LogicalLine("L1");
    const char* types[] = {"PLMTevLogicalEquipment", "Piping_Logical_Pipe", "Piping_Logical_Valve",
                           "Piping_Logical_Pipe", "PLMTevLogicalEquipment"};
    const char* names[] = {"E1", "P1", "V", "P2", "E2"};
    for (int k = 0; k < 5; ++k) {
      parts.Append(builder.LogicalPart(root, types[k], names[k], k == 0 || k == 4 ? 1 : 2, line));
      if (k > 0)
        Builder::Join(parts[k], k == 1 ? 1 : 2, parts[k + 1], 1);
    }
    KOVBaseUnknown_var object;
    object.Attach(new KOVObject("KOVL3dRetrieveLogicalNetwork"));
    retriever = object;
  }
  long Call() override {
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipmentSide;
    const long rc =
        retriever->GetAllConnectedParts(5, parts[3], 1, 0, members, extremities, attached,
                                        equipmentSide, nullptr, nullptr, 0, 0, 0);
    answer = {Joined("members", KOVTest::Names(members)),
              Joined("extremities", KOVTest::Names(extremities)),
              Joined("equipment side", KOVTest::Names(equipmentSide))};
    return rc;
  }
  Lines Snapshot() override { return {}; }
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }

 private:
  KOVBaseUnknown_var line;
  KOVListValKOVBaseUnknown_var parts;
  KOVIL3dRetrieveNetwork_var retriever;
  Lines answer;
};

TEST_F(FaultSweep, PhysicalWalk) {
  Sweep(Make<PhysicalWalk>());
}
TEST_F(FaultSweep, SpoolWalk) {
  Sweep(Make<SpoolWalk>());
}
TEST_F(FaultSweep, LogicalWalk) {
  Sweep(Make<LogicalWalk>());
}
TEST_F(FaultSweep, SpoolBehaviour) {
  Sweep(Make<SpoolBehaviour>());
}

TEST_F(FaultSweep, RouteBehaviour) {
  Sweep(Make<RouteBehaviour>());
}

}  // namespace
}  // namespace KOVSweep
