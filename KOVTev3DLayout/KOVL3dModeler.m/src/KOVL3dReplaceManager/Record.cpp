// Recording, before a replace, what the routes connected to the old parts hold of each port:
// the route point carrying the port, the points of the connection's node and where the new
// port will go.
#include <algorithm>
#include <cmath>

#include "KOVIAlias.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIPLMPort.h"
#include "KOVITevConnectable.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dReplaceManager.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dTolerances.h"
#include "KOVMathConstants.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "ReplaceSteps.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::PointAt;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

// The first route point that is a port point standing on a copy of the port's geometry; -1
// when there is none.
int PortPointIndex(KOVIL3dRoute* route, KOVBaseUnknown* geometry) {
  KOVListValKOVISpecObject_var points;
  route->GetAllPoints(points);
  for (int k = 1; k <= points.Size(); ++k) {
    KOVIL3gGeomPortPoint_var portPoint = Query<KOVIL3gGeomPortPoint>(points[k]);
    if (portPoint == NULL_var)
      continue;
    KOVISpecObject_var underlying;
    portPoint->GetUnderlyingPoint(Into(underlying));
    if (underlying == NULL_var)
      continue;
    KOVBaseUnknown* product = nullptr;
    KOVBaseUnknown* source = nullptr;
    KOVBaseUnknown* sourceProduct = nullptr;
    KOVTevProdServices::GetImportFeatureSourceShallow(underlying, product, source, sourceProduct, 1,
                                                      0, route);
    Adopt(product);
    Adopt(sourceProduct);
    const KOVBaseUnknown_var from = Adopt(source);
    if (KOVComCmp(from, geometry))
      return k;
  }
  return -1;
}

// Whether the route point at the index is a computed point computed from the point.
bool ComputedFrom(KOVIL3dRoute* route, int index, KOVISpecObject* from) {
  KOVIL3gGeomComputedPoint_var computed = Query<KOVIL3gGeomComputedPoint>(PointAt(route, index));
  if (computed == NULL_var)
    return false;
  KOVISpecObject_var base;
  computed->GetBasePoint(Into(base));
  return KOVComCmp(base, from) != 0;
}

// The node's points: its related points, its related directional points and the computed
// points beside each directional point that are computed from it, sorted. False when the
// node cannot be read.
bool NodePoints(KOVIL3dRoute* route, int portPointIndex, int count,
                KOVL3dReplaceConnectionData& record) {
  KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(route);
  if (occurrence == NULL_var)
    return false;
  KOVL3dRouteNodeData* raw = nullptr;
  route->ListAssociatedNodes(portPointIndex, occurrence, raw);
  KOVSmartPtr<KOVL3dRouteNodeData> node = Adopt(raw);
  if (!node)
    return false;
  KOVRawCollint related, directional;
  if (FAILED(node->GetRelatedPoints(related)) ||
      FAILED(node->GetRelatedDirectionalPoints(directional)))
    return false;
  record._PointIndices.RemoveAll();
  record._PointIndices.Append(related);
  record._PointIndices.Append(directional);
  for (int d : directional) {
    KOVISpecObject_var directionalPoint = PointAt(route, d);
    for (int offset : {-1, -2, 1, 2}) {
      const int index = d + offset;
      if (index >= 1 && index <= count && ComputedFrom(route, index, directionalPoint))
        record._PointIndices.Append(index);
    }
  }
  std::sort(record._PointIndices.begin(), record._PointIndices.end());
  if (directional.Size() > 0) {
    record._HasDirectionalPoints = 1;
    if (KOVIL3gGeomDirectionalPoint_var first =
            Query<KOVIL3gGeomDirectionalPoint>(PointAt(route, directional[1])))
      first->GetLength(record._DirectionalLength);
  }
  return true;
}

// Whether the two-point port's axis points against the route at its port point.
void AxisTest(KOVIL3dRoute* route, KOVBaseUnknown* routeObject, KOVIL3dPort* port, int count,
              KOVL3dReplaceConnectionData& record) {
  KOVMathVector direction;
  if (FAILED(port->GetDirection(direction)) || !direction.Normalize())
    return;
  const int k = record._PortPointIndex;
  KOVMathPoint at;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(PointAt(route, k), at, routeObject, 1)))
    return;
  KOVMathVector along;
  if (k == 1) {
    KOVMathPoint next;
    if (k + 1 > count ||
        FAILED(KOVL3dGeometryServices::GetMathPoint(PointAt(route, k + 1), next, routeObject, 1)))
      return;
    along = next - at;
  } else {
    KOVMathPoint previous;
    if (FAILED(
            KOVL3dGeometryServices::GetMathPoint(PointAt(route, k - 1), previous, routeObject, 1)))
      return;
    along = at - previous;
  }
  const double angle = direction.GetAngleTo(along);
  record._AxisReversed = std::fabs(KOVPI - angle) <= KOVL3d::kReversedPortAxisToleranceRad ? 1 : 0;
}

// Fills the record of the own port connected to the route; E_FAIL when a piece that must be
// had is missing.
long RecordConnection(KOVBaseUnknown* instance, KOVBaseUnknown* ownPort, KOVIL3dRoute* route,
                      KOVL3dReplaceConnectionData& record) {
  KOVIPLMPort_var plmPort = Query<KOVIPLMPort>(ownPort);
  if (plmPort == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var geometry;
  KOVTevPortServices::GetPortGeometry(instance, plmPort, Into(geometry));
  KOVIL3dPort_var port = Query<KOVIL3dPort>(geometry);
  KOVL3gGeomPortTypeEnum type{};
  if (port == NULL_var || FAILED(port->GetGeometryPortType(type)))
    return E_FAIL;
  record._GeometryPortType = static_cast<int>(type);
  if (KOVIAlias_var alias = Query<KOVIAlias>(plmPort))
    record._Alias = alias->GetAlias();
  record._Negative = KOVL3d::IsNegativePort(port) ? 1 : 0;

  KOVListValKOVISpecObject_var points;
  route->GetAllPoints(points);
  const int k = PortPointIndex(route, geometry);
  if (k < 1)
    return S_OK;  // the record keeps its first values
  record._PortPointIndex = k;
  if (!NodePoints(route, k, points.Size(), record))
    return E_FAIL;

  // Without the route's number of points the record cannot tell where the port sits: it keeps
  // no port point, so that the reconnect leaves this route alone rather than import the new
  // port at the route's start.
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count))) {
    record._PortPointIndex = -1;
    return S_OK;
  }
  const int recorded = record._PointIndices.Size();
  if (KOVL3d::IsTwoPointPortType(record._GeometryPortType)) {
    const int first = recorded < 2 ? k : record._PointIndices[1];
    record._Side = first == 1 ? -1 : 0;
    record._NodeIndex = first == 1 ? 1 : first - 1;
    KOVBaseUnknown_var routeObject = QueryBase(route);
    if (routeObject == NULL_var)
      return E_FAIL;
    AxisTest(route, routeObject, port, count, record);
  } else if (k == 1 || (k == 2 && record._Negative)) {
    record._Side = -1;
    record._NodeIndex = 1;
    record._AtStart = 1;
  } else {
    record._Side = 0;
    record._NodeIndex = count - recorded;
    record._AtStart = 0;
  }
  return S_OK;
}

}  // namespace

long KOVL3dReplaceManager::RecordConnectionsBeforeReplace(KOVListValKOVBaseUnknown_var oldParts) {
  if (oldParts.Size() == 0 || !_Context)
    return E_FAIL;
  KOVIPrdObject_var contextProduct = ContextProduct();
  if (contextProduct == NULL_var)
    return E_FAIL;
  for (const KOVBaseUnknown_var& part : oldParts) {
    KOVIPrdObject_var product = Query<KOVIPrdObject>(part);
    if (product == NULL_var)
      return E_FAIL;
    KOVBaseUnknown_var instance;
    KOVTevProdServices::GetInstanceInContext(product, contextProduct, Into(instance));
    KOVBaseUnknown_var instanceObject = QueryBase(instance);
    KOVITevConnectable_var connectable = Query<KOVITevConnectable>(instance);
    if (instanceObject == NULL_var || connectable == NULL_var)
      return E_FAIL;
    KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connections;
    if (FAILED(connectable->ListConnections(ownPorts, connectedObjects, connections, 1)) ||
        ownPorts.Size() != connectedObjects.Size())
      return E_FAIL;
    auto* partRecord = new KOVL3dReplacePartData;
    _Records->Append(partRecord);
    for (int j = 1; j <= connectedObjects.Size(); ++j) {
      KOVIL3dRoute_var route = Query<KOVIL3dRoute>(connectedObjects[j]);
      if (route == NULL_var)
        continue;
      auto* record = new KOVL3dReplaceConnectionData;
      partRecord->_Connections.Append(record);
      KOVL3d::HoldQueried(record->_Route, route);
      if (!record->_Route || FAILED(RecordConnection(instanceObject, ownPorts[j], route, *record)))
        return E_FAIL;
    }
  }
  return S_OK;
}
