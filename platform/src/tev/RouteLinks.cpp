#include "tev/RouteLinks.h"

#include "control/Faults.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/LayoutLookup.h"
#include "layout/PointFeature.h"
#include "product/Port.h"
#include "product/Product.h"
#include "tev/Connections.h"

namespace KOVStandIn {

namespace {

// The linked copy a route point stands on: the point itself, or the copy under a port point
// (portPoint tells which); null when the point stands on no linked copy.
ImportCopy* LinkedCopyUnder(KOVBaseUnknown* point, bool& portPoint) {
  Feature* feature = Feature::FromInterface(point);
  auto* port = dynamic_cast<PortPoint*>(feature);
  portPoint = port != nullptr;
  if (port)
    feature = port->Link("UnderlyingPoint");
  ImportCopy* copy = feature ? ImportCopy::FromInterface(feature) : nullptr;
  return copy && copy->Linked() ? copy : nullptr;
}

}  // namespace

// A route point that stands on a part's port is a port point over a linked copy of the port's
// geometry, imported from the part's occurrence into the route's: the route then follows that
// port, as a route made through the modeler's own imports does.
void LinkPortPointOfRoute(KOVBaseUnknown* point) {
  bool portPoint = false;
  ImportCopy* copy = LinkedCopyUnder(point, portPoint);
  if (!copy || !portPoint)
    return;
  Occurrence* part = copy->SourceOccurrence();
  Occurrence* route = copy->TargetOccurrence();
  Feature* source = copy->Source();
  if (!part || !route || !source || !part->Reference())
    return;
  for (Port* port : part->Reference()->Ports())
    if (static_cast<Feature*>(port->Geometry()) == source) {
      AddRouteLink(static_cast<KOVIPLMNavOccurrence*>(part), static_cast<KOVIPLMPort*>(port),
                   static_cast<KOVIPLMNavOccurrence*>(route), point);
      return;
    }
}

CarriedPoint TakeRoutePoint(KOVBaseUnknown* route, KOVIL3gGeomRoute* geometry, int index) {
  const StandInScope standInScope;
  CarriedPoint carried;
  KOVISpecObject* point = nullptr;
  if (!geometry || FAILED(geometry->GetPoint(index, point)) || !point)
    return carried;
  carried.point.Attach(point);
  if (ImportCopy* copy = LinkedCopyUnder(point, carried.portPoint);
      copy && copy->SourceOccurrence()) {
    carried.source = copy->Source();
    carried.sourceOccurrence =
        KOVBaseUnknown_var(static_cast<KOVIPLMNavOccurrence*>(copy->SourceOccurrence()));
    carried.contextual = copy->Contextual();
  }
  for (Connection* connection : ConnectionsAt(route, point))
    carried.connections.emplace_back(connection);
  return carried;
}

void PutRoutePoint(const CarriedPoint& carried, KOVBaseUnknown* route, KOVBaseUnknown* made,
                   int index) {
  const StandInScope standInScope;
  if (carried.point == NULL_var || (!carried.source && carried.connections.empty()))
    return;
  const KOVIL3gGeomRoute_var geometry = GeomRouteOfOccurrence(made);
  GeomRoute* model = GeomRoute::FromInterface(geometry.get());
  if (!model)
    return;
  Feature* on = nullptr;
  if (carried.source)
    on = ImportInto(carried.source, Occurrence::FromInterface(carried.sourceOccurrence),
                    Occurrence::FromInterface(made), carried.contextual);
  KOVISpecObject_var point;
  if (on && carried.portPoint) {
    auto* portPoint = new PortPoint(on);
    model->Append(portPoint);
    point = KOVISpecObject_var(static_cast<KOVISpecObject*>(portPoint));
    portPoint->Release();
  } else if (on) {
    point = KOVISpecObject_var(static_cast<KOVISpecObject*>(on));
  }
  if (point != NULL_var && FAILED(model->ReplacePoint(point, index, 0)))
    point = NULL_var;
  if (point == NULL_var)
    point = KOVISpecObject_var(static_cast<KOVISpecObject*>(RoutePointFeature(geometry, index)));
  for (const KOVBaseUnknown_var& held : carried.connections) {
    Connection* connection = Connection::FromInterface(held);
    const int own = connection ? connection->EndOf(route, carried.point) : -1;
    if (own < 0 || !connection->live || point == NULL_var)
      continue;
    const Connection::End other = connection->ends[1 - own];
    RemoveConnection(connection);
    AddConnection(made, point, other.product, other.port, connection->gap, connection->clocking,
                  connection->masterSlave, connection->type);
  }
}

}  // namespace KOVStandIn
