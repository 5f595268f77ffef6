// The fault sweep: for each main request, every stand-in call the request reaches is armed in
// turn, to fail and to raise, at its entry and once it has done its work, at every pass until
// the request no longer reaches it; each run on a fresh Model. Every run must end with every
// object released and no guarded block open, and leave the model either as it was or as the
// successful request leaves it (a success must leave it so). Where a request is meant to leave
// some of its work done after a failure, the request's case says so and the check allows
// exactly that.
//
// Each request's sweep is one test, so that CI runs it in a process of its own.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVCluBendRuleManagement.h"
#include "KOVCluBranchRuleManagement.h"
#include "KOVCluInsulationRuleManagement.h"
#include "KOVCluReducerRuleManagement.h"
#include "KOVCluWeldRuleManagement.h"
#include "KOVError.h"
#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dElecServices.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dISOGenSettingData.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dProductServices.h"
#include "KOVL3dRacewayGapResourceServices.h"
#include "KOVL3dServPathTool.h"
#include "KOVL3dSettingData.h"
#include "KOVL3dTrace.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawCollint.h"
#include "KOVTevPortServices.h"
#include "KOVTevSpecServices.h"
#include "SampleRoutes.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "support/Held.h"
#include "support/SampleScene.h"
#include "support/Values.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::FaultPhase;
using KOVTest::Held;
using KOVTest::List;
using Lines = std::vector<std::string>;

// ---------------------------------------------------------------------------------- snapshots

std::string Name(KOVBaseUnknown* object) {
  KOVISpecObject_var feature(object);
  return feature != NULL_var ? feature->GetName().ToUtf8() : std::string("<none>");
}

// The points of a rigid route's geometric route, in order, with their bend radii.
void RoutePoints(KOVBaseUnknown* occurrence, Lines& lines) {
  KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(occurrence).get());
  int count = 0;
  geometry->GetNumberOfPoints(count);
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject* point = nullptr;
    geometry->GetPoint(i, point);
    KOVISpecObject_var held = Held(point);
    double radius = 0.0;
    geometry->GetBendRadius(i, radius);
    std::ostringstream line;
    line << "point " << i << " " << Name(held) << " radius " << radius;
    lines.push_back(line.str());
  }
}

// The control points of a flexible route's curve, in order, each with its slack record on a
// line of its own ("slack ...").
void ControlPoints(KOVBaseUnknown* occurrence, Lines& lines) {
  KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(occurrence).get());
  KOVISpecObject* curve = nullptr;
  geometry->GetFlexibleCurve(curve);
  KOVIRPFSpline_var spline(Held(curve).get());
  int count = 0;
  spline->GetNumberOfControlPoints(count);
  for (int i = 1; i <= count; ++i) {
    KOVISpecObject* point = nullptr;
    spline->GetControlPoint(i, point);
    KOVISpecObject_var held = Held(point);
    lines.push_back("control point " + std::to_string(i) + " " + Name(held));
    KOVBaseUnknown* found = nullptr;
    KOVTevSpecServices::GetApplExtension(held, KOVUnicodeString(KOVL3dFlexPointExtension), found);
    if (!found)
      continue;
    KOVBaseUnknown_var extension = Held(found);
    KOVUnicodeString type;
    double length = 0.0;
    KOVTevSpecServices::GetExtStringValue(extension, "GdxCrvSegmentType", type);
    KOVTevSpecServices::GetExtDoubleValue(extension, "GdxCrvSegmentLength", length);
    std::ostringstream line;
    line << "slack " << Name(held) << " " << type.ToUtf8() << " " << length;
    lines.push_back(line.str());
  }
}

// Every feature under the occurrence's part, in tree order, and whether a copy still follows
// its source.
void Features(KOVBaseUnknown* occurrence, Lines& lines) {
  KOVIDescendants_var part(Builder::PartOf(occurrence).get());
  KOVListValKOVBaseUnknown_var all;
  part->GetAllChildren(nullptr, all);
  for (const KOVBaseUnknown_var& child : all) {
    const bool linked = KOVIMechanicalImportInternal_var(child.get()) != NULL_var;
    lines.push_back("feature " + Name(child) + (linked ? " linked" : ""));
  }
}

// Whether the feature is still in the model (it has a father).
std::string Presence(const KOVISpecObject_var& feature) {
  KOVISpecObject_var father = Held(feature->GetFather());
  return Name(feature) + (father != NULL_var ? " present" : " deleted");
}

void Attributes(KOVBaseUnknown* object, const std::string& label, const Lines& names,
                Lines& lines) {
  for (const std::string& name : names) {
    const std::optional<std::string> text = Builder::AttributeText(object, name);
    const std::optional<double> length = Builder::AttributeLength(object, name);
    std::ostringstream line;
    line << label << " " << name << " = " << text.value_or("<no text>") << " / ";
    if (length)
      line << *length;
    else
      line << "<no length>";
    lines.push_back(line.str());
  }
}

// The connections between the ends, pair by pair: type, then gap and clocking angles on lines
// of their own ("gap ...", "clocking ...").
struct End {
  std::string label;
  KOVBaseUnknown_var product, port;
};
void Connections(const std::vector<End>& ends, Lines& lines) {
  for (const End& end : ends)
    lines.push_back("at " + end.label + " " +
                    std::to_string(Builder::ConnectionCountAt(end.product, end.port)));
  for (std::size_t i = 0; i < ends.size(); ++i)
    for (std::size_t j = i + 1; j < ends.size(); ++j) {
      const KOVBaseUnknown_var connection =
          Builder::ConnectionBetween(ends[i].product, ends[i].port, ends[j].product, ends[j].port);
      if (connection == NULL_var)
        continue;
      const std::string pair = ends[i].label + "-" + ends[j].label;
      unsigned char type = 0;
      double gap = 0.0;
      Builder::TypeOf(connection, type);
      Builder::GapOf(connection, gap);
      lines.push_back("connection " + pair + " type " + std::to_string(type));
      lines.push_back("gap " + pair + " " + std::to_string(gap));
      for (const End* end : {&ends[i], &ends[j]}) {
        double angle = 0.0;
        if (Builder::ClockingAngleOf(connection, end->product, angle))
          lines.push_back("clocking " + pair + " at " + end->label + " " + std::to_string(angle));
      }
    }
}

Lines Without(const Lines& lines, const std::string& prefix) {
  Lines kept;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) != 0)
      kept.push_back(line);
  return kept;
}

// ---------------------------------------------------------------------------------- requests

// One request on a scene of its own, built in a fresh Model.
class Request {
 public:
  virtual ~Request() = default;
  virtual void Build(Builder& builder, KOVIPLMNavOccurrence* root) = 0;
  virtual long Call() = 0;
  virtual Lines Snapshot() = 0;
  // What is left out of every comparison: what the request may leave undone even when it
  // succeeds.
  virtual Lines Loose(const Lines& lines) const { return lines; }
  // What a failed request may leave undone of the successful one (what stays done, or may stay
  // undone, after a failure), left out when a failure's model is compared
  // with the successful one.
  virtual Lines AfterFailure(const Lines& lines) const { return lines; }
  // A failed request may leave each line as it was or as the successful request
  // leaves it (its steps each stand on their own and are not taken back).
  virtual bool StepsStand() const { return false; }
  // The request passes over what it cannot read and answers S_OK all the same: a success may
  // leave each line as it was or as the successful request leaves it.
  virtual bool SkipsSilently() const { return false; }
  // A failed request may leave the model as one of these shorter requests leaves it
  // (the steps done before the failure stay done): how many there are, and the k-th one.
  // A failure of this stand-in call is one the request is meant to go on past, and a success
  // may then leave the model otherwise.
  virtual bool GoesOnPast(const std::string&) const { return false; }
  virtual int Partials() const { return 0; }
  virtual long Partial(int) { return E_FAIL; }
  // A query leaves the model as it was, whatever it answers; every success must give the
  // clean run's answer (read once the call is over).
  virtual bool Query() const { return false; }
  virtual Lines Answer() { return {}; }
  // Whether a success may give this answer, other than the clean run's, when a step whose
  // result the request does not look at fails.
  virtual bool AnswerAllowed(const Lines&, const Lines&) const { return false; }
  // Other models a success may leave, for the same reason.
  virtual std::vector<Lines> OtherSuccesses() const { return {}; }
  // The request's calls give no result: whatever a run ends with, it may leave the model as it
  // was or as the successful request leaves it.
  virtual bool Reports() const { return true; }
};

KOVMathPoint At(double x, double y, double z) {
  return KOVMathPoint(x, y, z);
}

KOVStandIn::RouteSpec Spec(const std::string& name, std::vector<KOVMathPoint> points,
                           bool insulated = false) {
  KOVStandIn::RouteSpec spec;
  spec.name = name;
  spec.points = std::move(points);
  spec.insulated = insulated;
  return spec;
}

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

KOVStandIn::PortSpec Port(const std::string& name, const KOVMathPoint& origin,
                          const KOVMathVector& direction,
                          const KOVMathVector& up = KOVMathVector(0, 0, 1)) {
  KOVStandIn::PortSpec spec;
  spec.name = name;
  spec.origin = origin;
  spec.direction = direction;
  spec.up = up;
  return spec;
}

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

// A pump in a skid, placed by its origin in the plant's coordinates.
class PositionProduct : public Request {
 public:
  // The base centre takes a parent whose own parent cannot be read for one without a parent,
  // and then renders the box in the given movable's own position: the base centre is read in
  // the skid's frame once more.
  std::vector<Lines> OtherSuccesses() const override {
    return {{"skid at 0 0 500", "pump at 90 200 -200"}};
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    skid = builder.Part(root, "Skid", "Skid", KOVMathTransformation(KOVMathVector(0, 0, 500)));
    pump = builder.Part(skid, "Pump", "Pump");
    Builder::Point(pump, At(0, -5, 0));
    Builder::Point(pump, At(20, 5, 10));
  }
  long Call() override {
    return KOVL3dProductServices::PositionProduct(
        KOVIPrdObject_var(pump).get(), KOVMathTransformation(KOVMathVector(100, 200, 300)), 1);
  }
  Lines Snapshot() override {
    Lines lines;
    for (const auto& [label, product] : {std::pair{"skid", skid}, std::pair{"pump", pump}}) {
      KOVMathTransformation position;
      KOVIFluMovable_var(product.get())->GetPosition(position, 1);
      const KOVMathVector at = position.GetTranslation();
      std::ostringstream line;
      line << label << " at " << at.GetX() << " " << at.GetY() << " " << at.GetZ();
      lines.push_back(line.str());
    }
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var skid, pump;
};

// The settings live in files of a directory of the run's own; the snapshot holds each
// repository's file as saved and the values the settings classes read.
class SettingsRequest : public Request {
 public:
  SettingsRequest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kov-sweep-XXXXXX").string();
    if (mkdtemp(pattern.data()))
      directory = pattern;
    setenv("KOV_SETTINGS_DIR", directory.c_str(), 1);
    for (const char* variable : {"KOVTemp", "PWK_YRV_IN", "LA_QMR_NewFluidicUI_ASM_Local"})
      unsetenv(variable);
    KOVL3dSettingData::SetOptionRepositoryFlag(0);
    KOVL3dISOGenSettingData::SetOptionRepositoryFlag(0);
  }
  ~SettingsRequest() override {
    unsetenv("KOV_SETTINGS_DIR");
    KOVL3dSettingData::SetOptionRepositoryFlag(0);
    KOVL3dISOGenSettingData::SetOptionRepositoryFlag(0);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
  // Settings calls give no result.
  bool Reports() const override { return false; }
  // The results of the repository's writes, commit, save and locks are not looked at: each
  // key's value and lock, saved or read, stands as it was or as the request leaves it.
  bool StepsStand() const override { return true; }

 protected:
  // Each saved value ("v", key, type, value) and lock ("l", key, state) of the keys, in the
  // repository's file.
  void Saved(const char* repository, const Lines& keys, Lines& lines) const {
    std::map<std::string, std::string> values, locks;
    std::ifstream file(directory / (std::string(repository) + ".kovsettings"));
    for (std::string line; std::getline(file, line);) {
      std::istringstream fields(line);
      std::string kind, key, rest;
      std::getline(fields, kind, '\t');
      std::getline(fields, key, '\t');
      std::getline(fields, rest);
      (kind == "l" ? locks : values)[key] = rest;
    }
    lines.push_back(std::string("file ") + repository + (file.is_open() ? "" : " none"));
    for (const std::string& key : keys) {
      lines.push_back("saved " + key + " " + (values.count(key) ? values[key] : "none"));
      lines.push_back("saved lock " + key + " " + (locks.count(key) ? locks[key] : "none"));
    }
  }
  std::filesystem::path directory;
};

class DesignCriteriaCommit : public SettingsRequest {
 public:
  void Build(Builder&, KOVIPLMNavOccurrence*) override {
    KOVL3dSettingData::SetLineIDSetting(0);
    KOVL3dSettingData::SetHeightSetting(1.5);
    KOVL3dSettingData::Commit();
  }
  long Call() override {
    KOVL3dSettingData::SetCompatibilitySetting(1);
    KOVL3dSettingData::SetHeightSetting(2.5);
    KOVL3dSettingData::SetCreate3DShapeComboValue("Envelope");
    KOVL3dSettingData::SetDlgLock("L3dLineIDCheck", 1);
    KOVL3dSettingData::Commit();
    return S_OK;
  }
  Lines Snapshot() override {
    Lines lines;
    Saved("L3dDesignCriteria",
          {"L3dCompatibilityCheck", "L3dLineIDCheck", "L3dHeight",
           "L3dCreate3DShapeComboBoxWithOptionCheck"},
          lines);
    lines.push_back("compatibility " +
                    std::to_string(KOVL3dSettingData::GetCompatibilitySetting()));
    lines.push_back("line id " + std::to_string(KOVL3dSettingData::GetLineIDSetting()));
    lines.push_back("height " + std::to_string(KOVL3dSettingData::GetHeightSetting()));
    lines.push_back("shape " + KOVL3dSettingData::GetCreate3DShapeComboValue().ToUtf8());
    return lines;
  }
};

class ISOGenCommit : public SettingsRequest {
 public:
  void Build(Builder&, KOVIPLMNavOccurrence*) override {
    KOVL3dISOGenSettingData::SetISOGenRootPath("C:\\iso");
    KOVL3dISOGenSettingData::Commit();
  }
  long Call() override {
    KOVL3dISOGenSettingData::SetISOGenRootPath("D:\\iso");
    KOVL3dISOGenSettingData::SetISOGenProjectPath("D:\\iso\\project");
    KOVL3dISOGenSettingData::SetISOGenIRUNPath("D:\\irun");
    KOVL3dISOGenSettingData::Commit();
    return S_OK;
  }
  Lines Snapshot() override {
    Lines lines;
    Saved("L3dISOGENSettings", {"L3dISOGenRootPath", "L3dISOGenProjectPath", "L3dISOGenIRUNPath"},
          lines);
    lines.push_back("root " + KOVL3dISOGenSettingData::GetISOGenRootPath().ToUtf8());
    lines.push_back("project " + KOVL3dISOGenSettingData::GetISOGenProjectPath().ToUtf8());
    lines.push_back("irun " + KOVL3dISOGenSettingData::GetISOGenIRUNPath().ToUtf8());
    return lines;
  }
};

// A trace that sends a buffered line to the platform trace, then writes to a file of the run's
// own as its direct output; the file is closed with the trace.
class TraceLines : public Request {
 public:
  TraceLines() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kov-sweep-XXXXXX").string();
    if (mkdtemp(pattern.data()))
      directory = pattern;
  }
  ~TraceLines() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
  void Build(Builder&, KOVIPLMNavOccurrence*) override { KOVTrace::Activate("KOVSweepTrace", 1); }
  long Call() override {
    const std::string file = (directory / "trace.txt").string();
    KOVL3dTrace trace("KOVSweepTrace", comment, 1, "", 0);
    trace.BufferOn();
    trace << "route " << 7 << " at " << KOVMathPoint(1, 2, 3);
    trace.BufferOff();
    trace.SetDirectOutput(file.c_str());
    trace << "%d%s " << 2.5;
    return S_OK;
  }
  Lines Snapshot() override {
    Lines lines;
    const auto texts = KOVStandIn::JournalOf("KOVTrace::TraPut");
    lines.push_back("platform texts " + std::to_string(texts.size()));
    lines.push_back("platform " + (texts.empty() ? std::string("none") : texts[0].arguments.at(1)));
    std::ifstream in(directory / "trace.txt");
    std::ostringstream text;
    text << in.rdbuf();
    lines.push_back(std::string("file ") + (in.is_open() ? text.str() : "none"));
    return lines;
  }
  // The trace's writes give no result to its caller.
  bool Reports() const override { return false; }
  // A point is written as "(", the platform's text of it, ")"; that text has no result code,
  // and one the platform cannot make is empty.
  Lines AfterFailure(const Lines& lines) const override {
    Lines kept;
    for (std::string line : lines) {
      const std::size_t open = line.find(" at (");
      if (line.rfind("platform route", 0) == 0 && open != std::string::npos)
        line = line.substr(0, open) + " at (a point)";
      kept.push_back(line);
    }
    return kept;
  }
  // Each text goes on its own: the platform's and the file's each as before or as written.
  bool StepsStand() const override { return true; }

 private:
  char comment[16] = "sweep trace";
  std::filesystem::path directory;
};

// The queries below change nothing in the model: its snapshot is the features of the parts
// they read (a temporary body left behind shows), their answer what they hand out.
class QueryRequest : public Request {
 public:
  bool Query() const override { return true; }
  Lines Answer() override { return answer; }

 protected:
  Lines answer;
};

// A size whose read is not looked at, or a knowledge value whose text the platform's row
// filter cannot read, leaves its filter value empty: no row matches, and the selection
// answers S_FALSE with its filter otherwise as in the clean run.
bool EmptyValueAllowed(const Lines& given, const Lines& clean) {
  if (given.size() != clean.size() || given.empty() || given[0] != "rows")
    return false;
  for (std::size_t i = 1; i < given.size(); ++i)
    if (given[i] != clean[i] && given[i] != "value ")
      return false;
  return true;
}

// Pipes of the sample specifications' applications, their sizes as text attributes.
class SelectorRequest : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    builder.SampleRuleTables("KOVPiping");
    main = Pipe(builder, root, "Main", "DN100");
    branch = Pipe(builder, root, "Branch", "DN50");
  }
  Lines Snapshot() override {
    Lines lines;
    for (const auto& [label, pipe] : {std::pair{"main", main}, std::pair{"branch", branch}}) {
      Attributes(pipe, label, {"V_NominalSize"}, lines);
      Features(pipe, lines);
    }
    return lines;
  }

 protected:
  static KOVIPLMNavOccurrence_var Pipe(Builder& builder, KOVIPLMNavOccurrence* root,
                                       const std::string& name, const std::string& size) {
    KOVIPLMNavOccurrence_var pipe = builder.Part(root, "KOVRuleTestPipe", name);
    Builder::SetApplication(pipe, "KOVPiping");
    Builder::SetAttribute(pipe, "V_NominalSize", size);
    return pipe;
  }
  template <class Selector>
  long Select(Selector& selector, const char* specification) {
    KOVRawCollint rows;
    const long rc = selector.GetRuleRows(specification, rows);
    std::string line = "rows";
    for (int i = 1; i <= rows.Size(); ++i)
      line += " " + std::to_string(rows[i]);
    answer.push_back(line);
    for (const KOVUnicodeString& name : selector.GetFilterNames())
      answer.push_back("filter " + name.ToUtf8());
    for (const KOVUnicodeString& value : selector.GetFilterValues())
      answer.push_back("value " + value.ToUtf8());
    answer.push_back("table status " + std::to_string(selector.GetTableStatus()));
    return rc;
  }
  KOVIPLMNavOccurrence_var main, branch;
};

class BendRows : public SelectorRequest {
 public:
  // The bend filter answers S_OK whatever it finds: without the application's nominal-size
  // attribute name, its column or the pipe's attribute lists (whose result is not looked at) it
  // appends nothing, and every row of the table is selected.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"rows 1 2 3 4 5", "table status 6"};
  }
  long Call() override {
    KOVCluBendRuleManagement bend;
    const long rc = bend.SetMainPipeOcc(branch);
    return FAILED(rc) ? rc : Select(bend, "A1");
  }
};

class BranchRows : public SelectorRequest {
 public:
  long Call() override {
    KOVCluBranchRuleManagement selector;
    long rc = selector.SetMainPipeOcc(main);
    if (SUCCEEDED(rc))
      rc = selector.SetBranchPipeOcc(branch);
    return FAILED(rc) ? rc : Select(selector, "A1");
  }
};

class ReducerRows : public SelectorRequest {
 public:
  // The setters do not look at the results of their nominal-size reads.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return EmptyValueAllowed(given, clean);
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    SelectorRequest::Build(builder, root);
    Builder::SetAttribute(main, "V_Material", "CS");
    Builder::SetAttribute(branch, "V_Material", "CS");
    Builder::SetAttribute(branch, "V_NominalSize", "DN80");
  }
  long Call() override {
    KOVCluReducerRuleManagement selector;
    long rc = selector.SetLargeRouteOcc(main);
    if (SUCCEEDED(rc))
      rc = selector.SetSmallRouteOcc(branch);
    return FAILED(rc) ? rc : Select(selector, "A1");
  }
};

class InsulationRows : public SelectorRequest {
 public:
  // Without a table the check still accepts and nothing is filtered: a table that cannot be
  // had selects no row.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"rows", "table status 6"};
  }
  long Call() override {
    KOVCluInsulationRuleManagement selector;
    const long rc = selector.SetPart(branch);
    return FAILED(rc) ? rc : Select(selector, "I1");
  }
};

// A butt-welded part whose one port is of DN50.
class WeldRows : public QueryRequest {
 public:
  // The weld filter hands the platform's base its values as knowledge parameters, whose texts
  // the base's own row filter reads without a result code.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    return EmptyValueAllowed(given, clean);
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    builder.SampleRuleTables("KOVPiping");
    KOVStandIn::PortSpec spec;
    spec.name = "End1";
    part = builder.PartWithPorts(root, "KOVRuleTestWeldPart", "Part", {spec});
    Builder::SetApplication(part, "KOVPiping");
    port = Builder::PortsOf(part)[1];
    Builder::SetAttribute(part, "V_EndStyle", "BW");
    Builder::SetAttribute(port, "V_NominalSize", "DN50");
    Builder::SetAttribute(port, "V_EndStyle", "BW");
  }
  long Call() override {
    KOVCluWeldRuleManagement weld;
    const long rc = weld.SetSelectedPartWithPortOcc(KOVBaseUnknown_var(part.get()), port);
    if (FAILED(rc))
      return rc;
    KOVRawCollint rows;
    const long selected = weld.GetRuleRows("A1", rows);
    std::string line = "rows";
    for (int i = 1; i <= rows.Size(); ++i)
      line += " " + std::to_string(rows[i]);
    answer.push_back(line);
    for (const KOVUnicodeString& value : weld.GetFilterValues())
      answer.push_back("value " + value.ToUtf8());
    answer.push_back("table status " + std::to_string(weld.GetTableStatus()));
    return selected;
  }
  Lines Snapshot() override {
    Lines lines;
    Attributes(part, "part", {"V_EndStyle"}, lines);
    Attributes(port, "port", {"V_NominalSize", "V_EndStyle"}, lines);
    Features(part, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var part;
  KOVBaseUnknown_var port;
};

// A piping valve made as a new reference from another: a parametric part.
class ParametricPart : public QueryRequest {
 public:
  // The rule's value is read as text, a read with no result code: a text the platform cannot
  // give is empty, and the part is then not parametric.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"parametric 0"};
  }
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    part = builder.Part(root, "Valve", "Valve");
    Builder::SetApplication(part, "KOVPiping");
    Builder::SetAttribute(part, "V_InstanciationRule", "NewReference");
    Builder::SetAttribute(part, "V_ReferenceMode", "NewFrom");
  }
  long Call() override {
    unsigned char parametric = 7;
    const long rc = KOVL3dProductServices::CheckIfParametricPart(part, parametric);
    answer.push_back("parametric " + std::to_string(parametric));
    return rc;
  }
  Lines Snapshot() override {
    Lines lines;
    Attributes(part, "part", {"V_InstanciationRule", "V_ReferenceMode"}, lines);
    Features(part, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var part;
};

// A rigid pipe in a pump's skid, and the path of its geometric route from a selection of the
// pipe.
class RouteGeometryPath : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    skid = builder.Part(root, "Skid", "Skid");
    pipe = builder.RigidRoute(skid, Spec("Pipe", {At(0, 0, 0), At(1000, 0, 0), At(1000, 1000, 0)}));
  }
  // The father chain of a product path stops at the first read of a father that fails, and the
  // codes of the steps that add the representation and the product path are not looked at: a
  // success may give fewer of the elements, always ending on the geometric route, and the
  // selection's own upper part added above them.
  bool AnswerAllowed(const Lines& given, const Lines& clean) const override {
    if (given.empty() || given.back() != "geometric route")
      return false;
    return std::all_of(given.begin(), given.end(), [&](const std::string& element) {
      return std::find(clean.begin(), clean.end(), element) != clean.end();
    });
  }
  ~RouteGeometryPath() override {
    for (KOVPathElement* held : {selection, path})
      if (held)
        held->Release();
  }
  long Call() override {
    selection = new KOVPathElement;
    const long rc = KOVL3dServPathTool::BuildProductPath(pipe, selection);
    return FAILED(rc) ? rc : KOVL3dServPathTool::BuildRouteGeometryPath(selection, path);
  }
  Lines Answer() override {
    Lines elements;
    if (!path)
      return elements;
    path->InitToTopElement();
    while (KOVBaseUnknown* element = path->NextChildElement())
      elements.push_back(KOVComCmp(element, Builder::GeomRouteOf(pipe)) ? "geometric route"
                         : KOVComCmp(element, pipe)                     ? "pipe"
                         : KOVComCmp(element, skid)                     ? "skid"
                                                    : "element " + Name(element));
    return elements;
  }
  Lines Snapshot() override {
    Lines lines;
    Features(pipe, lines);
    return lines;
  }

 private:
  KOVIPLMNavOccurrence_var skid, pipe;
  KOVPathElement *selection = nullptr, *path = nullptr;
};

// A segment's first extremity at the end of the nearest of three raceway trays, listed from
// the far end.
class OrderedTrays : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    KOVStandIn::ElecSpec spec;
    KOVStandIn::ElecSpec multi;
    multi.kind = KOVStandIn::ElecSpec::Kind::MultiBranchable;
    spec.multiBranchable = Builder::ElecEntity(multi);
    segment = Builder::ElecEntity(spec);
    harness = builder.Part(root, "Harness", "H", KOVMathTransformation(KOVMathVector(0, 0, 100)));
    extremity = Builder::SegmentExtremity(Builder::Point(harness, At(0, 0, 0)));
    const std::vector<std::vector<KOVMathPoint>> runs{{At(1000, 0, 105), At(5, 0, 100)},
                                                      {At(1000, 0, 100), At(2000, 0, 100)},
                                                      {At(0.2, 0, 100), At(-1000, 0, 100)}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
      KOVStandIn::RouteSpec tray = Spec("Tray" + std::to_string(i + 1), runs[i]);
      tray.application = "KOVRaceway";
      trays.Append(KOVBaseUnknown_var(builder.RigidRoute(root, tray).get()));
    }
  }
  long Call() override {
    KOVListValKOVBaseUnknown_var ordered = trays;
    const long rc = KOVL3dElecServices::GetOrderedTraysFromSegmentFirstExtremity(
        segment, extremity, KOVBaseUnknown_var(harness.get()), ordered);
    for (const KOVBaseUnknown_var& tray : ordered)
      answer.push_back("tray " + Name(tray));
    return rc;
  }
  Lines Snapshot() override {
    Lines lines;
    for (const KOVBaseUnknown_var& tray : trays)
      RoutePoints(tray, lines);
    Features(harness, lines);
    return lines;
  }

 private:
  KOVBaseUnknown_var segment, extremity;
  KOVIPLMNavOccurrence_var harness;
  KOVListValKOVBaseUnknown_var trays;
};

// The bent route (0, 0, 0) - (500, 0, 0) - (500, 500, 0), a bend of radius 100 at its corner:
// 957.08 from end to end along its curve.
class BentRouteQuery : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    KOVStandIn::RouteSpec spec = Spec("Bent", {At(0, 0, 0), At(500, 0, 0), At(500, 500, 0)});
    spec.position = KOVMathTransformation(KOVMathVector(1000, 0, 0));
    route = builder.RigidRoute(root, spec);
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(route).get());
    geometry->SetBendRadius(2, 100.0);
    KOVISpecObject* raw = nullptr;
    geometry->GetRouteCurve(raw);
    curve = Held(raw);
    for (int i = 1; i <= 3; ++i) {
      geometry->GetPoint(i, raw);
      points.push_back(Held(raw));
    }
  }
  Lines Snapshot() override {
    Lines lines;
    Features(route, lines);
    RoutePoints(route, lines);
    return lines;
  }

 protected:
  static std::string Length(double length) {
    std::ostringstream line;
    line.precision(12);
    line << "length " << length;
    return line.str();
  }
  KOVIPLMNavOccurrence_var route;
  KOVISpecObject_var curve;
  std::vector<KOVISpecObject_var> points;
};

class LengthAlongBentRoute : public BentRouteQuery {
 public:
  long Call() override {
    double length = -1.0;
    const long rc =
        KOVL3dGeometryServices::GetCurvLenBetweenPts(curve, points[0], points[2], length);
    answer.push_back(Length(length));
    return rc;
  }
};

class PositionOnBentRoute : public BentRouteQuery {
 public:
  // The length operator's read gives no result code: a read that fails answers 0, which the
  // operation hands out as the position.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{Length(0.0)};
  }
  long Call() override {
    double position = -1.0;
    const long rc = KOVL3dGeometryServices::GetPointPositionOnCurve(KOVMathPoint(500, 300, 0),
                                                                    curve, points[0], position);
    answer.push_back(Length(position));
    return rc;
  }
};

class PointAtHalfTheBentRoute : public BentRouteQuery {
 public:
  // The operator's computed point is read with no result code: a read that fails leaves the
  // output as it was.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"point 0 0 0"};
  }
  long Call() override {
    KOVMathPoint point;
    const long rc = KOVL3dGeometryServices::GetMathPointOnCurveFromLength(curve, 0.5, point);
    std::ostringstream line;
    line.precision(12);
    line << "point " << point.GetX() << " " << point.GetY() << " " << point.GetZ();
    answer.push_back(line.str());
    return rc;
  }
};

class TangentOnTheBend : public BentRouteQuery {
 public:
  long Call() override {
    KOVMathDirection direction;
    const long rc = KOVL3dGeometryServices::GetTangentAtPoint(KOVBaseUnknown_var(curve),
                                                              KOVMathPoint(500, 0, 0), direction);
    std::ostringstream line;
    line.precision(12);
    line << "tangent " << direction.GetX() << " " << direction.GetY() << " " << direction.GetZ();
    answer.push_back(line.str());
    return rc;
  }
};

class BetaAngle : public BentRouteQuery {
 public:
  // A plane through three points that cannot be set gives the default reference or a zero bend
  // normal, and the operation still answers S_OK.
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"beta 0 reference 0 0 50 next 0 1 0"};
  }
  long Call() override {
    double beta = -1.0;
    KOVMathPoint reference(0, 0, 50);
    KOVMathVector referenceVector, nextDirection;
    const long rc =
        KOVL3dGeometryServices::CalculateBetaAngle(At(0, 0, 0), At(-100, 0, 0), At(0, 100, 0), beta,
                                                   &reference, &referenceVector, &nextDirection);
    std::ostringstream line;
    line.precision(12);
    line << "beta " << beta << " reference " << referenceVector.GetX() << " "
         << referenceVector.GetY() << " " << referenceVector.GetZ() << " next "
         << nextDirection.GetX() << " " << nextDirection.GetY() << " " << nextDirection.GetZ();
    answer.push_back(line.str());
    return rc;
  }
};

// A raceway tray sized 100 on a gap table of two rows, its port the place-on port. A resource
// key that cannot be read is no gap (0); a size cell that cannot be read keeps its row, so the
// first row may answer. The manager writes the gap into the request (read once the call is
// over; found is its S_OK), and a failed lookup leaves the request's gap (9).
class GapRequest : public QueryRequest {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    builder.GapTable({"NominalSize", "Gap"}, {{"50", "0.01"}, {"100", "0.02"}});
    KOVStandIn::PortSpec spec;
    spec.name = "P1";
    spec.application = "KOVRaceway";
    tray = builder.PartWithPorts(root, "KOVSweepTray", "Tray", {spec});
    Builder::SetApplication(tray, "KOVRaceway");
    Builder::SetAttribute(tray, "V_NominalSize", "100");
    Builder::SetAttribute(Builder::PortsOf(tray)[1], "V_NominalSize", "100");
    route = builder.RigidRoute(root, Spec("Tray route", {At(0, 0, 0), At(1000, 0, 0)}));
  }
  Lines Snapshot() override {
    Lines lines;
    Attributes(tray, "tray", {"V_NominalSize"}, lines);
    return lines;
  }
  Lines Answer() override {
    std::ostringstream line;
    line << "gap " << (request ? request->GetGapValue() : gap);
    return {line.str(), "found " + std::to_string(found)};
  }

 protected:
  KOVSmartPtr<KOVL3dPortData> PlaceOnPort() {
    return Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(tray, Builder::PortsOf(tray)[1]));
  }
  KOVIPLMNavOccurrence_var tray, route;
  KOVSmartPtr<KOVL3dPartPositionData> request;
  double gap = -1.0;
  unsigned char found = 9;
};

class GapOfPlaceOnPart : public GapRequest {
 public:
  long Call() override {
    return KOVL3dRacewayGapResourceServices::GetGapValueFromPlaceOnPart(
        PlaceOnPort(), KOVUnicodeString("GapManagement"), KOVUnicodeString(""), gap, found);
  }
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"gap 0", "found 0"} || given == Lines{"gap 0.01", "found 1"};
  }
};

class PositionDataGap : public GapRequest {
 public:
  long Call() override {
    request = Held(new KOVL3dPartPositionData(PlaceOnPort()));
    request->AssignPartPort(Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, 1, 0.0)),
                            nullptr, 0);
    request->SetGapValue(9.0);
    KOVL3dUpdateManager manager;
    const long rc = manager.UpdatePositionDataForGap(request);
    found = rc == S_OK ? 1 : 0;
    return rc;
  }
  bool AnswerAllowed(const Lines& given, const Lines&) const override {
    return given == Lines{"gap 0", "found 1"} || given == Lines{"gap 0.01", "found 1"} ||
           given == Lines{"gap 9", "found 0"};
  }
};

// ---------------------------------------------------------------------------------- the sweep

struct Outcome {
  long rc = S_OK;
  Lines before, after, answer;
  std::map<std::string, int> counts;
  int hits = 0;
  long leaked = 0;
  int depth = 0;
};

using Factory = std::function<std::unique_ptr<Request>()>;

// One run of the request on a fresh Model, with the arming done just before the call.
Outcome RunOnce(const Factory& make, const std::function<void()>& arm = {},
                const std::string& point = {}, int partial = -1) {
  Outcome outcome;
  const long baseline = KOVStandIn::LiveObjectCount();
  {
    KOVStandIn::Model model;
    Builder builder(model);
    KOVSamples::RegisterSampleRoutes();
    KOVIPLMNavOccurrence_var root = builder.Root("Plant");
    std::unique_ptr<Request> request = make();
    request->Build(builder, root);
    outcome.before = request->Snapshot();
    KOVStandIn::ResetCallCounts();
    if (arm)
      arm();
    try {
      outcome.rc = partial < 0 ? request->Call() : request->Partial(partial);
    } catch (KOVError* error) {
      outcome.rc = E_UNEXPECTED;
      Flush(error);
    }
    outcome.counts = KOVStandIn::CallCounts();
    if (!point.empty())
      outcome.hits = KOVStandIn::FaultHits(point);
    KOVStandIn::DisarmAllFaults();
    KOVError::KOVCleanLastError();
    outcome.depth = ZRTTkCompatCtx::Depth();
    if (SUCCEEDED(outcome.rc))
      outcome.answer = request->Answer();
    outcome.after = request->Snapshot();
  }
  outcome.leaked = KOVStandIn::LiveObjectCount() - baseline;
  return outcome;
}

std::string Show(const Lines& lines) {
  std::string shown;
  for (const std::string& line : lines)
    shown += "\n      " + line;
  return shown;
}

bool Mixed(const Lines& lines, const Lines& before, const Lines& after) {
  if (lines.size() != before.size() || lines.size() != after.size())
    return false;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] != before[i] && lines[i] != after[i])
      return false;
  return true;
}

class FaultSweep : public KOVTest::SampleScene {
 protected:
  void Sweep(const Factory& make) {
    const std::unique_ptr<Request> rules = make();
    const Outcome clean = RunOnce(make);
    ASSERT_EQ(S_OK, clean.rc) << "the request itself fails";
    ASSERT_EQ(0, clean.leaked);
    if (rules->Query()) {
      ASSERT_EQ(clean.before, clean.after) << "the query changes the model";
      ASSERT_FALSE(clean.answer.empty()) << "the query answers nothing";
    } else {
      ASSERT_NE(clean.before, clean.after) << "the request changes nothing";
    }
    ASSERT_FALSE(clean.counts.empty());
    const Lines success = rules->Loose(clean.after);
    const Lines original = rules->Loose(clean.before);
    std::vector<Lines> partials;
    for (int k = 0; k < rules->Partials(); ++k) {
      const Outcome partial = RunOnce(make, {}, {}, k);
      ASSERT_EQ(S_OK, partial.rc) << "partial request " << k;
      partials.push_back(rules->Loose(partial.after));
    }

    std::vector<std::string> findings;
    int runs = 0;
    for (const auto& entry : clean.counts) {
      const std::string& point = entry.first;
      const int reached = entry.second;
      for (FaultPhase phase : {FaultPhase::AtEntry, FaultPhase::OnReturn})
        for (FaultKind kind : {FaultKind::Fail, FaultKind::Raise})
          for (int passes = 0;; ++passes) {
            const Outcome run = RunOnce(
                make,
                [&] {
                  KOVStandIn::ArmFaultAfter(point, passes, kind, KOVStandIn::FaultCount::Once,
                                            phase);
                },
                point);
            if (run.hits == 0)
              break;  // no longer reached (or, on return, a call that cannot fail so)
            ++runs;
            std::ostringstream where;
            where << point << (kind == FaultKind::Fail ? " fails" : " raises")
                  << (phase == FaultPhase::OnReturn ? " on return" : "") << " after " << passes
                  << " (reached " << reached << "), rc " << std::hex << run.rc << ": ";
            const Lines after = rules->Loose(run.after);
            if (run.leaked != 0)
              findings.push_back(where.str() + std::to_string(run.leaked) + " objects leaked");
            if (run.depth != 0)
              findings.push_back(where.str() + "a guarded block left open");
            if (rules->Query()) {
              if (after != original)
                findings.push_back(where.str() + "the query changed the model:" + Show(after));
              if (SUCCEEDED(run.rc) && run.answer != clean.answer &&
                  !rules->AnswerAllowed(run.answer, clean.answer))
                findings.push_back(where.str() +
                                   "success without the clean run's answer:" + Show(run.answer));
            } else if (SUCCEEDED(run.rc) && rules->Reports()) {
              const std::vector<Lines> others = rules->OtherSuccesses();
              if (after != success && !rules->GoesOnPast(point) &&
                  !(rules->SkipsSilently() && Mixed(after, original, success)) &&
                  std::find(others.begin(), others.end(), after) == others.end())
                findings.push_back(where.str() +
                                   "success without the request's model:" + Show(after));
            } else if (after != original && after != success &&
                       rules->AfterFailure(after) != rules->AfterFailure(success) &&
                       !(rules->StepsStand() && Mixed(after, original, success)) &&
                       std::find(partials.begin(), partials.end(), after) == partials.end()) {
              findings.push_back(where.str() +
                                 "a model neither as it was nor as the request "
                                 "leaves it:" +
                                 Show(after));
            }
          }
    }
    std::string all;
    for (const std::string& finding : findings)
      all += "\n  " + finding;
    EXPECT_TRUE(findings.empty()) << findings.size() << " of " << runs << " runs:" << all
                                  << "\n  before:" << Show(original)
                                  << "\n  after success:" << Show(success)
                                  << "\n  clean answer:" << Show(clean.answer);
    EXPECT_LT(0, runs);
    RecordProperty("runs", runs);
    RecordProperty("points", static_cast<int>(clean.counts.size()));
  }

  template <class R>
  static Factory Make() {
    return [] { return std::unique_ptr<Request>(new R); };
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
TEST_F(FaultSweep, PositionProduct) {
  Sweep(Make<PositionProduct>());
}
TEST_F(FaultSweep, DesignCriteriaCommit) {
  Sweep(Make<DesignCriteriaCommit>());
}
TEST_F(FaultSweep, ISOGenCommit) {
  Sweep(Make<ISOGenCommit>());
}
TEST_F(FaultSweep, TraceLines) {
  Sweep(Make<TraceLines>());
}
TEST_F(FaultSweep, BendRows) {
  Sweep(Make<BendRows>());
}
TEST_F(FaultSweep, BranchRows) {
  Sweep(Make<BranchRows>());
}
TEST_F(FaultSweep, ReducerRows) {
  Sweep(Make<ReducerRows>());
}
TEST_F(FaultSweep, InsulationRows) {
  Sweep(Make<InsulationRows>());
}
TEST_F(FaultSweep, WeldRows) {
  Sweep(Make<WeldRows>());
}
TEST_F(FaultSweep, ParametricPart) {
  Sweep(Make<ParametricPart>());
}
TEST_F(FaultSweep, RouteGeometryPath) {
  Sweep(Make<RouteGeometryPath>());
}
TEST_F(FaultSweep, OrderedTrays) {
  Sweep(Make<OrderedTrays>());
}
TEST_F(FaultSweep, LengthAlongBentRoute) {
  Sweep(Make<LengthAlongBentRoute>());
}
TEST_F(FaultSweep, PositionOnBentRoute) {
  Sweep(Make<PositionOnBentRoute>());
}
TEST_F(FaultSweep, PointAtHalfTheBentRoute) {
  Sweep(Make<PointAtHalfTheBentRoute>());
}
TEST_F(FaultSweep, TangentOnTheBend) {
  Sweep(Make<TangentOnTheBend>());
}
TEST_F(FaultSweep, BetaAngle) {
  Sweep(Make<BetaAngle>());
}

TEST_F(FaultSweep, GapOfPlaceOnPart) {
  Sweep(Make<GapOfPlaceOnPart>());
}
TEST_F(FaultSweep, PositionDataGap) {
  Sweep(Make<PositionDataGap>());
}

}  // namespace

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

// ------------------------------------------------------------------ assembly patterns

// A pipe duplicated as a second pipe whose middle point, a translation, has no coordinates of
// its own: the post-processing copies the source's reference mode and replaces that point by a
// coordinate point at the source's place.
class DuplicatePostProcessing : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    source = Pipe(builder, root, "Source", 400);
    copy = Pipe(builder, root, "Copy", 700);
    Builder::SetAttribute(source, "V_ReferenceMode", "Reuse");
    Builder::SetAttribute(copy, "V_ReferenceMode", "NewFrom");
  }
  long Call() override {
    KOVPLMOccurrenceWrapper duplicate(copy);
    return KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
        KOVPLMOccurrenceWrapper(source), duplicate);
  }
  Lines Snapshot() override {
    Lines lines;
    RoutePoints(copy, lines);
    Attributes(copy, "copy", {"V_ReferenceMode"}, lines);
    return lines;
  }
  // The reference mode is written before the points are repaired, and neither is taken back;
  // a reference mode, point or coordinate that cannot be read is passed over.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  static KOVIPLMNavOccurrence_var Pipe(Builder& builder, KOVIPLMNavOccurrence* root,
                                       const std::string& name, double dx) {
    KOVIPLMNavOccurrence_var pipe =
        builder.RigidRoute(root, Spec(name, {At(0, 0, 0), At(500, 0, 0), At(1000, 0, 0)}));
    Builder::SetApplication(pipe, "KOVPiping");
    KOVISpecObject* first = nullptr;
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(pipe).get());
    const KOVStandIn::StandInScope standInScope;
    geometry->GetPoint(1, first);
    KOVISpecObject_var moved = Builder::Translation(pipe, Held(first), KOVMathVector(dx, 0, 0));
    geometry->ReplacePoint(moved, 2, 0);
    return pipe;
  }
  KOVIPLMNavOccurrence_var source, copy;
};

TEST_F(FaultSweep, DuplicateRelatedPostProcessing) {
  Sweep(Make<DuplicatePostProcessing>());
}

// A pipe in a unit mirrored through x = 0 as a copy in another unit that still describes it: the
// copy's points and orientation go through the mirror into its unit's frame.
class MirrorRigidRoute : public Request {
 public:
  void Build(Builder& builder, KOVIPLMNavOccurrence* root) override {
    const std::vector<KOVMathPoint> points{At(0, 0, 0), At(800, 0, 0), At(800, 600, 0)};
    KOVIPLMNavOccurrence_var sourceUnit =
        builder.Part(root, "Unit", "A", KOVTest::Translated(100, 50, 0));
    KOVIPLMNavOccurrence_var copyUnit =
        builder.Part(root, "Unit", "B", KOVTest::Translated(-30, 0, 70));
    source = builder.RigidRoute(sourceUnit, Spec("Source", points));
    copy = builder.RigidRoute(copyUnit, Spec("Copy", points));
  }
  long Call() override {
    const double coefs[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    KOVPLMOccurrenceWrapper copyWrapper(copy);
    const long rc = KOVL3dAssemblyPatternServices::ManageReflection(
        KOVPLMOccurrenceWrapper(source), copyWrapper, KOVMathTransformation(coefs));
    return rc == S_FALSE ? E_FAIL : rc;  // nothing written is no mirror
  }
  Lines Snapshot() override {
    Lines lines;
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(copy).get());
    int count = 0;
    geometry->GetNumberOfPoints(count);
    for (int i = 1; i <= count; ++i) {
      KOVMathPoint p;
      geometry->GetPointData(i, p);
      std::ostringstream line;
      line << "point " << i << " " << p.GetX() << " " << p.GetY() << " " << p.GetZ();
      lines.push_back(line.str());
    }
    int mode = 0;
    KOVMathVector orientation;
    geometry->GetOrientation(mode, orientation);
    std::ostringstream line;
    line << "orientation " << orientation.GetX() << " " << orientation.GetY() << " "
         << orientation.GetZ();
    lines.push_back(line.str());
    return lines;
  }
  // Each point, then the orientation, is written on its own; a point that cannot be read or
  // written is passed over, and nothing is taken back.
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var source, copy;
};

TEST_F(FaultSweep, ManageReflection) {
  Sweep(Make<MirrorRigidRoute>());
}

}  // namespace
