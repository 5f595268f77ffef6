/*
 * Joins products through their ports and answers questions about the joints, and ties a route
 * point to a part's port. New joints pass the MayConnect check before AddConnection records them,
 * while lookups by port go through ConnectionsAt. The getters and setters turn the interface
 * pointer they are given back into its Connection model and report failure when it is something
 * else. Linking a route works on geometry instead: the port's geometry is imported into the route,
 * a point is built on it, and that point takes the place of an existing one.
 */
#include "KOVTevPortServices.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/LayoutLookup.h"
#include "model/Builder.h"
#include "tev/Connections.h"

namespace KOVStandIn {

// Yields an empty handle when MayConnect refuses the pair, so callers must test the result before
// using it.
KOVBaseUnknown_var Builder::Connect(KOVBaseUnknown* firstProduct, KOVBaseUnknown* firstPort,
                                    KOVBaseUnknown* secondProduct, KOVBaseUnknown* secondPort,
                                    double gap) {
  const KOVStandIn::StandInScope standInScope;
  if (!MayConnect(firstProduct, firstPort, secondProduct, secondPort))
    return KOVBaseUnknown_var();
  return KOVBaseUnknown_var(
      AddConnection(firstProduct, firstPort, secondProduct, secondPort, gap, 0, 0, 0));
}

// The index counts from 1, as DuplicateRoute also passes k + 1 to ReplacePoint. An empty result
// means that some stage gave nothing or that the route refused the point.
KOVISpecObject_var Builder::LinkToRoute(KOVBaseUnknown* part, KOVBaseUnknown* port,
                                        KOVBaseUnknown* route, int index) {
  KOVBaseUnknown* geometry = nullptr;
  {
    const KOVStandIn::StandInScope standInScope;
    KOVTevPortServices::GetPortGeometry(part, port, geometry);
  }
  KOVBaseUnknown_var held;
  // Attach takes over the reference handed out through the raw pointer, so no separate Release is
  // needed.
  held.Attach(geometry);
  const KOVISpecObject_var feature(held);
  if (feature == NULL_var)
    return KOVISpecObject_var();
  const KOVISpecObject_var copy = Import(feature, part, route);
  // A failed import passes its null on as the point, so the single test below covers both stages.
  const KOVISpecObject_var point = copy != NULL_var ? PortPoint(route, copy) : copy;
  const KOVStandIn::StandInScope standInScope;
  const KOVIL3gGeomRoute_var geometric = GeomRouteOfOccurrence(route);
  // The null tests must come first, since ReplacePoint is called through geometric. The link is
  // recorded only after the replacement succeeded.
  if (point == NULL_var || geometric == NULL_var ||
      FAILED(geometric->ReplacePoint(point, index, 0)))
    return KOVISpecObject_var();
  geometric->Refresh();
  AddRouteLink(part, port, route, point);
  return point;
}

KOVBaseUnknown_var Builder::ConnectionBetween(KOVBaseUnknown* firstProduct,
                                              KOVBaseUnknown* firstPort,
                                              KOVBaseUnknown* secondProduct,
                                              KOVBaseUnknown* secondPort) {
  const KOVStandIn::StandInScope standInScope;
  // Searches from the first port only and returns the first connection that has the second one as
  // an end; EndOf gives a negative number for no match.
  for (Connection* connection : ConnectionsAt(firstProduct, firstPort))
    if (connection->EndOf(secondProduct, secondPort) >= 0)
      return KOVBaseUnknown_var(connection);
  return KOVBaseUnknown_var();
}

int Builder::ConnectionCountAt(KOVBaseUnknown* product, KOVBaseUnknown* port) {
  const KOVStandIn::StandInScope standInScope;
  return static_cast<int>(ConnectionsAt(product, port).size());
}

// Gives 0 both for a connection that is no longer live and for an object that is no connection.
int Builder::IsLiveConnection(KOVBaseUnknown* connection) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  return model && model->live ? 1 : 0;
}

// On false the caller's gap keeps its old value.
bool Builder::GapOf(KOVBaseUnknown* connection, double& gap) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  gap = model->gap;
  return true;
}

bool Builder::SetConnectionParent(KOVBaseUnknown* connection, KOVBaseUnknown* parent) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  // Stores the implementation object behind the parent, not the interface pointer passed in; a
  // null parent clears the field.
  model->parent = parent ? parent->GetImpl() : nullptr;
  return true;
}

bool Builder::SetConnectionType(KOVBaseUnknown* connection, unsigned char type) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  model->type = type;
  return true;
}

bool Builder::TypeOf(KOVBaseUnknown* connection, unsigned char& type) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  if (!model)
    return false;
  type = model->type;
  return true;
}

bool Builder::ClockingAngleOf(KOVBaseUnknown* connection, KOVBaseUnknown* product, double& angle) {
  const KOVStandIn::StandInScope standInScope;
  Connection* model = Connection::FromInterface(connection);
  // A null model gives -1 as well, so the test on end below guards both the dereference and the
  // array index.
  const int end = model ? model->EndOfProduct(product) : -1;
  if (end < 0 || !model->ends[end].hasAngle)
    return false;
  angle = model->ends[end].angle;
  return true;
}

}  // namespace KOVStandIn
