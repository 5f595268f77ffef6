/*
 * Carries two flags and four lengths as one value. Construction, copying, assignment and
 * destruction all go through the two Initialize overloads, so a field added to the class has to be
 * handled in both.
 */
#include "KOVL3dRouteEnoughSpaceForPart.h"

KOVL3dRouteEnoughSpaceForPart::KOVL3dRouteEnoughSpaceForPart() {
  Initialize();
}

KOVL3dRouteEnoughSpaceForPart::KOVL3dRouteEnoughSpaceForPart(
    const KOVL3dRouteEnoughSpaceForPart& other) {
  Initialize(other);
}

KOVL3dRouteEnoughSpaceForPart& KOVL3dRouteEnoughSpaceForPart::operator=(
    const KOVL3dRouteEnoughSpaceForPart& other) {
  // Self-assignment skips the copy and leaves the values as they are.
  if (this != &other)
    Initialize(other);
  return *this;
}

KOVL3dRouteEnoughSpaceForPart::~KOVL3dRouteEnoughSpaceForPart() {
  Initialize();
}

void KOVL3dRouteEnoughSpaceForPart::Initialize() {
  // The starting state is the favourable one: both flags are 1 and nothing is reduced.
  _FitsWithoutReduction = 1;
  _EnoughSpace = 1;
  _ReducedLengthSide1 = 0.0;
  _ReducedLengthSide2 = 0.0;
  _PartLength = 0.0;
  _FreeLength = 0.0;
}

void KOVL3dRouteEnoughSpaceForPart::Initialize(const KOVL3dRouteEnoughSpaceForPart& other) {
  _FitsWithoutReduction = other._FitsWithoutReduction;
  _EnoughSpace = other._EnoughSpace;
  _ReducedLengthSide1 = other._ReducedLengthSide1;
  _ReducedLengthSide2 = other._ReducedLengthSide2;
  _PartLength = other._PartLength;
  _FreeLength = other._FreeLength;
}
