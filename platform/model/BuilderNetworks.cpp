// The builder's plants to walk: network parts, equipment with nozzles, chains, rings, tee
// trees, headers, insulations, supports and groups.
#include <string>
#include <vector>

#include "control/Faults.h"
#include "model/Builder.h"
#include "product/PortCreation.h"
#include "product/Product.h"
#include "specs/SizeTables.h"
#include "system/Variables.h"
#include "tev/LayoutParts.h"
#include "tev/WeldAlgo.h"

namespace KOVStandIn {
namespace {

// A group is a plain component: the walk compares owners by identity only.
class NetworkGroup : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(NetworkGroup, KOVBaseUnknown)

 public:
  explicit NetworkGroup(std::string name) : _name(std::move(name)) {}

 private:
  std::string _name;
};

// Ports of a network part, one millimetre apart along X; the first points back, the others on.
std::vector<PortSpec> PortsAlongX(int count, const std::string& application) {
  std::vector<PortSpec> ports;
  for (int i = 1; i <= count; ++i) {
    PortSpec port;
    port.name = "Port" + std::to_string(i);
    port.origin = KOVMathPoint(static_cast<double>(i - 1), 0, 0);
    port.direction = i == 1 ? KOVMathVector(-1, 0, 0) : KOVMathVector(1, 0, 0);
    port.application = application;
    ports.push_back(port);
  }
  return ports;
}

// Every occurrence of the type answers the views a walk reads.
void BindNetworkType(const std::string& type) {
  EnablePartPorts(type);
  BindInsulatedPartInterface(type);
  BindPhysicalInterface(type);
}

}  // namespace

KOVIPLMNavOccurrence_var Builder::NetworkPart(KOVIPLMNavOccurrence* father, const std::string& type,
                                              const std::string& name, int ports,
                                              const std::string& application) {
  const KOVStandIn::StandInScope standInScope;
  BindNetworkType(type);
  KOVIPLMNavOccurrence_var part =
      PartWithPorts(father, type, name, PortsAlongX(ports, application));
  if (Occurrence* occurrence = Occurrence::FromInterface(part)) {
    occurrence->SetApplication(KOVUnicodeString(application));
    occurrence->Reference()->SetApplication(KOVUnicodeString(application));
  }
  return part;
}

KOVIPLMNavOccurrence_var Builder::EquipmentWithNozzles(KOVIPLMNavOccurrence* father,
                                                       const std::string& name, int nozzles,
                                                       const std::string& application) {
  const KOVStandIn::StandInScope standInScope;
  KOVIPLMNavOccurrence_var equipment =
      NetworkPart(father, "NetworkEquipment", name, nozzles, application);
  if (Occurrence* occurrence = Occurrence::FromInterface(equipment))
    occurrence->SetApplication(KOVUnicodeString("KOVEquipment"));
  return equipment;
}

bool Builder::Join(KOVBaseUnknown* a, int i, KOVBaseUnknown* b, int j) {
  const KOVStandIn::StandInScope standInScope;
  const KOVListValKOVBaseUnknown_var portsA = PortsOf(a);
  const KOVListValKOVBaseUnknown_var portsB = PortsOf(b);
  if (i < 1 || i > portsA.Size() || j < 1 || j > portsB.Size())
    return false;
  return Connect(a, portsA[i], b, portsB[j]) != NULL_var;
}

KOVListValKOVBaseUnknown_var Builder::Chain(KOVIPLMNavOccurrence* father, int n,
                                            const std::string& type) {
  const KOVStandIn::StandInScope standInScope;
  KOVListValKOVBaseUnknown_var parts;
  for (int k = 1; k <= n; ++k) {
    KOVIPLMNavOccurrence_var part = NetworkPart(father, type, type + std::to_string(k), 2);
    if (k > 1)
      Join(parts[k - 1], 2, part, 1);
    parts.Append(part);
  }
  return parts;
}

KOVListValKOVBaseUnknown_var Builder::Ring(KOVIPLMNavOccurrence* father, int n) {
  const KOVStandIn::StandInScope standInScope;
  KOVListValKOVBaseUnknown_var parts = Chain(father, n);
  if (n >= 3)
    Join(parts[n], 2, parts[1], 1);
  return parts;
}

KOVListValKOVBaseUnknown_var Builder::TeeTree(KOVIPLMNavOccurrence* father, int depth) {
  const KOVStandIn::StandInScope standInScope;
  // The tree numbered breadth first, so that the objects come level by level in the list and
  // in their names: each entry a tee or a pipe, the entry it hangs from and the port there.
  struct Node {
    bool tee;
    std::size_t parent;  // the entry itself for the root
    int parentPort;
    int level;  // of the tee, or of the tee the pipe leaves
    std::vector<std::size_t> below;
  };
  std::vector<Node> nodes{{true, 0, 0, 1, {}}};
  for (std::size_t next = 0; next < nodes.size(); ++next) {
    if (!nodes[next].tee)
      continue;
    for (int port : {2, 3}) {
      const std::size_t pipe = nodes.size();
      nodes.push_back({false, next, port, nodes[next].level, {}});
      nodes[next].below.push_back(pipe);
      if (nodes[next].level < depth) {
        nodes.push_back({true, pipe, 2, nodes[next].level + 1, {}});
        nodes[pipe].below.push_back(pipe + 1);
      }
    }
  }
  // The parts are made in the order a walk from the root meets them (depth first, port 2
  // before port 3), so that neighbours in the walk lie together in memory; each part is joined
  // to the one it hangs from as soon as it is made, so that every part lists its connections
  // in the order of its ports, as when made level by level.
  std::vector<KOVIPLMNavOccurrence_var> parts(nodes.size());
  std::vector<std::size_t> open{0};
  while (!open.empty()) {
    const std::size_t at = open.back();
    open.pop_back();
    const Node& node = nodes[at];
    const std::string name = (node.tee ? "Tee" : "Pipe") + std::to_string(at + 1);
    parts[at] =
        NetworkPart(father, node.tee ? "NetworkTee" : "NetworkPipe", name, node.tee ? 3 : 2);
    if (at != 0)
      Join(parts[node.parent], node.parentPort, parts[at], 1);
    for (auto below = node.below.rbegin(); below != node.below.rend(); ++below)
      open.push_back(*below);
  }
  KOVListValKOVBaseUnknown_var made;
  for (const KOVIPLMNavOccurrence_var& part : parts)
    made.Append(part);
  return made;
}

KOVListValKOVBaseUnknown_var Builder::Header(KOVIPLMNavOccurrence* father, int branches,
                                             int branchLength) {
  const KOVStandIn::StandInScope standInScope;
  KOVListValKOVBaseUnknown_var made;
  KOVBaseUnknown_var previous;
  for (int b = 1; b <= branches; ++b) {
    KOVIPLMNavOccurrence_var tee =
        NetworkPart(father, "NetworkTee", "HeaderTee" + std::to_string(b), 3);
    if (previous != NULL_var)
      Join(previous, 2, tee, 1);
    made.Append(tee);
    previous = tee;
    KOVBaseUnknown_var last = tee;
    int lastPort = 3;
    for (int k = 1; k <= branchLength; ++k) {
      KOVIPLMNavOccurrence_var pipe =
          NetworkPart(father, "NetworkPipe", "Branch" + std::to_string(made.Size() + 1), 2);
      Join(last, lastPort, pipe, 1);
      made.Append(pipe);
      last = pipe;
      lastPort = 2;
    }
  }
  return made;
}

KOVIPLMNavOccurrence_var Builder::Insulate(KOVIPLMNavOccurrence* father, KOVBaseUnknown* part,
                                           int connectedAtPort) {
  const KOVStandIn::StandInScope standInScope;
  KOVIPLMNavOccurrence_var insulation = NetworkPart(father, "NetworkInsulation", "Insulation", 1);
  MakeInsulation(insulation);
  AddRelatedObject(part, insulation);
  if (connectedAtPort > 0)
    Join(part, connectedAtPort, insulation, 1);
  const KOVListValKOVBaseUnknown_var ports = PortsOf(part);
  const int covered = connectedAtPort > 0 ? connectedAtPort : 1;
  PlaceInsulation(insulation, part, covered <= ports.Size() ? ports[covered].get() : nullptr);
  return insulation;
}

bool Builder::PlaceInsulation(KOVBaseUnknown* insulation, KOVBaseUnknown* insulated,
                              KOVBaseUnknown* port) {
  const KOVStandIn::StandInScope standInScope;
  return KOVStandIn::PlaceInsulation(insulation, insulated, port);
}

KOVIPLMNavOccurrence_var Builder::SupportAt(KOVIPLMNavOccurrence* father, KOVBaseUnknown* part,
                                            int port) {
  const KOVStandIn::StandInScope standInScope;
  KOVIPLMNavOccurrence_var support = NetworkPart(father, "NetworkSupport", "Support", 1);
  MakeSupport(support);
  Join(part, port, support, 1);
  return support;
}

KOVBaseUnknown_var Builder::Group(const std::string& name) {
  KOVBaseUnknown_var group;
  group.Attach(new NetworkGroup(name));
  return group;
}

bool Builder::SetPhysicalRelated(KOVBaseUnknown* object, KOVBaseUnknown* related) {
  const KOVStandIn::StandInScope standInScope;
  return KOVStandIn::SetPhysicalRelated(object, related);
}

bool Builder::SetGroup(KOVBaseUnknown* object, KOVBaseUnknown* group) {
  const KOVStandIn::StandInScope standInScope;
  return SetPhysicalOwner(object, group);
}

void Builder::SpoolRules(const SpoolRuleSpec& spec) {
  const KOVStandIn::StandInScope standInScope;
  AppResource& resource = ResourceOf(spec.application);
  resource.keys["MainSpecification"] = spec.mainSpecification;
  resource.keys["SpoolRule"] = spec.spoolRule;
  SpoolRuleData data;
  data.specification = spec.specification;
  data.name = spec.spoolRule;
  data.size = spec.size;
  data.lineOption = spec.lineOption;
  data.defaultCategory = spec.defaultCategory;
  for (const auto& [object, category] : spec.categories)
    if (object != NULL_var)
      data.categories.emplace_back(object->GetImpl(), category);
  for (const auto& [technology, category] : spec.technologies)
    data.technologies[technology] = category;
  std::erase_if(resource.spoolRules, [&](const SpoolRuleData& held) {
    return held.specification == data.specification && held.name == data.name;
  });
  resource.spoolRules.push_back(std::move(data));
}

bool Builder::SetConnectionTechnology(KOVBaseUnknown* a, int i, KOVBaseUnknown* b, int j,
                                      const std::string& technology) {
  const KOVStandIn::StandInScope standInScope;
  const KOVListValKOVBaseUnknown_var portsA = PortsOf(a);
  const KOVListValKOVBaseUnknown_var portsB = PortsOf(b);
  if (i < 1 || i > portsA.Size() || j < 1 || j > portsB.Size())
    return false;
  KOVBaseUnknown_var connection = ConnectionBetween(a, portsA[i], b, portsB[j]);
  if (connection == NULL_var)
    return false;
  KOVStandIn::SetConnectionTechnology(connection, technology);
  return true;
}

void Builder::SetTechnologyBetween(KOVBaseUnknown* a, KOVBaseUnknown* b,
                                   const std::string& technology) {
  const KOVStandIn::StandInScope standInScope;
  KOVStandIn::SetTechnologyBetween(a, b, technology);
}

void Builder::SetRecordVersion(const std::string& record, int version) {
  KOVStandIn::SetRecordVersion(record, version);
}

bool Builder::SetSpecification(KOVBaseUnknown* object, const std::string& specification) {
  const KOVStandIn::StandInScope standInScope;
  return SetPhysicalSpecification(object, specification);
}

}  // namespace KOVStandIn
