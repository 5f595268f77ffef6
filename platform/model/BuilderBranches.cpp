// The builder's branches: branch routes anchored on a main route's curve, rigid branches at
// branch ports of the main route's reference, and insulated route points.
#include "KOVFluBranchServices.h"
#include "KOVIL3dInsulatedRoute.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/RPFPoints.h"
#include "model/Builder.h"
#include "product/Product.h"
#include "tev/Branches.h"
#include "tev/LayoutParts.h"

namespace KOVStandIn {
namespace {
GeomRoute* GeometryOf(KOVBaseUnknown* occurrence) {
  return GeomRoute::FromInterface(Builder::GeomRouteOf(occurrence));
}

// The point becomes the route's extremity: its first point, or its last with atEnd. The
// point's creation reference goes to the route's feature tree.
void PutExtremity(GeomRoute* geometry, Feature* point, bool atEnd) {
  // Position 1 puts the point first and -1 puts it last.
  geometry->AddPoint(static_cast<KOVISpecObject*>(point), atEnd ? -1 : 1, 1);
  geometry->Refresh();
}
}  // namespace

// Makes the branch route first, then ties it to the main route in one of two ways. A non-rigid
// branch imports the anchor and curve and builds the point on curve in its own geometry. A rigid
// branch builds that point in the main route's part and imports the point itself.
KOVIPLMNavOccurrence_var Builder::Branch(KOVIPLMNavOccurrence* father, KOVBaseUnknown* mainRoute,
                                         const BranchSpec& spec) {
  const KOVStandIn::StandInScope standInScope;
  GeomRoute* mainGeometry = GeometryOf(mainRoute);
  // The node counts from 1: with four points, 1 to 4 pass and node 4 reads Points()[3]. The test
  // comes before RigidRoute, so a bad node returns a null handle and creates no branch.
  if (!mainGeometry || spec.node < 1 || spec.node > static_cast<int>(mainGeometry->Points().size()))
    return KOVIPLMNavOccurrence_var();
  auto* anchor = static_cast<KOVISpecObject*>(mainGeometry->Points()[spec.node - 1]);
  KOVISpecObject_var mainCurve(static_cast<KOVISpecObject*>(mainGeometry->RouteCurve()));
  // The guide curve replaces the route curve only for non-rigid branches; a rigid one uses the
  // route curve whatever onGuideCurve says.
  if (spec.onGuideCurve && !spec.rigid) {
    KOVISpecObject* guide = nullptr;
    mainGeometry->GetGuideCurve(guide, 1);
    mainCurve.Attach(guide);
  }

  RouteSpec route;
  route.type = spec.type;
  route.name = spec.name;
  route.points = spec.points;
  route.position = spec.position;
  route.insulated = spec.insulated;
  // Both kinds of branch start as a route made by RigidRoute; spec.rigid only decides how it is
  // connected afterwards.
  KOVIPLMNavOccurrence_var branch = RigidRoute(father, route);
  GeomRoute* geometry = GeometryOf(branch);
  // Without geometry there is nothing to connect, so the branch is returned with no main route
  // recorded.
  if (!geometry)
    return branch;

  if (!spec.rigid) {
    const KOVISpecObject_var reference = Import(KOVISpecObject_var(anchor), mainRoute, branch);
    const KOVISpecObject_var curve = Import(mainCurve, mainRoute, branch);
    auto* point = new KOVStandIn::PointOnCurve(Feature::FromInterface(curve),
                                               Feature::FromInterface(reference), spec.offset);
    point->SetName(KOVUnicodeString(spec.name + ".End"));
    geometry->Append(point);
    PutExtremity(geometry, point, spec.atEnd);
    // The creation reference is dropped only after the last use of the raw pointer; the route's
    // tree holds the point from then on.
    point->Release();
    AnchorBranch(mainRoute, branch);
    RecordMainRoute(branch, mainRoute);
    return branch;
  }

  // The rigid branch's point on curve stands in the main route's part, on its curve.
  Occurrence* main = Occurrence::FromInterface(mainRoute);
  BindBranchPortsInterface(main->IsA());
  auto* onCurve = new KOVStandIn::PointOnCurve(mainGeometry->RouteCurve(),
                                               Feature::FromInterface(anchor), spec.offset);
  onCurve->SetName(KOVUnicodeString(spec.name + ".BranchPoint"));
  main->Reference()->Part()->Append(onCurve);
  // The handle is taken before the creation reference is released, and it is what the import and
  // the branch port use below.
  const KOVISpecObject_var pointOnCurve(static_cast<KOVISpecObject*>(onCurve));
  onCurve->Release();
  KOVMathPoint position;
  // The port's position is read from the point in the main route's part, not from the copy
  // imported into the branch.
  onCurve->Coordinates(position);
  const KOVISpecObject_var extremity = Import(pointOnCurve, mainRoute, branch);
  // If the import yields no feature, the extremity is skipped, but the port is still added and the
  // main route still recorded.
  if (Feature* copy = Feature::FromInterface(extremity))
    PutExtremity(geometry, copy, spec.atEnd);
  AddBranchPort(static_cast<KOVIPrdObject*>(main->Reference()), branch, pointOnCurve, extremity,
                position);
  RecordMainRoute(branch, mainRoute);
  return branch;
}

BranchedRoute Builder::MainRouteWithBranches(KOVIPLMNavOccurrence* father, const RouteSpec& main,
                                             const std::vector<BranchSpec>& branches) {
  const KOVStandIn::StandInScope standInScope;
  BranchedRoute made;
  // The main route has to exist first, since every branch looks up its anchor among that route's
  // points. Each spec adds one entry, so branches[i] belongs to spec i: with three specs and a bad
  // node in the second, the list still has three entries and the middle one is null.
  made.main = RigidRoute(father, main);
  for (const BranchSpec& spec : branches)
    made.branches.push_back(Branch(father, made.main, spec));
  return made;
}

KOVISpecObject_var Builder::BranchPointOnCurve(KOVBaseUnknown* branch, KOVBaseUnknown* mainRoute) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* branchOccurrence = Occurrence::FromInterface(branch);
  Occurrence* mainOccurrence = Occurrence::FromInterface(mainRoute);
  const std::vector<KOVStandIn::PointOnCurve*> own =
      BranchPointsOnCurve(branchOccurrence, mainOccurrence);
  // Points found by BranchPointsOnCurve take precedence, and the first is returned if there are
  // several; the branch service is asked only when there are none.
  if (!own.empty())
    return KOVISpecObject_var(static_cast<KOVISpecObject*>(own.front()));
  KOVBaseUnknown_var onMain;
  KOVISpecObject* branchPoint = nullptr;
  KOVFluBranchServices::GetThePtOnCurveOnMainRoute(
      KOVBaseUnknown_var(branch), KOVBaseUnknown_var(mainRoute), KOVBaseUnknown_var(), onMain,
      branchPoint, nullptr);
  // The service also hands back the branch's own point, which is not needed here, so its reference
  // is given up at once.
  if (branchPoint)
    branchPoint->Release();
  return KOVISpecObject_var(onMain.get());
}

void Builder::InsulatePoint(KOVBaseUnknown* routeOccurrence, int index) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* occurrence = Occurrence::FromInterface(routeOccurrence);
  if (!occurrence)
    return;
  // The interface is switched on for this occurrence before the point is marked as insulated.
  Answer(static_cast<KOVIPLMNavOccurrence*>(occurrence), IID_KOVIL3dInsulatedRoute);
  occurrence->InsulatePoint(index);
}

void Builder::InsulationReference(KOVBaseUnknown* routeOccurrence, int index,
                                  KOVBaseUnknown* insulation,
                                  const KOVISpecObject_var& referencePoint, int side) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* occurrence = Occurrence::FromInterface(routeOccurrence);
  if (!occurrence)
    return;
  // This method makes the Answer call itself, so the interface does not depend on InsulatePoint
  // having run first.
  Answer(static_cast<KOVIPLMNavOccurrence*>(occurrence), IID_KOVIL3dInsulatedRoute);
  occurrence->AddInsulationReference(index, insulation, referencePoint, side);
}

}  // namespace KOVStandIn
