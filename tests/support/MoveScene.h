#pragma once
// The scene of the part-move suites: inline parts, elbows and equipment of the piping
// application, rigid pipes whose ends stand on their ports (a port point on a copy of the
// port's geometry, joined to the port), and the pipes' lengths and points read back in global
// coordinates.
#include <string>
#include <vector>

#include "KOVIFluMovable.h"
#include "KOVIL3dRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVMathTransformation.h"
#include "KOVTevPortServices.h"
#include "support/RouteScene.h"

namespace KOVTest {

class MoveScene : public RouteScene {
 protected:
  // A part whose ports stand at the given points of its frame, pointing along the given
  // directions, placed at the point.
  KOVIPLMNavOccurrence_var PartAt(
      const std::string& name, const KOVMathPoint& at,
      const std::vector<std::pair<KOVMathPoint, KOVMathVector>>& ports) {
    std::vector<KOVStandIn::PortSpec> specs;
    for (std::size_t i = 0; i < ports.size(); ++i) {
      KOVStandIn::PortSpec spec;
      spec.name = name + ".P" + std::to_string(i + 1);
      spec.origin = ports[i].first;
      spec.direction = ports[i].second;
      spec.up = KOVMathVector(0, 0, 1);
      if (ports[i].second.GetZ() > 0.5 || ports[i].second.GetZ() < -0.5)
        spec.up = KOVMathVector(1, 0, 0);
      specs.push_back(spec);
    }
    return builder.ApplicationPart(root, "KOVValve", name, "KOVPiping", specs,
                                   KOVMathTransformation(at - KOVMathPoint()));
  }
  // An inline part of the length along X: port 1 at -length/2 pointing -X, port 2 at +length/2
  // pointing +X.
  KOVIPLMNavOccurrence_var Inline(const std::string& name, const KOVMathPoint& at,
                                  double length = 100.0) {
    return PartAt(name, at,
                  {{KOVMathPoint(-length / 2, 0, 0), KOVMathVector(-1, 0, 0)},
                   {KOVMathPoint(length / 2, 0, 0), KOVMathVector(1, 0, 0)}});
  }
  // An elbow: port 1 at (-50, 0, 0) pointing -X, port 2 at (0, 50, 0) pointing +Y.
  KOVIPLMNavOccurrence_var Elbow(const std::string& name, const KOVMathPoint& at) {
    return PartAt(name, at,
                  {{KOVMathPoint(-50, 0, 0), KOVMathVector(-1, 0, 0)},
                   {KOVMathPoint(0, 50, 0), KOVMathVector(0, 1, 0)}});
  }
  KOVIPLMNavOccurrence_var Pipe(const std::string& name, std::vector<KOVMathPoint> points) {
    KOVStandIn::RouteSpec spec = Spec(std::move(points));
    spec.name = name;
    return Rigid(spec);
  }
  // The pipe's point at the index (1 or its last) becomes a port point on the part's port
  // (number from 1), and the two are joined there.
  void StandOn(const KOVIPLMNavOccurrence_var& pipe, int index, KOVBaseUnknown* part, int port) {
    const KOVBaseUnknown_var plmPort = KOVStandIn::Builder::PortsOf(part)[port];
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(part, plmPort, geometry);
    const KOVISpecObject_var copy =
        KOVStandIn::Builder::Import(KOVISpecObject_var(Held(geometry).get()), part, pipe);
    const KOVISpecObject_var portPoint = KOVStandIn::Builder::PortPoint(pipe, copy);
    Geometry(pipe)->ReplacePoint(portPoint, index, 0);
    KOVStandIn::Builder::Connect(pipe, portPoint, part, plmPort);
  }
  static int Count(KOVBaseUnknown* pipe) {
    int count = 0;
    KOVIL3dRoute_var(pipe)->GetNumberOfPoints(count);
    return count;
  }
  // The pipe's point at the index in global coordinates.
  static KOVMathPoint At(KOVBaseUnknown* pipe, int index) {
    KOVIL3dRoute_var route(pipe);
    KOVMathPoint point;
    KOVL3dGeometryServices::GetMathPoint(PointAt(route, index), point, pipe);
    return point;
  }
  static double Length(KOVBaseUnknown* pipe) {
    return At(pipe, 1).DistanceTo(At(pipe, Count(pipe)));
  }
  static KOVMathPoint Origin(KOVBaseUnknown* object) {
    KOVMathTransformation position;
    KOVIFluMovable_var(object)->GetPosition(position, 1);
    return KOVMathPoint() + position.GetTranslation();
  }
};

}  // namespace KOVTest
