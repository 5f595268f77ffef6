/*
 * Creates, converts, deletes and looks up connections between the ports of products and routes,
 * and places parts with hole ports on route nodes. Creation and conversion follow one pattern:
 * list what the first end has, make the new connection, and only then remove old ones, so the
 * earlier list tells new connections from old when something must be undone. Lookup on a route
 * first moves the search from the given point to the point that carries the connection. Route
 * helpers in the KOVL3d namespace supply port kinds and point indices. Most failures come back as
 * result codes, with null inputs refused first.
 */
#include "KOVL3dConnectionServices.h"

#include <cmath>
#include <vector>

#include "KOVGetEnv.h"
#include "KOVIL3dPort.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVISpecObject.h"
#include "KOVITevAppObject.h"
#include "KOVITevConnectable.h"
#include "KOVITevConnectionFactory.h"
#include "KOVITevObject.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dPortKinds.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dTolerances.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVMathAxis.h"
#include "KOVMathDirection.h"
#include "KOVMathPoint.h"
#include "KOVMathVector.h"
#include "KOVObject.h"
#include "KOVRawCollint.h"
#include "KOVTevAsmServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevServListTool.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::HandOut;
using KOVL3d::IndexOnRoute;
using KOVL3d::Into;
using KOVL3d::PortKind;
using KOVL3d::QueryBase;
using KOVL3d::TookNodeData;

namespace {

// The connection factory is the piping application's for every discipline; the bare
// component is released at once, the factory lives as long as the caller holds it.
long MakeFactory(KOVITevConnectionFactory_var& factory) {
  factory = Adopt<KOVBaseUnknown>(new KOVObject("KOVPiping"));
  return factory != NULL_var ? S_OK : E_FAIL;
}

// The reference direction (the axis's third direction) of a port and, when asked, its axis
// direction, carried to global coordinates through the product. A failed read leaves the
// vectors as they came.
void ReadPortDirections(KOVIL3dPort* geometry, KOVBaseUnknown* product, KOVMathVector& reference,
                        KOVMathVector* axisDirection) {
  KOVMathAxis axis;
  if (FAILED(geometry->GetAxis(axis)))
    return;
  // Each port gives its directions in its own product's frame; without the conversion, directions
  // from two differently placed products could not be compared.
  reference = axis.GetThirdDirection();
  KOVL3dGeometryServices::ConvertLocalToGlobal(reference, product, reference);
  if (axisDirection) {
    *axisDirection = axis.GetFirstDirection();
    KOVL3dGeometryServices::ConvertLocalToGlobal(*axisDirection, product, *axisDirection);
  }
}

// Answers a null handle when the geometry cannot be read, so callers need only the null test.
KOVIL3dPort_var PortGeometryOf(KOVBaseUnknown* product, KOVBaseUnknown* port) {
  KOVIL3dPort_var geometry;
  if (FAILED(KOVTevPortServices::GetPortGeometry(product, port, Into<KOVBaseUnknown>(geometry))))
    return KOVIL3dPort_var();
  return geometry;
}

// Whether the connection is still listed at the end; a listing that cannot be read leaves it
// standing.
bool StillAt(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* connection) {
  KOVListValKOVBaseUnknown_var connections;
  if (FAILED(KOVTevAsmServices::ListMCXAtPort(product, port, connections)))
    return true;
  for (const KOVBaseUnknown_var& listed : connections)
    if (KOVComCmp(listed, connection))
      return true;
  return false;
}

// Deletes the connection, seen from one of its ends: S_OK once it is gone, even when the
// deletion answered an error (or raised) after doing its work; the deletion's error while it
// stands.
long DeleteAt(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* connection) {
  const long rc = Guarded(E_UNEXPECTED, [&]() -> long {
    return SUCCEEDED(KOVTevAsmServices::DeleteMCX(connection)) ? S_OK : E_FAIL;
  });
  // The listing is asked only after a failed deletion. As StillAt answers true when it cannot
  // list, an unreadable end reports the deletion's error and not a success.
  if (SUCCEEDED(rc) || !StillAt(product, port, connection))
    return S_OK;
  return rc;
}

// The connections listed at the end; false when they cannot be listed.
bool ListAt(KOVBaseUnknown* product, KOVBaseUnknown* port,
            std::vector<KOVBaseUnknown_var>& connections) {
  connections.clear();
  KOVListValKOVBaseUnknown_var listed;
  if (FAILED(KOVTevAsmServices::ListMCXAtPort(product, port, listed)))
    return false;
  for (const KOVBaseUnknown_var& connection : listed)
    connections.push_back(connection);
  return true;
}

// Deletes the connections at the end that were not listed there before: what a creation that
// answered an error, or raised, may have made all the same.
void DeleteMadeSince(KOVBaseUnknown* product, KOVBaseUnknown* port,
                     const std::vector<KOVBaseUnknown_var>& before) {
  std::vector<KOVBaseUnknown_var> now;
  // Without a current listing nothing is deleted, because new connections could not be told from
  // those that were there before.
  if (!ListAt(product, port, now))
    return;
  // Each connection listed now is compared with the whole earlier list. With A and B before and A,
  // B and C now, only C is deleted.
  for (const KOVBaseUnknown_var& connection : now) {
    bool old = false;
    for (const KOVBaseUnknown_var& listed : before)
      old = old || KOVComCmp(listed, connection);
    if (!old)
      DeleteAt(product, port, connection);
  }
}

// Removes the connections listed at the end before, other than the one kept. S_OK when none
// is left; the error of the first removal that left one standing otherwise.
long RemoveOtherConnections(KOVBaseUnknown* product, KOVBaseUnknown* port, KOVBaseUnknown* kept,
                            const std::vector<KOVBaseUnknown_var>& connections) {
  // The loop runs over the list taken earlier, not over the live one, so deleting a connection
  // does not disturb the iteration.
  for (const KOVBaseUnknown_var& connection : connections)
    if (!KOVComCmp(connection, kept)) {
      const long rc = DeleteAt(product, port, connection);
      if (FAILED(rc))
        return rc;
    }
  return S_OK;
}

}  // namespace

namespace KOVL3d {

// Sorts a port by whether its object is a route and whether it is itself a KOVIPLMPort. Off a
// route the kind is 3 for such a port and 0 otherwise. On a route, anything else is 5 when it is a
// point on a curve and 1 when not, while a KOVIPLMPort is 4 or 2 by its type name. On E_FAIL kind
// is left unwritten.
long PortKind(KOVBaseUnknown* object, KOVBaseUnknown* port, int& kind) {
  const KOVIL3dRoute_var route = object;
  const KOVIPLMPort_var plmPort = port;
  if (route == NULL_var) {
    kind = plmPort != NULL_var ? 3 : 0;
    return S_OK;
  }
  if (plmPort == NULL_var) {
    const KOVIRPFPointOnCurve_var onCurve = port;
    kind = onCurve != NULL_var ? 5 : 1;
    return S_OK;
  }
  const KOVITevObject_var tevObject = port;
  if (tevObject == NULL_var)
    return E_FAIL;
  KOVITevAppObject_var appObject;
  tevObject->GetSubObject(KOVUnicodeString(), IID_KOVITevAppObject, Into(appObject));
  if (appObject == NULL_var)
    return E_FAIL;
  KOVUnicodeString type;
  const bool typed = SUCCEEDED(appObject->GetTypeName(type));
  // A type name that cannot be read is no failure: the port then counts as kind 2, like one with a
  // name outside these three.
  kind = typed && (type == KOVUnicodeString("Piping_PipeXPort") ||
                   type == KOVUnicodeString("HVAC_DuctXPort") ||
                   type == KOVUnicodeString("Raceway_TrayXPort"))
             ? 4
             : 2;
  return S_OK;
}

// True only when the call succeeded and delivered a node, which the caller must then release.
// Otherwise a node delivered along with an error is released and the pointer cleared, so the same
// variable can be passed to the next attempt.
bool TookNodeData(long rc, KOVL3dRouteNodeData*& node) {
  if (SUCCEEDED(rc) && node)
    return true;
  if (node)
    node->Release();
  node = nullptr;
  return false;
}

// Finds the 1-based position of a point on the route. S_OK with index 0 means that the point is
// not on it; E_FAIL means that the route has no readable points or that the searched object is no
// feature.
long IndexOnRoute(KOVIL3dRoute* route, KOVBaseUnknown* searched, int& index) {
  index = 0;
  const KOVISpecObject_var feature = searched;
  const KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(route);
  KOVISpecObject_var flexibleCurve;
  // A route with geometry that is not flexible can answer for the point itself. A flexible route,
  // one without geometry, or one whose geometry query fails is searched point by point below.
  if (geometry != NULL_var && !route->IsFlexibleRoute(flexibleCurve)) {
    int count = 0;
    if (FAILED(route->GetNumberOfPoints(count)) || count < 1 || feature == NULL_var)
      return E_FAIL;
    KOVRawCollint at;
    if (SUCCEEDED(geometry->GetIndicesOfPoint(feature, at))) {
      // A point may occur at several positions; the lowest one within 1 to count wins. With count
      // 5 and positions 4, 2 and 9, index becomes 4, then 2, and 9 is passed over.
      for (int k = 1; k <= at.Size(); ++k)
        if (at[k] >= 1 && at[k] <= count && (!index || at[k] < index))
          index = at[k];
      // An answer from the geometry is final even when no position was in range: index is then 0
      // and the point list is not searched.
      return S_OK;
    }
  }
  KOVListValKOVISpecObject_var points;
  if (FAILED(route->GetAllPoints(points)) || points.Size() < 1 || feature == NULL_var)
    return E_FAIL;
  for (int i = 1; i <= points.Size() && !index; ++i)
    if (KOVComCmp(points[i], feature))
      index = i;
  return S_OK;
}

}  // namespace KOVL3d

namespace {

// On a route, the route point that carries the connection of the point searched: S_OK with
// the search moved to it (or left on the point when it is none of the route's points),
// S_FALSE when nothing hangs at its node, E_FAIL.
long MoveSearchToConnectionPoint(KOVIL3dRoute* route, KOVBaseUnknown* object,
                                 KOVBaseUnknown_var& searched) {
  const KOVIPLMNavOccurrence_var occurrence = object;
  if (occurrence == NULL_var)
    return E_FAIL;
  int index = 0;
  if (FAILED(IndexOnRoute(route, searched, index)))
    return E_FAIL;
  // Not one of the route's points, so there is no node to follow and the caller searches with the
  // object it already has.
  if (!index)
    return S_OK;

  KOVL3dRouteNodeData* node = nullptr;
  // The offset query comes first, and its outcome is remembered because the related points are
  // read differently for an offset pair. The support query and then the plain one are tried only
  // when it yields no node.
  bool fromOffsetPoint =
      TookNodeData(route->ListAssociatedNodesFromOffestPoint(index, occurrence, node), node);
  if (!fromOffsetPoint) {
    unsigned char found = 0;
    if (!TookNodeData(route->ListAssociatedNodesForSupport(index, occurrence, node, found), node) &&
        !TookNodeData(route->ListAssociatedNodes(index, occurrence, node), node))
      return S_FALSE;
  }
  KOVRawCollint related;
  node->GetRelatedPoints(related);
  // The related indices are already copied out, so the node can be released here, ahead of the
  // early returns that follow.
  node->Release();
  if (related.Size() < 1)
    return E_FAIL;

  int chosen = 0;
  // For an offset pair the point that differs from the searched one is taken: index 3 with related
  // points 3 and 4 gives 4, and so does 4 and 3. A pair that holds only 3 leaves chosen at 0 and
  // fails.
  if (fromOffsetPoint) {
    // The offset point and its port point are a pair: the connection is on the other one.
    if (related.Size() < 2)
      return E_FAIL;
    if (related[1] != index)
      chosen = related[1];
    else if (related[2] != index)
      chosen = related[2];
  } else if (related[1] == index || (related.Size() > 1 && related[2] == index)) {
    // Outside an offset pair the point itself carries the connection, provided that it is among
    // the first two related points.
    chosen = index;
  }
  if (!chosen)
    return E_FAIL;

  KOVISpecObject_var held;
  const long rc = route->GetPoint(chosen, Into(held));
  if (FAILED(rc) || held == NULL_var)
    return E_FAIL;
  // The point goes back in its base form, the same form in which GetConnectedObject starts its
  // search of the connection list.
  searched = QueryBase(held);
  return searched != NULL_var ? S_OK : E_FAIL;
}

}  // namespace

// Connects two ports and writes connection only on success. With keep at 0, the other connections
// at the first end are removed, while those at the second end are not looked at. With clocking at
// 1, the angle on the second product is updated afterwards. The order of the ends therefore
// matters to the caller.
long KOVL3dConnectionServices::CreateConnection(const KOVBaseUnknown_var& firstProduct,
                                                const KOVBaseUnknown_var& firstPort,
                                                const KOVBaseUnknown_var& secondProduct,
                                                const KOVBaseUnknown_var& secondPort,
                                                KOVBaseUnknown_var& connection, unsigned char keep,
                                                unsigned char clocking, const double& gap,
                                                unsigned char masterSlave) {
  if (firstProduct == NULL_var || firstPort == NULL_var || secondProduct == NULL_var ||
      secondPort == NULL_var)
    return E_INVALIDARG;
  return Guarded(E_UNEXPECTED, [&]() -> long {
    KOVITevConnectionFactory_var factory;
    if (FAILED(MakeFactory(factory)))
      return E_FAIL;
    // Setting this environment variable turns creation off: the call fails before any connection
    // is listed or changed.
    if (KOVGetEnv("NoMCX"))
      return E_FAIL;
    unsigned char accepted = 0;
    // The factory is given the second end before the first, here and in the creation below; the
    // two calls must keep the same order.
    if (FAILED(factory->CanConnect(secondProduct, secondPort, firstProduct, firstPort, accepted)) ||
        !accepted)
      return E_FAIL;

    // What the first end has before: the connections to remove, and what is not new.
    std::vector<KOVBaseUnknown_var> before;
    // This list must be taken before the creation, since it is the only record of what was there.
    // If it cannot be read, the call stops while nothing has been made.
    if (!ListAt(firstProduct, firstPort, before))
      return E_FAIL;
    KOVBaseUnknown_var created;
    const long made = Guarded(E_UNEXPECTED, [&]() -> long {
      factory->CreateConnection(nullptr, secondProduct, secondPort, firstProduct, firstPort,
                                clocking, Into(created), gap, masterSlave);
      return created != NULL_var ? S_OK : E_FAIL;
    });
    // A creation that answers no connection counts as failed too, and whatever it left at the
    // first end is cleared away.
    if (FAILED(made)) {
      DeleteMadeSince(firstProduct, firstPort, before);
      return made;
    }
    // The first end's other connections go only once the new one exists, so that a failed
    // creation loses nothing; when they cannot go, the new one goes again and the first end is
    // left as it was.
    if (keep == 0) {
      const long removed = Guarded(E_UNEXPECTED, [&]() -> long {
        return RemoveOtherConnections(firstProduct, firstPort, created, before);
      });
      if (FAILED(removed)) {
        DeleteAt(firstProduct, firstPort, created);
        return removed;
      }
    }
    // The angle is an extra step: its result is not tested, so a connection whose angle could not
    // be updated is still handed out as a success.
    if (clocking == 1) {
      double angle = 0.0;
      UpdateClockingAngle(firstProduct, firstPort, secondProduct, secondPort, angle);
    }
    connection = created;
    return S_OK;
  });
}

// Connects the two part ports named by a placement request. Success alone does not prove that a
// connection was made: when the request does not pair two part ports, the result is a success and
// connection stays null, so callers must test both.
long KOVL3dConnectionServices::CreateConnectionBetweenParts(KOVL3dPartPositionData* request,
                                                            KOVBaseUnknown_var& connection,
                                                            unsigned char keep) {
  if (!request)
    return E_INVALIDARG;
  connection = NULL_var;
  return Guarded(S_OK, [&](long& rc) -> long {
    // The number of assignments is also used as the index, so the reads below concern the last
    // assignment.
    const int count = request->NumberAssignments();
    KOVSmartPtr<KOVL3dPortData> placeOn, assigned, assignedSecond;
    // Either read failing makes the request unusable: a place-on port that could not be read
    // must not pass for one that is not a part port.
    const long placeOnRead = request->GetPlaceOnPort(count, Into(placeOn));
    rc = request->GetAssignedPartPorts(count, Into(assigned), Into(assignedSecond));
    if (FAILED(placeOnRead) || FAILED(rc))
      return E_INVALIDARG;
    // Reached only when both reads succeeded, so rc is a success code here. A missing port, or one
    // that is no part port, simply means that there is nothing to connect.
    if (!placeOn || !assigned || placeOn->PortType() != KOVL3dPortTypePartPort ||
        assigned->PortType() != KOVL3dPortTypePartPort)
      return rc;

    const unsigned char masterSlave = request->GetIfMasterSlaveInMCx();
    const double gap = request->GetGapValue();

    KOVIPLMNavOccurrence_var firstProduct, secondProduct;
    KOVBaseUnknown_var firstPortVar, secondPortVar;
    const long reads[] = {
        placeOn->GetPortContext(Into(firstProduct)), placeOn->GetPort(Into(firstPortVar)),
        assigned->GetPortContext(Into(secondProduct)), assigned->GetPort(Into(secondPortVar))};
    for (const long read : reads)
      if (FAILED(read))
        return E_INVALIDARG;
    if (firstProduct == NULL_var || firstPortVar == NULL_var || secondProduct == NULL_var ||
        secondPortVar == NULL_var)
      return rc;

    // The place-on port is the first end, so a keep of 0 clears the other connections there, and
    // the clocking angle is set on the assigned part, which is the second end.
    rc = CreateConnection(KOVBaseUnknown_var(firstProduct), firstPortVar,
                          KOVBaseUnknown_var(secondProduct), secondPortVar, connection, keep, 1,
                          gap, masterSlave);
    return rc;
  });
}

// Removes the connection between two ports, and answers E_FAIL when they are not connected to each
// other.
long KOVL3dConnectionServices::DeleteConnection(const KOVBaseUnknown_var& firstProduct,
                                                const KOVBaseUnknown_var& firstPort,
                                                const KOVBaseUnknown_var& secondProduct,
                                                const KOVBaseUnknown_var& secondPort) {
  if (firstProduct == NULL_var || firstPort == NULL_var || secondProduct == NULL_var ||
      secondPort == NULL_var)
    return E_INVALIDARG;
  return Guarded(E_UNEXPECTED, [&]() -> long {
    KOVITevConnectionFactory_var factory;
    if (FAILED(MakeFactory(factory)))
      return E_FAIL;
    unsigned char connected = 0;
    // The removal below is given only the second end, so this test is what ties the request to the
    // first end.
    if (FAILED(
            factory->IsConnected(secondProduct, secondPort, firstProduct, firstPort, connected)) ||
        !connected)
      return E_FAIL;
    return SUCCEEDED(factory->RemoveConnections(secondProduct, secondPort)) ? S_OK : E_FAIL;
  });
}

// Replaces a connection by one of another type between the same ports. The handle is both input
// and output: it keeps the old connection until the old one has been deleted, and holds the new
// one from then on.
long KOVL3dConnectionServices::ConvertMCXType(KOVBaseUnknown_var& connection,
                                              KOVIPrdObject_var& context,
                                              const unsigned char& type) {
  if (connection == NULL_var || context == NULL_var)
    return E_INVALIDARG;
  KOVBaseUnknown_var product1, product2, port1, port2;
  const long rc = KOVTevAsmServices::GetMCXPortsAndProducts(
      connection, context, Into(product1), Into(product2), Into(port1), Into(port2));
  if (FAILED(rc))
    return E_FAIL;

  // The new connection is made before the old one goes, so that a failed creation keeps it;
  // one that the creation made all the same while it answered an error goes again.
  std::vector<KOVBaseUnknown_var> before;
  // The list is needed to tell a half-failed creation's leftovers from the connections already
  // there, so without it nothing is created.
  if (!ListAt(product1, port1, before))
    return E_FAIL;
  KOVBaseUnknown_var newConnection;
  const long created = Guarded([&]() -> long {
    return KOVTevAsmServices::CreateMCX(nullptr, product1, port1, product2, port2,
                                        Into(newConnection), 0, type);
  });
  if (FAILED(created) || newConnection == NULL_var) {
    DeleteMadeSince(product1, port1, before);
    return E_FAIL;
  }
  // Never two connections between the same ports: when the old one stays, the new one goes.
  if (FAILED(DeleteAt(product1, port1, connection))) {
    DeleteAt(product1, port1, newConnection);
    return E_FAIL;
  }
  // The old connection is gone by now, so the handle changes before the angle and gap are set. If
  // either of those fails, the caller gets E_FAIL but holds the new connection.
  connection = newConnection;

  double angle = 0.0;
  if (FAILED(UpdateClockingAngle(product1, port1, product2, port2, angle, newConnection)))
    return E_FAIL;
  // The converted connection ends with a gap of 0, whatever gap the old one had.
  if (FAILED(
          KOVTevAsmServices::SetMCXParameter(newConnection, KOVTevAsmServices::KOVAsmMCXGap, 0.0)))
    return E_FAIL;
  return S_OK;
}

// The factory's own result is passed on unchanged, so the caller sees why a gap was refused.
long KOVL3dConnectionServices::UpdateConnectionForGap(KOVBaseUnknown* connection,
                                                      const double& gap) {
  if (!connection)
    return E_INVALIDARG;
  KOVITevConnectionFactory_var factory;
  if (FAILED(MakeFactory(factory)))
    return E_FAIL;
  return factory->SetGap(connection, gap);
}

// Reads the same gap parameter that ConvertMCXType resets to 0, so a freshly converted connection
// gives 0.
long KOVL3dConnectionServices::GetGapValueFromCnx(KOVBaseUnknown* connection, double& gap) {
  if (!connection)
    return E_INVALIDARG;
  return KOVTevAsmServices::GetMCXParameter(connection, KOVTevAsmServices::KOVAsmMCXGap, gap);
}

// Measures the angle between the reference directions of two ports and stores it on the second
// product, which must be connectable. The angle is written before that last condition is tested,
// so it can hold a computed value even when the result is E_FAIL.
long KOVL3dConnectionServices::UpdateClockingAngle(const KOVBaseUnknown_var& firstProduct,
                                                   const KOVBaseUnknown_var& firstPort,
                                                   const KOVBaseUnknown_var& secondProduct,
                                                   const KOVBaseUnknown_var& secondPort,
                                                   double& angle, KOVBaseUnknown* connection) {
  return Guarded(E_UNEXPECTED, [&]() -> long {
    if (firstProduct == NULL_var || firstPort == NULL_var || secondProduct == NULL_var ||
        secondPort == NULL_var)
      return E_INVALIDARG;
    const KOVIPrdObject_var product1 = firstProduct;
    const KOVIPrdObject_var product2 = secondProduct;
    const KOVIPLMPort_var port1 = firstPort;
    const KOVIPLMPort_var port2 = secondPort;
    if (product1 == NULL_var || product2 == NULL_var || port1 == NULL_var || port2 == NULL_var)
      return E_FAIL;
    const KOVIL3dPort_var geometry1 = PortGeometryOf(product1, port1);
    const KOVIL3dPort_var geometry2 = PortGeometryOf(product2, port2);
    if (geometry1 == NULL_var || geometry2 == NULL_var)
      return E_FAIL;

    // These start values stay in use when an axis cannot be read, as ReadPortDirections reports no
    // error. If neither port can be read, both references are (1,0,0) and the angle is 0.
    KOVMathVector reference1(1, 0, 0), reference2(1, 0, 0), axis2(1, 0, 0);
    ReadPortDirections(geometry1, product1, reference1, nullptr);
    ReadPortDirections(geometry2, product2, reference2, &axis2);
    // The turn goes from the first reference to the second, with the second port's axis giving its
    // sense. References (0,1,0) and (0,0,1) about the axis (1,0,0) are a quarter turn apart.
    angle = reference1.GetAngleTo(reference2, axis2);

    const KOVITevConnectable_var connectable = secondProduct;
    if (connectable == NULL_var)
      return E_FAIL;
    return connectable->SetClockingAngle(secondPort, connection, angle);
  });
}

// Finds what is connected to a port or route point. S_OK with both output pointers still null
// means that nothing is connected, so callers must test the pointers as well as the result.
long KOVL3dConnectionServices::GetConnectedObject(KOVBaseUnknown* object, KOVBaseUnknown* port,
                                                  KOVBaseUnknown*& connectedPort,
                                                  KOVBaseUnknown*& connectedObject, int* portKind,
                                                  int* connectedKind) {
  // Both output pointers must come in null, so that no reference held by the caller is
  // overwritten. The two kind pointers are wanted together or not at all; the comparison of their
  // negations refuses one without the other.
  if (!object || !port || connectedPort || connectedObject || (!portKind != !connectedKind))
    return E_INVALIDARG;

  const KOVITevConnectable_var connectable = object;
  if (connectable == NULL_var)
    return E_FAIL;
  KOVListPtrKOVBaseUnknown ownPorts, objects, ports;
  if (FAILED(connectable->ListConnections(ownPorts, objects, ports, 1)))
    return E_FAIL;
  // The three lists are parallel: entry k of each belongs to the same connection. With unequal
  // sizes a position found in one could not be used in the others.
  if (ownPorts.Size() != objects.Size() || ownPorts.Size() != ports.Size())
    return E_FAIL;
  if (ownPorts.Size() == 0)
    return S_OK;

  KOVBaseUnknown_var searched = QueryBase(port);
  if (searched == NULL_var)
    return E_FAIL;
  const KOVIL3dRoute_var route = object;
  const KOVIPLMPort_var plmPort = port;
  // Only a plain route point needs the move; a real port, on a route or not, is searched for as it
  // stands.
  if (route != NULL_var && plmPort == NULL_var) {
    const long rc = MoveSearchToConnectionPoint(route, object, searched);
    // S_FALSE means that no node was found at the point, which is an answer and not an error: the
    // outputs stay null.
    if (rc == S_FALSE)
      return S_OK;
    if (FAILED(rc))
      return E_FAIL;
  }

  KOVRawCollint positions;
  if (FAILED(KOVTevServListTool::LocateInList(ownPorts, searched, positions)))
    return E_FAIL;
  if (positions.Size() < 1)
    return S_OK;
  // Positions count from 1, and only the first match is used: a port with several connections
  // gives the one listed first.
  const int position = positions[1];
  if (position < 1 || position > objects.Size() || !objects[position] || !ports[position])
    return E_FAIL;
  KOVBaseUnknown_var foundObject = QueryBase(objects[position]);
  KOVBaseUnknown_var foundPort = QueryBase(ports[position]);
  if (foundObject == NULL_var || foundPort == NULL_var)
    return E_FAIL;

  if (portKind) {
    *portKind = 0;
    *connectedKind = 0;
    // The kind is taken from the object searched for, so after a move along the route it describes
    // the point that carries the connection and not the one passed in.
    if (FAILED(PortKind(object, searched, *portKind)) ||
        FAILED(PortKind(foundObject, foundPort, *connectedKind)))
      return E_FAIL;
  }
  // The outputs are filled only after the last test that can fail, so an error never leaves the
  // caller with one of the two.
  HandOut(foundObject, connectedObject);
  HandOut(foundPort, connectedPort);
  return S_OK;
}

// Places a part with a hole port on a route node: it checks the node, turns the part port to suit
// the route direction there, orders the two part ports and has the route import them. The second
// part port may be null. The part port may already have been turned when a later step fails.
long KOVL3dConnectionServices::ConnectHolePortPartToRouteSegment(KOVL3dPortData* routePoint,
                                                                 KOVL3dPortData* firstPartPort,
                                                                 KOVL3dPortData* secondPartPort) {
  if (!routePoint || !firstPartPort)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var routeOccurrence;
  routePoint->GetPortContext(Into(routeOccurrence));
  if (routeOccurrence == NULL_var)
    return E_INVALIDARG;
  const KOVIL3dRoute_var route = routeOccurrence;
  if (route == NULL_var)
    return E_INVALIDARG;
  int pointCount = 0;
  if (FAILED(route->GetNumberOfPoints(pointCount)) || pointCount < 1)
    return E_INVALIDARG;
  const int portType = routePoint->PortType();
  auto* node = static_cast<KOVL3dPortDataRoutePoint*>(
      KOVSysDynamicCast("KOVL3dPortDataRoutePoint", routePoint));
  if ((portType != KOVL3dPortTypeExtremityNode && portType != KOVL3dPortTypeNode &&
       portType != KOVL3dPortTypeSegmentPoint) ||
      !node)
    return E_INVALIDARG;
  // Node indices count from 1, so 0 or a value past the number of points is refused before the
  // route is asked for the point.
  const int nodeIndex = node->NodeIndex();
  if (nodeIndex < 1 || nodeIndex > pointCount)
    return E_INVALIDARG;

  KOVISpecObject_var nodeFeature;
  const long pointRead = route->GetPoint(nodeIndex, Into(nodeFeature));
  KOVMathPoint nodePosition;
  if (FAILED(pointRead) || nodeFeature == NULL_var ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(nodeFeature, nodePosition, routeOccurrence)))
    return E_FAIL;
  KOVMathDirection routeDirection;
  if (FAILED(route->GetAlignmentDirection(routeOccurrence, nodeIndex, routeDirection)))
    return E_FAIL;

  KOVIPLMNavOccurrence_var partOccurrence;
  const long contextRead = firstPartPort->GetPortContext(Into(partOccurrence));
  if (FAILED(contextRead) || partOccurrence == NULL_var)
    return E_INVALIDARG;
  auto* first = static_cast<KOVL3dPortDataTevPort*>(
      KOVSysDynamicCast("KOVL3dPortDataTevPort", firstPartPort));
  // A part port of another class leaves first null, and so geometry null. The test below then also
  // guarantees that first can be used in the rest of the method.
  KOVIL3dPort_var geometry;
  if (first)
    first->GetGeometryPort(Into(geometry));
  if (geometry == NULL_var)
    return E_FAIL;
  KOVL3gGeomPortTypeEnum geometryType = KOVL3gGeomPortNone;
  if (FAILED(geometry->GetGeometryPortType(geometryType)))
    return E_FAIL;
  // Only the two-point geometries are handled; the branches below rely on there being no third
  // kind.
  if (geometryType != KOVL3gGeomPortTwoPoint && geometryType != KOVL3gGeomPortTwoPointOffset)
    return E_INVALIDARG;
  // Distances to the node are taken in global coordinates, where the node position is.
  KOVMathPoint firstPosition;
  if (FAILED(first->GetPortPosition(firstPosition)))
    return E_FAIL;
  const double d1 = firstPosition.DistanceTo(nodePosition);

  if (geometryType == KOVL3gGeomPortTwoPointOffset) {
    KOVISpecObject_var offset;
    const long offsetRead = geometry->GetOffsetPoint(Into(offset));
    KOVMathPoint offsetPosition;
    if (offsetRead == S_OK && offset != NULL_var &&
        SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(offset, offsetPosition, partOccurrence))) {
      const double d2 = offsetPosition.DistanceTo(nodePosition);
      // Whether the offset point test succeeds decides which distance must be the smaller. With d1
      // at 30 and d2 at 10, the alignment is inverted when the test succeeds and kept when it
      // fails. Equal distances never invert.
      const bool invert = SUCCEEDED(geometry->TestOffsetPoint()) ? d1 > d2 : d2 > d1;
      if (invert)
        first->InvertAlignment();
    }
  } else {
    KOVMathDirection alignment;
    if (FAILED(first->GetPortAlignment(alignment)))
      return E_FAIL;
    KOVMathVector along = routeDirection;
    if (nodeIndex == 1)
      along = -along;  // the route leaves its first node: compare with the way into it
    unsigned char parallel = 0, opposite = 0;
    KOVL3dMathServices::CheckIfVectorsAreParallel(
        alignment, along, parallel, KOVL3d::kHolePortAngleToleranceRad, nullptr, &opposite);
    // Parallel alone does not tell the sense, so both flags are needed. At node 1 with route
    // direction (1,0,0), along is (-1,0,0), and a port alignment of (1,0,0) counts as opposed.
    const bool opposed = parallel && opposite;
    // The wanted sense depends on the second port: with one, the alignment must end up opposed to
    // the route direction, and without one it must not. The opposed port above is thus reversed
    // only when there is no second port.
    if (secondPartPort ? !opposed : opposed)
      first->ReverseAlignment();
  }

  KOVL3dPortData* assignedFirst = firstPartPort;
  KOVL3dPortData* assignedSecond = nullptr;
  // A second port is assigned only for the plain two-point geometry. With an offset point it is
  // left out, and the first port goes in alone.
  if (secondPartPort && geometryType == KOVL3gGeomPortTwoPoint) {
    KOVIPLMNavOccurrence_var secondOccurrence;
    const long secondRead = secondPartPort->GetPortContext(Into(secondOccurrence));
    if (FAILED(secondRead) || secondOccurrence == NULL_var)
      return E_INVALIDARG;
    KOVMathPoint secondPosition;
    if (FAILED(secondPartPort->GetPortPosition(secondPosition)))
      return E_FAIL;
    // The port nearer to the node goes first; on a tie the second one.
    if (secondPosition.DistanceTo(nodePosition) > d1) {
      assignedSecond = secondPartPort;
    } else {
      assignedFirst = secondPartPort;
      assignedSecond = firstPartPort;
    }
  }

  // The request is built on the route point and filled with the part ports. Import needs a
  // successful assignment, and the route is updated only after a successful import; a failure at
  // any step skips the rest but still reaches the release below.
  auto* request = new KOVL3dPartPositionData(routePoint);
  long rc = request->AssignPartPort(assignedFirst, assignedSecond, 0);
  if (SUCCEEDED(rc)) {
    KOVRawCollint newIndices;
    rc = route->ImportPorts(request, newIndices, nullptr, 0, 0, 0, nullptr, 1, -1, nullptr);
    if (SUCCEEDED(rc))
      rc = route->Update(nullptr);
  }
  // The release comes after the import, which still uses the request, and runs whether or not the
  // steps above succeeded.
  request->Release();
  return SUCCEEDED(rc) ? S_OK : E_FAIL;
}
