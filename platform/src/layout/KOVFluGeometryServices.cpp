/*
 * Answers geometric questions about routes and makes points and tube bodies for them. A route
 * given as an occurrence is followed to its reference's part and from there to the route geometry
 * among the part's children; a route given as a feature is used directly. Both bend calculations
 * go through one setback helper, which works on the directions before and after a corner. Bodies
 * made for a route are kept by the factory found through that route, and they are dropped through
 * the same factory.
 */
#include "KOVFluGeometryServices.h"

#include <cmath>

#include "KOVIL3dRoute.h"
#include "KOVMathConstants.h"
#include "control/Faults.h"
#include "geometry/GeoFactory.h"
#include "layout/GeomRoute.h"
#include "layout/Sweep.h"
#include "product/Product.h"

namespace {
using namespace KOVStandIn;

// A turn this close to a half turn sends the route straight back: no bend can be made.
constexpr double kTurnBack = KOVPI - 1e-9;

// The setback of a bend of the radius turning from direction a to direction b; false when
// the route turns straight back. No turn, or a direction of no length, gives no setback.
bool Setback(const KOVMathVector& a, const KOVMathVector& b, double radius, double& setback) {
  setback = 0.0;
  if (a.IsNull() || b.IsNull())
    return true;
  const double turn = a.GetAngleTo(b);
  if (turn >= kTurnBack)
    return false;
  // The tangent point lies radius * tan(turn / 2) from the corner. With radius 50, a quarter turn
  // gives 50 * tan(45 degrees) = 50 and a turn of 60 degrees gives about 28.9. The value grows
  // without bound towards a half turn, which is why that case has already returned.
  setback = radius * std::tan(turn / 2.0);
  return true;
}

// Tries the object itself first and then its navigation interface; the result is null when neither
// leads to an occurrence.
Occurrence* OccurrenceOf(KOVIL3dRoute* route) {
  if (Occurrence* occurrence = Occurrence::FromInterface(route))
    return occurrence;
  KOVIPLMNavOccurrence_var navigation = route;
  return Occurrence::FromInterface(navigation);
}

// Looks exactly two levels down, in the sweep sets directly under the route, and takes the first
// sweep in child order. A sweep placed directly under the route is not found.
Feature* FirstSweep(GeomRoute* geometry) {
  for (Feature* child : geometry->Children())
    if (dynamic_cast<SweepSet*>(child))
      for (Feature* sweep : child->Children())
        if (dynamic_cast<Sweep*>(sweep))
          return sweep;
  return nullptr;
}

// Accepts a null occurrence and answers null for it, so callers need only test the geometry. Only
// direct children of the part are searched, and the first route geometry wins.
GeomRoute* GeometryOf(Occurrence* occurrence) {
  Feature* part = occurrence ? occurrence->Reference()->Part() : nullptr;
  if (part)
    for (Feature* child : part->Children())
      if (auto* geometry = dynamic_cast<GeomRoute*>(child))
        return geometry;
  return nullptr;
}
}  // namespace

long KOVFluGeometryServices::ComputeMinimalOffsetNodalDirectionalPoint(
    const KOVMathPoint& node, const KOVMathPoint& directional, const KOVMathPoint& following,
    const double& radius, double& offset) {
  offset = 0.0;
  KOVStandIn::StandInCall standInCall(
      "KOVFluGeometryServices::ComputeMinimalOffsetNodalDirectionalPoint");
  if (standInCall.Fails())
    return E_FAIL;
  const KOVMathVector axis = directional - node;
  const KOVMathVector onward = following - directional;
  // Coinciding points leave a direction without length, which the helper would take as no setback,
  // so they are refused here. A radius of 0 is accepted and gives offset 0.
  if (axis.IsNull() || onward.IsNull() || radius < 0.0)
    return E_INVALIDARG;
  // With node (0,0,0), directional point (100,0,0), following point (100,100,0) and radius 30, the
  // turn is a quarter turn and the offset is 30. A route turning straight back is refused with the
  // offset left at 0.
  return Setback(axis, onward, radius, offset) ? S_OK : E_INVALIDARG;
}

long KOVFluGeometryServices::CreateCoordPoint(const KOVMathPoint& position,
                                              const KOVISpecObject_var& support,
                                              KOVISpecObject*& point, int) {
  point = nullptr;
  KOVStandIn::StandInCall standInCall("KOVFluGeometryServices::CreateCoordPoint");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* father = Feature::FromInterface(support);
  if (!father)
    return E_INVALIDARG;
  auto* created = new EngPointCoord(position);
  const long rc = father->Append(created);
  // The support did not take the point, so the creation's reference is released here and the
  // caller's pointer stays null.
  if (FAILED(rc)) {
    created->Release();
    return standInCall.Done(rc, point);
  }
  point = created;  // the creation's reference goes to the caller
  return standInCall.Done(S_OK, point);
}

long KOVFluGeometryServices::GetStraightPointBeforeBend(KOVIL3dRoute* route, const int& node,
                                                        unsigned char& side, KOVMathPoint& point,
                                                        unsigned char global, unsigned char) {
  KOVStandIn::StandInCall standInCall("KOVFluGeometryServices::GetStraightPointBeforeBend");
  if (standInCall.Fails())
    return E_FAIL;
  Occurrence* occurrence = OccurrenceOf(route);
  GeomRoute* geometry = GeometryOf(occurrence);
  if (!geometry)
    return E_FAIL;
  const std::vector<PointBase*>& points = geometry->Points();
  const int n = static_cast<int>(points.size());
  // A nonzero side looks towards the next point, zero towards the previous one. Node 1 with side 0
  // gives neighbour 0, which the range check below refuses.
  const int neighbour = side ? node + 1 : node - 1;
  if (node < 1 || node > n || neighbour < 1 || neighbour > n)
    return E_INVALIDARG;
  auto at = [&](int index, KOVMathPoint& coordinates) {
    return points[static_cast<std::size_t>(index - 1)]->Coordinates(coordinates);
  };
  KOVMathPoint from, end;
  if (FAILED(at(node, from)) || FAILED(at(neighbour, end)))
    return E_FAIL;
  KOVMathPoint result = end;
  // The first and last points have no bend, so there the straight run reaches the neighbour
  // itself.
  if (neighbour > 1 && neighbour < n) {
    // The neighbour is a corner: the straight run stops at the bend's tangent point.
    KOVMathPoint before, after;
    if (FAILED(at(neighbour - 1, before)) || FAILED(at(neighbour + 1, after)))
      return E_FAIL;
    double radius = 0.0, setback = 0.0;
    // The radius starts at 0.0, so if none is written the setback is 0 and the result stays on the
    // corner.
    geometry->GetStraightLengthRadius(neighbour, radius);
    if (!Setback(end - before, after - end, radius, setback))
      return E_FAIL;
    // Points from the corner back to the node, whichever side was asked for. With the node at
    // (0,0,0), the corner at (100,0,0), the point after it at (100,100,0) and radius 20, the
    // result is (80,0,0). If node and corner coincide there is no direction, and the corner is
    // kept.
    KOVMathVector back = from - end;
    if (back.Normalize())
      result = end + setback * back;
  }
  // The route's points are in the part's frame, so the occurrence's position is applied only on
  // request. The occurrence cannot be null here, since a null one gives no geometry above.
  point = global ? occurrence->Global() * result : result;
  return S_OK;
}

long KOVFluGeometryServices::GetKOVBodyOfSplitSeg(const KOVISpecObject_var& route,
                                                  const KOVMathPoint& first,
                                                  const KOVMathPoint& second, KOVBody*& body) {
  body = nullptr;
  KOVStandIn::StandInCall standInCall("KOVFluGeometryServices::GetKOVBodyOfSplitSeg");
  if (standInCall.Fails())
    return E_FAIL;
  if (!GeomRoute::FromInterface(route))
    return E_INVALIDARG;
  GeoFactory* factory = GeoFactory::Of(route);
  if (!factory)
    return E_FAIL;
  Body* made = Body::MakeTube({first, second}, SectionOf(route));
  // Keep is the counterpart of the Drop in ReomveObjectFromKOVIZRTContainer, which reaches the
  // factory through the same route.
  factory->Keep(made);
  body = made;  // the creation's reference goes to the caller, the part keeps its own
  return S_OK;
}

long KOVFluGeometryServices::GetVisPropertiesOfRoute(const KOVISpecObject_var& route,
                                                     KOVIVisProperties_var& properties) {
  properties = NULL_var;
  KOVStandIn::StandInCall standInCall("KOVFluGeometryServices::GetVisPropertiesOfRoute");
  if (standInCall.Fails())
    return E_FAIL;
  GeomRoute* geometry = GeomRoute::FromInterface(route);
  if (!geometry)
    return E_INVALIDARG;
  // What shows a route is its sweep, once it has one.
  Feature* sweep = FirstSweep(geometry);
  // Without a sweep the route itself is asked. Either object may lack the interface, which leaves
  // the handle null and gives E_FAIL.
  properties = sweep ? static_cast<KOVISpecObject*>(sweep) : route.get();
  return properties ? S_OK : E_FAIL;
}

long KOVFluGeometryServices::ReomveObjectFromKOVIZRTContainer(const KOVISpecObject_var& route,
                                                              KOVBody* body) {
  KOVStandIn::StandInCall standInCall("KOVFluGeometryServices::ReomveObjectFromKOVIZRTContainer");
  if (standInCall.Fails())
    return E_FAIL;
  // The factory is looked up only when the object is a route geometry; no factory, or a body it
  // does not drop, gives E_FAIL.
  GeoFactory* factory = GeomRoute::FromInterface(route) ? GeoFactory::Of(route) : nullptr;
  return standInCall.Done(factory && factory->Drop(body) ? S_OK : E_FAIL);
}
