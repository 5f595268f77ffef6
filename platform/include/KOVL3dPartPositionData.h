#pragma once
// A placement request: one to three place-on ports (the first given when it is made), the
// part ports assigned to each place-on port in order (a first port and an optional second),
// a gap in metres and the master/slave flag of the connection it makes. It holds a reference
// on every port given to it.
#include <utility>
#include <vector>

#include "KOVL3dLocation.h"
#include "KOVL3dPortData.h"

class KOV_PLATFORM_API KOVL3dPartPositionData : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVL3dPartPositionData, KOVBaseUnknown)

 public:
  static constexpr int MaxPlaceOnPorts = 3;

  // A null first port makes a request without place-on ports.
  explicit KOVL3dPartPositionData(KOVL3dPortData* firstPlaceOnPort);
  // The same ports (shared, not cloned), assignments, gap and flag.
  KOVL3dPartPositionData(const KOVL3dPartPositionData& other);
  ~KOVL3dPartPositionData() override;

  int NumberPlaceOnPorts() const { return static_cast<int>(_placeOn.size()); }
  // The place-on port at the index, from 1 (one reference); E_INVALIDARG with null outside.
  long GetPlaceOnPort(int index, KOVL3dPortData*& port);
  // E_INVALIDARG for a null port; E_FAIL once the request has three.
  long AddPlaceOnPort(KOVL3dPortData* port);

  // Assignment i belongs to place-on port i. Index 0 adds the next assignment; an index from
  // 1 assigns that place-on port anew (or adds its assignment when it is the next one).
  // E_INVALIDARG for a null first port or another index; E_FAIL when every place-on port
  // already has its assignment and index 0 is given.
  long AssignPartPort(KOVL3dPortData* first, KOVL3dPortData* second, int index);
  int NumberAssignments() const;
  // Both ports of assignment i (one reference each, the second may be null); E_INVALIDARG
  // with both null outside 1 to the count.
  long GetAssignedPartPorts(int index, KOVL3dPortData*& first, KOVL3dPortData*& second);

  // The place-on ports, in order, then the further location ports.
  long GetPartPositionLocation(KOVL3dLocation& location);
  // A port of the location beyond the place-on ports (a request made by another module may
  // name more locations than it places on); E_INVALIDARG for a null port.
  long AddLocationPort(KOVL3dPortData* port);

  double GetGapValue() const;
  void SetGapValue(double gap) { _gap = gap; }
  unsigned char GetIfMasterSlaveInMCx() const;
  void SetIfMasterSlaveInMCx(unsigned char masterSlave) { _masterSlave = masterSlave; }

 private:
  using Assignment = std::pair<KOVL3dPortData*, KOVL3dPortData*>;
  std::vector<KOVL3dPortData*> _placeOn;          // one reference each
  std::vector<Assignment> _assignments;           // one reference on each port given
  std::vector<KOVL3dPortData*> _furtherLocation;  // one reference each
  double _gap = 0.0;
  unsigned char _masterSlave = 0;
};
