// Bringing the recorded routes onto the new parts after a replace: where the port of the same
// alias is of another kind, the recorded route points go and the new port is imported at
// their place.
#include <algorithm>

#include "KOVIAlias.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPLMPort.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dReplaceManager.h"
#include "KOVParmDictionary.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "ReplaceSteps.h"

using KOVL3d::Adopt;
using KOVL3d::GeometryOf;
using KOVL3d::Into;
using KOVL3d::PointAt;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

// What a connection record comes to on the new part.
enum class Outcome { Next, Done, Failed };

// The first port of the list whose alias is the recorded one; null for none.
KOVBaseUnknown_var MatchingPort(const KOVListValKOVBaseUnknown_var& ports,
                                const KOVUnicodeString& alias) {
  for (const KOVBaseUnknown_var& port : ports)
    if (KOVIAlias_var named = Query<KOVIAlias>(port))
      if (named->GetAlias().Compare(alias) == 2)
        return port;
  return KOVBaseUnknown_var();
}

// Removes the recorded points: through the geometric route when one of them is a directional
// point whose reference point it aggregates itself, else through the route. Failed: a point
// could not be read or tested; Next: the removal failed.
Outcome RemoveRecordedPoints(KOVIL3dRoute* route, KOVBaseUnknown* routeObject,
                             const KOVRawCollint& indices) {
  bool aggregated = false;
  for (int index : indices) {
    KOVISpecObject_var point = index >= 1 ? PointAt(route, index) : KOVISpecObject_var();
    if (point == NULL_var)
      return Outcome::Failed;
    unsigned char flag = 0;
    if (FAILED(KOVL3dGeometryServices::CheckIfRefPtOfDirPtIsAggregatedInItself(point, flag)))
      return Outcome::Failed;
    if (flag) {
      aggregated = true;
      break;
    }
  }
  if (aggregated) {
    if (KOVIL3gGeomRoute_var geometry = GeometryOf(route))
      if (FAILED(geometry->RemovePoints(indices, 1)))
        return Outcome::Next;
    return Outcome::Done;
  }
  return FAILED(route->RemovePoints(indices, routeObject, 1)) ? Outcome::Next : Outcome::Done;
}

// Imports the new port into the route at the recorded node; false when the import fails.
bool ImportNewPort(KOVIL3dRoute* route, KOVIPLMNavOccurrence* routeOccurrence,
                   KOVIPLMNavOccurrence* part, KOVBaseUnknown* port, int newType,
                   const KOVL3dReplaceConnectionData& record, int nodeIndex) {
  KOVSmartPtr<KOVL3dPortDataRoutePoint> placeOn =
      Adopt(new KOVL3dPortDataRoutePoint(routeOccurrence, nodeIndex, 0.0));
  KOVSmartPtr<KOVL3dPartPositionData> request = Adopt(new KOVL3dPartPositionData(placeOn));
  KOVSmartPtr<KOVL3dPortDataTevPort> partPort = Adopt(new KOVL3dPortDataTevPort(part, port));
  if ((newType == 3 && !record._AxisReversed) || (newType == 2 && record._AxisReversed))
    partPort->InvertAlignment();
  request->AssignPartPort(partPort, nullptr, 0);
  KOVIVrqParm_var length = Adopt(
      KOVParmDictionary::CreateLength(KOVUnicodeString(""), record._DirectionalLength / 1000.0));
  KOVRawCollint newIndices;
  const int keepStraight = record._HasDirectionalPoints ? 1 : 2;
  const long rc = route->ImportPorts(request, newIndices, length, record._Side, 0, keepStraight,
                                     nullptr, 1, -1, length);
  if (FAILED(rc))
    return false;
  route->Update(nullptr);
  return true;
}

// One connection record on the new part's ports.
Outcome Reconnect(KOVBaseUnknown* instance, KOVIPLMNavOccurrence* part,
                  const KOVListValKOVBaseUnknown_var& ports, KOVL3dReplaceConnectionData& record) {
  KOVBaseUnknown_var matched = MatchingPort(ports, record._Alias);
  if (matched == NULL_var)
    return Outcome::Next;
  KOVBaseUnknown_var matchedObject = QueryBase(matched);
  KOVIPLMPort_var plmPort = Query<KOVIPLMPort>(matched);
  if (matchedObject == NULL_var || plmPort == NULL_var)
    return Outcome::Failed;
  KOVBaseUnknown_var geometry;
  KOVTevPortServices::GetPortGeometry(instance, plmPort, Into(geometry));
  KOVIL3dPort_var port = Query<KOVIL3dPort>(geometry);
  KOVL3gGeomPortTypeEnum type{};
  if (port == NULL_var || FAILED(port->GetGeometryPortType(type)))
    return Outcome::Next;
  const int newType = static_cast<int>(type);
  const unsigned char negative = KOVL3d::IsNegativePort(port) ? 1 : 0;
  if (newType == record._GeometryPortType && negative == record._Negative)
    return Outcome::Next;  // the same kind of port: the route stays as it is
  if (!record._Route || record._PortPointIndex < 1)
    return Outcome::Next;

  KOVIL3dRoute* route = record._Route;
  KOVIPLMNavOccurrence_var routeOccurrence = Query<KOVIPLMNavOccurrence>(route);
  KOVBaseUnknown_var routeObject = QueryBase(route);
  if (routeOccurrence == NULL_var || routeObject == NULL_var)
    return Outcome::Next;
  KOVRawCollint indices = record._PointIndices;
  std::sort(indices.begin(), indices.end());
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)))
    return Outcome::Next;
  int nodeIndex = record._NodeIndex;
  // The recorded points of a plain port at the route's end are its last points, whatever was
  // added or removed before them since.
  const bool plainPort = record._GeometryPortType == 0 || record._GeometryPortType == 4;
  if (plainPort && !record._AtStart && indices.Size() > 0 && count != indices[indices.Size()]) {
    const int shift = count - indices[indices.Size()];
    for (int& index : indices)
      index += shift;
    nodeIndex += shift;
  }
  const Outcome removed = RemoveRecordedPoints(route, routeObject, indices);
  if (removed != Outcome::Done)
    return removed;
  // The recorded points are gone: a route that cannot be read now fails the reconnect rather
  // than be left without them.
  if (FAILED(route->GetNumberOfPoints(count)))
    return Outcome::Failed;
  return ImportNewPort(route, routeOccurrence, part, matchedObject, newType, record, nodeIndex)
             ? Outcome::Done
             : Outcome::Failed;
}

}  // namespace

long KOVL3dReplaceManager::ReconnectPartsAfterReplace(KOVListValKOVBaseUnknown_var newParts) {
  const int n = newParts.Size();
  if (n == 0 || _Records->Size() != n || !_Context)
    return E_FAIL;
  KOVIPrdObject_var contextProduct = ContextProduct();
  if (contextProduct == NULL_var)
    return E_FAIL;
  // The insert index is a place from 1, or -1 for none.
  if (_InsertIndex == 0 || _InsertIndex < -1)
    return E_FAIL;
  if (_InsertIndex != -1 && _InsertIndex < n) {
    KOVBaseUnknown_var last = newParts[n];
    if (last == NULL_var)
      return E_FAIL;
    newParts.RemovePosition(n);
    newParts.InsertAt(_InsertIndex, last);
  }
  for (int i = 1; i <= n; ++i) {
    KOVIPrdObject_var product = Query<KOVIPrdObject>(newParts[i]);
    if (product == NULL_var)
      return E_FAIL;
    KOVBaseUnknown_var instance;
    KOVTevProdServices::GetInstanceInContext(product, contextProduct, Into(instance));
    KOVIPLMNavOccurrence_var part = Query<KOVIPLMNavOccurrence>(instance);
    if (part == NULL_var)
      return E_FAIL;
    KOVL3dReplacePartData* record = (*_Records)[i];
    if (record->_Connections.Size() == 0)
      continue;
    KOVListValKOVBaseUnknown_var ports;
    if (FAILED(KOVTevPortServices::ListPorts(instance, ports)) || ports.Size() == 0)
      return E_FAIL;
    for (KOVL3dReplaceConnectionData* connection : record->_Connections)
      if (Reconnect(instance, part, ports, *connection) == Outcome::Failed)
        return E_FAIL;
  }
  return S_OK;
}
