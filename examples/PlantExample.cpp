// A small piping plant taken through the modeler's main job, as a host's commands run it: a pump,
// two pipe runs with bends from a tee, a branch, supports; a flanged valve placed with the space
// check (refused, then placed on the second call), a cap connected and disconnected, a check
// valve placed and deleted with its pipes merged again, the flanged valve moved with its pipes
// following, the network walked from the pipe at the pump's nozzle, and the spools forecast and
// written to a file. Each step prints what it changed.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KOVIFluMovable.h"
#include "KOVIL3dRetrieveNetwork.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPLMProducts.h"
#include "KOVIPrdObject.h"
#include "KOVITevConnectable.h"
#include "KOVL3dAutoSpoolData.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dFluSpoolData.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteEnoughSpaceForPart.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVMathConstants.h"
#include "KOVObject.h"
#include "KOVRawColldouble.h"
#include "KOVTevPortServices.h"
#include "SampleRoutes.h"
#include "model/Builder.h"
#include "model/Model.h"

namespace {

using KOVStandIn::Builder;

template <class T>
KOVSmartPtr<T> Held(T* made) {
  KOVSmartPtr<T> held;
  held.Attach(made);
  return held;
}

// The steps whose result was not the one this run expects.
int unexpected = 0;

// A result code as the platform names it; a step expected to succeed (or to be refused) that
// did not is counted.
const char* Rc(long rc, bool succeeds = true) {
  if (SUCCEEDED(rc) != succeeds)
    ++unexpected;
  switch (rc) {
    case S_OK:
      return "S_OK";
    case S_FALSE:
      return "S_FALSE";
    case E_FAIL:
      return "E_FAIL";
    case E_INVALIDARG:
      return "E_INVALIDARG";
    default:
      return SUCCEEDED(rc) ? "success" : "failure";
  }
}

std::string NameOf(KOVBaseUnknown* object) {
  const KOVIPrdObject_var product(object);
  return product != NULL_var ? product->GetPartNumber().ToUtf8() : std::string("?");
}

std::string Names(const KOVListValKOVBaseUnknown_var& objects) {
  std::string text;
  for (const KOVBaseUnknown_var& object : objects)
    text += (text.empty() ? "" : ", ") + NameOf(object);
  return text.empty() ? "none" : text;
}

KOVISpecObject_var PointAt(KOVBaseUnknown* pipe, int index) {
  KOVISpecObject* point = nullptr;
  KOVIL3dRoute_var(pipe)->GetPoint(index, point);
  return Held(point);
}

// The pipe's points in plant coordinates.
std::vector<KOVMathPoint> Points(KOVBaseUnknown* pipe) {
  std::vector<KOVMathPoint> points;
  int count = 0;
  KOVIL3dRoute_var(pipe)->GetNumberOfPoints(count);
  for (int i = 1; i <= count; ++i) {
    KOVMathPoint global;
    if (SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(PointAt(pipe, i), global, pipe)))
      points.push_back(global);
  }
  return points;
}

double Length(KOVBaseUnknown* pipe) {
  const std::vector<KOVMathPoint> points = Points(pipe);
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += points[i - 1].DistanceTo(points[i]);
  return length;
}

void PrintPipe(KOVBaseUnknown* pipe) {
  std::string text;
  for (const KOVMathPoint& p : Points(pipe)) {
    char point[64];
    std::snprintf(point, sizeof point, " (%.0f, %.0f, %.0f)", p.GetX(), p.GetY(), p.GetZ());
    text += point;
  }
  std::printf("  %s: %.1f mm through%s\n", NameOf(pipe).c_str(), Length(pipe), text.c_str());
}

// The pipes under the plant, in the order they were made.
std::vector<KOVIPLMNavOccurrence_var> Pipes(KOVIPLMNavOccurrence* plant) {
  KOVListValKOVBaseUnknown_var children;
  plant->ListChildren(children);
  std::vector<KOVIPLMNavOccurrence_var> pipes;
  for (const KOVBaseUnknown_var& child : children)
    if (KOVIL3dRoute_var(child) != NULL_var)
      pipes.emplace_back(child);
  return pipes;
}

void PrintPipes(KOVIPLMNavOccurrence* plant) {
  for (const KOVIPLMNavOccurrence_var& pipe : Pipes(plant))
    PrintPipe(pipe);
}

int ConnectionCount(KOVBaseUnknown* object) {
  KOVListPtrKOVBaseUnknown own, connected, ports;
  const KOVITevConnectable_var connectable(object);
  if (connectable == NULL_var || FAILED(connectable->ListConnections(own, connected, ports, 1)))
    return 0;
  return own.Size();
}

KOVSmartPtr<KOVL3dPortData> PartPort(KOVIPLMNavOccurrence* part, int index) {
  return Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(part, Builder::PortsOf(part)[index]));
}

// The pipe's point at the index stands on the part's port: a port point over the port's
// geometry, joined to the port, as a placement leaves it.
void StandOn(KOVIPLMNavOccurrence* pipe, int index, KOVIPLMNavOccurrence* part, int port) {
  const KOVBaseUnknown_var plmPort = Builder::PortsOf(part)[port];
  KOVBaseUnknown* geometry = nullptr;
  KOVTevPortServices::GetPortGeometry(part, plmPort, geometry);
  const KOVISpecObject_var copy =
      Builder::Import(KOVISpecObject_var(Held(geometry).get()), part, pipe);
  const KOVISpecObject_var portPoint = Builder::PortPoint(pipe, copy);
  int count = 0;
  KOVIL3dRoute_var(pipe)->GetNumberOfPoints(count);
  KOVIL3gGeomRoute_var(Builder::GeomRouteOf(pipe))
      ->ReplacePoint(portPoint, index < 0 ? count : index, 0);
  Builder::Connect(pipe, portPoint, part, plmPort);
}

// The pipe ends that stand on the part's ports are joined to them by engineering connections,
// as the host does for a flanged joint once the part is placed; the number made.
int JoinFlanges(KOVIPLMNavOccurrence* plant, KOVBaseUnknown* part) {
  int made = 0;
  for (const KOVIPLMNavOccurrence_var& pipe : Pipes(plant)) {
    KOVListPtrKOVBaseUnknown own, connected, ports;
    KOVITevConnectable_var(pipe)->ListConnections(own, connected, ports, 1);
    for (int i = 1; i <= own.Size(); ++i) {
      if (!connected[i] || connected[i]->GetImpl() != part->GetImpl() || !ports[i])
        continue;
      KOVBaseUnknown_var connection;
      if (SUCCEEDED(KOVL3dConnectionServices::CreateConnection(
              KOVBaseUnknown_var(pipe), KOVBaseUnknown_var(own[i]), KOVBaseUnknown_var(part),
              KOVBaseUnknown_var(ports[i]), connection, 1, 1, 0.0, 0)))
        ++made;
    }
  }
  return made;
}

// A two-port inline part along Y of the given length, centred at the point.
KOVIPLMNavOccurrence_var InlineAlongY(Builder& builder, KOVIPLMNavOccurrence* plant,
                                      const std::string& type, const std::string& name,
                                      const KOVMathPoint& centre, double length) {
  KOVStandIn::PortSpec in, out;
  in.name = name + ".P1";
  in.origin = KOVMathPoint(0, -length / 2, 0);
  in.direction = KOVMathVector(0, -1, 0);
  out.name = name + ".P2";
  out.origin = KOVMathPoint(0, length / 2, 0);
  out.direction = KOVMathVector(0, 1, 0);
  return builder.ApplicationPart(plant, type, name, "KOVPiping", {in, out},
                                 KOVMathTransformation(centre - KOVMathPoint()));
}

// The views a network walk and the spool forecast read (for every occurrence of the object's
// type), and the object in the line's specification.
void MakeWalkable(KOVBaseUnknown* object) {
  Builder::MakeInsulatedPart(object);
  Builder::MakePhysical(object);
  Builder::SetSpecification(object, "A1");
  Builder::SetPLMID(object, "PLM-" + NameOf(object));
}

struct Plant {
  KOVIPLMNavOccurrence_var root, pump, tee, suction, run, branch;
};

Plant LayOut(Builder& builder) {
  Plant plant;
  plant.root = builder.Root("Unit-100");
  // The pump's discharge nozzle is at the origin, facing -X.
  plant.pump = builder.EquipmentWithNozzles(plant.root, "P-100", 1);
  const auto pipe = [&](const std::string& name, std::vector<KOVMathPoint> points) {
    KOVStandIn::RouteSpec spec;
    spec.name = name;
    spec.points = std::move(points);
    spec.bendRadius = 152.4;  // long-radius elbows of a 4-inch line
    spec.section.diameter = 114.3;
    return builder.RigidRoute(plant.root, spec);
  };
  // From the nozzle back along -X, up 2 m and across to the tee.
  plant.suction = pipe("L-101", {{0, 0, 0}, {-1500, 0, 0}, {-1500, 0, 2000}, {-1500, 2000, 2000}});
  StandOn(plant.suction, 1, plant.pump, 1);
  // The tee: its run along Y, its branch along X.
  KOVStandIn::PortSpec in, out, side;
  in.name = "T-1.P1";
  in.origin = KOVMathPoint(0, -100, 0);
  in.direction = KOVMathVector(0, -1, 0);
  out.name = "T-1.P2";
  out.origin = KOVMathPoint(0, 100, 0);
  out.direction = KOVMathVector(0, 1, 0);
  side.name = "T-1.P3";
  side.origin = KOVMathPoint(100, 0, 0);
  side.direction = KOVMathVector(1, 0, 0);
  plant.tee = builder.ApplicationPart(plant.root, "KOVTee", "T-1", "KOVPiping", {in, out, side},
                                      KOVMathTransformation(KOVMathVector(-1500, 2100, 2000)));
  StandOn(plant.suction, -1, plant.tee, 1);
  // The run goes on along Y and turns along X; the branch goes along X and down.
  plant.run = pipe("L-102", {{-1500, 2200, 2000}, {-1500, 6200, 2000}, {2500, 6200, 2000}});
  StandOn(plant.run, 1, plant.tee, 2);
  plant.branch = pipe("L-103", {{-1400, 2100, 2000}, {1600, 2100, 2000}, {1600, 2100, 0}});
  StandOn(plant.branch, 1, plant.tee, 3);
  // Supports under the riser's top and the branch's bend.
  for (const auto& [pipeAt, index] : {std::pair{plant.suction, 3}, std::pair{plant.branch, 2}}) {
    KOVIPLMNavOccurrence_var support =
        builder.NetworkPart(plant.root, "KOVSupport", "S-" + NameOf(pipeAt), 1);
    Builder::MakeSupport(support);
    MakeWalkable(support);
    Builder::Connect(pipeAt, PointAt(pipeAt, index), support, Builder::PortsOf(support)[1]);
  }
  for (KOVBaseUnknown* object : {plant.pump.get(), plant.tee.get(), plant.suction.get(),
                                 plant.run.get(), plant.branch.get()})
    MakeWalkable(object);
  return plant;
}

// Asks the manager to place the part's two ports at the distance (mm) along the pipe's segment
// from the node.
long Place(KOVL3dUpdateManager& manager, KOVIPLMNavOccurrence* pipe, int node, double along,
           KOVIPLMNavOccurrence* part, unsigned char skipCheck, int& status,
           KOVL3dRouteEnoughSpaceForPart& space) {
  const KOVSmartPtr<KOVL3dPortData> at = Held<KOVL3dPortData>(
      new KOVL3dPortDataRoutePoint(pipe, node, along, KOVL3dPortTypeSegmentPoint));
  const KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(at));
  request->AssignPartPort(PartPort(part, 1), PartPort(part, 2), 0);
  return manager.UpdateParts(request, &status, 1, skipCheck, &space, 0);
}

}  // namespace

int main() {
  KOVStandIn::Model model;
  KOVStandIn::Builder builder(model);
  KOVSamples::RegisterSampleRoutes();  // the host's pipe classes, derived from the route adapter
  // Pipe ends that follow the ports they stand on, as the applications set them up.
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);

  // 1. The plant as laid out.
  Plant plant = LayOut(builder);
  std::puts("1. Laid out: pump P-100, tee T-1, two supports and three pipes");
  PrintPipes(plant.root);
  for (const KOVIPLMNavOccurrence_var& pipe : Pipes(plant.root)) {
    KOVRawColldouble angles;
    KOVIL3dRoute_var(pipe)->GetNodeBendAngles(angles);
    std::string bends;
    for (int i = 1; i <= angles.Size(); ++i)
      if (angles[i] > 1e-6) {
        char bend[32];
        std::snprintf(bend, sizeof bend, " %.0f deg at node %d", angles[i] * KOVRadianToDegree, i);
        bends += bend;
      }
    std::printf("  %s bends:%s\n", NameOf(pipe).c_str(), bends.empty() ? " none" : bends.c_str());
  }

  // 2. A flanged valve, 500 mm face to face, placed on L-102 close to its bend: the space check
  // refuses it, and the second call on the same manager places it all the same.
  std::puts("2. Placing flanged valve V-1 on L-102 with the space check");
  KOVIPLMNavOccurrence_var valve =
      InlineAlongY(builder, plant.root, "KOVValve", "V-1", KOVMathPoint(-1500, 5900, 2000), 500);
  {
    KOVL3dUpdateManager manager;
    int status = 0;
    KOVL3dRouteEnoughSpaceForPart space;
    long rc = Place(manager, plant.run, 1, 3700, valve, 0, status, space);
    std::printf("  first call: %s, status %d (%s), part %.1f mm, free straight %.1f mm\n", Rc(rc),
                status, status ? "not enough room" : "placed", space._PartLength,
                space._FreeLength);
    rc = Place(manager, plant.run, 1, 3700, valve, 1, status, space);
    std::printf("  second call with the check skipped: %s, status %d\n", Rc(rc), status);
  }
  PrintPipes(plant.root);
  std::printf("  V-1 stands on %d pipe ends; flanged joints made: %d\n", ConnectionCount(valve),
              JoinFlanges(plant.root, valve));

  // 3. A cap connected to the branch's free end, then disconnected.
  std::puts("3. Connecting cap C-1 to the free end of L-103, then disconnecting it");
  KOVStandIn::PortSpec capPort;
  capPort.name = "C-1.P1";
  capPort.direction = KOVMathVector(0, 0, 1);
  KOVIPLMNavOccurrence_var cap =
      builder.ApplicationPart(plant.root, "KOVCap", "C-1", "KOVPiping", {capPort},
                              KOVMathTransformation(KOVMathVector(1600, 2100, 0)));
  {
    int count = 0;
    KOVIL3dRoute_var(plant.branch)->GetNumberOfPoints(count);
    const KOVSmartPtr<KOVL3dPortData> end = Held<KOVL3dPortData>(
        new KOVL3dPortDataRoutePoint(plant.branch, count, 0.0, KOVL3dPortTypeExtremityNode));
    const KOVSmartPtr<KOVL3dPartPositionData> request = Held(new KOVL3dPartPositionData(end));
    request->AssignPartPort(PartPort(cap, 1), nullptr, 0);
    KOVL3dUpdateManager manager;
    const long rc = manager.UpdateForConnect(request, 1, 0);
    std::printf("  connect: %s, C-1 has %d connections\n", Rc(rc), ConnectionCount(cap));
    KOVL3dUpdateManager other;
    const long off =
        other.UpdateForDisconnect(PartPort(cap, 1), KOVL3dUpdateManager::KOVL3dPortDisconnectAll);
    std::printf("  disconnect: %s, C-1 has %d connections\n", Rc(off), ConnectionCount(cap));
  }

  // 4. A check valve placed on the branch's drop and deleted again: the pipes it split are merged,
  // and the host removes the valve and the pipe left empty.
  std::puts(
      "4. Placing check valve V-2 on the drop of L-103, then deleting it with the pipes merged");
  KOVStandIn::PortSpec up, down;
  up.name = "V-2.P1";
  up.origin = KOVMathPoint(0, 0, 150);
  up.direction = KOVMathVector(0, 0, 1);
  up.up = KOVMathVector(1, 0, 0);
  down.name = "V-2.P2";
  down.origin = KOVMathPoint(0, 0, -150);
  down.direction = KOVMathVector(0, 0, -1);
  down.up = KOVMathVector(1, 0, 0);
  KOVIPLMNavOccurrence_var check =
      builder.ApplicationPart(plant.root, "KOVCheckValve", "V-2", "KOVPiping", {up, down},
                              KOVMathTransformation(KOVMathVector(1600, 2100, 1000)));
  {
    KOVL3dUpdateManager manager;
    int status = 0;
    KOVL3dRouteEnoughSpaceForPart space;
    const long rc = Place(manager, plant.branch, 2, 1000, check, 0, status, space);
    std::printf("  placed: %s, status %d, %zu pipes\n", Rc(rc), status, Pipes(plant.root).size());
  }
  PrintPipes(plant.root);
  {
    const long rc = KOVL3dUpdatePartServices::PrepareInstanceRemoval(check, 1);
    std::printf("  delete update: %s, V-2 has %d connections\n", Rc(rc), ConnectionCount(check));
    const KOVIPLMProducts_var products(plant.root);
    for (const KOVIPLMNavOccurrence_var& pipe : Pipes(plant.root))
      if (Points(pipe).empty())
        products->RemoveProduct(pipe, 0);
    products->RemoveProduct(check, 0);
    std::printf("  V-2 and the emptied pipe removed: %zu pipes\n", Pipes(plant.root).size());
  }
  PrintPipes(plant.root);

  // 5. The flanged valve moved 1.5 m back toward the tee: the pipe before it shortens, the one
  // after it stretches.
  std::puts("5. Moving V-1 1500 mm toward the tee");
  {
    KOVListValKOVBaseUnknown_var affected;
    const long rc = KOVL3dUpdatePartServices::AdjustParts(
        KOVBaseUnknown_var(valve), KOVMathVector(0, -1500, 0), KOVListValKOVBaseUnknown_var(),
        affected, KOVBaseUnknown_var(plant.root));
    std::printf("  move: %s, moved then rewritten: %s\n", Rc(rc), Names(affected).c_str());
  }
  PrintPipes(plant.root);

  // 6. The network from the pipe at the pump's nozzle (an equipment is no start of a walk).
  std::puts("6. The network from L-101");
  {
    KOVListValKOVBaseUnknown_var children;
    plant.root->ListChildren(children);
    for (const KOVBaseUnknown_var& child : children)
      MakeWalkable(child);
    // Other modules make a retriever by its late type.
    KOVBaseUnknown_var object = Held<KOVBaseUnknown>(new KOVObject("KOVL3dRetrieveNetwork"));
    KOVIL3dRetrieveNetwork_var retriever(object);
    if (retriever == NULL_var) {
      std::puts("  no retriever of that type");
      return 1;
    }
    KOVListValKOVBaseUnknown_var members, extremities, attached, equipment;
    const long fromPump = retriever->GetAllConnectedParts(
        1, plant.pump, 1, 0, members, extremities, attached, equipment, nullptr, nullptr, 0, 0, 0);
    std::printf("  from the pump itself: %s, %d members\n", Rc(fromPump, false), members.Size());
    const long rc = retriever->GetAllConnectedParts(1, plant.suction, 1, 0, members, extremities,
                                                    attached, equipment, nullptr, nullptr, 0, 0, 0);
    std::printf("  from L-101: %s\n", Rc(rc));
    std::printf("  members: %s\n", Names(members).c_str());
    std::printf("  extremities: %s\n", Names(extremities).c_str());
    // The start pipe is walked again when the walk comes back to it from the tee, so what it
    // carries is met twice.
    std::printf("  attached, as met: %s\n", Names(attached).c_str());
    std::printf("  equipment side: %s\n", Names(equipment).c_str());
  }

  // 7. The spools forecast for the line, written to a file.
  std::puts("7. Forecasting the spools of the unit");
  {
    // The line's spool rules: the valve's flanged ends are spool borders.
    KOVStandIn::SpoolRuleSpec rules;
    for (int port : {1, 2})
      rules.categories.emplace_back(Builder::PortsOf(valve)[port], 2);
    Builder::SpoolRules(rules);
    for (const char* type :
         {"KOVPipingRigidRoute", "KOVValve", "KOVTee", "KOVSupport", "KOVCap", "NetworkEquipment"})
      Builder::BindBuildPath(type);
    KOVL3dCreateAutoSpools engine;
    std::ostringstream progress;  // the engine's progress lines, not shown here
    std::ostream* const console = KOVL3dCreateAutoSpools::SetTraceStream(&progress);
    KOVListPtrKOVL3dFluSpoolData spools;
    unsigned char mixed = 0;
    const long rc = engine.AnalyzeDataToCreateSpools(
        plant.root, KOVL3dCreateAutoSpools::AssemblyOccurrence, 0, spools, mixed, 0);
    std::printf("  forecast: %s, %d spools\n", Rc(rc), spools.Size());
    for (KOVL3dFluSpoolData* spool : spools) {
      KOVUnicodeString name;
      spool->GetSpoolName(name);
      KOVListValKOVBaseUnknown_var members;
      spool->GetSpoolMembersList(members);
      std::printf("  %s: %s\n", name.ToUtf8().c_str(), Names(members).c_str());
    }
    KOVL3dAutoSpoolData::GetAutoSpoolDataObject()->AppendSpoolList(spools);
    const char* file = "unit-100-spools.xml";
    const long written = engine.DumpSpoolListToXML(KOVUnicodeString(file));
    std::printf("  forecast document %s: %s\n", file, Rc(written));
    std::ifstream document(file);
    for (std::string line; std::getline(document, line);)
      std::printf("    %s\n", line.c_str());
    KOVL3dAutoSpoolData::RemoveAutoSpoolDataObject();
    KOVL3dCreateAutoSpools::SetTraceStream(console);
  }
  if (unexpected > 0)
    std::printf("%d steps did not give the expected result\n", unexpected);
  return unexpected == 0 ? 0 : 1;
}
