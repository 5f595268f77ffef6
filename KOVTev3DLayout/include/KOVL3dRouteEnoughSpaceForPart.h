#pragma once
// The space record of a placement: whether the part fits on the straight stretch of route it is
// placed on, and the reduced straight lengths offered beside its ports when it fits only with
// them. Lengths in millimetres.
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVL3dRouteEnoughSpaceForPart {
 public:
  KOVL3dRouteEnoughSpaceForPart();
  KOVL3dRouteEnoughSpaceForPart(const KOVL3dRouteEnoughSpaceForPart& other);
  KOVL3dRouteEnoughSpaceForPart& operator=(const KOVL3dRouteEnoughSpaceForPart& other);
  ~KOVL3dRouteEnoughSpaceForPart();

  unsigned char _FitsWithoutReduction;
  unsigned char _EnoughSpace;
  double _ReducedLengthSide1;
  double _ReducedLengthSide2;
  double _PartLength;
  double _FreeLength;

 private:
  void Initialize();
  void Initialize(const KOVL3dRouteEnoughSpaceForPart& other);
};
