// Corners and collapsed pipes of the pipe rewriting: the kinds of the points around a corner
// node, the index a new corner goes in at, the corner's insertion, and the collapse of a pipe
// whose two neighbours are then connected to each other.
#include <initializer_list>
#include <new>

#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVILinkableObject.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVIPLMProducts.h"
#include "KOVIPrdObject.h"
#include "KOVIPrtContainer.h"
#include "KOVITevConnectable.h"
#include "KOVL3dConnectionServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevServListTool.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

// The position (from 1) of the route's end point among the pipe's own connection points: the
// point itself, or for a port point the port point or else the point it stands on; 0 when it
// is not there.
int EndPosition(const KOVListPtrKOVBaseUnknown& ownPorts, const KOVISpecObject_var& point) {
  // A null point gives 0, the same answer as a point that is not in the list, so
  // DisConnectPipeAndConnectParts refuses both with one test.
  if (point == NULL_var)
    return 0;
  const KOVIL3gGeomPortPoint_var portPoint = Query<KOVIL3gGeomPortPoint>(point);
  if (portPoint == NULL_var)
    return KOVTevServListTool::LocateInList(ownPorts, point);
  // The port point itself is looked for first. The point it stands on is only a second choice, so
  // a pipe that lists both answers with the port point's position.
  if (const int at = KOVTevServListTool::LocateInList(ownPorts, point); at >= 1)
    return at;
  KOVISpecObject_var underlying;
  portPoint->GetUnderlyingPoint(Into(underlying));
  return underlying == NULL_var ? 0 : KOVTevServListTool::LocateInList(ownPorts, underlying);
}

// The port as a PLM port: itself, or the port found for its geometry; null when there is none.
KOVBaseUnknown_var PlmPort(KOVBaseUnknown* port) {
  if (Query<KOVIPLMPort>(port) != NULL_var)
    return KOVBaseUnknown_var(port);
  const KOVILinkableObject_var geometry = Query<KOVILinkableObject>(port);
  if (geometry == NULL_var)
    return KOVBaseUnknown_var();
  KOVBaseUnknown* found = nullptr;
  const long rc = KOVTevPortServices::GetPortByGeometry(geometry, found);
  // The pointer is adopted before the return code is looked at, so whatever a failed call may have
  // put there is released too.
  const KOVBaseUnknown_var held = Adopt(found);
  return SUCCEEDED(rc) ? held : KOVBaseUnknown_var();
}

}  // namespace

// ---------------------------------------------------------------- the kinds around a node

long KOVL3dUpdatePartServices::GetNewCornerPrvAndNextNodePointSTS(
    KOVIL3dRoute_var& route, const int& index, NodePointType& node, NodePointType& previous,
    NodePointType& beforePrevious, NodePointType& next, NodePointType& afterNext) {
  // All five kinds are reset first, so a place before the start or past the end of the route stays
  // NodePointNone. ModifyCreateNewCornersNodeIndex reads that as "no point there".
  node = previous = beforePrevious = next = afterNext = NodePointNone;
  const int at = index;
  int count = 0;
  if (route == NULL_var || FAILED(route->GetNumberOfPoints(count)) || at < 1 || at > count)
    return E_FAIL;
  NodePointType* const kinds[] = {&beforePrevious, &previous, &node, &next, &afterNext};
  long rc = S_OK;
  // The five kinds stand for the positions from at - 2 to at + 2. With at = 1 on a route of two
  // points, -1 and 0 are skipped, 1 and 2 fill node and next, and 3 ends the loop with afterNext
  // still NodePointNone.
  for (int k = 0; k < 5; ++k) {
    const int position = at - 2 + k;
    if (position > count)
      break;
    if (position < 1)
      continue;
    const KOVISpecObject_var point = KOVL3d::PointAt(route, position);
    if (point == NULL_var) {
      rc = E_FAIL;
      continue;
    }
    // The code returned is that of the last position read: a point found later sets it back to
    // S_OK, while the kind of the one not found stays NodePointNone.
    rc = S_OK;
    unsigned char isPort = 0, isOffset = 0;
    // The first test that holds decides, so the order matters: a directional or computed point is
    // never reported as a port or offset, even if the port services would accept it. A port or
    // offset test that fails counts as "no".
    if (Query<KOVIL3gGeomDirectionalPoint>(point) != NULL_var)
      *kinds[k] = NodePointDirectional;
    else if (Query<KOVIL3gGeomComputedPoint>(point) != NULL_var)
      *kinds[k] = NodePointComputed;
    else if (SUCCEEDED(KOVL3dPortServices::IsPortPoint(point, isPort, nullptr, nullptr,
                                                       KOVBaseUnknown_var(route), nullptr)) &&
             isPort == 1)
      *kinds[k] = NodePointPort;
    else if (SUCCEEDED(KOVL3dPortServices::IsOffSetPoint(point, isOffset, nullptr, nullptr,
                                                         KOVBaseUnknown_var(route))) &&
             isOffset == 1)
      *kinds[k] = NodePointOffset;
    else
      *kinds[k] = NodePointPlain;
  }
  return rc;
}

// ---------------------------------------------------------------- the corner's index

long KOVL3dUpdatePartServices::ModifyCreateNewCornersNodeIndex(KOVIL3dRoute_var& route,
                                                               const int& side, const int& index,
                                                               int& newIndex) {
  // The caller may give one variable as both index and newIndex.
  const int i = index;
  // Set before the first check, so that each early return leaves the caller with the index it
  // gave.
  newIndex = i;
  if (route == NULL_var)
    return E_FAIL;
  long rc = route->Update(nullptr);
  if (FAILED(rc))
    return rc;
  int count = 0;
  rc = route->GetNumberOfPoints(count);
  // An index past the last point is no error: the code of the successful count is returned and the
  // index stays as given, without the final lowering.
  if (FAILED(rc) || i > count)
    return rc;

  // While this stays true, the last step lowers the index by one for a side other than 1. The
  // cases below clear it where the index they choose is already final.
  bool adjust = true;
  NodePointType node, previous, beforePrevious, next, afterNext;
  rc =
      GetNewCornerPrvAndNextNodePointSTS(route, i, node, previous, beforePrevious, next, afterNext);
  // When the kinds cannot be had, the table is passed over, but the final lowering still applies
  // to the unchanged index and the failure is returned.
  if (SUCCEEDED(rc)) {
    const auto is = [](NodePointType kind, std::initializer_list<NodePointType> kinds) {
      for (const NodePointType k : kinds)
        if (kind == k)
          return true;
      return false;
    };
    // Sets the index; clear drops the final lowering of a run from the end.
    const auto take = [&](int value, bool clear) {
      newIndex = value;
      if (clear)
        adjust = false;
    };
    const NodePointType none = NodePointNone, port = NodePointPort, offset = NodePointOffset,
                        directional = NodePointDirectional, computed = NodePointComputed;
    if (node == port) {
      if (next == none) {
        // At the end of the route the corner goes in before the run of points that belongs to the
        // port. With the port at 5, an offset at 4 and a directional point at 3, the index becomes
        // 3; without the directional point it becomes 4.
        if (is(previous, {port, directional}))
          take(i - 1, false);
        else if (previous == offset)
          take(beforePrevious == directional ? i - 2 : i - 1, false);
        else
          take(i, true);
      } else if (next == offset && previous == directional) {
        // This must be tested before the general case of a following offset further down, which
        // would move the index forward. With the port at 4 it gives 2.
        take(i - 2, false);
      } else if (is(next, {port, computed})) {
        take(i, true);
      } else if (next == offset) {
        // The mirror of the end of the route: the index steps over the offset, and over a
        // directional point behind it. With the port at 1, an offset at 2 and a directional point
        // at 3, it becomes 3 for side 1 and, after the lowering, 2 for the other side.
        if (is(afterNext, {none, port, offset}))
          take(i + 1, false);
        else if (afterNext == directional)
          take(i + 2, false);
        else
          take(i, true);
      } else if (next == directional) {
        take(i + 1, false);
      } else {
        take(i, true);
      }
    } else if (node == offset) {
      // An offset next to its port is handled from the offset's place: a port after it moves the
      // index back by one, and a port before it at the route's end moves it back by one or, past a
      // directional point, by two.
      if (next == port)
        take(i - 1, false);
      else if (next == none && previous == port)
        take(beforePrevious == directional ? i - 2 : i - 1, false);
      else if (next == none)
        take(i, true);
      else if (next == directional)
        take(i + 1, false);
      else
        take(i, true);
    } else if (node == directional) {
      // Two directional points before an offset, with no offset ahead of them, keep the index as
      // it is on both sides. Otherwise a port or offset next gives i for side 1. For the other
      // side, i = 5 gives 4, which the final lowering turns into 3 unless beforePrevious is an
      // offset.
      if (next == offset && previous == directional && beforePrevious != offset)
        take(i, true);
      else if (is(next, {port, offset}))
        take(side == 1 ? i : i - 1, beforePrevious == offset);
      else
        take(i + 1, false);
    } else {
      take(i, true);
    }
  }
  // Index 1 is never lowered, so this step cannot produce 0. For side 2 a chosen 4 becomes 3.
  if (side != 1 && adjust && newIndex != 1)
    newIndex -= 1;
  return rc;
}

// ---------------------------------------------------------------- the corner

long KOVL3dUpdatePartServices::CreateNewCorners(KOVIL3dRoute_var& route, KOVMathPoint* first,
                                                KOVMathPoint* second, const KOVMathVector&,
                                                int side, int index) {
  if (route == NULL_var)
    return E_FAIL;
  KOVISpecObject_var geometricRoute;
  route->GetGeomRoute(geometricRoute);
  long rc = route->Update(nullptr);
  // The geometric route is asked for without testing that call's code; the null test here covers
  // it. Without one no corner is made, and the code returned is that of the update.
  if (FAILED(rc) || geometricRoute == NULL_var)
    return rc;
  KOVBaseUnknown_var container;
  geometricRoute->GetFeatContainer(Into(container));
  const KOVIL3dGeometryFactory_var factory = Query<KOVIL3dGeometryFactory>(container, &rc);
  if (FAILED(rc))
    return rc;
  const KOVIPrtContainer_var partContainer = Query<KOVIPrtContainer>(container);
  KOVISpecObject_var part;
  if (partContainer != NULL_var)
    rc = partContainer->GetPart(Into(part));
  if (factory == NULL_var || part == NULL_var)
    return rc;

  // Each point is made with a copy of its coordinates.
  const auto make = [&](const KOVMathPoint* coordinates, KOVISpecObject_var& made) -> long {
    if (!coordinates)
      return E_FAIL;
    const KOVMathPoint copy = *coordinates;
    return factory->CreatePoint(copy, Into(made), part);
  };
  KOVISpecObject_var firstPoint, secondPoint;
  // A missing first point counts as one that could not be made, so a call with only the second
  // point still inserts that one.
  const long firstMade = make(first, firstPoint);
  const long secondMade = second ? make(second, secondPoint) : E_FAIL;
  if (!second && FAILED(firstMade))
    return firstMade;
  // With two points asked for, one is enough to go on: only the failure of both ends the call
  // here.
  if (second && FAILED(firstMade) && FAILED(secondMade))
    return secondMade;

  KOVBaseUnknown* const self = route.get();
  // For side 1 and index 3 the first point goes in at 3 and the second at 4, behind it. For the
  // other side both are added at 4, one after the other, so the order of these two calls decides
  // the order of the corners along the route.
  if (SUCCEEDED(firstMade) && firstPoint != NULL_var)
    rc = route->AddPoint(firstPoint, side == 1 ? index : index + 1, self, 0, nullptr, 1);
  if (SUCCEEDED(secondMade) && secondPoint != NULL_var)
    rc = route->AddPoint(secondPoint, index + 1, self, 0, nullptr, 1);
  route->Update(nullptr);
  return rc;
}

// ---------------------------------------------------------------- the collapse

long KOVL3dUpdatePartServices::DisConnectPipeAndConnectParts(KOVIPLMNavOccurrence* pipe) {
  const KOVIL3dRoute_var route = Query<KOVIL3dRoute>(pipe);
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(pipe);
  if (!pipe || route == NULL_var || connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ownPorts, objects, ports;
  // The three lists are read in parallel: one position names the pipe's own connection point, the
  // object joined there and that object's port. Lists of unequal length cannot be matched, and
  // fewer than two connections leave nothing to join.
  if (FAILED(connectable->ListConnections(ownPorts, objects, ports, 1)) ||
      ownPorts.Size() != objects.Size() || objects.Size() != ports.Size() || ownPorts.Size() < 2)
    return E_FAIL;

  const int start = EndPosition(ownPorts, KOVL3d::PointAt(route, 1));
  if (start < 1)
    return E_FAIL;
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)) || count < 2)
    return E_FAIL;
  const int far = EndPosition(ownPorts, KOVL3d::PointAt(route, count));
  if (far < 1)
    return E_FAIL;

  // The two neighbours and their ports are had before the pipe goes, so that a collapse that
  // cannot connect them leaves the pipe in place.
  const KOVBaseUnknown_var startObject(objects[start]), farObject(objects[far]);
  // A null entry must not reach PlmPort, which queries the pointer at once. It becomes a null
  // handle, refused below while the pipe is still untouched.
  const KOVBaseUnknown_var startPort = ports[start] ? PlmPort(ports[start]) : KOVBaseUnknown_var();
  const KOVBaseUnknown_var farPort = ports[far] ? PlmPort(ports[far]) : KOVBaseUnknown_var();
  ownPorts.RemoveAll();
  objects.RemoveAll();
  ports.RemoveAll();
  if (startObject == NULL_var || farObject == NULL_var || startPort == NULL_var ||
      farPort == NULL_var)
    return E_FAIL;

  // The pipe leaves its father's products.
  KOVBaseUnknown_var instance;
  pipe->GetRelatedInstance(Into(instance));
  KOVBaseUnknown_var father;
  // A pipe without a father that holds products is not removed from anything; its neighbours are
  // connected all the same.
  if (const KOVIPrdObject_var asProduct = Query<KOVIPrdObject>(instance); asProduct != NULL_var)
    asProduct->GetFatherProduct(Into(father));
  if (const KOVIPLMProducts_var parent = Query<KOVIPLMProducts>(father); parent != NULL_var) {
    // Disconnected from everything joined to it first.
    const KOVSmartPtr<KOVL3dPortDataPart> descriptor =
        Adopt(new (std::nothrow) KOVL3dPortDataPart(pipe, KOVL3dPartTransformNone, nullptr));
    if (descriptor != NULL_var) {
      KOVL3dUpdateManager manager;
      manager.UpdateForDelete(descriptor, nullptr, nullptr, 1);
    }
    // The removal has to come after the update above, whose descriptor is built on the pipe's
    // occurrence.
    parent->RemoveProduct(instance, 0);
  }

  KOVBaseUnknown_var connection;
  const long rc = KOVL3dConnectionServices::CreateConnection(startObject, startPort, farObject,
                                                             farPort, connection, 0, 1, 0.0, 0);
  // A success code without a connection counts as a failure too. By this point the pipe has
  // already left its father, so E_FAIL here does not mean that nothing was changed.
  if (FAILED(rc) || connection == NULL_var)
    return E_FAIL;
  return rc;
}
