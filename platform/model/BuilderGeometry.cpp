// The builder's geometry scenes: directional points, sweeps, solids and B-rep references.
#include "control/Faults.h"
#include "geometry/Body.h"
#include "layout/GeomRoute.h"
#include "layout/Sweep.h"
#include "model/Builder.h"

namespace KOVStandIn {
namespace {
// Null when the occurrence has no route geometry, which callers test before they make anything.
GeomRoute* GeometryOf(KOVBaseUnknown* routeOccurrence) {
  return GeomRoute::FromInterface(Builder::GeomRouteOf(routeOccurrence));
}

// Hands out a handle on a feature made with one reference that its father now holds too.
KOVISpecObject_var Handle(Feature* feature) {
  // The count runs from 1 at creation to 2 with the father and 3 with this handle, then back to 2
  // after Release. Call it only after the father's Append, or the handle is left as the sole
  // owner.
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(feature));
  feature->Release();
  return handle;
}
}  // namespace

// The start feature is only referred to and stays where it is; the new point alone is appended to
// the route.
KOVISpecObject_var Builder::DirectionalPoint(KOVBaseUnknown* routeOccurrence,
                                             const KOVISpecObject_var& start,
                                             const KOVMathVector& direction, double length) {
  const KOVStandIn::StandInScope standInScope;
  GeomRoute* geometry = GeometryOf(routeOccurrence);
  Feature* from = Feature::FromInterface(start);
  if (!geometry || !from)
    return KOVISpecObject_var();
  auto* point = new KOVStandIn::DirectionalPoint(from, direction, length);
  geometry->Append(point);
  return Handle(point);
}

KOVISpecObject_var Builder::DirectionalPointWithOwnStart(KOVBaseUnknown* routeOccurrence,
                                                         const KOVMathPoint& start,
                                                         const KOVMathVector& direction,
                                                         double length) {
  const KOVStandIn::StandInScope standInScope;
  GeomRoute* geometry = GeometryOf(routeOccurrence);
  if (!geometry)
    return KOVISpecObject_var();
  auto* origin = new PointFeature(start, KOVUnicodeString("StartPoint"));
  auto* point = new KOVStandIn::DirectionalPoint(origin, direction, length);
  // The start is aggregated under the point itself and not under the route, so it does not count
  // as a route point of its own. Its creation reference can go once the point holds it.
  point->Append(origin);
  origin->Release();
  geometry->Append(point);
  return Handle(point);
}

KOVISpecObject_var Builder::SweepSet(KOVBaseUnknown* routeOccurrence, int sweeps) {
  const KOVStandIn::StandInScope standInScope;
  GeomRoute* geometry = GeometryOf(routeOccurrence);
  if (!geometry)
    return KOVISpecObject_var();
  auto* set = new KOVStandIn::SweepSet;
  geometry->Append(set);
  // Every sweep is built on the same route curve. A count of 0 or less gives an empty set, which
  // is still appended and returned.
  for (int i = 0; i < sweeps; ++i) {
    auto* sweep = new Sweep(geometry->RouteCurve());
    set->Append(sweep);
    sweep->Release();
  }
  return Handle(set);
}

// Goes under the occurrence's part, so unlike the sweeps it needs no route geometry.
KOVISpecObject_var Builder::Box(KOVBaseUnknown* occurrence, const KOVMathPoint& corner,
                                const KOVMathPoint& opposite, const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  Feature* part = Feature::FromInterface(PartOf(occurrence));
  if (!part)
    return KOVISpecObject_var();
  auto* box = new BoxFeature(corner, opposite, KOVUnicodeString(name));
  part->Append(box);
  return Handle(box);
}

KOVBaseUnknown_var Builder::VertexReference(const KOVISpecObject_var& point) {
  const KOVStandIn::StandInScope standInScope;
  Feature* feature = Feature::FromInterface(point);
  if (!feature)
    return KOVBaseUnknown_var();
  auto* reference = new KOVStandIn::VertexReference(feature);
  // The cast picks the interface through which the object is handed out. No father takes this
  // reference, so the caller's handle is what keeps it alive after Release.
  KOVBaseUnknown_var handle(static_cast<KOVIMfBRep*>(reference));
  reference->Release();
  return handle;
}

// Makes a free-standing point that belongs to no part; it lives as long as handles to it do.
KOVBaseUnknown_var Builder::GeometricPoint(const KOVMathPoint& coordinates) {
  const KOVStandIn::StandInScope standInScope;
  auto* point = new GeomPoint(coordinates);
  KOVBaseUnknown_var handle(static_cast<KOVPoint*>(point));
  point->Release();
  return handle;
}

}  // namespace KOVStandIn
