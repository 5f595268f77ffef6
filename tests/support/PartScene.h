#pragma once
// The scene of the suites that place parts on routes and between parts: rigid pipes, parts
// whose ports are given, port descriptors of parts and of route places, placement requests and
// the routes' point coordinates.
#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace KOVTest {

class PartScene : public RouteScene {
 protected:
  using Port = KOVSmartPtr<KOVL3dPortData>;
  using Request = KOVSmartPtr<KOVL3dPartPositionData>;

  // A port at the origin pointing along the direction.
  static KOVStandIn::PortSpec PortAt(const std::string& name, const KOVMathPoint& origin,
                                     const KOVMathVector& direction, int geometryType = 0) {
    KOVStandIn::PortSpec port;
    port.name = name;
    port.origin = origin;
    port.direction = direction;
    port.geometryType = geometryType;
    return port;
  }
  // A two-port part along X: its first port at `first` pointing back, its second at `second`
  // pointing on.
  KOVIPLMNavOccurrence_var Inline(double first, double second, const std::string& name = "Valve") {
    return builder.PartWithPorts(
        root, "KOVValve", name,
        {PortAt("P1", KOVMathPoint(first, 0, 0), KOVMathVector(-1, 0, 0)),
         PortAt("P2", KOVMathPoint(second, 0, 0), KOVMathVector(1, 0, 0))});
  }
  static Port PartPort(KOVIPLMNavOccurrence* part, int index) {
    return Held<KOVL3dPortData>(
        new KOVL3dPortDataTevPort(part, KOVStandIn::Builder::PortsOf(part)[index]));
  }
  static Port RoutePoint(KOVIPLMNavOccurrence* route, int node, double parameter = 0.0,
                         int kind = 0) {
    return Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, parameter, kind));
  }
  // A request on the place-on ports, each assigned its pair of part ports in order.
  static Request RequestOn(const std::vector<KOVL3dPortData*>& placeOn,
                           const std::vector<std::pair<KOVL3dPortData*, KOVL3dPortData*>>& parts) {
    Request request = Held(new KOVL3dPartPositionData(placeOn.empty() ? nullptr : placeOn[0]));
    for (size_t i = 1; i < placeOn.size(); ++i)
      request->AddPlaceOnPort(placeOn[i]);
    for (const auto& pair : parts)
      request->AssignPartPort(pair.first, pair.second, 0);
    return request;
  }
  // The route's points, global coordinates.
  static std::vector<KOVMathPoint> Points(KOVIPLMNavOccurrence* route) {
    std::vector<KOVMathPoint> points;
    KOVIL3dRoute_var rigid(route);
    int n = 0;
    rigid->GetNumberOfPoints(n);
    for (int i = 1; i <= n; ++i) {
      KOVMathPoint p;
      KOVL3dGeometryServices::GetMathPoint(PointAt(rigid, i), p, route);
      points.push_back(p);
    }
    return points;
  }
  static std::vector<double> Xs(KOVIPLMNavOccurrence* route) {
    std::vector<double> xs;
    for (const KOVMathPoint& p : Points(route))
      xs.push_back(p.GetX());
    return xs;
  }
  // The global position of a part port.
  static KOVMathPoint PositionOf(KOVL3dPortData* port) {
    KOVMathPoint position;
    port->GetPortPosition(position);
    return position;
  }
};

}  // namespace KOVTest
