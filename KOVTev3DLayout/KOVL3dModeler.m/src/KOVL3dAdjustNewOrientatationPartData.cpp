/*
 * Keeps a part reference, a line and a vector together as one copyable record. The constructors
 * and the assignment fill the three members, and GetPartData assigns them to the caller's
 * variables without changing the object.
 */
#include "KOVL3dAdjustNewOrientatationPartData.h"

KOVL3dAdjustNewOrientatationPartData::KOVL3dAdjustNewOrientatationPartData(
    const KOVBaseUnknown_var& part, const KOVMathLine& axis, const KOVMathVector& direction)
    : _Axis(axis), _Direction(direction), _Part(part) {}

KOVL3dAdjustNewOrientatationPartData::KOVL3dAdjustNewOrientatationPartData(
    const KOVL3dAdjustNewOrientatationPartData& other)
    : KOVBaseUnknown(), _Axis(other._Axis), _Direction(other._Direction), _Part(other._Part) {}

KOVL3dAdjustNewOrientatationPartData& KOVL3dAdjustNewOrientatationPartData::operator=(
    const KOVL3dAdjustNewOrientatationPartData& other) {
  // Assigning the object to itself skips the member copies and still returns the object.
  if (this != &other) {
    _Axis = other._Axis;
    _Direction = other._Direction;
    _Part = other._Part;
  }
  return *this;
}

KOVL3dAdjustNewOrientatationPartData::~KOVL3dAdjustNewOrientatationPartData() {
  _Part = NULL_var;
}

void KOVL3dAdjustNewOrientatationPartData::GetPartData(KOVBaseUnknown_var& part, KOVMathLine& axis,
                                                       KOVMathVector& direction) const {
  part = _Part;
  axis = _Axis;
  direction = _Direction;
}
