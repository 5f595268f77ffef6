// The split of a route at its extremity points: the walk over the old route's points, one new
// route for each run ending at a marked point (or at the last point), and the point
// classifiers and part-type parameters it works with.
//
// A new route whose making fails on the way is taken out again (its occurrence from the
// father and the roots bag, the count lowered) so that nothing half made is left in the
// father; the walk goes on after the points it examined, and the split answers E_FAIL at the
// end so that a caller never takes the old route for carried over. A route handed to the
// caller (appended to the new routes) is finished: a later step that fails leaves it in place.
#include <vector>

#include "KOVEngSpecServices.h"
#include "KOVFluGeometryServices.h"
#include "KOVIL3dPart.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIPLMProducts.h"
#include "KOVIPrdObject.h"
#include "KOVITevObject.h"
#include "KOVITevPhysFactory.h"
#include "KOVITevPhysReference.h"
#include "KOVITevPort.h"
#include "KOVITevPorts.h"
#include "KOVIType.h"
#include "KOVL3dAttributeServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dRouteServices.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVObject.h"
#include "KOVParmDictionary.h"
#include "KOVTevPLMServices.h"
#include "KOVTevPortServices.h"
#include "KOVTevProdServices.h"
#include "KOVVrqObjectAttrReadServices.h"
#include "KOVVrqObjectTypeAccessProtectedServices.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

constexpr const char* kExtremityAttribute = "RouteExtremityPoint";
// The kind port lists select hole ports by.
constexpr int kHolePortKind = 4;

// The node record the route lists at the index, held; null when it lists none.
KOVSmartPtr<KOVL3dRouteNodeData> NodeAt(KOVIL3dRoute* route, int index,
                                        const KOVIPLMNavOccurrence_var& occurrence,
                                        long* rc = nullptr) {
  // The optional rc tells a failed read from an index with nothing attached, since both can come
  // back as a null node.
  KOVL3dRouteNodeData* raw = nullptr;
  const long read = route->ListAssociatedNodes(index, occurrence, raw);
  if (rc)
    *rc = read;
  return Adopt(raw);
}

// 1 when the point reads "RouteExtremityPoint" 1.
bool IsMarked(KOVISpecObject* point) {
  unsigned char marked = 0;
  // A point whose attribute cannot be read counts as unmarked, so a failed read does not end a
  // run.
  return SUCCEEDED(KOVEngSpecServices::GetSpecAttr(point, kExtremityAttribute, &marked)) &&
         marked == 1;
}

}  // namespace

// What one split reads once and every new route of it shares.
struct KOVL3dRouteServices::Split {
  // The lists, the bag and the count are held by reference: what a run adds or takes back reaches
  // the caller's objects at once, and a Split must not outlive the call that made it.
  Split(const KOVListValKOVBaseUnknown_var& given, KOVBaseUnknown* fatherOccurrence,
        KOVIPLMNavOccurrence* active, KOVOmbLifeCycleRootsBag& bag, int& made,
        KOVListValKOVBaseUnknown_var& routes, KOVListValKOVUnicodeString& specs)
      : parameters(given),
        father(fatherOccurrence),
        activeOccurrence(active),
        roots(bag),
        count(made),
        newRoutes(routes),
        specifications(specs) {}

  const KOVListValKOVBaseUnknown_var& parameters;
  KOVBaseUnknown* father;
  KOVIPLMNavOccurrence* activeOccurrence;
  KOVOmbLifeCycleRootsBag& roots;
  int& count;
  KOVListValKOVBaseUnknown_var& newRoutes;
  KOVListValKOVUnicodeString& specifications;

  // Parent reference that CreateRouteProduct puts each new route under.
  KOVBaseUnknown_var fatherReference;
  KOVIPLMNavOccurrence_var oldOccurrence;
  KOVBaseUnknown_var oldReference;
  KOVIL3dPart_var oldPart;
  KOVIL3dRoute_var oldRoute;
  KOVIL3gGeomRoute_var oldGeometry;
  KOVIPrdObject_var oldProduct;
  KOVListValKOVISpecObject_var points;
  // Number of old points; indices into points run from 1 to n.
  int n = 0;
  // Part point indices as flags by index, so that each point's test is one look-up.
  std::vector<char> partPoint;
  KOVUnicodeString specification;
  // Filled once during preparation and passed unchanged to each CreateRouteProduct.
  KOVListValKOVIVrqParm_var newParameters;
  KOVITevPhysFactory_var factory;
  // Whether the old reference is a physical one; new references are then marked the same way.
  bool physical = false;
  // Set when a new route was given up; the split then answers E_FAIL.
  bool abandoned = false;

  // One new route while it is made: what has been made of it so far, taken out again unless
  // it is handed to the caller.
  struct NewRoute {
    explicit NewRoute(Split& of) : split(of) {}
    // Not copyable, because two copies would each undo the same route and lower the count twice.
    NewRoute(const NewRoute&) = delete;
    NewRoute& operator=(const NewRoute&) = delete;
    ~NewRoute() {
      // Nothing to undo when the product was never made, and nothing may be undone once the caller
      // has the route.
      if (handedOver || !counted)
        return;
      // The root goes out of the bag while the occurrence still exists, and the product is removed
      // after that. When placing the product failed there is no occurrence, and only the count is
      // put back.
      if (occurrence != NULL_var) {
        split.roots.RemoveRoot(occurrence);
        KOVTevProdServices::RemoveProduct(occurrence);
      }
      --split.count;
    }

    Split& split;
    // Set together with the raising of the count, so that the destructor lowers it only for a
    // route that raised it.
    bool counted = false;
    bool handedOver = false;
    KOVIVrqObject_var product;
    KOVIPLMNavOccurrence_var occurrence;
    KOVBaseUnknown_var reference;
    KOVIL3dRoute_var route;
    KOVIL3gGeomRoute_var geometry;
    KOVISpecObject_var geometryFeature;
  };

  // Copies the old route's point onto the end of the new route: its coordinates carried from
  // the old route's frame to the father's, a coordinate point made there and appended.
  long CopyPoint(NewRoute& made, const KOVISpecObject_var& point) const {
    // The way leads through global coordinates. With frames that are only shifted, the old route
    // at x = 100 and the father at x = 40, a local x of 5 becomes 105 globally and 65 in the
    // father.
    KOVMathPoint local, global, inFather;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, local)) ||
        FAILED(KOVL3dGeometryServices::ConvertLocalToGlobal(local, oldOccurrence, global)) ||
        FAILED(KOVL3dGeometryServices::ConvertGlobalToLocal(global, father, inFather)))
      return E_FAIL;
    KOVISpecObject_var copy;
    const long created =
        KOVL3dGeometryServices::CreateCoordPoint(inFather, made.geometryFeature, Into(copy), 0);
    if (FAILED(created) || copy == NULL_var)
      return E_FAIL;
    return FAILED(made.route->AddPoint(copy, -1, nullptr, 0, nullptr, 1)) ? E_FAIL : S_OK;
  }
};

// Preparation reads everything the runs share and can fail before anything is made; the walk then
// calls BuildNewRoute once for each run. The end point of a run is not shared with the next: in a
// route of 6 plain points with point 3 marked, the runs are 1 to 3 and 4 to 6. An empty parameter
// list answers S_OK with nothing done, even before father and route are tested. After E_FAIL,
// newRoutes may still hold finished routes.
long KOVL3dRouteServices::CreateRouteBetweenExtremityPoints(
    const KOVListValKOVBaseUnknown_var& parameters, const KOVBaseUnknown_var& route,
    KOVBaseUnknown* father, KOVIPLMNavOccurrence* activeOccurrence,
    const KOVUnicodeString& application, KOVOmbLifeCycleRootsBag& roots, int& count,
    KOVListValKOVBaseUnknown_var& newRoutes, KOVListValKOVUnicodeString& specifications) {
  // A. Preparation: nothing is made before the factory is had.
  KOVListValKOVUnicodeString names, values;
  if (parameters.Size() == 0)
    return S_OK;
  // A list that is given but cannot be read is no empty list: the split must not pass for done.
  const long read = KOVL3d::Guarded([&]() -> long {
    return KOVL3dAttributeServices::GetAttributeNamesValuesFromDovParms(parameters, names, values);
  });
  if (FAILED(read))
    return E_FAIL;
  if (!father || route == NULL_var)
    return E_INVALIDARG;

  Split split(parameters, father, activeOccurrence, roots, count, newRoutes, specifications);
  KOVIPrdObject_var fatherProduct = Query<KOVIPrdObject>(father);
  if (fatherProduct == NULL_var)
    return E_FAIL;
  // The factory call needs a reference as parent, so an occurrence is replaced by the reference it
  // instantiates.
  if (fatherProduct->IsReference() == 1) {
    split.fatherReference = QueryBase(father);
  } else {
    KOVBaseUnknown_var reference;
    fatherProduct->GetReferenceProduct(Into(reference));
    split.fatherReference = KOVIPrdObject_var(reference);
  }
  if (split.fatherReference == NULL_var)
    return E_FAIL;

  split.oldOccurrence = route;
  if (split.oldOccurrence == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var reference;
  split.oldOccurrence->GetRelatedReference(Into(reference));
  split.oldReference = QueryBase(reference);
  if (split.oldReference == NULL_var)
    return E_FAIL;
  split.oldPart = split.oldReference;
  if (split.oldPart == NULL_var)
    return E_FAIL;
  // A missing specification is no failure: the string is left empty, and BuildNewRoute then skips
  // the step that applies it.
  if (FAILED(split.oldPart->GetSpecification(split.specification)))
    split.specification = KOVUnicodeString();
  KOVIVrqObject_var oldKnowledge = split.oldReference;
  if (oldKnowledge == NULL_var)
    return E_FAIL;
  KOVTevPLMServices::ListAttributesFromReferenceToCopy(oldKnowledge, names, split.newParameters);
  // The status is not tested. On failure that method has appended nothing, and the new routes are
  // made without the part type parameters.
  RetrieveAndAppendPartType(oldKnowledge, split.newParameters);

  split.oldRoute = route;
  if (split.oldRoute == NULL_var)
    return E_FAIL;
  split.oldGeometry = KOVL3d::GeometryOf(split.oldRoute);
  if (split.oldGeometry == NULL_var || FAILED(split.oldRoute->GetAllPoints(split.points)) ||
      split.points.Size() < 1)
    return E_FAIL;
  split.n = split.points.Size();

  unsigned char needed = 0;
  // A route without a marked point ends here with E_FAIL, and so does one with a single point,
  // which the check refuses.
  if (FAILED(CheckIfNeedToCreateANewRoute(split.points, needed)) || needed != 1)
    return E_FAIL;

  split.factory = KOVL3d::ApplicationComponent<KOVITevPhysFactory>(application);
  if (split.factory == NULL_var)
    return E_FAIL;
  split.oldProduct = route;
  if (split.oldProduct == NULL_var)
    return E_FAIL;

  // Only the point indices are wanted. The parts come along with a reference on each, so these are
  // released and the list is deleted before the status is tested; otherwise a failed call could
  // leak them.
  KOVListPtrKOVBaseUnknown* parts = nullptr;
  KOVRawCollint partIndices;
  const long listed = split.oldRoute->GetPartsOnRoute(1, 0, 0, parts, &partIndices, nullptr,
                                                      nullptr, KOVBaseUnknown_var(father));
  if (parts) {
    for (int i = 1; i <= parts->Size(); ++i)
      if (KOVBaseUnknown* part = (*parts)[i])
        part->Release();
    parts->RemoveAll();
    delete parts;
  }
  if (FAILED(listed))
    return E_FAIL;
  // Sized so that a point index can be used directly, with slot 0 left unused: 5 points give slots
  // 0 to 6. Indices outside 1 to n are dropped in the loop below, which keeps the writes inside
  // the vector.
  split.partPoint.assign(static_cast<std::size_t>(split.n) + 2, 0);
  for (int i = 1; i <= partIndices.Size(); ++i)
    if (partIndices[i] >= 1 && partIndices[i] <= split.n)
      split.partPoint[static_cast<std::size_t>(partIndices[i])] = 1;

  KOVITevPhysReference_var physical = split.oldReference;
  unsigned char state = 0;
  split.physical =
      physical != NULL_var && SUCCEEDED(physical->IsPhysicalReference(state)) && state == 1;

  // B. The walk: each new route starts after the points the previous one examined.
  for (int start = 1; start <= split.n;) {
    // BuildNewRoute never gives back less than start, so the next start is always higher and the
    // walk comes to an end.
    int lastExamined = start;
    if (FAILED(BuildNewRoute(split, start, lastExamined)))
      return E_FAIL;
    start = lastExamined + 1;
  }
  return split.abandoned ? E_FAIL : S_OK;
}

// C. One new route for the run that starts at the index. A failure that gives the route up
// sets the split's abandoned mark and answers S_OK, so that the walk goes on; E_FAIL ends the
// split. lastExamined is the last old point the run reached.
long KOVL3dRouteServices::BuildNewRoute(Split& split, int start, int& lastExamined) {
  // Set first so that a route given up before its walk counts as having examined its first point
  // only; given up at point 4, the next run starts at 5.
  lastExamined = start;
  // From here on each return undoes the route through this object's destructor, until handedOver
  // is set.
  Split::NewRoute made(split);
  // Only marks the split; taking the route out again is left to the destructor of made.
  const auto giveUp = [&split]() -> long {
    split.abandoned = true;
    return S_OK;
  };

  // C1. The route product, its occurrence under the father, and the new route.
  const long created = split.factory->CreateRouteProduct(
      1, KOVUnicodeString(), split.fatherReference, Into(made.product), 1, split.newParameters);
  if (FAILED(created) || made.product == NULL_var)
    return giveUp();
  // Raised only now that a product exists, with counted set at once so that the two stay in step.
  ++split.count;
  made.counted = true;

  KOVIPrdObject_var active = Query<KOVIPrdObject>(split.activeOccurrence);
  // The active occurrence and the father are the same for every run, so a failure with them ends
  // the split and not just this route.
  if (active == NULL_var)
    return E_FAIL;
  KOVIPLMNavOccurrence_var activePath;
  active->GetRelatedObject(IID_KOVIPLMNavOccurrence, Into(activePath));
  KOVIPLMNavOccurrence_var fatherOccurrence = Query<KOVIPLMNavOccurrence>(split.father);
  if (activePath == NULL_var || fatherOccurrence == NULL_var)
    return E_FAIL;

  KOVBaseUnknown_var occurrence;
  const long placed = KOVTevProdServices::GetOccWithRespectToPathOfActiveOcc(
      activePath, fatherOccurrence, made.product, Into(occurrence));
  // The plain handle is kept beside the converted one, because the destructor knows only
  // made.occurrence and could not remove a product whose conversion failed.
  made.occurrence = occurrence;
  if (FAILED(placed) || made.occurrence == NULL_var) {
    // An occurrence that came without its navigation view is still the father's.
    if (occurrence != NULL_var && made.occurrence == NULL_var)
      KOVTevProdServices::RemoveProduct(occurrence);
    return giveUp();
  }

  KOVBaseUnknown_var newReference;
  made.occurrence->GetRelatedReference(Into(newReference));
  made.reference = QueryBase(newReference);
  KOVIL3dPart_var newPart = made.reference;
  KOVIPLMProducts_var newProducts = made.reference;
  KOVIVrqObject_var newKnowledge = made.reference;
  if (newPart == NULL_var || newProducts == NULL_var || newKnowledge == NULL_var)
    return E_FAIL;
  // From here the occurrence is among the roots; the destructor takes it out again if the route is
  // given up.
  split.roots.InsertRoot(made.occurrence);

  made.route = made.occurrence;
  if (made.route == NULL_var)
    return giveUp();
  made.route->GetGeomRoute(made.geometryFeature);
  made.geometry = made.geometryFeature;
  if (made.geometry == NULL_var || QueryBase(made.occurrence) == NULL_var)
    return giveUp();

  // C2. The run's first point.
  const KOVISpecObject_var& first = split.points[start];
  // Both classifiers put skip to 0 before they judge, and their status is dropped by the comma. A
  // run cannot begin at a point that hangs on a port or is a port's offset point, so such a start
  // gives the route up; the walk then tries the next point.
  unsigned char skip = 0;
  if (first == NULL_var || (m_CheckIfDirPtFromPartOrHolePort(first, skip), skip == 1) ||
      (CheckIfOffsetPtFromPartPort(first, skip), skip == 1))
    return giveUp();
  if (FAILED(split.CopyPoint(made, first)))
    return giveUp();
  double slope = 0.0;
  split.oldGeometry->GetSlope(slope);
  made.geometry->SetSlope(slope);
  // The default radius is set before the radius of the point itself, which goes to index 1 because
  // the first copied point is the new route's point 1.
  double radius = 0.0;
  if (SUCCEEDED(split.oldRoute->GetDefaultRadius(radius)))
    made.geometry->SetDefaultBendRadius(radius);
  if (SUCCEEDED(split.oldRoute->GetPointRadius(start, radius)))
    made.geometry->SetBendRadius(1, radius);

  // C3. The run: every point after the first is examined until a marked plain point (or a
  // last point with something attached) ends it.
  int end = 0;
  int position = 1;
  for (int j = start + 1; j <= split.n && end == 0; ++j) {
    ++position;
    // Noted before any test can skip the point, so that the next run does not start on a point
    // this one has already passed over.
    lastExamined = j;
    const KOVISpecObject_var& point = split.points[j];
    if (point == NULL_var)
      continue;
    // Points derived from ports are not copied as coordinate points, here or in the next test.
    m_CheckIfDirPtFromPartOrHolePort(point, skip);
    if (skip == 1)
      continue;
    CheckIfOffsetPtFromPartPort(point, skip);
    if (skip == 1)
      continue;

    // A point that lies on a part is not copied: the part's ports are imported onto the new route
    // instead. Without a node there is nothing to import, and the point is copied like a plain
    // one.
    if (split.partPoint[static_cast<std::size_t>(j)]) {
      const KOVSmartPtr<KOVL3dRouteNodeData> node = NodeAt(split.oldRoute, j, split.oldOccurrence);
      if (node != NULL_var) {
        KOVOmxSR<KOVL3dPortData> port;
        KOVOmxQIPtr<KOVIPLMNavOccurrence> part;
        // Unlike an import that fails below, a node that cannot be resolved to its port and part
        // ends the whole split.
        if (FAILED(m_GetPortFromNodeData(node, port, part)) || port == NULL_var || part == NULL_var)
          return E_FAIL;
        KOVSmartPtr<KOVL3dRouteNodeData> second;
        KOVListValKOVBaseUnknown_var holes;
        m_GetListOfHolePorts(part, holes);
        // A part with exactly two hole ports has both imported in one step, so the node of the
        // other port has to be found among the neighbours, before or after this point.
        if (holes.Size() == 2) {
          const KOVSmartPtr<KOVL3dRouteNodeData> previous =
              NodeAt(split.oldRoute, j - 1, split.oldOccurrence);
          KOVOmxSR<KOVL3dPortData> previousPort;
          KOVOmxQIPtr<KOVIPLMNavOccurrence> previousPart;
          if (previous == NULL_var ||
              FAILED(m_GetPortFromNodeData(previous, previousPort, previousPart)) ||
              previousPort == NULL_var)
            return E_FAIL;
          // The parts are compared by identity, since handles of different kinds to one object
          // need not be equal. When the previous point is on the same part, its point is taken off
          // the new route and its node becomes the second of the pair; otherwise the second is
          // looked for at the next point.
          if (KOVL3d::Identity(previousPart) == KOVL3d::Identity(part)) {
            made.route->RemovePoint(position - 1, nullptr, 0, 0, nullptr, nullptr, 1);
            second = previous;
          } else {
            second = NodeAt(split.oldRoute, j + 1, split.oldOccurrence);
          }
        }
        // Counted after the removal above, so that the import gets the length the new route has
        // now.
        int current = 0;
        made.route->GetNumberOfPoints(current);
        if (SUCCEEDED(m_ImportPortsOnNewRoute(split.oldRoute, made.route, node, second,
                                              made.occurrence, current, 1)))
          made.route->Update(nullptr);
        // This also passes by the tests at the bottom of the loop: a point imported through its
        // node does not set end, even when it is marked or the last one.
        continue;
      }
    }

    if (FAILED(split.CopyPoint(made, point)))
      continue;
    if (SUCCEEDED(split.oldRoute->GetPointRadius(j, radius)))
      made.geometry->SetBendRadius(position, radius);
    // A mark ends the run at once. The last point counts as the end only when it has a node: in a
    // run from 4 to 6 with 6 unmarked and bare, end stays 0 while lastExamined is 6.
    if (IsMarked(point))
      end = j;
    else if (j == split.n && NodeAt(split.oldRoute, split.n, split.oldOccurrence) != NULL_var)
      end = split.n;
  }

  // C4. Finishing the new route.
  if (FAILED(made.route->SetAttributesFromParameters(QueryBase(made.route), split.parameters,
                                                     nullptr)))
    return giveUp();
  if (!split.specification.IsNull()) {
    // Looked up before the append, so the first route with a specification passes 0 and later ones
    // pass 1. The list belongs to the caller, so entries it already held count as well.
    const unsigned char listed = split.specifications.Locate(split.specification) ? 1 : 0;
    if (!listed)
      split.specifications.Append(split.specification);
    split.oldPart->ApplySpecificationOn(newProducts, listed);
  }
  const long coloured =
      KOVFluGeometryServices::CopyColourOnRoute(split.oldReference, made.reference);
  KOVITevPhysReference_var newPhysical = made.reference;
  if (split.physical && newPhysical != NULL_var)
    newPhysical->SetAsPhysicalReference();
  // A colour that could not be copied is no failure; it merely leaves out this update. An update
  // that is made and fails gives the route up.
  if (SUCCEEDED(coloured) && FAILED(made.route->Update(nullptr)))
    return giveUp();

  // What was attached to the old first point goes to point 1 of the new route; a null node means
  // nothing was attached.
  const KOVSmartPtr<KOVL3dRouteNodeData> startNode =
      NodeAt(split.oldRoute, start, split.oldOccurrence);
  if (startNode != NULL_var && FAILED(m_ImportPortsOnNewRoute(split.oldRoute, made.route, startNode,
                                                              nullptr, made.occurrence, 1, 0)))
    return giveUp();
  // The status is kept because a null node has two meanings in the branches below: after a
  // successful lookup there is nothing to attach and the route is just updated, while after a
  // failed one the update is left out.
  long endLookup = S_OK;
  const KOVSmartPtr<KOVL3dRouteNodeData> endNode =
      NodeAt(split.oldRoute, end, split.oldOccurrence, &endLookup);
  // The end ports go to the last point the new route has by now, not to the old index.
  int m = 0;
  made.route->GetNumberOfPoints(m);
  if (endNode != NULL_var) {
    if (FAILED(m_ImportPortsOnNewRoute(split.oldRoute, made.route, endNode, nullptr,
                                       made.occurrence, m, 0)) ||
        FAILED(made.route->Update(nullptr)))
      return giveUp();
  } else if (SUCCEEDED(endLookup) && FAILED(made.route->Update(nullptr))) {
    return giveUp();
  }

  split.newRoutes.Append(KOVBaseUnknown_var(made.route));
  // Turns the destructor off: the caller's list holds the route now, so the giveUp calls below
  // only make the split answer E_FAIL and take nothing out.
  made.handedOver = true;

  // What follows moves more onto the route handed over; a failure leaves it as it stands.
  KOVIPrdObject_var newProduct = made.route;
  // The range runs to lastExamined and not to end, so that it covers skipped points and a run that
  // found no closing point.
  if (newProduct == NULL_var || FAILED(made.route->MigrateBranchPortsAndConnectionsToNewRoute(
                                    newProduct, split.oldProduct, start, lastExamined, 0)))
    return giveUp();
  KOVListValKOVISpecObject_var branchPoints;
  KOVListValKOVBaseUnknown_var branchRoutes;
  KOVRawCollint segments;
  FindBranchPipesToConnectToNewRoute(split.oldRoute, made.route, start, lastExamined, branchPoints,
                                     branchRoutes, segments);
  KOVITevRoute_var tevRoute = made.route;
  if (tevRoute == NULL_var)
    return giveUp();
  // Branches that could not be connected are passed over without marking the split; only a failed
  // update after a successful connection counts.
  if (branchPoints.Size() > 0 &&
      SUCCEEDED(ManageBranchPipes(tevRoute, made.route, branchPoints, branchRoutes, segments)) &&
      FAILED(made.route->Update(nullptr)))
    return giveUp();
  // A failure here is noted, but the final update still has to be made.
  const long reducers = ManageReducerPlacement(split.oldRoute, made.route);
  if (FAILED(reducers))
    split.abandoned = true;
  if (FAILED(made.route->Update(nullptr)))
    return giveUp();
  return S_OK;
}

// Stops at the first marked point. A null point before it answers E_FAIL, while one after it is
// not reached. With fewer than two points needed is not written, so the caller has to preset it.
long KOVL3dRouteServices::CheckIfNeedToCreateANewRoute(const KOVListValKOVISpecObject_var& points,
                                                       unsigned char& needed) {
  if (points.Size() <= 1)
    return E_INVALIDARG;
  needed = 0;
  for (const KOVISpecObject_var& point : points) {
    if (point == NULL_var)
      return E_FAIL;
    if (IsMarked(point)) {
      needed = 1;
      break;
    }
  }
  return S_OK;
}

// Answers 1 only when the point is reported as an offset point and its source is known too. A
// point that is no offset point is a normal S_OK with 0.
long KOVL3dRouteServices::CheckIfOffsetPtFromPartPort(KOVISpecObject_var point,
                                                      unsigned char& offset) {
  offset = 0;
  if (point == NULL_var)
    return E_INVALIDARG;
  KOVISpecObject_var feature = Query<KOVISpecObject>(point);
  if (feature == NULL_var)
    return E_FAIL;
  unsigned char flag = 0;
  KOVBaseUnknown* source = nullptr;
  KOVL3dPortServices::IsOffSetPoint(feature, flag, nullptr, &source, KOVBaseUnknown_var());
  // Adopted whatever the flag says, so that a source that was handed out is let go in either case.
  const KOVBaseUnknown_var held = Adopt(source);
  offset = flag == 1 && held != NULL_var ? 1 : 0;
  return S_OK;
}

// Looks behind a directional point at the point it starts from: the result is 1 when that is a
// port of type 0 to 4 or, with no port found, an offset point with a known source.
long KOVL3dRouteServices::m_CheckIfDirPtFromPartOrHolePort(KOVISpecObject_var point,
                                                           unsigned char& result) {
  result = 0;
  if (point == NULL_var)
    return E_INVALIDARG;
  KOVIL3gGeomDirectionalPoint_var directional = point;
  // A point that is not directional is a plain one: success with result 0.
  if (directional == NULL_var)
    return S_OK;
  KOVISpecObject_var reference;
  directional->GetStartPoint(Into(reference));
  if (reference == NULL_var)
    return S_OK;
  unsigned char isPort = 0, isOffset = 0;
  KOVIL3dPort* rawPort = nullptr;
  KOVL3dPortServices::IsPortPoint(reference, isPort, nullptr, &rawPort, KOVBaseUnknown_var());
  const KOVIL3dPort_var port = Adopt(rawPort);
  KOVBaseUnknown* rawSource = nullptr;
  KOVL3dPortServices::IsOffSetPoint(reference, isOffset, nullptr, &rawSource, KOVBaseUnknown_var());
  const KOVBaseUnknown_var source = Adopt(rawSource);
  // The port handle decides, not the isPort flag, and a port goes before an offset: a port of a
  // type outside 0 to 4, or whose type cannot be read, gives 0 even if isOffset is 1.
  if (port != NULL_var) {
    KOVL3gGeomPortTypeEnum type{};
    if (SUCCEEDED(port->GetGeometryPortType(type))) {
      const int kind = static_cast<int>(type);
      result = kind >= 0 && kind <= 4 ? 1 : 0;
    }
  } else {
    result = isOffset == 1 && source != NULL_var ? 1 : 0;
  }
  return S_OK;
}

// The ports are listed under the application name the part itself gives. Without a name nothing is
// listed, yet the status can still be that of the name query, so a caller should go by the size of
// the list, as BuildNewRoute does.
long KOVL3dRouteServices::m_GetListOfHolePorts(KOVOmxSR<KOVIPLMNavOccurrence> occurrence,
                                               KOVListValKOVBaseUnknown_var& ports) {
  if (occurrence == NULL_var)
    return E_INVALIDARG;
  long rc = E_FAIL;
  KOVUnicodeString application;
  KOVITevObject_var tev = occurrence;
  if (tev != NULL_var)
    rc = tev->GetApplicationName(application);
  KOVITevPorts_var list = occurrence;
  if (list != NULL_var && !application.IsNull())
    rc = list->ListPorts(application, ports, kHolePortKind);
  return rc;
}

// Goes from the node's source port and product to the port found by that geometry on the part, and
// wraps it in new port data. Both outputs are written only at the very end, so on failure they
// stay as the caller passed them.
long KOVL3dRouteServices::m_GetPortFromNodeData(KOVL3dRouteNodeData* node,
                                                KOVOmxSR<KOVL3dPortData>& port,
                                                KOVOmxQIPtr<KOVIPLMNavOccurrence>& occurrence) {
  if (!node)
    return E_INVALIDARG;
  KOVBaseUnknown_var sourcePort;
  KOVIPrdObject_var sourceProduct;
  node->GetRelatedSourcePort(sourcePort);
  node->GetRelatedSourceProduct(sourceProduct);
  if (sourcePort == NULL_var || sourceProduct == NULL_var)
    return E_FAIL;
  KOVIPLMNavOccurrence_var part = sourceProduct;
  KOVILinkableObject_var linkable = sourcePort;
  if (part == NULL_var || linkable == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var plmPort;
  KOVTevPortServices::GetPortByGeometry(part, linkable, Into(plmPort));
  // The status of the lookup is not tested; a result that is missing or is no KOVITevPort fails
  // here.
  if (KOVITevPort_var(plmPort) == NULL_var)
    return E_FAIL;
  port = Adopt<KOVL3dPortData>(new KOVL3dPortDataTevPort(part, plmPort));
  occurrence = part;
  return S_OK;
}

// The parameters are appended after the last step that can return an error, so a failure leaves
// the list unchanged.
long KOVL3dRouteServices::RetrieveAndAppendPartType(KOVIVrqObject_var reference,
                                                    KOVListValKOVIVrqParm_var& parameters) {
  if (reference == NULL_var || KOVIPrdObject_var(reference) == NULL_var)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var representations;
  if (FAILED(KOVTevProdServices::ListProdRefReps(reference, representations)) ||
      representations.Size() == 0)
    return E_FAIL;
  // These defaults stand when the loop finds neither usage: 3DPart_Value true and 3DShape_Value
  // "3DShape".
  bool isPart = true;
  KOVUnicodeString shape("3DShape");
  for (const KOVBaseUnknown_var& element : representations) {
    KOVIVrqObject_var representation = element;
    KOVUnicodeString usage;
    if (representation == NULL_var || FAILED(KOVVrqObjectAttrReadServices::GetValueAsString(
                                          representation, KOVUnicodeString("V_usage"), usage)))
      return E_FAIL;
    // The first representation with either usage decides. A 3DPart ahead of a 3DShape keeps the
    // defaults; the other way round gives false and the type name of that shape.
    if (KOVL3d::Identical(usage, "3DPart"))
      break;
    if (KOVL3d::Identical(usage, "3DShape")) {
      isPart = false;
      KOVIType_var type;
      KOVVrqObjectTypeAccessProtectedServices::GetPrimaryType(representation, Into(type));
      // The second query is a fallback for a representation without a primary type; with neither
      // there is no name to pass on, and the method fails.
      if (type == NULL_var)
        KOVVrqObjectTypeAccessProtectedServices::GetFirstHQType(representation, Into(type));
      if (type == NULL_var)
        return E_FAIL;
      shape = type->GetTypeName();
      break;
    }
  }
  parameters.Append(
      Adopt(KOVParmDictionary::CreateBoolean(KOVUnicodeString("3DPart_Value"), isPart)));
  parameters.Append(
      Adopt(KOVParmDictionary::CreateString(KOVUnicodeString("3DShape_Value"), shape)));
  parameters.Append(Adopt(KOVParmDictionary::CreateString(KOVUnicodeString("IfCalledFromKWLP"),
                                                          KOVUnicodeString("Yes"))));
  return S_OK;
}
