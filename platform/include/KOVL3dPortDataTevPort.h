#pragma once
// The descriptor of a part port (port type 5): the part occurrence and the port object it
// publishes. Its position and direction are those of the port's axis system.
#include "KOVIL3dPort.h"
#include "KOVL3dPortData.h"
#include "KOVL3gGeomPortTypeEnum.h"

class KOV_PLATFORM_API KOVL3dPortDataTevPort : public KOVL3dPortData {
  KOV_DECLARE_CLASS(KOVL3dPortDataTevPort, KOVL3dPortData)

 public:
  KOVL3dPortDataTevPort(KOVIPLMNavOccurrence* part, KOVBaseUnknown* port);
  ~KOVL3dPortDataTevPort() override;

  int PortType() const override;
  KOVL3dPortData* Clone() const override;

  // The port object (one reference); S_FALSE with null when the descriptor was made without.
  long GetPort(KOVBaseUnknown*& port) override;
  // The port's geometry (one reference); E_FAIL when the port is not the part's.
  long GetGeometryPort(KOVIL3dPort*& geometry);
  // KOVL3gGeomPortNone first; the geometry's type when it can be had.
  long GetGeometryPortType(KOVL3gGeomPortTypeEnum& type);

  // 1 when the port's offset point lies behind its origin (against its direction), else 0
  // (no offset point, no geometry).
  int IsNegativeOffsetPort();

  // Flips the alignment each time it is called.
  long ReverseAlignment();
  // Makes the alignment run against the port's direction, however often it is called.
  long InvertAlignment();

 protected:
  long LocalPosition(KOVMathPoint& position) override;
  long LocalDirection(KOVMathVector& direction) override;
  KOVISpecObject_var AttributeFeature() override;
  // The third direction of the port's axis.
  long LocalOrientation(KOVMathVector& orientation) override;
  bool SamePlace(KOVL3dPortData& other) override;

 private:
  KOVBaseUnknown_var _port;
};
