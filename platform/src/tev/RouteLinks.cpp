#include "imports/Imports.h"
#include "layout/PointFeature.h"
#include "product/Port.h"
#include "product/Product.h"
#include "tev/Connections.h"

namespace KOVStandIn {

// A route point that stands on a part's port is a port point over a linked copy of the port's
// geometry, imported from the part's occurrence into the route's: the route then follows that
// port, as a route made through the modeler's own imports does.
void LinkPortPointOfRoute(KOVBaseUnknown* point) {
  auto* portPoint = dynamic_cast<PortPoint*>(point ? point->GetImpl() : nullptr);
  Feature* underlying = portPoint ? portPoint->Link("UnderlyingPoint") : nullptr;
  ImportCopy* copy = underlying ? ImportCopy::FromInterface(underlying) : nullptr;
  if (!copy || !copy->Linked())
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

}  // namespace KOVStandIn
