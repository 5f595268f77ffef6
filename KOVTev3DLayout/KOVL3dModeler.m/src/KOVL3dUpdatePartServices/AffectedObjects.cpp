// The search of what a part move affects: a walk of the connections outward from the moved
// part, level by level, that sorts what it meets into objects carried along, pipes that absorb
// the move (route records) and parts that turn with an inline move (part records); the start
// of a rotation; and the test of whether an equipment may follow a move.
#include <unordered_set>

#include "KOVIL3dPort.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIMovable.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVISptSupportDefinitionOcc.h"
#include "KOVITevConnectable.h"
#include "KOVITevEquipment.h"
#include "KOVITevInsulation.h"
#include "KOVL3dAdjustNewOrientatationPartData.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::Identity;
using KOVL3d::Into;
using KOVL3d::Parallel;
using KOVL3d::Query;

namespace {

constexpr int kInlineMove = 2;
constexpr int kRecordEveryPipe = 3;
constexpr int kRotation = 4;

// The objects of a list, by identity, for lookups that do not grow with the list.
class IdentitySet {
 public:
  IdentitySet() = default;
  explicit IdentitySet(const KOVListValKOVBaseUnknown_var& list) {
    for (const KOVBaseUnknown_var& object : list)
      Insert(object);
  }
  bool Contains(KOVBaseUnknown* object) const { return _objects.count(Identity(object)) > 0; }
  // False when the object was there already.
  bool Insert(KOVBaseUnknown* object) { return _objects.insert(Identity(object)).second; }

 private:
  std::unordered_set<KOVBaseUnknown*> _objects;
};

// The list's objects, each once (the first place it holds), by identity.
void RemoveDuplicates(KOVListPtrKOVBaseUnknown& objects) {
  KOVListPtrKOVBaseUnknown kept;
  IdentitySet seen;
  for (KOVBaseUnknown* object : objects)
    if (!object || seen.Insert(object))
      kept.Append(object);
  objects = kept;
}

// Adds the record to the list, making the list when there is none; the list takes the
// record's reference.
void AddRecord(KOVListPtrKOVBaseUnknown*& records, KOVBaseUnknown* record) {
  if (!records)
    records = new KOVListPtrKOVBaseUnknown;
  records->Append(record);
}

// The product (occurrence) the feature was imported from, held; null when it is no import.
KOVBaseUnknown_var SourceProduct(KOVBaseUnknown* feature, KOVBaseUnknown* context) {
  if (!feature)
    return KOVBaseUnknown_var();
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  KOVTevProdServices::GetImportFeatureSourceShallow(feature, product, source, sourceProduct, 0, 0,
                                                    context);
  const KOVBaseUnknown_var heldProduct = Adopt(product), heldSource = Adopt(source);
  return Adopt(sourceProduct);
}

// The point itself, or a port point's underlying point when it has one.
KOVISpecObject_var AskedFeature(const KOVISpecObject_var& point) {
  const KOVIL3gGeomPortPoint_var portPoint = Query<KOVIL3gGeomPortPoint>(point);
  if (portPoint == NULL_var)
    return point;
  KOVISpecObject_var underlying;
  portPoint->GetUnderlyingPoint(Into(underlying));
  return underlying != NULL_var ? underlying : point;
}

// Whether the source product is the object's product.
bool SameProduct(const KOVBaseUnknown_var& sourceProduct, KOVBaseUnknown* object) {
  const KOVIPrdObject_var product = Query<KOVIPrdObject>(object);
  return sourceProduct != NULL_var && product != NULL_var &&
         SUCCEEDED(KOVTevProdServices::IsEqual(sourceProduct, product));
}

// The side of the rigid route at which the object it was reached from sits: -1 when the
// route's last point comes from the object's product, else 1.
int SideSeenFrom(KOVIL3dRoute* route, int count, KOVBaseUnknown* from) {
  const KOVISpecObject_var first = KOVL3d::PointAt(route, 1);
  const KOVISpecObject_var last = KOVL3d::PointAt(route, count);
  const KOVBaseUnknown_var firstSource = SourceProduct(AskedFeature(first), route);
  KOVBaseUnknown_var lastSource = SourceProduct(AskedFeature(last), route);
  if (firstSource == NULL_var && lastSource == NULL_var)
    if (const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(last);
        onCurve != NULL_var) {
      KOVISpecObject_var element;
      onCurve->GetCurve(Into(element));
      lastSource = SourceProduct(element, route);
    }
  return SameProduct(lastSource, from) ? -1 : 1;
}

bool IsEquipment(KOVBaseUnknown* object) {
  const KOVITevObject_var tev = Query<KOVITevObject>(object);
  KOVUnicodeString application;
  if (tev == NULL_var || FAILED(tev->GetApplicationName(application)))
    return false;
  return KOVL3d::SubObject<KOVITevEquipment>(tev, application) != NULL_var;
}

bool IsFlexible(KOVIL3dRoute* route) {
  KOVISpecObject_var curve;
  return route && route->IsFlexibleRoute(curve) != 0;
}

// The geometry port of one of the part's ports: the port itself, or what its PLM port
// publishes directly.
KOVIL3dPort_var PublishedGeometryPort(KOVBaseUnknown* port) {
  if (KOVIL3dPort_var geometry = Query<KOVIL3dPort>(port); geometry != NULL_var)
    return geometry;
  if (Query<KOVIPLMPort>(port) == NULL_var)
    return KOVIL3dPort_var();
  KOVBaseUnknown* published = nullptr;
  KOVTevPortServices::GetDirectlyPublishedObject(port, published);
  return Query<KOVIL3dPort>(Adopt(published));
}

// The geometry port of a port the part is connected at, through its PLM port (the port
// itself, as connections list it).
KOVIL3dPort_var LinkedGeometryPort(KOVBaseUnknown* part, KOVBaseUnknown* port) {
  const KOVIPLMPort_var plmPort = Query<KOVIPLMPort>(port);
  if (plmPort == NULL_var)
    return KOVIL3dPort_var();
  KOVBaseUnknown* geometry = nullptr;
  KOVTevPortServices::GetPortGeometry(part, plmPort, geometry);
  return Query<KOVIL3dPort>(Adopt(geometry));
}

// The records of a part that turns the run of the route joined to it: the route's end at the
// part gets a new point at the corner's distance from the route's other end, along the route.
void AddDirectionChangeRecords(KOVIL3dRoute* route, KOVBaseUnknown* turning,
                               const KOVMathVector& move, double parameter, const KOVMathLine& line,
                               const KOVMathVector& alignment,
                               KOVListPtrKOVBaseUnknown*& routeRecords,
                               KOVListPtrKOVBaseUnknown*& partRecords) {
  int n = 0;
  route->GetNumberOfPoints(n);
  int side = 1;
  if (n > 1) {
    const KOVISpecObject_var last = KOVL3d::PointAt(route, n);
    if (const KOVIL3gGeomPortPoint_var portPoint = Query<KOVIL3gGeomPortPoint>(last);
        portPoint != NULL_var) {
      KOVISpecObject_var underlying;
      portPoint->GetUnderlyingPoint(Into(underlying));
      if (SameProduct(SourceProduct(underlying, turning), turning))
        side = -1;
    }
  }
  KOVL3dRouteNodeData* rawNode = nullptr;
  route->ListAssociatedNodes(side == 1 ? 1 : n, KOVIPLMNavOccurrence_var(), rawNode);
  const KOVSmartPtr<KOVL3dRouteNodeData> node = Adopt(rawNode);
  KOVRawCollint directional;
  if (node != NULL_var)
    node->GetRelatedDirectionalPoints(directional);

  KOVMathPoint first, lastPoint;
  KOVL3dGeometryServices::GetMathPoint(KOVL3d::PointAt(route, 1), first);
  KOVL3dGeometryServices::GetMathPoint(KOVL3d::PointAt(route, n), lastPoint);
  int nodeIndex = side == 1 ? n : 1;
  KOVMathVector d = side == 1 ? first - lastPoint : lastPoint - first;
  const KOVMathPoint base = side == 1 ? first : lastPoint;
  const double length = parameter < 0.0 ? -parameter : parameter;
  d.Normalize();
  if (directional.Size() > 0)
    nodeIndex = side == 1 ? 3 : n - 2;
  const KOVMathPoint target = base + d * length;
  AddRecord(routeRecords,
            new KOVL3dAdjustRouteData(KOVL3d::QueryBase(route), side, nodeIndex, move, &target));
  AddRecord(partRecords,
            new KOVL3dAdjustNewOrientatationPartData(KOVBaseUnknown_var(turning), line, alignment));
}

}  // namespace

// The walk goes level after level in one loop, so that its depth does not grow with the
// network. A level that a platform error ends leaves the frontier as it was.
long KOVL3dUpdatePartServices::FindAllAffectedObjects(
    KOVListValKOVBaseUnknown_var& frontier, const KOVMathVector& move,
    const KOVListValKOVBaseUnknown_var& excluded, KOVListValKOVBaseUnknown_var& affected,
    KOVListPtrKOVBaseUnknown*& routeRecords, KOVListPtrKOVBaseUnknown*& partRecords,
    const KOVBaseUnknown_var& context, int mode, KOVMathDirection* direction,
    const KOVBaseUnknown_var& moved) {
  (void)moved;
  if (frontier.Size() < 1 || (mode == kInlineMove && !direction))
    return E_FAIL;
  IdentitySet affectedSet(affected);
  // One level: every frontier object's connections sorted; the objects to carry along, which
  // the next level examines, go to next. True when a refusal was met.
  auto examine = [&](KOVListValKOVBaseUnknown_var& next) -> bool {
    IdentitySet nextSet;
    bool refused = false;
    auto carry = [&](KOVBaseUnknown* object) {
      if (nextSet.Insert(object))
        next.Append(KOVBaseUnknown_var(object));
    };
    for (const KOVBaseUnknown_var& from : frontier) {
      const KOVIL3dRoute_var fromRoute = Query<KOVIL3dRoute>(from);
      if (!affectedSet.Contains(from)) {
        if (mode == kRotation && fromRoute != NULL_var)
          AddRecord(routeRecords, new KOVL3dAdjustRouteData(from, 0, 0, move, nullptr));
        affected.Append(from);
        affectedSet.Insert(from);
      }
      const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(from);
      if (connectable == NULL_var)
        continue;
      KOVListPtrKOVBaseUnknown ports, objects, theirPorts;
      if (fromRoute != NULL_var)
        connectable->ListConnections(ports, objects, theirPorts, 1);
      else
        connectable->ListConnectedObjects(ports, objects, 0);
      RemoveDuplicates(objects);

      for (KOVBaseUnknown* object : objects) {
        if (!object)
          continue;
        if (mode == kRotation && excluded.Size() > 0 && KOVComCmp(object, excluded[1]))
          continue;
        if (affectedSet.Contains(object) || nextSet.Contains(object))
          continue;
        const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(object);
        if (route != NULL_var) {
          if (IsFlexible(route))
            continue;
          int side = 1, nodeIndex = 0, count = 0;
          route->GetNumberOfPoints(count);
          if (count > 1)
            side = SideSeenFrom(route, count, from);
          if (mode != kRecordEveryPipe) {
            unsigned char adjustable = 0;
            const long rc =
                IsPipeAdjustable(route, move, adjustable, nodeIndex, context, side, direction);
            if (rc == E_INVALIDARG) {
              refused = true;
              break;
            }
            if (adjustable != 1) {
              carry(object);
              continue;
            }
          }
          KOVBaseUnknown_var fromObject = from;
          unsigned char isBranch = 0;
          CheckIfCurrentPartIsBranch(fromObject, KOVBaseUnknown_var(object), isBranch, nullptr);
          if (isBranch != 1)
            AddRecord(routeRecords, new KOVL3dAdjustRouteData(KOVBaseUnknown_var(object), side,
                                                              nodeIndex, move, nullptr));
          continue;
        }
        if (IsEquipment(object)) {
          if (mode == kRotation) {
            refused = true;
            break;
          }
          continue;
        }
        if (!direction) {
          carry(object);
          continue;
        }
        KOVBaseUnknown_var turned;
        double parameter = 0.0;
        KOVMathLine line;
        KOVMathVector alignment(1, 0, 0);
        const long rc = IsThePartChangingRouteDirection(
            KOVBaseUnknown_var(object), *direction, context, turned, parameter, line, alignment);
        if (turned == NULL_var || rc == E_INVALIDARG) {
          carry(object);
          continue;
        }
        if (Parallel(line.GetDirection(), move)) {
          refused = true;
          break;
        }
        if (const KOVIL3dRoute_var turnedRoute = Query<KOVIL3dRoute>(turned);
            turnedRoute != NULL_var)
          AddDirectionChangeRecords(turnedRoute, object, move, parameter, line, alignment,
                                    routeRecords, partRecords);
      }
    }
    return refused;
  };
  while (frontier.Size() > 0) {
    KOVListValKOVBaseUnknown_var next;
    bool refused = false, raised = true;
    Guarded([&] {
      refused = examine(next);
      raised = false;
    });
    if (raised)
      return E_FAIL;
    frontier = next;
    if (refused)
      return E_INVALIDARG;
  }
  return E_FAIL;
}

long KOVL3dUpdatePartServices::GetAllAffectedObjects(
    const KOVBaseUnknown_var& part, const KOVMathVector& move,
    const KOVListValKOVBaseUnknown_var& excluded, KOVListValKOVBaseUnknown_var& affected,
    KOVListPtrKOVBaseUnknown*& routeRecords, KOVListPtrKOVBaseUnknown*& partRecords,
    KOVMathVector& axis, const KOVBaseUnknown_var& context, int mode) {
  if (part == NULL_var)
    return E_INVALIDARG;
  if (const KOVITevObject_var tev = Query<KOVITevObject>(part); tev != NULL_var) {
    KOVUnicodeString application;
    bool flexible = false;
    if (SUCCEEDED(tev->GetApplicationName(application))) {
      KOVIL3dRoute_var route;
      const long rc = tev->GetSubObject(application, IID_KOVIL3dRoute, Into(route));
      if (SUCCEEDED(rc) && route != NULL_var) {
        KOVISpecObject_var curve;
        flexible = route->IsFlexibleRoute(curve) == 1 || curve != NULL_var;
      }
    }
    if (flexible || Query<KOVISptSupportDefinitionOcc>(part) != NULL_var)
      return E_INVALIDARG;
  }

  affected.RemoveAll();
  KOVListValKOVBaseUnknown_var frontier;
  if (mode == kRotation) {
    KOVListValKOVBaseUnknown_var start;
    GetStartOfNetworkForRotateAdjust(start, part, axis, context);
    frontier.Append(start);
  }

  KOVMathDirection* direction = nullptr;
  if (mode == kInlineMove) {
    if (Query<KOVIL3dRoute>(part) != NULL_var)
      return E_INVALIDARG;
    if (Query<KOVIPrdObject>(part) == NULL_var)
      return E_FAIL;
    KOVMathDirection run(1, 0, 0);
    if (const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(part);
        connectable != NULL_var) {
      KOVListPtrKOVBaseUnknown ports, objects, theirPorts;
      connectable->ListConnections(ports, objects, theirPorts, 1);
      KOVListPtrKOVBaseUnknown kept;
      for (int i = 1; i <= ports.Size() && i <= objects.Size(); ++i)
        if (Query<KOVITevInsulation>(objects[i]) == NULL_var)
          kept.Append(ports[i]);
      bool accepted = false;
      if (kept.Size() == 2) {
        const KOVIMovable_var frame = Query<KOVIMovable>(context);
        const KOVIL3dPort_var first = LinkedGeometryPort(part, kept[1]);
        const KOVIL3dPort_var second = LinkedGeometryPort(part, kept[2]);
        KOVMathVector d1(1, 0, 0), d2(1, 0, 0);
        if (first != NULL_var && second != NULL_var) {
          first->GetDirectionIn(part, frame, d1);
          second->GetDirectionIn(part, frame, d2);
          if (Parallel(d1, d2)) {
            run = d1;
            accepted = true;
          }
        }
      }
      if (!accepted)
        return E_INVALIDARG;
    }
    direction = new KOVMathDirection(run);
  }

  long rc = Guarded([&]() -> long {
    if (mode != kRotation)
      frontier.Append(part);
    long level = E_FAIL;
    do
      level = FindAllAffectedObjects(frontier, move, excluded, affected, routeRecords, partRecords,
                                     context, mode, direction, part);
    while (level != E_FAIL && level != E_INVALIDARG);
    return level;
  });
  // A level ended by a platform error keeps its frontier: the search failed.
  const bool raised = rc != E_INVALIDARG && frontier.Size() > 0;
  if (mode == kRotation)
    affected.Append(part);
  if (rc != E_INVALIDARG)
    rc = raised || affected.Size() < 1 ? E_FAIL : S_OK;
  delete direction;
  return rc;
}

long KOVL3dUpdatePartServices::GetStartOfNetworkForRotateAdjust(KOVListValKOVBaseUnknown_var& start,
                                                                const KOVBaseUnknown_var& part,
                                                                const KOVMathVector& axis,
                                                                const KOVBaseUnknown_var& context) {
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(part);
  if (connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ports, objects, theirPorts;
  long rc = connectable->ListConnections(ports, objects, theirPorts, 1);
  if (ports.Size() != objects.Size() || objects.Size() != theirPorts.Size())
    return rc;
  const KOVIMovable_var frame = Query<KOVIMovable>(context);
  for (int i = 1; i <= ports.Size(); ++i) {
    const KOVIL3dPort_var geometry = PublishedGeometryPort(ports[i]);
    if (geometry == NULL_var)
      continue;
    KOVMathVector direction(1, 0, 0);
    rc = geometry->GetDirectionIn(part, frame, direction);
    if (FAILED(rc))
      continue;
    if (Parallel(direction, axis))
      continue;
    KOVBaseUnknown* object = objects[i];
    if (object && !IsFlexible(Query<KOVIL3dRoute>(object)))
      start.Append(KOVBaseUnknown_var(object));
  }
  return rc;
}

long KOVL3dUpdatePartServices::IsEquipementAllowedToAdjust(KOVBaseUnknown_var& equipment,
                                                           unsigned char& allowed) {
  if (equipment == NULL_var)
    return E_INVALIDARG;
  allowed = 0;
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(equipment);
  if (connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ports, objects;
  if (FAILED(connectable->ListConnectedObjects(ports, objects, 2)) || objects.Size() > 2)
    return S_OK;
  for (KOVBaseUnknown* object : objects) {
    const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(object);
    if (route == NULL_var)
      return E_FAIL;
    if (IsFlexible(route))
      return S_OK;
  }
  if (objects.Size() < 2) {
    allowed = 1;
    return S_OK;
  }
  KOVUnicodeString names[2];
  for (int i = 0; i < 2; ++i) {
    const KOVITevObject_var tev = Query<KOVITevObject>(objects[i + 1]);
    if (tev == NULL_var || FAILED(tev->GetApplicationName(names[i])) || names[i].IsNull())
      return E_FAIL;
  }
  if (names[0].Compare(names[1]) == 2)
    allowed = 1;
  return S_OK;
}
