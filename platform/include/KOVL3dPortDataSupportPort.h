#pragma once
// The descriptor of a support's port (port type 4): the support occurrence and the index,
// from 1, of the support port.
#include "KOVL3dPortData.h"

class KOV_PLATFORM_API KOVL3dPortDataSupportPort : public KOVL3dPortData {
  KOV_DECLARE_CLASS(KOVL3dPortDataSupportPort, KOVL3dPortData)

 public:
  KOVL3dPortDataSupportPort(KOVIPLMNavOccurrence* support, int portIndex);
  ~KOVL3dPortDataSupportPort() override;

  int PortType() const override;
  KOVL3dPortData* Clone() const override;

  int PortIndex() const { return _portIndex; }

  // The support port is the item of the support's definition at the port index: the route
  // enters at the item's first element and leaves at its second.
  // The input point: the item's first element (one reference).
  long GetInputPoint(KOVISpecObject*& point);
  // The product port published at the input point (one reference); S_FALSE with null when
  // none was given.
  long GetInputPointPLMPort(KOVBaseUnknown*& port);
  long SetInputPointPLMPort(KOVBaseUnknown* port);
  // The output point, the item's second element, in the support's frame.
  long GetOutputPoint(KOVMathPoint& point);
  // From the input point to the output point, in the support's frame.
  long GetTangentDirection(KOVMathVector& direction);
  // Each gives E_FAIL when the support has no definition or the item fewer than two
  // elements.

 protected:
  // A support carries no port geometry of its own here: its origin and first axis.
  long LocalPosition(KOVMathPoint& position) override;
  long LocalDirection(KOVMathVector& direction) override;
  bool SamePlace(KOVL3dPortData& other) override;

 private:
  // The item's first two elements and their coordinates in the support's frame.
  long Item(KOVISpecObject_var& input, KOVMathPoint& from, KOVMathPoint& to);

  int _portIndex;
  KOVBaseUnknown_var _inputPLMPort;
};
