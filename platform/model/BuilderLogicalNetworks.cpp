// The builder's logical (schematic) networks: logical lines, routes, branches, inline objects
// and equipment joined port to port like network parts.
#include <string>

#include "control/Faults.h"
#include "model/Builder.h"
#include "tev/LayoutParts.h"
#include "tev/Logical.h"

namespace KOVStandIn {

KOVIPLMNavOccurrence_var Builder::LogicalPart(KOVIPLMNavOccurrence* father, const std::string& type,
                                              const std::string& name, int ports,
                                              KOVBaseUnknown* line,
                                              const std::string& application) {
  const KOVStandIn::StandInScope standInScope;
  BindLogicalInterface(type);
  BindLayoutPartInterfaces(type);
  KOVIPLMNavOccurrence_var part = NetworkPart(father, type, name, ports, application);
  if (line && part != NULL_var)
    JoinGroup(part, line);
  return part;
}

bool Builder::SetPhysicalLink(KOVBaseUnknown* object, bool linked) {
  const KOVStandIn::StandInScope standInScope;
  return KOVStandIn::SetPhysicalLink(object, linked);
}

}  // namespace KOVStandIn
