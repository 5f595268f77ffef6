#pragma once
// Where a placement request puts a part: its place-on ports, from 1. A value; it holds a
// reference on each port.
#include <vector>

#include "KOVL3dPortData.h"
#include "KOVPlatformExport.h"

class KOV_PLATFORM_API KOVL3dLocation {
 public:
  KOVL3dLocation();
  KOVL3dLocation(const KOVL3dLocation& other);
  KOVL3dLocation& operator=(const KOVL3dLocation& other);
  ~KOVL3dLocation();

  int NumberLocationPorts() const { return static_cast<int>(_ports.size()); }
  // The port at the index (one reference); E_INVALIDARG with null outside 1 to the count.
  long GetLocationPort(int index, KOVL3dPortData*& port) const;
  long AddLocationPort(KOVL3dPortData* port);
  void RemoveAll();

  // A branch location joins a route's run (an inner node or a segment point, kinds 7 and 8)
  // to another route's extremity (kind 6): 1 with the index of the run's port and of the
  // extremity's port; 0 with both indices 0 otherwise.
  int IsABranchLocation(int& runIndex, int& branchIndex) const;

 private:
  std::vector<KOVL3dPortData*> _ports;  // one reference each
};
