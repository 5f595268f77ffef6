/*
 * Creates occurrences over fresh products and hangs ports, features and routes on them. Root hands
 * its occurrence to the model, while Part attaches one to an existing father, so a tree has to be
 * built from the root down. PartWithPorts and Route both start from Part and then fill in the new
 * product. A rigid route with geometry also gets a split callback from SplitterOf, which later
 * goes back through RigidRoute to make the second half. New objects go to an owner before the
 * creation reference is dropped, and callers receive handles.
 */
#include "model/Builder.h"
#include "control/Faults.h"

#include "control/ObjectControl.h"
#include "flex/ControlPoints.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/PointFeature.h"
#include "product/Port.h"
#include "product/Product.h"
#include "specs/SizeTables.h"
#include "tev/Branches.h"
#include "tev/LayoutParts.h"
#include "tev/RouteLinks.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {

KOVListValKOVMathPoint Builder::RunPoints(std::initializer_list<KOVMathPoint> points) {
  const KOVStandIn::StandInScope standInScope;
  KOVListValKOVMathPoint run;
  for (const KOVMathPoint& point : points)
    run.Append(point);
  return run;
}

KOVIPLMNavOccurrence_var Builder::Root(const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  auto* product = new Product("Product", KOVUnicodeString(name), false);
  auto* root = new Occurrence(product, nullptr, KOVMathTransformation());
  // The occurrence now refers to the product, so the creation reference is given up here; keeping
  // it would leave the product with a count that nobody releases.
  static_cast<KOVIPrdObject*>(product)->Release();
  _model.Add(static_cast<KOVIPLMNavOccurrence*>(root));
  // The handle is taken before the Release below, so the caller's reference overlaps the creation
  // reference.
  KOVIPLMNavOccurrence_var handle(static_cast<KOVIPLMNavOccurrence*>(root));
  static_cast<KOVIPLMNavOccurrence*>(root)->Release();
  return handle;
}

// Makes a new product on each call, so two parts of the same type and name still have separate
// references, and ports or an application set on one do not show on the other. A father that is no
// occurrence of this model gives a null handle, which PartWithPorts and Route return unchanged.
KOVIPLMNavOccurrence_var Builder::Part(KOVIPLMNavOccurrence* father, const std::string& type,
                                       const std::string& name,
                                       const KOVMathTransformation& position) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* parent = Occurrence::FromInterface(father);
  if (!parent)
    return KOVIPLMNavOccurrence_var();
  BindLayoutPartInterfaces(type);
  auto* product = new Product(type, KOVUnicodeString(name), true);
  auto* occurrence = new Occurrence(product, parent, position);  // the father holds it
  static_cast<KOVIPrdObject*>(product)->Release();
  KOVIPLMNavOccurrence_var handle(static_cast<KOVIPLMNavOccurrence*>(occurrence));
  static_cast<KOVIPLMNavOccurrence*>(occurrence)->Release();
  return handle;
}

KOVIPLMNavOccurrence_var Builder::PartWithPorts(KOVIPLMNavOccurrence* father,
                                                const std::string& type, const std::string& name,
                                                const std::vector<PortSpec>& ports,
                                                const KOVMathTransformation& position) {
  const KOVStandIn::StandInScope standInScope;
  KOVIPLMNavOccurrence_var part = Part(father, type, name, position);
  Occurrence* occurrence = Occurrence::FromInterface(part);
  if (!occurrence)
    return part;
  for (const PortSpec& port : ports) {
    KOVMathVector direction = port.direction;
    direction.Normalize();
    // Removes from the up vector its component along the direction, so that the port's axes are
    // perpendicular even when the caller's vectors are not. With direction (1,0,0) and up (1,0,1),
    // the product is 1 and up becomes (0,0,1).
    KOVMathVector up = port.up - (port.up * direction) * direction;
    if (!up.Normalize())
      up = KOVMathVector(0, 0, 1);
    // The second axis is up crossed with direction, which keeps the frame right-handed: direction
    // X and up Z give Y.
    const KOVMathAxis axis(port.origin, direction, up ^ direction, up);
    Port* made = occurrence->Reference()->AddPort(
        KOVUnicodeString(port.name), axis, static_cast<KOVL3gGeomPortTypeEnum>(port.geometryType),
        port.withOffset ? &port.offset : nullptr, Feature::FromInterface(port.offsetReference));
    if (made)
      made->SetApplication(KOVUnicodeString(port.application), KOVUnicodeString(port.typeName));
  }
  return part;
}

// Accepts either a product or an occurrence, trying the product first. Any other object gives an
// empty list, not a null one.
KOVListValKOVBaseUnknown_var Builder::PortsOf(KOVBaseUnknown* occurrence) {
  const KOVStandIn::StandInScope standInScope;
  KOVListValKOVBaseUnknown_var ports;
  Product* reference = Product::FromInterface(occurrence);
  if (!reference)
    if (Occurrence* model = Occurrence::FromInterface(occurrence))
      reference = model->Reference();
  if (reference)
    for (Port* port : reference->Ports())
      ports.Append(static_cast<KOVIPLMPort*>(port));
  return ports;
}

// Common path of RigidRoute and FlexibleRoute. The flag decides whether the given points become
// control points of a spline or route points of the geometry. A spec without geometry returns
// early, so such a route has neither points nor a splitter.
KOVIPLMNavOccurrence_var Builder::Route(KOVIPLMNavOccurrence* father, const RouteSpec& spec,
                                        bool flexible) {
  const KOVStandIn::StandInScope standInScope;
  KOVIPLMNavOccurrence_var route = Part(father, spec.type, spec.name, spec.position);
  Occurrence* occurrence = Occurrence::FromInterface(route);
  if (!occurrence)
    return route;
  occurrence->SetApplication(KOVUnicodeString(spec.application));
  occurrence->Reference()->SetApplication(KOVUnicodeString(spec.application));
  BindTevRouteInterface(spec.type);
  BindBranchPortsInterface(spec.type);
  BindPhysicalInterface(spec.type);
  BindFluRouteInterfaces(spec.type);
  // A route reference is a knowledge object (its attributes as parameters), whatever its
  // application.
  BindKnowledgeInterface(spec.type.c_str());
  occurrence->SetTypedAlias(KOVUnicodeString(spec.alias));
  if (spec.insulated)
    Answer(static_cast<KOVIPLMNavOccurrence*>(occurrence), IID_KOVIL3dInsulatedRoute);
  if (!spec.withGeometry)
    return route;

  GeomRoute::Section section;
  section.diameter = spec.section.diameter;
  section.first = spec.section.firstSize;
  section.second = spec.section.secondSize;
  section.type = KOVUnicodeString(spec.section.type);
  section.sketchType = spec.section.sketchType;
  section.thickness = spec.section.thickness;
  auto* geometry =
      new GeomRoute(KOVUnicodeString(spec.name + ".GeomRoute"), spec.bendRadius, section);
  if (!spec.geomAlias.empty())
    geometry->SetAlias(KOVUnicodeString(spec.geomAlias));
  // The part must take the geometry before the Release that follows, since the local pointer is
  // used until the end of the method.
  occurrence->Reference()->Part()->Append(geometry);
  geometry->Release();

  Spline* spline = flexible ? geometry->MakeFlexible() : nullptr;
  int n = 0;
  for (const KOVMathPoint& coordinates : spec.points) {
    // Points are numbered from 1 in the order given, so the first point of "Route" is
    // "Route.Point.1".
    auto* point = new PointFeature(coordinates,
                                   KOVUnicodeString(spec.name + ".Point." + std::to_string(++n)));
    geometry->Append(point);
    if (spline) {
      spline->ControlPoints().push_back(point);  // the spline keeps the creation's reference
    } else {
      geometry->AddPoint(point, -1, 0);
      point->Release();
    }
  }
  geometry->Refresh();
  if (!spline)
    SetRouteSplitter(route, SplitterOf(father, spec));
  if (spline && spec.controlPoints) {
    std::vector<KOVISpecObject_var> splinePoints;
    for (PointBase* point : spline->ControlPoints())
      splinePoints.emplace_back(static_cast<KOVISpecObject*>(point));
    MakeControlPointRoute(static_cast<KOVIPLMNavOccurrence*>(occurrence), spec.name, splinePoints,
                          spec.section.diameter);
  }
  return route;
}

// A rigid route keeps its points up to the lower index; a new route of the same kind beside it,
// in the same frame, takes the coordinates of the points from the upper index on.
RouteSplitter Builder::SplitterOf(KOVIPLMNavOccurrence* father, const RouteSpec& spec) {
  // Keeps the type, section, application, position and other settings for later splits. The points
  // are dropped because they may have changed by then and are read from the route itself.
  RouteSpec kept = spec;
  kept.points.clear();
  // The model is captured by pointer instead of this builder, which may be gone when the split
  // happens; the callback itself uses a short-lived one. The model has to outlive the route.
  Model* model = &_model;
  // The father is seen, not held: it holds the route, whose split holds this.
  KOVIPLMNavOccurrence* seen = father;
  return [model, seen, kept](KOVBaseUnknown* route, int lower, int upper) -> KOVBaseUnknown* {
    // The callback runs after SplitterOf has returned, so it opens a scope of its own.
    const KOVStandIn::StandInScope standInScope;
    KOVIL3gGeomRoute_var geometry(Builder::GeomRouteOf(route));
    int n = 0;
    // These bounds leave at least two points on each side. With five points, lower 2 and upper 4
    // keep points 1 and 2, move 4 and 5, and drop 3; lower and upper both 3 keep 1 to 3 and start
    // the new route with a copy of 3.
    if (geometry == NULL_var || FAILED(geometry->GetNumberOfPoints(n)) || lower < 2 ||
        upper > n - 1 || lower > upper)
      return nullptr;
    RouteSpec split = kept;
    split.name = kept.name + "." + std::to_string(upper);
    std::vector<CarriedPoint> moved;
    // Coordinates and carried points are collected while the route is still whole, because the
    // removal below takes these indices away.
    for (int i = upper; i <= n; ++i) {
      KOVMathPoint coordinates;
      geometry->GetPointData(i, coordinates);
      split.points.push_back(coordinates);
      moved.push_back(TakeRoutePoint(route, geometry.get(), i));
    }
    // Removes from the end down so that the remaining indices stay valid. Going upwards, removing
    // point 3 would turn point 4 into the new 3 and the next step would skip it.
    for (int i = n; i > lower; --i)
      geometry->RemovePoint(i, 0);
    geometry->Refresh();
    Builder builder(*model);
    // RigidRoute already installs a splitter based on the longer split name; the SetRouteSplitter
    // call further down supplies one based on the kept spec instead.
    KOVIPLMNavOccurrence_var made = builder.RigidRoute(seen, split);
    if (made != NULL_var) {
      // Carried points are in route order from the upper index, and the new route counts from 1.
      // With upper 4, old point 4 goes to index 1 and old point 5 to index 2.
      for (std::size_t k = 0; k < moved.size(); ++k)
        PutRoutePoint(moved[k], route, made.get(), static_cast<int>(k + 1));
      if (KOVIL3gGeomRoute_var madeGeometry(Builder::GeomRouteOf(made)); madeGeometry != NULL_var)
        madeGeometry->Refresh();
    }
    // Its own splits are named after the first route too, so that names do not grow with
    // every split of a split.
    if (made != NULL_var)
      SetRouteSplitter(made.get(), builder.SplitterOf(seen, kept));
    // The handle gives up its reference when the callback ends, so one is added for the raw
    // pointer and passes to the caller.
    KOVIPLMNavOccurrence* out = made.get();
    if (out)
      out->AddRef();
    return out;
  };
}

void Builder::SetControlPointModel(bool on) {
  const KOVStandIn::StandInScope standInScope;
  // The namespace qualification is needed: the bare name would find this method and recurse
  // without end.
  KOVStandIn::SetControlPointModel(on);
}

KOVIPLMNavOccurrence_var Builder::RigidRoute(KOVIPLMNavOccurrence* father, const RouteSpec& spec) {
  const KOVStandIn::StandInScope standInScope;
  return Route(father, spec, false);
}

KOVIPLMNavOccurrence_var Builder::FlexibleRoute(KOVIPLMNavOccurrence* father,
                                                const RouteSpec& spec) {
  const KOVStandIn::StandInScope standInScope;
  // Works on a copy because the type may change. Only a type equal to the RouteSpec default is
  // replaced, so a caller's own type is kept, but naming the rigid default explicitly has the same
  // effect as leaving it out.
  RouteSpec flexible = spec;
  if (flexible.type == RouteSpec().type)
    flexible.type = "KOVPipingFlexibleRoute";
  return Route(father, flexible, true);
}

KOVISpecObject_var Builder::Point(KOVBaseUnknown* occurrence, const KOVMathPoint& local,
                                  const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  Feature* part = model ? model->Reference()->Part() : nullptr;
  if (!part)
    return KOVISpecObject_var();
  auto* point = new PointFeature(local, KOVUnicodeString(name));
  part->Append(point);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(point));
  point->Release();
  return handle;
}

KOVISpecObject_var Builder::PartOf(KOVBaseUnknown* occurrence) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  Feature* part = model ? model->Reference()->Part() : nullptr;
  // A null part stays null through the cast, so an object without a part gives a null handle
  // without a separate test.
  return KOVISpecObject_var(static_cast<KOVISpecObject*>(part));
}

KOVISpecObject_var Builder::GeometricalSet(KOVBaseUnknown* occurrence, const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  Feature* part = model ? model->Reference()->Part() : nullptr;
  if (!part)
    return KOVISpecObject_var();
  auto* set = new Feature({"GeometricalSet"}, KOVUnicodeString(name));
  part->Append(set);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(set));
  set->Release();
  return handle;
}

KOVISpecObject_var Builder::GeomRouteOf(KOVBaseUnknown* occurrence) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  Feature* part = model ? model->Reference()->Part() : nullptr;
  if (!part)
    return KOVISpecObject_var();
  // Looks only at direct children of the part, which is where Route appends the geometry, and
  // returns the first match.
  for (Feature* child : part->Children())
    if (child->HasType("KOVL3gGeomRoute"))
      return KOVISpecObject_var(static_cast<KOVISpecObject*>(child));
  return KOVISpecObject_var();
}

void Builder::SizeTable(const SizeTableSpec& spec) {
  const KOVStandIn::StandInScope standInScope;
  AppResource& resource = ResourceOf(spec.application);
  // Clears the stored resource through the reference before filling it, so keys, attribute lists
  // and tables from an earlier call for the same application do not survive.
  resource = AppResource();
  resource.keys["MainSpecification"] = spec.mainSpecification;
  resource.keys["SizeTable"] = spec.table;
  resource.switchValue = spec.resourceSwitch;
  resource.attributeLists["FluidicPortParaAttrs"] = spec.portAttributes;
  // The table is filed under the same specification and table names as the two keys set above, so
  // the three must change together.
  resource.tables.push_back({spec.mainSpecification, spec.table, spec.columns, spec.rows});
}

}  // namespace KOVStandIn
