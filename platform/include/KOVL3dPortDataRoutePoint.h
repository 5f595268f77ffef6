#pragma once
// The descriptor of a place on a route: a node (a route point, from 1) or a point on the
// segment that starts at the node, at a distance (mm) along it. The kind is 6 at a route
// extremity, 7 at an inner node and 8 on a segment.
#include "KOVIYokControlPoint.h"
#include "KOVL3dPortData.h"

class KOV_PLATFORM_API KOVL3dPortDataRoutePoint : public KOVL3dPortData {
  KOV_DECLARE_CLASS(KOVL3dPortDataRoutePoint, KOVL3dPortData)

 public:
  // A port type of 6, 7 or 8 is taken as given. Any other value lets the descriptor choose
  // from the route as it is now: 8 when the parameter is not 0.0, else 6 at point 1 or at the
  // route's last point (a route without points counts as one of a single point), else 7.
  KOVL3dPortDataRoutePoint(KOVIPLMNavOccurrence* route, int nodeIndex, double parameter,
                           int portType = 0);
  ~KOVL3dPortDataRoutePoint() override;

  int PortType() const override;
  KOVL3dPortData* Clone() const override;

  int NodeIndex() const;
  // 0.0 at the node, else the distance along the segment from the node.
  double Parameter() const { return _parameter; }
  int IsExtremityPoint() const { return _portType == KOVL3dPortTypeExtremityNode ? 1 : 0; }

  // The product port published at this route point (one reference); S_FALSE with null when
  // none was given.
  long GetPLMPort(KOVBaseUnknown*& port);
  long SetPLMPort(KOVBaseUnknown* port);
  // The flexible curve's control point at the node (one reference); E_FAIL on a rigid route
  // or outside its control points.
  long GetControlPoint(KOVISpecObject*& controlPoint);
  // Under the control-point model: the route's control point at the node (one reference);
  // E_FAIL with null on a route made under the other model or outside its control points.
  long GetControlPoint(KOVIYokControlPoint*& controlPoint);
  // At an inner node (kind 7): the angle between the segment that ends at the node and the
  // one that starts there.
  long GetTurnAngle(double& angle) override;

 protected:
  // The node's point, moved by the parameter along the segment to the next point.
  long LocalPosition(KOVMathPoint& position) override;
  // Out of the route at its ends (the first node, the last point), else along the segment
  // that starts at the node.
  long LocalDirection(KOVMathVector& direction) override;
  // The route point at the node.
  KOVISpecObject_var AttributeFeature() override;
  bool SamePlace(KOVL3dPortData& other) override;

 private:
  int _nodeIndex;
  double _parameter;
  int _portType;
  KOVBaseUnknown_var _plmPort;
};
