/*
 * Keeps the branch ports of a route and finds the points that tie a branch to its main route. The
 * ports lie in a BranchPorts manager reached through the route's reference, so
 * BindBranchPortsInterface must have bound the type before AddBranchPort can store anything.
 * Questions about the main route are answered from those stored entries. Questions about the
 * branch are answered from its geometry, by following each point's ReferencePoint link to the
 * imported source.
 */
#include "tev/Branches.h"

#include <algorithm>

#include "KOVDictionary.h"
#include "KOVFluBranchServices.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevPort.h"
#include "control/Faults.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/RPFPoints.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

// The port made when AddBranchPort is given none; it holds no data, as position and objects are
// kept in the manager's entry.
class BranchPort : public KOVImplements<KOVITevPort> {
  KOV_DECLARE_CLASS(BranchPort, KOVBaseUnknown)

 public:
  long GetPortKind(int& kind) override {
    kind = 0;
    KOVStandIn::StandInCall standInCall("KOVITevPort::GetPortKind");
    if (standInCall.Fails())
      return E_FAIL;
    kind = 3;
    return S_OK;
  }
};

// Gives the first GeomRoute among the direct children of the part, or null. Other functions here
// use a null answer to tell that an occurrence is not a route.
GeomRoute* GeometryOf(Occurrence* occurrence) {
  Feature* part = occurrence ? occurrence->Reference()->Part() : nullptr;
  if (!part)
    return nullptr;
  for (Feature* child : part->Children())
    if (GeomRoute* route = dynamic_cast<GeomRoute*>(child))
      return route;
  return nullptr;
}

class BranchPorts : public KOVImplements<KOVITevBranchPortsMgr> {
  KOV_DECLARE_CLASS(BranchPorts, KOVBaseUnknown)

 public:
  struct Entry {
    // Held by the entry, so the port lives at least as long as its entry.
    KOVBaseUnknown_var port;
    OccurrenceHandle object;  // seen, not held: the object may be gone before the route
    // The point on the main route's curve, as GetThePtOnCurveOnMainRoute hands it out.
    KOVISpecObject_var pointOnCurve;
    // The matching point on the attached object; it may be null.
    KOVISpecObject_var objectPoint;
    KOVMathPoint position;
  };

  long ListBranchPorts(KOVListValKOVBaseUnknown_var& ports, KOVListValKOVBaseUnknown_var& objects,
                       KOVListValKOVMathPoint& positions) override {
    KOVStandIn::StandInCall standInCall("KOVITevBranchPortsMgr::ListBranchPorts");
    if (standInCall.Fails())
      return E_FAIL;
    for (const Entry& entry : _entries) {
      ports.Append(entry.port);
      Occurrence* object = entry.object.Get();
      // An object that is gone is listed as null instead of being skipped, so that the three lists
      // stay in step.
      objects.Append(
          KOVBaseUnknown_var(object ? static_cast<KOVIPLMNavOccurrence*>(object) : nullptr));
      positions.Append(entry.position);
    }
    return S_OK;
  }

  long RemoveBranchPort(KOVITevPort* port) override {
    KOVStandIn::StandInCall standInCall("KOVITevBranchPortsMgr::RemoveBranchPort");
    if (standInCall.Fails())
      return E_FAIL;
    // Two interface pointers to one object can differ in value, so ports are compared by their
    // implementation object. A null port matches no entry and ends in E_FAIL.
    KOVBaseUnknown* identity = port ? port->GetImpl() : nullptr;
    const auto found = std::find_if(_entries.begin(), _entries.end(), [&](const Entry& entry) {
      return identity && entry.port->GetImpl() == identity;
    });
    if (found == _entries.end())
      return E_FAIL;
    _entries.erase(found);
    return standInCall.Done(S_OK);
  }

  void Add(Entry entry) { _entries.push_back(std::move(entry)); }
  // Gives the live vector; adding or removing an entry invalidates pointers into it.
  std::vector<Entry>& Entries() { return _entries; }

 private:
  std::vector<Entry> _entries;
};

KOVBaseUnknown* MakeBranchPorts() {
  return static_cast<KOVITevBranchPortsMgr*>(new BranchPorts);
}

// The ports belong to the reference, not to the occurrence, so the lookup goes through the route's
// reference. A null route, or a manager of another class, gives null.
BranchPorts* PortsOfReference(Occurrence* route) {
  if (!route)
    return nullptr;
  KOVITevBranchPortsMgr_var manager(static_cast<KOVIPrdObject*>(route->Reference()));
  return manager ? dynamic_cast<BranchPorts*>(manager.get()) : nullptr;
}

// Finds the first entry whose attached object is the same occurrence as the given one. The pointer
// leads into the manager's vector, so use it before entries are added or removed.
BranchPorts::Entry* EntryOf(BranchPorts* ports, KOVBaseUnknown* object) {
  if (!ports || !object)
    return nullptr;
  for (BranchPorts::Entry& entry : ports->Entries()) {
    Occurrence* attached = entry.object.Get();
    // An entry whose object is gone must be passed over first, or it would match an argument that
    // is no occurrence, null against null.
    if (attached && attached == Occurrence::FromInterface(object))
      return &entry;
  }
  return nullptr;
}

}  // namespace

void BindBranchPortsInterface(const std::string& type) {
  KOVFillDictionary(type.c_str(), IID_KOVITevBranchPortsMgr, MakeBranchPorts);
}

// Answers false and stores nothing when the reference has no BranchPorts manager. The same object
// can be added twice; EntryOf then finds the earlier entry.
bool AddBranchPort(KOVBaseUnknown* reference, KOVBaseUnknown* object, KOVISpecObject* pointOnCurve,
                   KOVISpecObject* objectPoint, const KOVMathPoint& position,
                   KOVBaseUnknown* given) {
  KOVITevBranchPortsMgr_var manager(reference);
  auto* ports = manager ? dynamic_cast<BranchPorts*>(manager.get()) : nullptr;
  if (!ports)
    return false;
  KOVBaseUnknown_var port(given);
  // Attach takes over the reference that the new port is born with, so no extra one is left
  // behind.
  if (port == NULL_var)
    port.Attach(static_cast<KOVITevPort*>(new BranchPort));
  ports->Add({port, OccurrenceHandle(Occurrence::FromInterface(object)),
              KOVISpecObject_var(pointOnCurve), KOVISpecObject_var(objectPoint), position});
  return true;
}

void ObjectsAtBranchPorts(Occurrence* route, KOVListValKOVBaseUnknown_var& objects,
                          bool routesOnly) {
  BranchPorts* ports = PortsOfReference(route);
  if (!ports)
    return;
  for (const BranchPorts::Entry& entry : ports->Entries()) {
    Occurrence* object = entry.object.Get();
    // An object that is no route keeps its place as null. With a route, a vanished object and a
    // valve at three ports, routesOnly gives the route, null, null.
    if (routesOnly && !GeometryOf(object))
      object = nullptr;
    objects.Append(
        KOVBaseUnknown_var(object ? static_cast<KOVIPLMNavOccurrence*>(object) : nullptr));
  }
}

// Walks the branch's own points and keeps those whose ReferencePoint is a linked import from main.
// The pointers are plain ones without a reference added; a branch without geometry or a null main
// gives an empty result.
std::vector<PointOnCurve*> BranchPointsOnCurve(Occurrence* branch, Occurrence* main) {
  std::vector<PointOnCurve*> found;
  GeomRoute* geometry = GeometryOf(branch);
  if (!geometry || !main)
    return found;
  for (PointBase* point : geometry->Points()) {
    auto* onCurve = dynamic_cast<PointOnCurve*>(point);
    ImportCopy* reference = onCurve ? ImportCopy::FromInterface(static_cast<KOVISpecObject*>(
                                          onCurve->Link("ReferencePoint")))
                                    : nullptr;
    // A copy that is no longer linked does not count, even if it once came from main.
    if (reference && reference->Linked() && reference->SourceOccurrence() == main)
      found.push_back(onCurve);
  }
  return found;
}

// Follows the same link to the source feature of the import. Null at any step, or an unlinked
// copy, gives null; no reference is added for the caller.
KOVISpecObject* AnchorOf(PointOnCurve* pointOnCurve) {
  Feature* reference = pointOnCurve ? pointOnCurve->Link("ReferencePoint") : nullptr;
  ImportCopy* copy =
      reference ? ImportCopy::FromInterface(static_cast<KOVISpecObject*>(reference)) : nullptr;
  Feature* source = copy && copy->Linked() ? copy->Source() : nullptr;
  return source ? static_cast<KOVISpecObject*>(source) : nullptr;
}

}  // namespace KOVStandIn

using namespace KOVStandIn;

long KOVFluBranchServices::GetThePtOnCurveOnBranchRoute(
    KOVBaseUnknown_var branch, KOVBaseUnknown_var mainRoute,
    KOVListValKOVBaseUnknown_var& pointsOnCurve) {
  KOVStandIn::StandInCall standInCall("KOVFluBranchServices::GetThePtOnCurveOnBranchRoute");
  if (standInCall.Fails())
    return E_FAIL;
  if (!branch || !mainRoute)
    return E_INVALIDARG;
  Occurrence* branchOccurrence = Occurrence::FromInterface(branch);
  Occurrence* mainOccurrence = Occurrence::FromInterface(mainRoute);
  // A branch without route geometry is an error, while a branch with geometry but no point on the
  // main route succeeds with nothing added.
  if (!branchOccurrence || !mainOccurrence || !GeometryOf(branchOccurrence))
    return E_FAIL;
  KOVListValKOVBaseUnknown_var found;
  for (PointOnCurve* point : BranchPointsOnCurve(branchOccurrence, mainOccurrence))
    found.Append(KOVBaseUnknown_var(static_cast<KOVISpecObject*>(point)));
  // The points go behind whatever the caller's list already holds.
  pointsOnCurve.Append(found);
  return standInCall.Done(S_OK, pointsOnCurve);
}

long KOVFluBranchServices::GetThePtOnCurveOnMainRoute(KOVBaseUnknown_var branch,
                                                      KOVBaseUnknown_var mainRoute,
                                                      KOVBaseUnknown_var,
                                                      KOVBaseUnknown_var& pointOnCurve,
                                                      KOVISpecObject*& branchPoint, int*) {
  // Cleared before the first exit, so that a failing call does not leave an old pointer which the
  // caller might release.
  branchPoint = nullptr;
  KOVStandIn::StandInCall standInCall("KOVFluBranchServices::GetThePtOnCurveOnMainRoute");
  if (standInCall.Fails())
    return E_FAIL;
  if (!branch || !mainRoute)
    return E_INVALIDARG;
  // The entry is sought among the main route's ports by the attached branch; the two unnamed
  // parameters play no part.
  BranchPorts::Entry* entry =
      EntryOf(PortsOfReference(Occurrence::FromInterface(mainRoute)), branch);
  if (!entry)
    return E_FAIL;
  pointOnCurve = KOVBaseUnknown_var(entry->pointOnCurve.get());
  if (entry->objectPoint) {
    branchPoint = entry->objectPoint.get();
    // A raw pointer carries no ownership by itself, so a reference is added for the caller, who
    // must release it. The call still succeeds with a null branchPoint when the entry has no
    // object point.
    branchPoint->AddRef();
  }
  return standInCall.Done(S_OK, pointOnCurve, branchPoint);
}

long KOVFluBranchServices::MoveBranchPort(KOVBaseUnknown_var& branch, KOVBaseUnknown_var route,
                                          const KOVMathVector& move) {
  KOVStandIn::StandInCall standInCall("KOVFluBranchServices::MoveBranchPort");
  if (standInCall.Fails())
    return E_FAIL;
  if (!branch || !route)
    return E_INVALIDARG;
  // The entry is changed in place, so ListBranchPorts reports the new position afterwards: (100,
  // 0, 0) moved by (0, 50, 0) becomes (100, 50, 0).
  BranchPorts::Entry* entry = EntryOf(PortsOfReference(Occurrence::FromInterface(route)), branch);
  if (!entry)
    return E_FAIL;
  // The stand-in keeps the port's position apart from its point on curve: only it moves.
  entry->position = entry->position + move;
  return standInCall.Done(S_OK);
}
