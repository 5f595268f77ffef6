/*
 * Keeps an ordered list of ports, with one reference held for each entry, and picks out the pair
 * that makes a branch. Copying, assigning and clearing keep those references balanced, and ports
 * handed out carry a reference of their own for the caller. Port indices run from 1.
 */
#include "KOVL3dLocation.h"

#include "KOVL3dPortDataRoutePoint.h"

KOVL3dLocation::KOVL3dLocation() = default;

KOVL3dLocation::KOVL3dLocation(const KOVL3dLocation& other) : _ports(other._ports) {
  for (KOVL3dPortData* port : _ports)
    port->AddRef();
}

KOVL3dLocation& KOVL3dLocation::operator=(const KOVL3dLocation& other) {
  if (this != &other) {
    // The new references are taken before the old ones are released, so that a port in both lists
    // is not destroyed in between.
    for (KOVL3dPortData* port : other._ports)
      port->AddRef();
    RemoveAll();
    _ports = other._ports;
  }
  return *this;
}

KOVL3dLocation::~KOVL3dLocation() {
  RemoveAll();
}

void KOVL3dLocation::RemoveAll() {
  // The member list is emptied before any release, so that a release leading back to this object
  // finds no port already given up.
  const std::vector<KOVL3dPortData*> held = std::move(_ports);
  _ports.clear();
  for (KOVL3dPortData* port : held)
    port->Release();
}

long KOVL3dLocation::GetLocationPort(int index, KOVL3dPortData*& port) const {
  port = nullptr;
  if (index < 1 || index > NumberLocationPorts())
    return E_INVALIDARG;
  port = _ports[static_cast<std::size_t>(index - 1)];
  port->AddRef();
  return S_OK;
}

long KOVL3dLocation::AddLocationPort(KOVL3dPortData* port) {
  if (!port)
    return E_INVALIDARG;
  port->AddRef();
  _ports.push_back(port);
  return S_OK;
}

// Looks for a route point that is not an extremity, paired with an extremity port of another
// route. With an extremity of one route at index 1 and an inner point of another at index 2, the
// run is 2 and the branch 1. The first pair found wins; without one, both indices are 0.
int KOVL3dLocation::IsABranchLocation(int& runIndex, int& branchIndex) const {
  runIndex = branchIndex = 0;
  for (int run = 1; run <= NumberLocationPorts(); ++run) {
    auto* onRun = static_cast<KOVL3dPortDataRoutePoint*>(
        KOVSysDynamicCast("KOVL3dPortDataRoutePoint", _ports[static_cast<std::size_t>(run - 1)]));
    if (!onRun || onRun->PortType() == KOVL3dPortTypeExtremityNode)
      continue;
    for (int branch = 1; branch <= NumberLocationPorts(); ++branch) {
      KOVL3dPortData* end = _ports[static_cast<std::size_t>(branch - 1)];
      if (branch == run || end->PortType() != KOVL3dPortTypeExtremityNode)
        continue;
      KOVIPLMNavOccurrence* runRoute = nullptr;
      KOVIPLMNavOccurrence* branchRoute = nullptr;
      onRun->GetPortContext(runRoute);
      end->GetPortContext(branchRoute);
      // Compared before the releases below, while both contexts are still held.
      const int sameRoute = KOVComCmp(runRoute, branchRoute);
      if (runRoute)
        runRoute->Release();
      if (branchRoute)
        branchRoute->Release();
      if (!sameRoute) {
        runIndex = run;
        branchIndex = branch;
        return 1;
      }
    }
  }
  return 0;
}
