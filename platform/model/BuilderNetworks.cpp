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
  KOVListValKOVBaseUnknown_var made;
  // Breadth first, so that the objects come level by level; each entry a tee and its level.
  std::vector<std::pair<KOVBaseUnknown_var, int>> open;
  KOVIPLMNavOccurrence_var root = NetworkPart(father, "NetworkTee", "Tee1", 3);
  made.Append(root);
  open.emplace_back(root, 1);
  for (std::size_t next = 0; next < open.size(); ++next) {
    const auto [tee, level] = open[next];
    for (int port : {2, 3}) {
      KOVIPLMNavOccurrence_var pipe =
          NetworkPart(father, "NetworkPipe", "Pipe" + std::to_string(made.Size() + 1), 2);
      Join(tee, port, pipe, 1);
      made.Append(pipe);
      if (level < depth) {
        KOVIPLMNavOccurrence_var child =
            NetworkPart(father, "NetworkTee", "Tee" + std::to_string(made.Size() + 1), 3);
        Join(pipe, 2, child, 1);
        made.Append(child);
        open.emplace_back(child, level + 1);
      }
    }
  }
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
