// The fault sweep: for each main request, every stand-in call the request reaches is armed in
// turn, to fail and to raise, at its entry and once it has done its work, at every pass until
// the request no longer reaches it; each run on a fresh Model. Every run must end with every
// object released and no guarded block open, and leave the model either as it was or as the
// successful request leaves it (a success must leave it so). Where a Part says what stays done
// after a failure, the request's case says so and the check allows exactly that.
//
// Each request's sweep is one test, so that CI runs it in a process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KOVError.h"
#include "KOVIDescendants.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dFlexCurveServices.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawCollint.h"
#include "KOVTevSpecServices.h"
#include "SampleRoutes.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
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
  // What is left out of every comparison: what the Part lets the request leave undone even when
  // it succeeds.
  virtual Lines Loose(const Lines& lines) const { return lines; }
  // What a failed request may leave undone of the successful one (what the Part says stays
  // done, or may stay undone, after a failure), left out when a failure's model is compared
  // with the successful one.
  virtual Lines AfterFailure(const Lines& lines) const { return lines; }
  // The Part lets a failed request leave each line as it was or as the successful request
  // leaves it (its steps each stand on their own and are not taken back).
  virtual bool StepsStand() const { return false; }
  // The Part passes over what it cannot read and answers S_OK all the same: a success may
  // leave each line as it was or as the successful request leaves it.
  virtual bool SkipsSilently() const { return false; }
  // The Part lets a failed request leave the model as one of these shorter requests leaves it
  // (the steps done before the failure stay done): how many there are, and the k-th one.
  virtual int Partials() const { return 0; }
  virtual long Partial(int) { return E_FAIL; }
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
  // A point whose record cannot be written is still added (Part 2.103).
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
  // The points go from the highest index down, and the first failure stops the loop (Part
  // 2.103): point 3 may be gone alone.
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
  // The clocking step's result is not looked at (Part 1.105, step 7).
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
  // Once the new connection stands, a failed clocking or gap step leaves it as it is (Part
  // 1.105: the steps already done stay done).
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
  // stay in the model (Part 2.111).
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

// ---------------------------------------------------------------------------------- the sweep

struct Outcome {
  long rc = S_OK;
  Lines before, after;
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
    ASSERT_NE(clean.before, clean.after) << "the request changes nothing";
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
            if (SUCCEEDED(run.rc)) {
              if (after != success && !(rules->SkipsSilently() && Mixed(after, original, success)))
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
                                  << "\n  after success:" << Show(success);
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
  // a reference mode, point or coordinate that cannot be read is passed over (Part 2.113).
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
  // written is passed over, and nothing is taken back (Part 2.115).
  bool StepsStand() const override { return true; }
  bool SkipsSilently() const override { return true; }

 private:
  KOVIPLMNavOccurrence_var source, copy;
};

TEST_F(FaultSweep, ManageReflection) {
  Sweep(Make<MirrorRigidRoute>());
}

}  // namespace
