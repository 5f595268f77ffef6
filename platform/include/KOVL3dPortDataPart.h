#pragma once
// The descriptor of a whole object (port type 2): an occurrence placed, moved or deleted as a
// whole, with how it may be moved and, optionally, the point of it that is placed.
#include "KOVL3dPartTransformType.h"
#include "KOVL3dPortData.h"

class KOV_PLATFORM_API KOVL3dPortDataPart : public KOVL3dPortData {
  KOV_DECLARE_CLASS(KOVL3dPortDataPart, KOVL3dPortData)

 public:
  // The point, when given, is in the occurrence's own frame.
  KOVL3dPortDataPart(KOVIPLMNavOccurrence* occurrence,
                     KOVL3dPartTransformType transformType = KOVL3dPartTransformNone,
                     const KOVMathPoint* point = nullptr);
  ~KOVL3dPortDataPart() override;

  int PortType() const override;
  KOVL3dPortData* Clone() const override;

  KOVL3dPartTransformType GetTransformType() const { return _transformType; }
  // The placed point in the occurrence's frame; S_FALSE when none was given.
  long GetPoint(KOVMathPoint& point) const;

 protected:
  // The placed point, else the occurrence's origin; the direction is its first axis.
  long LocalPosition(KOVMathPoint& position) override;
  long LocalDirection(KOVMathVector& direction) override;

 private:
  KOVL3dPartTransformType _transformType;
  bool _hasPoint;
  KOVMathPoint _point;
};
