#pragma once
// The scene of the disconnection and delete suites: straight pipes along X joined to the
// ports of a valve, a tee or a cross, each port followed by a route point of its pipe.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVITevConnectable.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace KOVTest {

class DisconnectScene : public RouteScene {
 protected:
  using Port = KOVSmartPtr<KOVL3dPortData>;

  // A part of the type with ports at the origins, each pointing along its direction.
  KOVIPLMNavOccurrence_var PartAt(
      const std::string& type, const std::string& name,
      const std::vector<std::pair<KOVMathPoint, KOVMathVector>>& ports) {
    std::vector<KOVStandIn::PortSpec> specs;
    for (std::size_t i = 0; i < ports.size(); ++i) {
      KOVStandIn::PortSpec spec;
      // Appended: "P" + number raises a false -Wrestrict in g++ -O3.
      spec.name = "P";
      spec.name += std::to_string(i + 1);
      spec.origin = ports[i].first;
      spec.direction = ports[i].second;
      specs.push_back(spec);
    }
    return builder.PartWithPorts(root, type, name, specs);
  }
  // A valve between x = 400 and x = 600.
  KOVIPLMNavOccurrence_var Valve(const std::string& name = "Valve") {
    return PartAt("KOVValve", name,
                  {{KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)},
                   {KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)}});
  }
  // A tee at (500, 0, 0): the run along X, the branch up Y.
  KOVIPLMNavOccurrence_var Tee() {
    return PartAt("KOVTee", "Tee",
                  {{KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)},
                   {KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)},
                   {KOVMathPoint(500, 100, 0), KOVMathVector(0, 1, 0)}});
  }
  // A cross at (500, 0, 0), its ports listed east, north, west, south.
  KOVIPLMNavOccurrence_var Cross() {
    return PartAt("KOVCross", "Cross",
                  {{KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)},
                   {KOVMathPoint(500, 100, 0), KOVMathVector(0, 1, 0)},
                   {KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)},
                   {KOVMathPoint(500, -100, 0), KOVMathVector(0, -1, 0)}});
  }
  // A straight pipe through the points.
  KOVIPLMNavOccurrence_var Pipe(const std::string& name, std::vector<KOVMathPoint> points) {
    KOVStandIn::RouteSpec spec = Spec(std::move(points));
    spec.name = name;
    return Rigid(spec);
  }
  // The part's port (from 1) becomes the route's point at the index.
  static void Link(KOVBaseUnknown* part, int port, KOVBaseUnknown* route, int index) {
    ASSERT_NE(NULL_var, KOVStandIn::Builder::LinkToRoute(
                            part, KOVStandIn::Builder::PortsOf(part)[port], route, index));
  }
  static KOVBaseUnknown* PortOf(KOVBaseUnknown* part, int port) {
    return KOVStandIn::Builder::PortsOf(part)[port];
  }
  static Port PartPort(KOVIPLMNavOccurrence* part, int port) {
    return Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(part, PortOf(part, port)));
  }
  static Port Whole(KOVIPLMNavOccurrence* object) {
    return Held<KOVL3dPortData>(new KOVL3dPortDataPart(object));
  }

  // The routes the part's connection lists give with no port of theirs (route points that
  // follow its ports), in order, by identity.
  static std::vector<KOVBaseUnknown*> LinkedRoutes(KOVBaseUnknown* part) {
    KOVListPtrKOVBaseUnknown own, objects, ports;
    KOVITevConnectable_var(part)->ListConnections(own, objects, ports, 1);
    std::vector<KOVBaseUnknown*> routes;
    for (int i = 1; i <= objects.Size(); ++i)
      if (!ports[i] && KOVIL3dRoute_var(objects[i]) != NULL_var)
        routes.push_back(objects[i]->GetImpl());
    return routes;
  }
  static std::vector<KOVBaseUnknown*> Ids(std::initializer_list<KOVBaseUnknown*> objects) {
    std::vector<KOVBaseUnknown*> ids;
    for (KOVBaseUnknown* object : objects)
      ids.push_back(object->GetImpl());
    return ids;
  }
  // The route's points, global coordinates rounded to the millimetre.
  static std::vector<std::vector<long>> PointsOf(KOVBaseUnknown* route) {
    std::vector<std::vector<long>> points;
    KOVIL3dRoute_var layout(route);
    int n = 0;
    layout->GetNumberOfPoints(n);
    for (int i = 1; i <= n; ++i) {
      KOVMathPoint p;
      KOVL3dGeometryServices::GetMathPoint(PointAt(layout, i), p, route);
      points.push_back({std::lround(p.GetX()), std::lround(p.GetY()), std::lround(p.GetZ())});
    }
    return points;
  }
};

}  // namespace KOVTest
