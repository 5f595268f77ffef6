#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIDescendants.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIPrdObject.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawCollint.h"
#include "KOVTevPortServices.h"
#include "control/Faults.h"
#include "support/Held.h"
#include "support/Values.h"
#include "sweep/Sweep.h"

namespace KOVSweep {
namespace {

class RigidAddPoints : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    occurrence = builder.RigidRoute(
        root, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0), At(1000, 1000, 0)}, true));
    route = occurrence;
    points = List({Builder::Point(occurrence, At(400, 0, 0), "A"),
                   Builder::Point(occurrence, At(600, 0, 0), "B")});
  }
  long Call() override { return route->AddPoints(points, 1, 0, occurrence, 1, nullptr, 1); }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(occurrence, lines);
    return lines;
  }

 protected:
  KOVIPLMNavOccurrence_var occurrence;
  KOVIL3dRoute_var route;
  KOVListValKOVISpecObject_var points;
};

class RigidRemovePoints : public RigidAddPoints {
 public:
  long Call() override {
    KOVRawCollint indices;
    indices.Append(2);
    indices.Append(3);
    return route->RemovePoints(indices, occurrence, 1);
  }
};

class FlexibleAddPoints : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    occurrence =
        builder.FlexibleRoute(root, Spec("Hose", {At(0, 0, 0), At(500, 200, 0), At(1000, 0, 0)}));
    route = occurrence;
    points = List({Builder::Point(occurrence, At(200, 100, 0), "A"),
                   Builder::Point(occurrence, At(300, 150, 0), "B")});
  }
  long Call() override { return route->AddPoints(points, 1, 0, occurrence, 0, nullptr, 0); }
  Lines Snapshot() override {
    Lines lines;
    ControlPoints(occurrence, lines);
    return lines;
  }
  // A point whose record cannot be written is still added.
  Lines AfterFailure(const Lines& lines) const override { return Without(lines, "slack "); }

 protected:
  KOVIPLMNavOccurrence_var occurrence;
  KOVIL3dRoute_var route;
  KOVListValKOVISpecObject_var points;
};

class FlexibleRemovePoints : public FlexibleAddPoints {
 public:
  long Call() override {
    KOVRawCollint indices;
    indices.Append(3);
    indices.Append(2);
    return route->RemovePoints(indices, occurrence, 0);
  }
  Lines AfterFailure(const Lines& lines) const override { return lines; }
  // The points go from the highest index down, and the first failure stops the loop: point 3
  // may be gone alone.
  int Partials() const override { return 1; }
  long Partial(int) override {
    KOVRawCollint indices;
    indices.Append(3);
    return route->RemovePoints(indices, occurrence, 0);
  }
};

// A pump and a valve face to face, the pump's outlet connected to the valve's inlet.
class ConnectionRequest : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    pump = builder.PartWithPorts(root, "Equipment", "Pump",
                                 {Port("In", At(-100, 0, 0), KOVMathVector(-1, 0, 0)),
                                  Port("Out", At(100, 0, 0), KOVMathVector(1, 0, 0))});
    valve = builder.PartWithPorts(
        root, "Valve", "Valve",
        {Port("A", At(-50, 0, 0), KOVMathVector(-1, 0, 0), KOVMathVector(0, 1, 0)),
         Port("B", At(50, 0, 0), KOVMathVector(1, 0, 0))},
        KOVTest::Translated(300, 0, 0));
    const KOVListValKOVBaseUnknown_var pumpPorts = Builder::PortsOf(pump);
    const KOVListValKOVBaseUnknown_var valvePorts = Builder::PortsOf(valve);
    ends = {{"pump.In", pump.get(), pumpPorts[1]},
            {"pump.Out", pump.get(), pumpPorts[2]},
            {"valve.A", valve.get(), valvePorts[1]},
            {"valve.B", valve.get(), valvePorts[2]}};
    existing = Builder::Connect(pump, ends[1].port, valve, ends[2].port, 0.003);
  }
  Lines Snapshot() override {
    Lines lines;
    Connections(ends, lines);
    return lines;
  }

 protected:
  KOVIPLMNavOccurrence_var pump, valve;
  std::vector<End> ends;
  KOVBaseUnknown_var existing;
};

class CreateConnection : public ConnectionRequest {
 public:
  long Call() override {
    KOVBaseUnknown_var made;
    return KOVL3dConnectionServices::CreateConnection(
        ends[1].product, ends[1].port, ends[3].product, ends[3].port, made, 0, 1, 0.002, 0);
  }
  // The clocking step's result is not looked at.
  Lines Loose(const Lines& lines) const override { return Without(lines, "clocking "); }
};

class DeleteConnection : public ConnectionRequest {
 public:
  long Call() override {
    return KOVL3dConnectionServices::DeleteConnection(ends[1].product, ends[1].port,
                                                      ends[2].product, ends[2].port);
  }
};

class ConvertMCXType : public ConnectionRequest {
 public:
  long Call() override {
    KOVBaseUnknown_var connection = existing;
    KOVIPrdObject_var context(pump.get());
    return KOVL3dConnectionServices::ConvertMCXType(connection, context, 2);
  }
  // Once the new connection stands, a failed clocking or gap step leaves it as it is (the
  // steps already done stay done).
  Lines AfterFailure(const Lines& lines) const override {
    return Without(Without(lines, "clocking "), "gap ");
  }
};

// A slave route made parallel to a master route 500 below it.
class ParallelPoints : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    const std::vector<KOVMathPoint> corner{At(0, 0, 0), At(1000, 0, 0), At(1000, 1000, 0)};
    master = builder.RigidRoute(root, Spec("Master", corner));
    KOVStandIn::RouteSpec slaveSpec = Spec("Slave", corner);
    slaveSpec.position = KOVMathTransformation(KOVMathVector(0, 0, 500));
    slave = builder.RigidRoute(root, slaveSpec);
    masterRoute = master;
    slaveRoute = slave;
    data.SetAlgoDetailsForParallelPoint(100.0, 1, 2);
    for (int i = 1; i <= 3; ++i) {
      masterPoints.Append(KOVTest::PointAt(masterRoute, i));
      if (i > 1)
        nextMasters.Append(KOVTest::PointAt(masterRoute, i));
      at.emplace_back(100.0 * i, 100.0, 0.0);
    }
  }
  long Call() override {
    KOVListPtrKOVMathPoint coordinates;
    for (KOVMathPoint& point : at)
      coordinates.Append(&point);
    KOVListValKOVBaseUnknown_var created;
    return slaveRoute->CreateParallelRoutePtsWithLink(masterRoute, &data, nullptr, coordinates,
                                                      masterPoints, nextMasters, created);
  }
  Lines Snapshot() override {
    Lines lines;
    Features(slave, lines);
    RoutePoints(slave, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var master, slave;
  KOVIL3dRoute_var masterRoute, slaveRoute;
  KOVL3gParallelPointData data;
  KOVListValKOVBaseUnknown_var masterPoints, nextMasters;
  std::vector<KOVMathPoint> at;
};

// Removed point features of a route: one nothing uses, one a staying directional point starts
// from, one whose directional point is removed with it, one a branch stands on, and one a valve
// connected to the route imported.
class DeleteRemovedPoints : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    occurrence =
        builder.RigidRoute(root, Spec("Main", {At(0, 0, 0), At(1000, 0, 0), At(1000, 1000, 0)}));
    route = occurrence;
    unused = Builder::Point(occurrence, At(0, 500, 0), "Unused");
    usedByStaying = Builder::Point(occurrence, At(0, 600, 0), "UsedByStaying");
    staying = Builder::DirectionalPoint(occurrence, usedByStaying, KOVMathVector(1, 0, 0), 100.0);
    startOfRemoved = Builder::Point(occurrence, At(0, 700, 0), "StartOfRemoved");
    removedDirectional =
        Builder::DirectionalPoint(occurrence, startOfRemoved, KOVMathVector(1, 0, 0), 100.0);
    underBranch = Builder::Point(occurrence, At(0, 800, 0), "UnderBranch");
    imported = Builder::Point(occurrence, At(0, 900, 0), "Imported");

    branch = builder.RigidRoute(root, Spec("Branch", {At(0, 800, 0), At(0, 800, 1000)}));
    KOVISpecObject_var reference = Builder::Import(underBranch, occurrence, branch);
    KOVISpecObject_var curve = Builder::PolylineCurve(branch, {At(0, 0, 0), At(0, 1000, 0)});
    KOVISpecObject_var end = Builder::PointOnCurve(branch, curve, reference);
    Builder::Connect(occurrence, KOVTest::PointAt(route, 1), branch, end);

    KOVStandIn::PortSpec in = Port("In", At(0, 0, 0), KOVMathVector(-1, 0, 0));
    valve = builder.PartWithPorts(root, "Valve", "V1", {in});
    Builder::Connect(occurrence, KOVTest::PointAt(route, 3), valve, Builder::PortsOf(valve)[1]);
    copy = Builder::Import(imported, occurrence, valve);
  }
  long Call() override {
    KOVListValKOVISpecObject_var points =
        List({unused, usedByStaying, startOfRemoved, removedDirectional, underBranch, imported});
    KOVListValKOVISpecObject_var companions;
    for (int i = 1; i <= points.Size(); ++i)
      companions.Append(KOVISpecObject_var());
    return route->DeleteRemovedPointsOptimized(occurrence, points, companions);
  }
  Lines Snapshot() override {
    Lines lines;
    for (const KOVISpecObject_var* point : {&unused, &usedByStaying, &staying, &startOfRemoved,
                                            &removedDirectional, &underBranch, &imported})
      lines.push_back(Presence(*point));
    lines.push_back(std::string("copy ") +
                    (KOVIMechanicalImportInternal_var(copy.get()) != NULL_var ? "linked" : "cut"));
    RoutePoints(occurrence, lines);
    return lines;
  }
  // Deletion stops at the first failure; the points handled before stay deleted, the others
  // stay in the model.
  bool StepsStand() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var occurrence, branch, valve;
  KOVIL3dRoute_var route;
  KOVISpecObject_var unused, usedByStaying, staying, startOfRemoved, removedDirectional,
      underBranch, imported, copy;
};

// A tee whose ports hold two sizes and two diameters, the part its own.
class AttributeRequest : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    std::vector<KOVStandIn::PortSpec> specs;
    for (const char* name : {"P1", "P2", "P3"}) {
      KOVStandIn::PortSpec spec;
      spec.name = name;
      spec.application = "KOVPiping";
      specs.push_back(spec);
    }
    part = builder.PartWithPorts(root, "KOVAttrTee", "Tee", specs);
    Builder::SetApplication(part, "KOVPiping");
    ports = Builder::PortsOf(part);
    Builder::SetAttribute(part, "V_NominalSize", "DN25");
    Builder::SetLengthAttribute(part, "V_OutsideDiameter", 0.5);
    Builder::SetAttribute(ports[1], "V_NominalSize", "DN50");
    Builder::SetLengthAttribute(ports[1], "V_OutsideDiameter", 0.0603);
    Builder::SetAttribute(ports[2], "V_NominalSize", "DN80");
    Builder::SetLengthAttribute(ports[2], "V_OutsideDiameter", 0.0889);
    Builder::SetAttribute(ports[3], "V_NominalSize", "");
  }
  Lines Snapshot() override {
    Lines lines;
    Attributes(part, "part", names, lines);
    for (int i = 1; i <= ports.Size(); ++i)
      Attributes(ports[i], "port " + std::to_string(i), names, lines);
    return lines;
  }
  // Each attribute (and each port) is written on its own, in turn; a failure takes none back.
  bool StepsStand() const override { return true; }

 protected:
  KOVListValKOVUnicodeString Names() const {
    KOVListValKOVUnicodeString list;
    for (const std::string& name : names)
      list.Append(KOVUnicodeString(name.c_str()));
    return list;
  }
  KOVIPLMNavOccurrence_var part;
  KOVListValKOVBaseUnknown_var ports;
  const Lines names{"V_NominalSize", "V_OutsideDiameter"};
};

class UpdatePartAttrFromPort : public AttributeRequest {
 public:
  // Every port holds a length: one that holds none cannot be told from one that cannot be read,
  // and the part would keep its own.
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    AttributeRequest::Build(builder, root);
    Builder::SetLengthAttribute(ports[3], "V_OutsideDiameter", 0.02);
  }
  long Call() override { return KOVL3dAttributeServices::UpdatePartAttrFromPort(part, Names()); }
};

class ForcePortAttrFromPartIfUnset : public AttributeRequest {
 public:
  long Call() override {
    return KOVL3dAttributeServices::ForcePortAttrFromPartIfUnset(part, Names());
  }
};

TEST_F(FaultSweep, RigidAddPoints) {
  Sweep(Make<RigidAddPoints>());
}
TEST_F(FaultSweep, RigidRemovePoints) {
  Sweep(Make<RigidRemovePoints>());
}
TEST_F(FaultSweep, FlexibleAddPoints) {
  Sweep(Make<FlexibleAddPoints>());
}
TEST_F(FaultSweep, FlexibleRemovePoints) {
  Sweep(Make<FlexibleRemovePoints>());
}
TEST_F(FaultSweep, CreateConnection) {
  Sweep(Make<CreateConnection>());
}
TEST_F(FaultSweep, DeleteConnection) {
  Sweep(Make<DeleteConnection>());
}
TEST_F(FaultSweep, ConvertMCXType) {
  Sweep(Make<ConvertMCXType>());
}
TEST_F(FaultSweep, CreateParallelRoutePtsWithLink) {
  Sweep(Make<ParallelPoints>());
}
TEST_F(FaultSweep, DeleteRemovedPointsOptimized) {
  Sweep(Make<DeleteRemovedPoints>());
}
TEST_F(FaultSweep, UpdatePartAttrFromPort) {
  Sweep(Make<UpdatePartAttrFromPort>());
}
TEST_F(FaultSweep, ForcePortAttrFromPartIfUnset) {
  Sweep(Make<ForcePortAttrFromPartIfUnset>());
}

}  // namespace
}  // namespace KOVSweep

// The sweep's way to the adapter's port import.
struct KOVAL3dRoutePortImportProbe {
  static long Import(KOVBaseUnknown* route, const KOVIL3dPort_var& portA,
                     const KOVIPLMNavOccurrence_var& part, const KOVIL3dPort_var& portB,
                     const KOVIPLMNavOccurrence_var& routeOccurrence,
                     const KOVBaseUnknown_var& target, int node, KOVRawCollint& indices,
                     int keepStraight) {
    KOVIL3dRoute_var itf(route);
    auto* adapter = dynamic_cast<KOVAL3dRoute*>(itf.get());
    return adapter->ImportPortToRoute(portA, part, portB, part, routeOccurrence, target, node,
                                      indices, 0, nullptr, KOVIL3dRoute_var(), 0, 1, keepStraight,
                                      nullptr, 0, nullptr, 1, 0.0);
  }
};

namespace KOVSweep {
namespace {

// A two-port valve imported after node 2 of a route: on the rigid route with port points of
// its own and directional points, on the flexible one through the ports' own points.
class ImportPortToRoute : public Request {
 public:
  explicit ImportPortToRoute(bool flexibleRoute) : flexible(flexibleRoute) {}
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", !flexible);
    const auto spec = Spec("Pipe", {At(0, 0, 0), At(100, 0, 0), At(400, 0, 0), At(500, 0, 0)});
    occurrence = flexible ? builder.FlexibleRoute(root, spec) : builder.RigidRoute(root, spec);
    KOVStandIn::PortSpec a = Port("A", At(130, 0, 0), KOVMathVector(-1, 0, 0));
    KOVStandIn::PortSpec b = Port("B", At(170, 0, 0), KOVMathVector(1, 0, 0));
    valve = builder.ApplicationPart(root, "Valve", "V1", "KOVPiping", {a, b});
    portA = Geometry(1);
    portB = Geometry(2);
  }
  long Call() override {
    KOVRawCollint indices;
    return KOVAL3dRoutePortImportProbe::Import(occurrence, portA, valve, portB, occurrence,
                                               Builder::PartOf(occurrence), 2, indices, 1);
  }
  Lines Snapshot() override {
    Lines lines;
    if (flexible)
      ControlPoints(occurrence, lines);
    else
      RoutePoints(occurrence, lines);
    Features(occurrence, lines);
    Features(valve, lines);
    return lines;
  }
  // A point whose slack record cannot be written is still added (the flexible route's points).
  Lines AfterFailure(const Lines& lines) const override { return Without(lines, "slack "); }
  // A directional point that cannot be made is left out; a port whose geometry port type
  // cannot be read counts as one without a type and brings no point; an unread feature flag is
  // an inactive one; a flexible curve that cannot be read, or a pipe that cannot find its
  // geometric route under its part when asked whether it is flexible, makes the route a rigid
  // one.
  bool GoesOnPast(const std::string& point) const override {
    for (const char* goesOn :
         {"KOVL3gDirPointServices::CreatePointInDirection", "KOVIL3dPort::GetGeometryPortType",
          "KOVUbrVariablesManager::IsActive", "KOVIL3gGeomRoute::GetFlexibleCurve",
          "KOVIPrtContainer::GetPart", "KOVIDescendants::GetDirectChildren"})
      if (point == goesOn)
        return true;
    return false;
  }

 private:
  KOVIL3dPort_var Geometry(int index) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(valve, Builder::PortsOf(valve)[index], geometry);
    return KOVIL3dPort_var(Held(geometry).get());
  }
  bool flexible;
  KOVIPLMNavOccurrence_var occurrence, valve;
  KOVIL3dPort_var portA, portB;
};

class RigidImportPortToRoute : public ImportPortToRoute {
 public:
  RigidImportPortToRoute() : ImportPortToRoute(false) {}
};

class FlexibleImportPortToRoute : public ImportPortToRoute {
 public:
  FlexibleImportPortToRoute() : ImportPortToRoute(true) {}
};

TEST_F(FaultSweep, RigidImportPortToRoute) {
  Sweep(Make<RigidImportPortToRoute>());
}
TEST_F(FaultSweep, FlexibleImportPortToRoute) {
  Sweep(Make<FlexibleImportPortToRoute>());
}

}  // namespace
}  // namespace KOVSweep

namespace KOVSweep {
namespace {

// The requests that take a route's points out and import ports or supports again report only
// some of their steps: what a sweep holds them to is that every point they leave on the route
// stands in the model and stands there once. Their links, what the clean run changes, are
// left out of the comparisons.
class PortLinkRequest : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
    valve = Valve(builder, root, "Valve1", 500);
    shoe = builder.Part(root, "Shoe", "Shoe1");
    Builder::SupportElement(shoe, At(2500, 0, 0), "A");
    Builder::SupportElement(shoe, At(2520, 0, 0), "B");
  }
  Lines Snapshot() override {
    Lines lines;
    KOVIL3dRoute_var route = occurrence;
    KOVListValKOVISpecObject_var points;
    route->GetAllPoints(points);
    std::string links = "links ";
    int outside = 0, twice = 0;
    for (int i = 1; i <= points.Size(); ++i) {
      if (points[i] == NULL_var || Held(points[i]->GetFather()) == NULL_var)
        ++outside;
      for (int j = 1; j < i; ++j)
        if (KOVComCmp(points[i], points[j]))
          ++twice;
      KOVL3dRouteNodeData* raw = nullptr;
      unsigned char found = 0;
      if (SUCCEEDED(route->ListAssociatedNodes(i, occurrence, raw)))
        links += "P";
      else if (SUCCEEDED(route->ListAssociatedNodesForSupport(i, occurrence, raw, found)))
        links += "S";
      else
        links += ".";
      Held(raw);
    }
    lines.push_back("points outside the model " + std::to_string(outside));
    lines.push_back("points standing twice " + std::to_string(twice));
    lines.push_back(links);
    return lines;
  }
  Lines Loose(const Lines& lines) const override { return Without(lines, "links "); }

 protected:
  static KOVIPLMNavOccurrence_var Valve(Builder& builder, KOVIPLMNavOccurrence* root,
                                        const std::string& name, double x) {
    return builder.PartWithPorts(root, "Valve", name,
                                 {Port("P", At(x, 0, 0), KOVMathVector(1, 0, 0))});
  }
  static std::vector<KOVMathPoint> Along(const std::vector<double>& xs) {
    std::vector<KOVMathPoint> points;
    for (double x : xs)
      points.push_back(At(x, 0, 0));
    return points;
  }
  // Imports the assigned port after the node, without directional points.
  static void Place(KOVIPLMNavOccurrence* route, int node, KOVL3dPortData* assigned) {
    KOVSmartPtr<KOVL3dPortData> placeOn =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, 0.0));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(placeOn));
    KOVSmartPtr<KOVL3dPortData> held = Held(assigned);
    request->AssignPartPort(assigned, nullptr, 0);
    KOVIL3dRoute_var itf = route;
    KOVRawCollint indices;
    itf->ImportPorts(request, indices, nullptr, 0, 1, 2, nullptr, 1, -1, nullptr);
  }
  // A route with the valve's port point at 2 and the shoe's points at 4 and 5.
  KOVIPLMNavOccurrence_var WithNodes(Builder& builder, KOVIPLMNavOccurrence* root) {
    KOVIPLMNavOccurrence_var route =
        builder.RigidRoute(root, Spec("Nodes", Along({0, 1000, 2000, 3000})));
    Place(route, 1, new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1]));
    Place(route, 3, new KOVL3dPortDataSupportPort(shoe, 1));
    return route;
  }

  KOVIPLMNavOccurrence_var occurrence, valve, shoe;
};

// The shoe's port put onto a route after its node 2, with a directional point on each side.
class ImportSupportPort : public PortLinkRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    PortLinkRequest::Build(builder, root);
    occurrence = builder.RigidRoute(root, Spec("Pipe", Along({0, 2000, 4000})));
  }
  long Call() override {
    KOVSmartPtr<KOVL3dPortData> placeOn =
        Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(occurrence, 2, 0.0));
    KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(placeOn));
    KOVSmartPtr<KOVL3dPortData> support =
        Held<KOVL3dPortData>(new KOVL3dPortDataSupportPort(shoe, 1));
    request->AssignPartPort(support, nullptr, 0);
    KOVIL3dRoute_var route = occurrence;
    KOVRawCollint indices;
    return route->ImportPorts(request, indices, nullptr, 0, 1, 1, nullptr, 1, -1, nullptr);
  }
};

// The nodes of a merged route imported again into the route that took its points in.
class ManageMergePortLinks : public PortLinkRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    PortLinkRequest::Build(builder, root);
    merged = WithNodes(builder, root);
    occurrence = builder.RigidRoute(
        root, Spec("Pipe", Along({-1000, 0, 500, 1000, 2000, 2500, 2520, 3000})));
  }
  long Call() override {
    KOVIL3dRoute_var route = occurrence;
    KOVRawCollint olds, news;
    for (int i = 1; i <= 7; ++i) {
      olds.Append(i);
      news.Append(i + 1);
    }
    return route->ManageMergePortLinks(merged, olds, news, occurrence, 1);
  }

 private:
  KOVIPLMNavOccurrence_var merged;
};

// The nodes of a reference route imported again into a route of the same points.
class UpdatePortLinks : public PortLinkRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    PortLinkRequest::Build(builder, root);
    reference = WithNodes(builder, root);
    occurrence =
        builder.RigidRoute(root, Spec("Pipe", Along({0, 500, 1000, 2000, 2500, 2520, 3000})));
  }
  long Call() override {
    KOVIL3dRoute_var route = occurrence;
    return route->UpdatePortLinks(KOVIL3dRoute_var(reference), occurrence, 1, 7, occurrence);
  }

 private:
  KOVIPLMNavOccurrence_var reference;
};

TEST_F(FaultSweep, ImportPortsOfASupport) {
  Sweep(Make<ImportSupportPort>());
}
TEST_F(FaultSweep, ManageMergePortLinks) {
  Sweep(Make<ManageMergePortLinks>());
}
TEST_F(FaultSweep, UpdatePortLinks) {
  Sweep(Make<UpdatePortLinks>());
}

}  // namespace
}  // namespace KOVSweep
