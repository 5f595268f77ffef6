/*
 * Describes a whole part as a connection place, at a given point or else at the local origin,
 * facing along the local x axis. The base class turns these local values into the frame a caller
 * asks for.
 */
#include "KOVL3dPortDataPart.h"

#include "control/Faults.h"

KOVL3dPortDataPart::KOVL3dPortDataPart(KOVIPLMNavOccurrence* occurrence,
                                       KOVL3dPartTransformType transformType,
                                       const KOVMathPoint* point)
    : KOVL3dPortData(occurrence),
      _transformType(transformType),
      _hasPoint(point != nullptr),
      _point(point ? *point : KOVMathPoint()) {}

KOVL3dPortDataPart::~KOVL3dPortDataPart() = default;

KOVL3dPortData* KOVL3dPortDataPart::Clone() const {
  return new KOVL3dPortDataPart(*this);
}

long KOVL3dPortDataPart::GetPoint(KOVMathPoint& point) const {
  // S_FALSE tells a missing point from one given at the origin, which LocalPosition cannot do.
  if (!_hasPoint)
    return S_FALSE;
  point = _point;
  return S_OK;
}

long KOVL3dPortDataPart::LocalPosition(KOVMathPoint& position) {
  position = _point;  // the origin when no point was given
  return S_OK;
}

long KOVL3dPortDataPart::LocalDirection(KOVMathVector& direction) {
  direction = KOVMathVector(1, 0, 0);
  return S_OK;
}

int KOVL3dPortDataPart::PortType() const {
  KOVStandIn::StandInCall standInCall("KOVL3dPortData::PortType");
  if (standInCall.Fails())
    return 0;
  return KOVL3dPortTypeWholeObject;
}
