// Importing a part's port onto the route: the main flow of ImportPortToRoute, the import of
// the port features with their port points, the keep-straight option and the undo of a
// failed import. The points the import makes, their order, the import onto an existing node,
// the tangents of a flexible route and the repair around the node are defined beside it.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIDescendants.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3dSettings.h"
#include "KOVIL3gFactory.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIPLMProducts.h"
#include "KOVITevObject.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVObject.h"
#include "KOVRawColldouble.h"
#include "KOVTevProdServices.h"
#include "KOVUbrVariablesManager.h"
#include "PortImportRun.h"

using KOVL3d::Guarded;
using KOVL3d::Into;

namespace {

// The part's "External References" set, or null.
KOVISpecObject_var ExternalReferences(const KOVBaseUnknown_var& part) {
  KOVIDescendants_var descendants = part;
  if (descendants == NULL_var)
    return KOVISpecObject_var();
  KOVListValKOVBaseUnknown_var tools;
  descendants->GetDirectChildren("KOVIRPFTool", tools);
  const KOVUnicodeString setName("External References");
  for (const KOVBaseUnknown_var& tool : tools) {
    KOVISpecObject_var feature = tool;
    if (feature != NULL_var && feature->GetName().Compare(setName) == 2)
      return feature;
  }
  return KOVISpecObject_var();
}

// The copies already in the set, by identity.
std::vector<KOVBaseUnknown*> CopiesIn(const KOVISpecObject_var& set) {
  std::vector<KOVBaseUnknown*> copies;
  KOVIDescendants_var descendants = set;
  if (descendants == NULL_var)
    return copies;
  KOVListValKOVBaseUnknown_var children;
  descendants->GetDirectChildren(nullptr, children);
  for (const KOVBaseUnknown_var& child : children)
    copies.push_back(KOVL3d::Identity(child));
  return copies;
}

// The copies the source feature has given from its occurrence, by identity; false when they
// cannot be read.
bool CopiesOfSource(const KOVBaseUnknown_var& source, const KOVIPLMNavOccurrence_var& occurrence,
                    std::unordered_set<KOVBaseUnknown*>& copies) {
  copies.clear();
  KOVListValKOVBaseUnknown_var listed;
  if (source == NULL_var || occurrence == NULL_var ||
      FAILED(KOVTevProdServices::ListImportsOfFeature(source.get(), occurrence.get(), listed)))
    return false;
  for (const KOVBaseUnknown_var& copy : listed)
    copies.insert(KOVL3d::Identity(copy));
  return true;
}

// Imports the source feature into the target from the source occurrence into the route
// occurrence. Every copy that was not in the target's "External References" set before goes
// into the undo, also when the import reports a failure after making it, and so does the set
// when the import may have made it.
long ImportInto(const KOVBaseUnknown_var& source, const KOVBaseUnknown_var& target,
                const KOVIPLMNavOccurrence_var& sourceOccurrence,
                const KOVIPLMNavOccurrence_var& routeOccurrence, KOVISpecObject_var& copy,
                KOVAL3dRoute::PortImportUndo* undo, KOVBaseUnknown_var* result = nullptr) {
  copy = NULL_var;
  const KOVISpecObject_var setBefore = ExternalReferences(target);
  KOVAL3dRoute::KnownCopies* known = undo ? undo->knownCopies : nullptr;
  // An import makes only copies of its source: the copies the source had given before tell
  // which ones are new, without listing the whole set (which keeps every copy the route ever
  // took). When they cannot be read, the set is listed.
  std::unordered_set<KOVBaseUnknown*> sourceCopiesBefore;
  const bool bySource =
      undo && !known && CopiesOfSource(source, sourceOccurrence, sourceCopiesBefore);
  const std::vector<KOVBaseUnknown*> before =
      (!undo || known || bySource) ? std::vector<KOVBaseUnknown*>() : CopiesIn(setBefore);
  const auto wasThere = [&](KOVBaseUnknown* object) {
    if (known)
      return known->identities.count(object) > 0;
    if (bySource)
      return sourceCopiesBefore.count(object) > 0;
    return std::find(before.begin(), before.end(), object) != before.end();
  };
  if (undo && setBefore == NULL_var)
    undo->targets.push_back(target);
  KOVIPLMProducts_var sourceProducts = sourceOccurrence;
  KOVIPLMProducts_var targetProducts = routeOccurrence;
  const unsigned char one = 1, zero = 0;
  KOVBaseUnknown_var imported;
  const auto record = [&](long rc) {
    if (!undo)
      return;
    const auto isNew = [&](KOVBaseUnknown* object) {
      return !wasThere(object) &&
             std::none_of(undo->made.begin(), undo->made.end(), [&](const KOVISpecObject_var& m) {
               return KOVL3d::Identity(m) == object;
             });
    };
    KOVISpecObject_var feature = imported;
    if (feature != NULL_var && isNew(KOVL3d::Identity(imported)))
      undo->made.push_back(feature);
    if (FAILED(rc) || imported == NULL_var) {
      KOVListValKOVBaseUnknown_var children;
      std::unordered_set<KOVBaseUnknown*> sourceCopiesAfter;
      if (bySource) {
        // What the failed import may have made is among the source's copies now. When they
        // cannot be read nothing is taken back: the other copies of the set are not this
        // import's.
        KOVIDescendants_var set = ExternalReferences(target);
        KOVListValKOVBaseUnknown_var all;
        if (set != NULL_var && CopiesOfSource(source, sourceOccurrence, sourceCopiesAfter))
          set->GetDirectChildren(nullptr, all);
        for (const KOVBaseUnknown_var& child : all)
          if (sourceCopiesAfter.count(KOVL3d::Identity(child)))
            children.Append(child);
      } else {
        KOVIDescendants_var set = ExternalReferences(target);
        if (set != NULL_var)
          set->GetDirectChildren(nullptr, children);
      }
      for (const KOVBaseUnknown_var& child : children) {
        KOVISpecObject_var made = child;
        if (made != NULL_var && isNew(KOVL3d::Identity(child)))
          undo->made.push_back(made);
      }
    }
  };
  // A copy made by an import that then raises is taken back too.
  long rc = E_FAIL;
  KOVL3d::GuardedOrUndone(
      [&]() -> long {
        rc = KOVTevProdServices::Import(source, target, 0, Into(imported), sourceProducts,
                                        targetProducts, one, one, zero, zero);
        return S_OK;
      },
      [&] { record(E_FAIL); });
  record(rc);
  if (FAILED(rc) || imported == NULL_var)
    return E_FAIL;
  copy = imported;
  if (result)
    *result = imported;
  if (known)
    known->identities.insert(KOVL3d::Identity(imported));
  return rc;
}

}  // namespace

void KOVAL3dRoute::PortImportUndo::Run() {
  Guarded([&] {
    for (const Moved& move : moved) {
      KOVIDescendants_var father = move.father;
      if (father != NULL_var)
        father->Append(move.point);
    }
    KOVITevLifeCycleServices_var services;
    if (!KOVL3d::EnsureLifeCycle(services))
      return;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      if (knownCopies)
        knownCopies->identities.erase(KOVL3d::Identity(*it));
      services->DeleteFeature(*it);
    }
    for (const KOVBaseUnknown_var& target : targets) {
      const KOVISpecObject_var set = ExternalReferences(target);
      if (set != NULL_var && CopiesIn(set).empty())
        services->DeleteFeature(set);
    }
  });
  made.clear();
  moved.clear();
  targets.clear();
}

// ---------------------------------------------------------------- port points

long KOVAL3dRoute::CreateNewPortPoint(KOVISpecObject* geometricRoute, KOVISpecObject* importedPort,
                                      KOVISpecObject*& point, const double& offset) {
  return MakePortPoint(geometricRoute, importedPort, point, offset, nullptr);
}

long KOVAL3dRoute::MakePortPoint(KOVISpecObject* geometricRoute, KOVISpecObject* importedPort,
                                 KOVISpecObject*& point, const double& offset,
                                 PortImportUndo* undo) {
  if (!geometricRoute || !importedPort || point)
    return E_INVALIDARG;
  KOVIL3dPort_var port = importedPort;
  if (port == NULL_var)
    return E_FAIL;
  return Guarded([&]() -> long {
    if (KOVUbrVariablesManager::IsActive("Calderic", "LA_WMZ_AssociativePipeEnds")) {
      KOVISpecObject_var existing;
      const long asked = port->GetExistingPortPoint(Into(existing));
      KOVIL3gGeomPortPoint_var portPoint = existing;
      if (SUCCEEDED(asked) && portPoint != NULL_var)
        return KOVL3d::HandOut(existing, point);
      KOVIL3gFactory_var factory;
      KOVBaseUnknown_var container;
      geometricRoute->GetFeatContainer(Into(container));
      factory = container;
      if (factory == NULL_var)
        return E_FAIL;
      KOVRawColldouble coordinates;
      coordinates.Append(offset);
      coordinates.Append(0.0);
      coordinates.Append(0.0);
      const KOVRawColldouble copy = coordinates;
      // A point the factory made under the geometric route though it then failed is taken
      // back with the rest.
      const std::vector<KOVBaseUnknown*> before = CopiesIn(geometricRoute);
      const auto record = [&] {
        if (!undo)
          return;
        KOVIDescendants_var children = geometricRoute;
        KOVListValKOVBaseUnknown_var now;
        if (children != NULL_var)
          children->GetDirectChildren(nullptr, now);
        for (const KOVBaseUnknown_var& child : now) {
          KOVISpecObject_var feature = child;
          if (feature != NULL_var &&
              std::find(before.begin(), before.end(), KOVL3d::Identity(child)) == before.end())
            undo->made.push_back(feature);
        }
      };
      KOVBaseUnknown_var made;
      long rc = E_FAIL;
      KOVL3d::GuardedOrUndone(
          [&]() -> long {
            rc = factory->CreatePortPoint(geometricRoute, copy, port, Into(made));
            return S_OK;
          },
          record);
      KOVISpecObject_var feature = made;
      if (FAILED(rc) || feature == NULL_var)
        record();
      else if (undo)
        undo->made.push_back(feature);
      if (FAILED(rc) || feature == NULL_var)
        return E_FAIL;
      KOVL3d::HandOut(feature, point);
      return rc;
    }
    KOVISpecObject_var found;
    long asked = port->GetExistingPortPoint(Into(found));
    if (FAILED(asked) || found == NULL_var) {
      found = NULL_var;
      asked = port->GetPointFeature(Into(found));
    }
    if (found == NULL_var)
      return E_FAIL;
    KOVIDescendants_var descendants = geometricRoute;
    if (descendants == NULL_var)
      return E_FAIL;
    const KOVISpecObject_var father = KOVL3d::Adopt(found->GetFather());
    descendants->Append(found);
    if (undo && !KOVComCmp(father, geometricRoute))
      undo->moved.push_back({found, father});
    KOVL3d::HandOut(found, point);
    return SUCCEEDED(asked) ? S_OK : E_FAIL;
  });
}

long KOVAL3dRoute::IsMaintainStraightOptionChecked(const KOVIPLMNavOccurrence_var& routeOccurrence,
                                                   unsigned char& keepStraight) {
  if (routeOccurrence == NULL_var)
    return E_INVALIDARG;
  KOVITevObject_var object = routeOccurrence;
  if (object == NULL_var)
    return E_FAIL;
  return Guarded([&]() -> long {
    KOVUnicodeString application;
    object->GetApplicationName(application);
    const std::string lateType = application.ToUtf8();
    KOVBaseUnknown_var component = KOVL3d::Adopt<KOVBaseUnknown>(new KOVObject(lateType.c_str()));
    long rc = S_OK;
    KOVIL3dSettings_var settings = KOVL3d::Query<KOVIL3dSettings>(component, &rc);
    if (FAILED(rc))
      return rc;
    if (settings == NULL_var)
      return S_OK;
    KOVISpecObject_var curve;
    if (KOVUbrVariablesManager::IsActive("Calderic", "LA_QMR_FlexibleRouteEdition") &&
        IsFlexibleRoute(curve))
      settings->GetFlexibleMaintainStraightOption(keepStraight);
    else
      settings->GetMaintainStraightOption(keepStraight);
    return S_OK;
  });
}

// ---------------------------------------------------------------- the import

// Imports port A (second: port B) into the target and makes its port point and direction
// reference. E_FAIL when the import must stop; a copy that is no geometry port gets no point.
long KOVAL3dRoute::ImportPortFeature(PortImportRun& run, bool second) {
  const KOVIL3dPort_var& port = second ? run.portB : run.portA;
  const KOVIPLMNavOccurrence_var& occurrence = second ? run.occurrenceB : run.occurrenceA;
  KOVISpecObject_var& imported = second ? run.importedB : run.importedA;
  KOVIL3dPort_var& geometry = second ? run.geometryB : run.geometryA;
  KOVISpecObject_var& point = second ? run.pointB : run.pointA;
  KOVISpecObject_var& direction = second ? run.directionB : run.directionA;

  KOVBaseUnknown_var copy;
  if (FAILED(ImportInto(port, run.target, occurrence, run.routeOccurrence, imported, &run.undo,
                        &copy)))
    return E_FAIL;
  geometry = copy;
  if (geometry == NULL_var)
    return S_OK;
  // A geometry port that is no feature can carry no port point.
  if (imported == NULL_var)
    return E_FAIL;
  if (run.reuse) {
    if (!second)
      point = run.existing;
  } else {
    const long made =
        MakePortPoint(run.geometricRoute, imported, Into(point), run.offset, &run.undo);
    if (FAILED(made) || point == NULL_var)
      return E_FAIL;
  }
  if (point != NULL_var)
    KOVL3dGeometryServices::SetVisibility(point, run.visibility);
  const long asked = geometry->GetDirectionReference(Into(direction));
  return FAILED(asked) || direction == NULL_var ? E_FAIL : S_OK;
}

void KOVAL3dRoute::ImportOffsetPoints(PortImportRun& run) {
  // The offset point is the part port's own, imported from the part's occurrence.
  const struct {
    int type;
    const KOVIL3dPort_var& port;
    const KOVIPLMNavOccurrence_var& occurrence;
    KOVISpecObject_var& offset;
  } ports[] = {{run.typeA, run.portA, run.occurrenceA, run.offsetA},
               {run.typeB, run.portB, run.occurrenceB, run.offsetB}};
  for (const auto& port : ports) {
    if ((port.type != 3 && port.type != 4) || port.port == NULL_var)
      continue;
    KOVISpecObject_var source;
    port.port->GetOffsetPoint(Into(source));
    if (source == NULL_var)
      continue;
    // An offset point that cannot be imported only leaves its place empty.
    run.status = ImportInto(source, run.target, port.occurrence, run.routeOccurrence, port.offset,
                            &run.undo);
    if (port.offset != NULL_var)
      KOVL3dGeometryServices::SetVisibility(port.offset, run.visibility);
  }
}

namespace {
int GeometryType(const KOVIL3dPort_var& port) {
  if (port == NULL_var)
    return -1;
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortPlain;
  return SUCCEEDED(port->GetGeometryPortType(type)) ? static_cast<int>(type) : -1;
}
}  // namespace

long KOVAL3dRoute::ImportPortToRoute(
    const KOVIL3dPort_var& portA, const KOVIPLMNavOccurrence_var& occurrenceA,
    const KOVIL3dPort_var& portB, const KOVIPLMNavOccurrence_var& occurrenceB,
    const KOVIPLMNavOccurrence_var& routeOccurrence, const KOVBaseUnknown_var& target,
    const int& node, KOVRawCollint& newIndices, const int& positionMode, KOVIVrqParm* firstLength,
    const KOVIL3dRoute_var& referenceRoute, const int& reverse, const int& visibility,
    const int& keepStraightMode, KOVIVrqParm* secondLength, const unsigned char& bothSides,
    unsigned char* otherOrder, unsigned char pointFlag, const double& offset,
    KnownCopies* knownCopies) {
  if (portA == NULL_var || occurrenceA == NULL_var || routeOccurrence == NULL_var ||
      target == NULL_var)
    return E_FAIL;
  PortImportRun run{
      portA,       occurrenceA,  portB,          occurrenceB, routeOccurrence,  target,
      firstLength, secondLength, referenceRoute, visibility,  keepStraightMode, bothSides,
      otherOrder,  pointFlag,    offset,         newIndices};
  const KOVIPLMNavOccurrence_var heldRoute = routeOccurrence;
  run.undo.knownCopies = knownCopies;
  run.mode = positionMode;
  run.node = node;
  run.reverse = reverse;
  newIndices.RemoveAll();

  // Until its list is in the route (or its port is on the node's point), a failed or raised
  // import is taken back whole and answers E_FAIL.
  const long done = Guarded([&]() -> long {
    return KOVL3d::GuardedOrUndone(
        [&]() -> long {
          if (keepStraightMode == 0)
            IsMaintainStraightOptionChecked(routeOccurrence, run.keepStraight);
          else
            run.keepStraight = keepStraightMode == 2 ? 0 : 1;
          run.flexible = IsFlexibleRoute(run.flexibleCurve);
          // A count that cannot be read would take the route for an empty one and put the
          // part at its start.
          if (FAILED(GetNumberOfPoints(run.count)))
            return E_FAIL;
          if (run.count == 0)
            run.mode = -1;

          run.existing = KOVL3d::PointAt(this, run.node);
          KOVIL3gGeomPortPoint_var existingPort = run.existing;
          if (existingPort != NULL_var && existingPort->GetFlag() == 1 && run.mode == 1) {
            KOVISpecObject_var underlying;
            existingPort->GetUnderlyingPoint(Into(underlying));
            run.reuse = underlying != NULL_var;
          }

          GetGeomRoute(run.geometricRoute);
          if (run.geometricRoute == NULL_var)
            return E_FAIL;
          run.typeA = GeometryType(portA);
          if (FAILED(ImportPortFeature(run, false)))
            return E_FAIL;
          if (portB != NULL_var && occurrenceB != NULL_var && FAILED(ImportPortFeature(run, true)))
            return E_FAIL;
          run.typeB = GeometryType(portB);

          ImportOffsetPoints(run);
          if (run.keepStraight && !run.flexible)
            MakeDirectionalPoints(run);
          ListPortA(run);
          if (run.failed)
            return E_FAIL;
          ListPortB(run);
          if (run.list.Size() > 0)
            InsertList(run);
          if (run.failed)
            return E_FAIL;
          RepairAroundNode(run);
          return S_OK;
        },
        [&] {
          if (!run.inserted && !run.onNode) {
            run.undo.Run();
            run.newIndices.RemoveAll();
          }
        });
  });
  return FAILED(done) ? E_FAIL : run.status;
}

void KOVAL3dRoute::InsertList(PortImportRun& run) {
  if (run.portB != NULL_var && run.node == 0)
    run.reverse = 1;
  if (run.reverse == 1)
    ReverseList(run.list);
  KOVListPtrKOVBaseUnknown* insulations = nullptr;
  KOVIL3dInsulatedRoute_var insulated = run.routeOccurrence;
  if (insulated != NULL_var)
    insulated->GetInsulationsAtNode(run.node, insulations);
  if (run.node == 0)
    run.mode = 0;
  int before = 0, after = 0;
  const long countedBefore = GetNumberOfPoints(before);
  run.status =
      AddPoints(run.list, run.node, run.mode, run.routeOccurrence, 1, insulations, run.pointFlag);
  // A count that cannot be read is taken as points that went in: they are never taken back.
  const long countedAfter = GetNumberOfPoints(after);
  run.inserted = FAILED(countedBefore) || FAILED(countedAfter) || after > before;
  if (insulations) {
    for (int i = 1; i <= insulations->Size(); ++i)
      if (KOVBaseUnknown* entry = (*insulations)[i])
        entry->Release();
    delete insulations;
  }
  // A list that could not go in leaves the part's features with nothing to stand on: they
  // are taken back, unless the import already put its port onto the node's point.
  if (FAILED(run.status) && !run.inserted && !run.onNode) {
    run.failed = true;
    return;
  }
  std::vector<int> indices;
  for (int i = 1; i <= run.list.Size(); ++i) {
    if (run.mode == 0)
      indices.push_back(run.node + i);
    else if (run.mode == -1)
      indices.push_back(run.movedBack ? run.node + i : i);
  }
  for (int i = 1; i <= run.newIndices.Size(); ++i)
    indices.push_back(run.newIndices[i]);
  std::sort(indices.begin(), indices.end());
  run.newIndices.RemoveAll();
  for (int index : indices)
    run.newIndices.Append(index);
  if (run.flexible && run.flexibleCurve != NULL_var && run.portA != NULL_var)
    SetNewTangents(run);
}
