/*
 * Holds what is needed to adjust one node of a route: the route, a side, a node index, a move
 * vector and an optional target point. The target is a heap copy owned by the object, so copying,
 * assignment and destruction handle it apart from the other members.
 */
#include "KOVL3dAdjustRouteData.h"

KOVL3dAdjustRouteData::KOVL3dAdjustRouteData(const KOVBaseUnknown_var& route, int side,
                                             int nodeIndex, const KOVMathVector& move,
                                             const KOVMathPoint* target)
    : _NodeIndex(nodeIndex),
      _Side(side),
      _MoveVector(move),
      _Route(route),
      _TargetPoint(target ? new KOVMathPoint(*target) : nullptr) {}

KOVL3dAdjustRouteData::KOVL3dAdjustRouteData(const KOVL3dAdjustRouteData& other)
    : KOVBaseUnknown(),
      _NodeIndex(other._NodeIndex),
      _Side(other._Side),
      _MoveVector(other._MoveVector),
      _Route(other._Route),
      _TargetPoint(other._TargetPoint ? new KOVMathPoint(*other._TargetPoint) : nullptr) {}

KOVL3dAdjustRouteData& KOVL3dAdjustRouteData::operator=(const KOVL3dAdjustRouteData& other) {
  if (this == &other)
    return *this;
  // The new copy is made before the old one is deleted, so an allocation that throws leaves this
  // object unchanged.
  KOVMathPoint* target = other._TargetPoint ? new KOVMathPoint(*other._TargetPoint) : nullptr;
  delete _TargetPoint;
  _TargetPoint = target;
  _NodeIndex = other._NodeIndex;
  _Side = other._Side;
  _MoveVector = other._MoveVector;
  _Route = other._Route;
  return *this;
}

KOVL3dAdjustRouteData::~KOVL3dAdjustRouteData() {
  delete _TargetPoint;
  _TargetPoint = nullptr;
  _Route = NULL_var;
}

void KOVL3dAdjustRouteData::GetRouteData(KOVBaseUnknown_var& route, int& side, int& nodeIndex,
                                         KOVMathVector& move, KOVMathPoint** target) const {
  route = _Route;
  side = _Side;
  nodeIndex = _NodeIndex;
  move = _MoveVector;
  // The caller owns the new point. Without a stored target *target is not written, so set it to
  // null beforehand.
  if (_TargetPoint && target)
    *target = new KOVMathPoint(*_TargetPoint);
}
