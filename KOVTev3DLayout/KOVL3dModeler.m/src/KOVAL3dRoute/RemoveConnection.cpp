// The route adapter's removal of a connection: the route is detached at a node from the part,
// support or route end connected there. Each of the node's own points (port, offset and
// directional points) leaves the route when the route keeps its shape without it, or else gives
// way to a plain point at its place; branches anchored on such a point are re-anchored, and the
// points of slave routes that followed it are re-made or released.
#include "KOVAL3dRoute.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomComputedPoint.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "KOVITevConnectable.h"
#include "KOVITevRoute.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dUpdateManager.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVTevProdServices.h"
#include "KOVTevServListTool.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::PointAt;
using KOVL3d::Query;

namespace {

// Set while a route-to-route removal has the connected route remove its own end (for the
// scope of the one call, whatever way it ends).
thread_local bool askedByConnectedRoute = false;
// The destructor clears the flag rather than restoring an earlier value. That is enough because
// the one place that creates this object first checks that the flag is not set, so two never nest
// on a thread.
struct AskingConnectedRoute {
  AskingConnectedRoute() { askedByConnectedRoute = true; }
  ~AskingConnectedRoute() { askedByConnectedRoute = false; }
  AskingConnectedRoute(const AskingConnectedRoute&) = delete;
  AskingConnectedRoute& operator=(const AskingConnectedRoute&) = delete;
};

// The kinds of a node's points, in the order their passes run.
constexpr int kDirectionalPoint = 1;
constexpr int kPortPoint = 2;
constexpr int kOffsetPoint = 3;

// What a route's geometric route gives to make plain points in its part.
struct PointMaker {
  KOVISpecObject_var part;
  KOVIL3dGeometryFactory_var factory;
};

// Goes from the route to its geometric route and on to the feature container, which yields both
// the part and the factory. A missing part always fails; a missing factory fails only when
// withFactory is true, so a caller can put that check off.
long MakerOf(KOVIL3dRoute* route, PointMaker& maker, bool withFactory) {
  KOVISpecObject_var geometricRoute;
  if (!route || FAILED(route->GetGeomRoute(geometricRoute)) || geometricRoute == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var container;
  geometricRoute->GetFeatContainer(Into(container));
  const KOVIPrtContainer_var partContainer = Query<KOVIPrtContainer>(container);
  if (partContainer == NULL_var || FAILED(partContainer->GetPart(Into(maker.part))))
    return E_FAIL;
  if (maker.part == NULL_var)
    return E_FAIL;
  maker.factory = Query<KOVIL3dGeometryFactory>(container);
  return withFactory && maker.factory == NULL_var ? E_FAIL : S_OK;
}

// A plain point at the coordinates (the part's frame), in the part; null when none is made.
KOVISpecObject_var PlainPoint(KOVIL3dGeometryFactory* factory, const KOVISpecObject_var& part,
                              const KOVMathPoint& coordinates) {
  KOVISpecObject_var point;
  // A null factory skips the creation, so the point returned is still null and callers need to
  // test only the result.
  if (factory && FAILED(factory->CreatePoint(coordinates, Into(point), part)))
    return KOVISpecObject_var();
  return point;
}

// The entries of the list after the first one that holds the index go down by one.
void LowerAfter(KOVRawCollint& indices, int index) {
  // Relies on the list being in ascending order, since it lowers by position and not by value.
  // With {3, 5, 8} and index 5 the list becomes {3, 5, 7}: the removed entry keeps its number, and
  // an index that is not in the list changes nothing.
  for (int i = 1; i <= indices.Size(); ++i)
    if (indices[i] == index) {
      for (int j = i + 1; j <= indices.Size(); ++j)
        indices[j] = indices[j] - 1;
      return;
    }
}

// The list of a pointer list's entries holds one reference each: released with the holder.
struct HeldEntries {
  KOVListPtrKOVBaseUnknown list;
  HeldEntries() = default;
  HeldEntries(const HeldEntries&) = delete;
  HeldEntries& operator=(const HeldEntries&) = delete;
  ~HeldEntries() {
    for (int i = 1; i <= list.Size(); ++i)
      if (list[i])
        list[i]->Release();
  }
};

// The insulated route's answer whether insulation rests on its point at the index.
long CarriesInsulation(KOVIL3dInsulatedRoute* insulated, int index, KOVBaseUnknown* context,
                       unsigned char& insulation) {
  // The call fills these lists, but only the insulation flag is wanted. The holders release the
  // entries on return, whether the call succeeded or not.
  HeldEntries insulations, references;
  KOVRawCollint sides;
  return insulated->ListInsulationsAtPoint(index, context, insulation, insulations.list,
                                           references.list, sides);
}

}  // namespace

// ---------------------------------------------------------------- the connection

long KOVAL3dRoute::RemoveConnection(const int& nodeIndex, KOVBaseUnknown* context) {
  if (nodeIndex < 1 || !context)
    return E_INVALIDARG;
  int count = 0;
  if (FAILED(GetNumberOfPoints(count)) || count < 1)
    return E_FAIL;
  PointMaker maker;
  // The factory is not required yet: a route-to-route connection gets its own maker for whichever
  // route is changed, so only the node path further down insists on this one.
  if (FAILED(MakerOf(this, maker, false)))
    return E_FAIL;
  // The context must be both an occurrence and an insulated route. RemovePoint needs the latter
  // for each point, so it is checked here before anything is changed.
  const KOVIPLMNavOccurrence_var occurrence = Query<KOVIPLMNavOccurrence>(context);
  if (occurrence == NULL_var || Query<KOVIL3dInsulatedRoute>(context) == NULL_var)
    return E_FAIL;

  KOVL3dRouteNodeData* rawNode = nullptr;
  // Support nodes are looked up only when the ordinary lookup gives no node. If neither finds one,
  // the connection is treated as one between two routes.
  ListAssociatedNodes(nodeIndex, occurrence, rawNode);
  unsigned char supportFlag = 0;
  if (!rawNode)
    ListAssociatedNodesForSupport(nodeIndex, occurrence, rawNode, supportFlag);
  const KOVSmartPtr<KOVL3dRouteNodeData> node = Adopt(rawNode);
  if (!node)
    return RemoveRouteToRouteConnection(nodeIndex, context, occurrence);
  // Brings the flag down to exactly 0 or 1, because the code below tests for both values and
  // anything else would match neither.
  if (supportFlag != 1)
    supportFlag = 0;

  if (maker.factory == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var sourcePort;
  KOVRawCollint related, directional;
  node->GetRelatedSourcePort(sourcePort);
  node->GetRelatedPoints(related);
  node->GetRelatedDirectionalPoints(directional);
  if (related.Size() < 1)
    return E_FAIL;
  // Must come before the points are sorted out and removed. While a directional point has a
  // computed neighbour, CheckifPointRemovalChangesShape answers that the shape changes without
  // comparing coordinates, and the point would then be kept as a plain one.
  if (AddCordPtForComputedPt(context, directional) < 0)
    return E_FAIL;

  // The node's points by index, each with its kind; other related points stay untouched.
  KOVRawCollint indices, kinds;
  for (int k = 1; k <= related.Size(); ++k) {
    const int index = related[k];
    // On a support node every related point counts as a port point, with no query of its own.
    if (supportFlag == 1) {
      indices.Append(index);
      kinds.Append(kPortPoint);
      continue;
    }
    const KOVISpecObject_var point = PointAt(this, index);
    if (point == NULL_var)
      return E_FAIL;
    unsigned char isPort = 0, isOffset = 0;
    if (FAILED(KOVL3dPortServices::IsPortPoint(point, isPort, nullptr, nullptr, context)))
      return E_FAIL;
    // The port test comes first, so a point that answers to both tests is handled in the port pass
    // and is listed once here.
    if (isPort == 1) {
      indices.Append(index);
      kinds.Append(kPortPoint);
      continue;
    }
    if (FAILED(KOVL3dPortServices::IsOffSetPoint(point, isOffset, nullptr, nullptr, context)))
      return E_FAIL;
    if (isOffset == 1) {
      indices.Append(index);
      kinds.Append(kOffsetPoint);
    }
  }
  // One flag serves the whole node: the first directional point whose reference point is
  // aggregated in itself sets it, and the later ones are then not checked. RemovePoint receives it
  // for the port and offset points as well.
  unsigned char selfAggregated = 0;
  for (int k = 1; k <= directional.Size(); ++k) {
    if (selfAggregated == 0) {
      const KOVISpecObject_var point = PointAt(this, directional[k]);
      if (point == NULL_var ||
          FAILED(KOVL3dGeometryServices::CheckIfRefPtOfDirPtIsAggregatedInItself(point,
                                                                                 selfAggregated)))
        return E_FAIL;
    }
    indices.Append(directional[k]);
    kinds.Append(kDirectionalPoint);
  }
  if (indices.Size() != kinds.Size())
    return E_FAIL;
  // Sorts by index and moves the kinds along, so both lists still match by position: indices {4,
  // 2} with kinds {2, 1} become {2, 4} with {1, 2}. LowerAfter depends on this ascending order.
  for (int i = 1; i <= indices.Size(); ++i)
    for (int j = i + 1; j <= indices.Size(); ++j)
      if (indices[j] < indices[i]) {
        std::swap(indices[i], indices[j]);
        std::swap(kinds[i], kinds[j]);
      }

  // The type stays at -1 for a support node and for a source that is not a port. A support node
  // does not need it, as its flag alone selects the same handling in RemovePoint.
  auto portType = static_cast<KOVL3gGeomPortTypeEnum>(-1);
  if (supportFlag == 0)
    if (const KOVIL3dPort_var port = Query<KOVIL3dPort>(sourcePort); port != NULL_var)
      port->GetGeometryPortType(portType);

  // Directional points first, then port points, then offset points; each removal lowers the
  // indices after it.
  bool allHandled = true;
  for (const int kind : {kDirectionalPoint, kPortPoint, kOffsetPoint}) {
    KOVRawCollint positions;
    KOVTevServListTool::LocateInList(kinds, kind, positions);
    for (int p = 1; p <= positions.Size(); ++p) {
      // The index is read again for each point because earlier removals have lowered it. Take
      // indices {3, 4, 5} as directional, port and offset point: removing 3 gives {3, 3, 4},
      // removing the port point, now at 3, gives {3, 2, 3}, and the offset point is then correctly
      // found at 3.
      const int index = indices[positions[p]];
      // A failure here does not stop the loop. The remaining points are still detached, and the
      // failure shows only in the final result.
      if (FAILED(RemovePoint(index, context, supportFlag, portType, maker.factory, maker.part,
                             selfAggregated, indices)))
        allHandled = false;
    }
  }
  // A node point left neither removed nor replaced still refers to what was connected there.
  return allHandled ? S_OK : E_FAIL;
}

// Replaces one point, either this route's node or the point joined to it, by a plain point at the
// same coordinates. The old point's link is cut first, and the old point is deleted once it is out
// of the route.
long KOVAL3dRoute::RemoveRouteToRouteConnection(const int& nodeIndex, KOVBaseUnknown* context,
                                                const KOVIPLMNavOccurrence_var& occurrence) {
  KOVBaseUnknown_var connected;
  int connectedIndex = -1;
  if (FAILED(IsConnected(nodeIndex, connected, connectedIndex, 0, context, nullptr)))
    return E_FAIL;

  // At a branch point joined to another route's point, that point is the one detached, in
  // that route: its replacement, the deletion and the update are that route's.
  const KOVIL3dRoute_var self = Query<KOVIL3dRoute>(occurrence);
  const KOVIL3dRoute_var other = Query<KOVIL3dRoute>(connected);
  // All three conditions are needed: the node is a branch point, the connected object is a route,
  // and its point index is known. Otherwise this route's own node is the one detached.
  const bool onOther =
      IsABranchPoint(self, nodeIndex) == 1 && other != NULL_var && connectedIndex >= 1;
  // Route, context and index have to switch together. If node 4 here is a branch point joined to
  // point 1 of the other route, point 1 is replaced in that route, under that route's context.
  const KOVIL3dRoute_var target = onOther ? other : self;
  KOVBaseUnknown* const targetContext = onOther ? connected.get() : context;
  const int targetIndex = onOther ? connectedIndex : nodeIndex;
  if (target == NULL_var)
    return E_FAIL;

  const KOVISpecObject_var oldPoint = PointAt(target, targetIndex);
  if (oldPoint == NULL_var)
    return E_FAIL;
  // Keeps hold of the old point, which can no longer be looked up by index after the replacement
  // but is still needed for the deletion.
  KOVListValKOVISpecObject_var removed;
  removed.Append(oldPoint);
  KOVMathPoint coordinates;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(oldPoint, coordinates)))
    return E_FAIL;
  PointMaker maker;
  if (FAILED(MakerOf(target, maker, true)))
    return E_FAIL;
  // The coordinates are read and the plain point is made before any link is cut, so a failure up
  // to here leaves the connection in place.
  const KOVISpecObject_var plain = PlainPoint(maker.factory, maker.part, coordinates);
  if (plain == NULL_var)
    return E_FAIL;

  // A point whose link cannot be cut is detached from the other side: the connected route
  // removes its own end of the connection. That removal does not ask back, or two route ends
  // whose links cannot be cut would hand the removal to each other without end.
  if (FAILED(KOVL3dPortServices::BreakLink(oldPoint)) && connected != NULL_var &&
      !askedByConnectedRoute) {
    const KOVBaseUnknown_var base = KOVL3d::QueryBase(connected);
    if (base == NULL_var || other == NULL_var)
      return E_FAIL;
    const AskingConnectedRoute asking;
    // The result is not examined: whatever the other route reports, the target's point is replaced
    // next.
    other->RemoveConnection(connectedIndex, base);
  }
  if (FAILED(target->ReplacePoint(plain, targetIndex, targetContext, 1, 0)))
    return E_FAIL;
  // Deleting the old point and updating the route are follow-up steps. The update runs only after
  // a successful deletion, and neither changes the result, since the point has already been
  // replaced.
  const KOVIL3dRoute_var deleting = onOther ? other : Query<KOVIL3dRoute>(context);
  if (deleting != NULL_var && SUCCEEDED(deleting->DeleteRemovedPoints(removed)))
    deleting->Update(nullptr);
  return S_OK;
}

// ---------------------------------------------------------------- one node point

long KOVAL3dRoute::RemovePoint(int const& index, KOVBaseUnknown* context,
                               unsigned char const& supportFlag, KOVL3gGeomPortTypeEnum& portType,
                               KOVIL3dGeometryFactory* factory, KOVISpecObject_var partFeature,
                               unsigned char const& selfAggregated, KOVRawCollint& indexList) {
  // The calls to RemovePoint with seven arguments further down go to a different overload, which
  // takes the point out of the route. This one, with eight, decides between removal and
  // replacement and keeps indexList in step.
  if (index < 1 || !context || !factory)
    return E_INVALIDARG;
  const KOVIL3dInsulatedRoute_var insulated = Query<KOVIL3dInsulatedRoute>(context);
  const KOVIL3dRoute_var contextRoute = Query<KOVIL3dRoute>(context);
  if (insulated == NULL_var || contextRoute == NULL_var)
    return E_FAIL;
  // Insulation resting on the point rules out removal in both branches below; the point then gives
  // way to a plain one.
  unsigned char insulation = 0;
  if (FAILED(CarriesInsulation(insulated, index, context, insulation)))
    return E_FAIL;
  const KOVISpecObject_var point = PointAt(this, index);
  if (point == NULL_var)
    return E_FAIL;

  KOVL3dUpdateManager manager;
  unsigned char referred = 0;
  KOVListValKOVBaseUnknown_var references, branches;
  manager.CheckIfPtIsReferredByBranch(context, point, referred, references, branches, nullptr);
  // The flag stays set only when there are references to move, so a bare answer without any does
  // not send the point down the re-anchoring path.
  referred = referred == 1 && references.Size() > 0 ? 1 : 0;

  int count = 0;
  if (FAILED(GetNumberOfPoints(count)) || KOVL3d::QueryBase(point) == NULL_var)
    return E_FAIL;

  // Branches and references are paired by position, and the loop ends with the shorter list. Each
  // branch is moved by its own call with just its own reference.
  const auto reAnchor = [&](int at) {
    for (int i = 1; i <= branches.Size() && i <= references.Size(); ++i) {
      KOVBaseUnknown_var branch = branches[i];
      KOVListValKOVBaseUnknown_var alone;
      alone.Append(references[i]);
      KOVL3dUpdatePartServices::ChangeExtRefOfBranch(branch, KOVL3d::QueryBase(context), at, alone,
                                                     0, 0);
    }
  };
  const auto plainPoint = [&](const KOVMathPoint& coordinates) {
    return PlainPoint(factory, partFeature, coordinates);
  };

  const bool twoPointOrSupport = supportFlag == 1 || portType == KOVL3gGeomPortTwoPoint ||
                                 portType == KOVL3gGeomPortTwoPointOffset;
  if (twoPointOrSupport) {
    // Here the link is cut first, so the shape check and the coordinates describe the point after
    // the cut. The branch for other nodes works the other way round.
    KOVL3dPortServices::BreakLink(point);
    // Starts at 1 so that a failed check counts as a change of shape, and the point is replaced
    // instead of removed.
    unsigned char changesShape = 1;
    const bool remove = SUCCEEDED(CheckifPointRemovalChangesShape(index, changesShape)) &&
                        changesShape == 0 && insulation == 0;
    // The same route carries out the removal or the replacement: this one when the reference point
    // is aggregated in itself, otherwise the context's route.
    KOVIL3dRoute* const runner =
        selfAggregated == 1 ? static_cast<KOVIL3dRoute*>(this) : contextRoute.get();
    if (remove) {
      if (FAILED(runner->RemovePoint(index, context, 0, 0, nullptr, nullptr, 1)))
        return E_FAIL;
      // Only a real removal shifts the numbering. A replacement keeps the index, so the paths that
      // replace leave the list alone.
      LowerAfter(indexList, index);
      // A null new point tells the slave routes to let go of their reference; the replacement path
      // passes the plain point so that they follow that instead.
      if (selfAggregated == 1)
        ReplaceorDeleteExtRefLinksPointedbyMasterPoint(context, point, nullptr);
      return S_OK;
    }
    KOVMathPoint coordinates;
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, coordinates)))
      return E_FAIL;
    const KOVISpecObject_var plain = plainPoint(coordinates);
    if (plain == NULL_var || FAILED(runner->ReplacePoint(plain, index, context, 1, 0)))
      return E_FAIL;
    if (selfAggregated == 1)
      ReplaceorDeleteExtRefLinksPointedbyMasterPoint(context, point, plain);
    return S_OK;
  }

  // Any other node: the decision is made on the point as it stands, its links cut after it.
  KOVMathPoint coordinates;
  // The result is kept and judged only when a plain point is needed, because a removal can go
  // ahead without coordinates.
  const long read = KOVL3dGeometryServices::GetMathPoint(point, coordinates);
  KOVISpecObject_var curve;
  const bool flexible = IsFlexibleRoute(curve) == 1;
  const bool directionalPoint = Query<KOVIL3gGeomDirectionalPoint>(point) != NULL_var;
  bool remove = false;
  // On a flexible route a directional point is removed without a shape check; on other routes it
  // goes only if the shape is kept. Any other point goes unless it is an end of the route: with 6
  // points, indices 2 to 5 are removed, while 1 and 6 are replaced.
  if (insulation == 0) {
    if (directionalPoint && flexible) {
      remove = true;
    } else if (directionalPoint) {
      unsigned char changesShape = 1;
      remove = SUCCEEDED(CheckifPointRemovalChangesShape(index, changesShape)) && changesShape == 0;
    } else {
      remove = index != 1 && index != count;
    }
  }
  KOVL3dPortServices::BreakLink(point);

  if (remove) {
    if (selfAggregated == 1) {
      if (FAILED(RemovePoint(index, context, 0, 0, nullptr, nullptr, 1)))
        return E_FAIL;
      LowerAfter(indexList, index);
      ReplaceorDeleteExtRefLinksPointedbyMasterPoint(context, point, nullptr);
      return S_OK;
    }
    if (FAILED(contextRoute->RemovePoint(index, context, 0, 0, nullptr, nullptr, 1)))
      return E_FAIL;
    LowerAfter(indexList, index);
    // The branches move to the point before the removed one, so removing point 5 anchors them at
    // 4. Index 1 has no predecessor, so they go to whatever is now first.
    if (referred == 1)
      reAnchor(index > 1 ? index - 1 : index);
    return S_OK;
  }

  if (FAILED(read))
    return E_FAIL;
  const KOVISpecObject_var plain = plainPoint(coordinates);
  if (plain == NULL_var)
    return E_FAIL;
  // Needs both the old and the new point, so it runs before the replacement.
  if (flexible)
    UpdateLocalSlackOnFlexCurve(point, plain);
  if (referred == 0 && selfAggregated == 0)
    return FAILED(contextRoute->ReplacePoint(plain, index, context, 1, 0)) ? E_FAIL : S_OK;
  if (FAILED(ReplacePoint(plain, index, context, 1, 0)))
    return E_FAIL;
  // The replacement sits at the same index, so the branches are anchored there again. This has to
  // follow ReplacePoint, or they would be tied to the outgoing point.
  if (referred == 1)
    reAnchor(index);
  ReplaceorDeleteExtRefLinksPointedbyMasterPoint(context, point, plain);
  return S_OK;
}

// ---------------------------------------------------------------- shape, branch points

long KOVAL3dRoute::CheckifPointRemovalChangesShape(int const& index, unsigned char& changesShape) {
  // Set first so that every early return reports a change. The return value only tells whether the
  // points could be counted, so callers must look at both.
  changesShape = 1;
  int count = 0;
  const long counted = GetNumberOfPoints(count);
  if (index < 1 || index > count)
    return E_INVALIDARG;
  // Removing an end point would shorten the route, so the answer stays 1.
  if (index == 1 || index == count)
    return counted;
  const KOVISpecObject_var point = PointAt(this, index);
  const KOVISpecObject_var next = PointAt(this, index + 1);
  const KOVISpecObject_var previous = PointAt(this, index - 1);
  KOVMathPoint p, n, v;
  if (point == NULL_var || next == NULL_var || previous == NULL_var ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(point, p)))
    return counted;
  // A directional point next to a computed point moves with it: the shape is kept as it is.
  if (Query<KOVIL3gGeomDirectionalPoint>(point) != NULL_var &&
      (Query<KOVIL3gGeomComputedPoint>(next) != NULL_var ||
       Query<KOVIL3gGeomComputedPoint>(previous) != NULL_var))
    return counted;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(next, n)) ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(previous, v)))
    return counted;
  // The two vectors run along the route, from the previous point to this one and on to the next.
  // With points at x = 0, 100 and 250 on one line they are 100 and 150 long and parallel, so the
  // middle point can go without changing the shape.
  const KOVMathVector forward = n - p, backward = p - v;
  unsigned char parallel = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(forward, backward, parallel,
                                                KOVL3d::kParallelToleranceRad);
  // A neighbour almost at the same place makes the point redundant whatever the directions, and so
  // short a vector gives no reliable direction to compare.
  if (parallel == 1 || n.DistanceTo(p) < KOVL3d::kCoincidentNeighbourMm ||
      v.DistanceTo(p) < KOVL3d::kCoincidentNeighbourMm)
    changesShape = 0;
  return counted;
}

// Compares object identity with the branch points the route lists. A null route, an index out of
// range or a failed query all give 0, which makes RemoveRouteToRouteConnection work on its own
// node.
unsigned char KOVAL3dRoute::IsABranchPoint(KOVIL3dRoute_var const& route, int const& index) {
  int count = 0;
  if (route == NULL_var || index < 1 || FAILED(route->GetNumberOfPoints(count)) || index > count)
    return 0;
  const KOVISpecObject_var point = PointAt(route, index);
  const KOVITevRoute_var tevRoute = Query<KOVITevRoute>(route);
  if (point == NULL_var || tevRoute == NULL_var)
    return 0;
  KOVListValKOVBaseUnknown_var branchPoints, branchRoutes;
  if (FAILED(tevRoute->ListBranchPoints(branchPoints, branchRoutes)))
    return 0;
  for (const KOVBaseUnknown_var& branchPoint : branchPoints)
    if (KOVComCmp(branchPoint, point))
      return 1;
  return 0;
}

// ---------------------------------------------------------------- computed neighbours

long KOVAL3dRoute::Create3DPointForComputedPoint(KOVRawCollint& indices, KOVBaseUnknown* context) {
  // Same work as AddCordPtForComputedPt with the arguments swapped, except that the result is
  // dropped and success is always reported.
  AddCordPtForComputedPt(context, indices);
  return S_OK;
}

// For each directional point, turns at most one computed neighbour into a real point. Without a
// route or geometry there is nothing to convert, which counts as success.
long KOVAL3dRoute::AddCordPtForComputedPt(KOVBaseUnknown* context,
                                          KOVRawCollint& directionalPoints) {
  const KOVIL3dRoute_var contextRoute = Query<KOVIL3dRoute>(context);
  const KOVIL3gGeomRoute_var geometry = Geometry();
  if (contextRoute == NULL_var || geometry == NULL_var)
    return S_OK;
  // The lower bound is checked here because k - 1 is 0 for the first point; past the end, the
  // result of GetPoint decides. A computed point whose coordinates cannot be read does not
  // qualify.
  const auto computedAt = [&](int at) {
    if (at < 1)
      return false;
    KOVISpecObject_var point;
    if (FAILED(geometry->GetPoint(at, Into(point))))
      return false;
    KOVMathPoint coordinates;
    return Query<KOVIL3gGeomComputedPoint>(point) != NULL_var &&
           SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(point, coordinates));
  };
  long rc = S_OK;
  const int size = directionalPoints.Size();
  for (int i = 1; i <= size; ++i) {
    const int k = directionalPoints[i];
    int target = 0;
    // The previous neighbour wins: for k = 4 with computed points at 3 and 5, only 3 is converted.
    if (computedAt(k - 1))
      target = k - 1;
    else if (computedAt(k + 1))
      target = k + 1;
    if (target == 0)
      continue;
    rc = contextRoute->ReplaceComputedPtByRealPt(target);
    double radius = 0.0;
    // The converted point takes over the bend radius found at the directional point; if none can
    // be read, its own is left alone.
    if (SUCCEEDED(geometry->GetBendRadius(k, radius)))
      geometry->SetBendRadius(target, radius);
  }
  return rc;
}

// ---------------------------------------------------------------- slave routes

long KOVAL3dRoute::ReplaceorDeleteExtRefLinksPointedbyMasterPoint(KOVBaseUnknown* context,
                                                                  KOVISpecObject* oldMasterPoint,
                                                                  KOVISpecObject* newMasterPoint) {
  const KOVIL3dRoute_var master = Query<KOVIL3dRoute>(context);
  if (master == NULL_var || !oldMasterPoint)
    return E_FAIL;
  const KOVITevConnectable_var connectable = Query<KOVITevConnectable>(context);
  KOVListPtrKOVBaseUnknown ownPorts, connectedObjects, connectedPorts;
  // The three lists describe the same connections by position, so unequal lengths are treated as a
  // failure even though only the connected objects are used below.
  if (connectable == NULL_var ||
      FAILED(connectable->ListConnections(ownPorts, connectedObjects, connectedPorts, 1)) ||
      ownPorts.Size() != connectedObjects.Size() || ownPorts.Size() != connectedPorts.Size())
    return E_FAIL;

  for (int c = 1; c <= connectedObjects.Size(); ++c) {
    KOVBaseUnknown* const slaveObject = connectedObjects[c];
    const KOVIL3dRoute_var slave = Query<KOVIL3dRoute>(slaveObject);
    // Connected objects that are not routes have no slave points to mend.
    if (slave == NULL_var)
      continue;
    int count = 0;
    if (FAILED(slave->GetNumberOfPoints(count)) || count < 1)
      return E_FAIL;
    for (int i = 1; i <= count; ++i) {
      const KOVISpecObject_var slavePoint = PointAt(slave, i);
      const KOVIL3gParallelPoint_var parallel = Query<KOVIL3gParallelPoint>(slavePoint);
      if (parallel == NULL_var)
        continue;
      KOVISpecObject_var currentReference;
      if (FAILED(parallel->GetCurrentMasterExtRef(Into(currentReference))))
        continue;
      if (currentReference == NULL_var)
        continue;
      KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
      // The slave point holds an external reference, not the master point itself, so the reference
      // is resolved to its source before the comparison with the old master point.
      KOVTevProdServices::GetImportFeatureSourceShallow(currentReference, product, source,
                                                        sourceProduct, 0, 0, slaveObject);
      const KOVBaseUnknown_var heldProduct = Adopt(product), heldSource = Adopt(source),
                               heldSourceProduct = Adopt(sourceProduct);
      if (heldProduct == NULL_var || heldSource == NULL_var || heldSourceProduct == NULL_var ||
          !KOVComCmp(heldSource, oldMasterPoint))
        continue;

      // A parallel point is not redirected but made anew on the new master point, with the offset
      // and both modes of the old one, and then put in its place.
      if (newMasterPoint) {
        KOVL3gParallelPointData record;
        double offset = 0.0;
        int firstMode = 0, secondMode = 0;
        parallel->GetOffset(offset);
        parallel->GetFirstMode(firstMode);
        parallel->GetSecondMode(secondMode);
        record.SetAlgoDetailsForParallelPoint(offset, firstMode, secondMode);
        KOVISpecObject_var previous, nextReference, next;
        parallel->GetPreviousSlavePoint(Into(previous));
        parallel->GetNextMasterExtRef(Into(nextReference));
        parallel->GetNextSlavePoint(Into(next));
        KOVListValKOVBaseUnknown_var oldPoints, masterPoints, nextMasters, created;
        oldPoints.Append(KOVBaseUnknown_var(slavePoint.get()));
        masterPoints.Append(KOVBaseUnknown_var(newMasterPoint));
        // The next master is also stored as a reference and is resolved to its source for the
        // creation call. The list stays empty if there is none or it does not resolve.
        if (nextReference != NULL_var) {
          KOVBaseUnknown *nextProduct = nullptr, *nextSource = nullptr,
                         *nextSourceProduct = nullptr;
          KOVTevProdServices::GetImportFeatureSourceShallow(nextReference, nextProduct, nextSource,
                                                            nextSourceProduct, 0, 0, slaveObject);
          const KOVBaseUnknown_var a = Adopt(nextProduct), b = Adopt(nextSource),
                                   d = Adopt(nextSourceProduct);
          if (b != NULL_var)
            nextMasters.Append(b);
        }
        // One old point and one master point go in, so exactly one new point is expected; any
        // other number is a failure.
        if (FAILED(slave->CreateParallelRoutePtsWithLink(master, &record, previous, oldPoints,
                                                         masterPoints, nextMasters, created)) ||
            created.Size() != 1)
          return E_FAIL;
        const KOVIL3gParallelPoint_var made = Query<KOVIL3gParallelPoint>(created[1]);
        const KOVISpecObject_var madeFeature = Query<KOVISpecObject>(created[1]);
        if (made == NULL_var || madeFeature == NULL_var ||
            FAILED(slave->ReplacePoint(madeFeature, i, nullptr, 1, 0)))
          return E_FAIL;
        // Neighbouring slave points refer to each other's data, so both sides are mended: the one
        // before gets the new point's master reference as its next master, and the one after gets
        // the new point as its predecessor. Otherwise they would still refer to the replaced
        // point.
        if (const KOVIL3gParallelPoint_var before = Query<KOVIL3gParallelPoint>(previous);
            before != NULL_var) {
          KOVISpecObject_var madeReference;
          if (FAILED(made->GetCurrentMasterExtRef(Into(madeReference))))
            return E_FAIL;
          if (madeReference == NULL_var || FAILED(before->SetNextMasterExtRef(madeReference)))
            return E_FAIL;
        }
        if (const KOVIL3gParallelPoint_var after = Query<KOVIL3gParallelPoint>(next);
            after != NULL_var && FAILED(after->SetPreviousSlavePoint(madeFeature)))
          return E_FAIL;
      }
      // Runs in both cases, and last, once any new point is in place. With no new master this is
      // the only step: the slave point stays in its route and just loses its link to the old
      // master.
      if (FAILED(KOVL3dPortServices::BreakLink(currentReference)))
        return E_FAIL;
      // At most one point is handled for each connected route; the outer loop then moves on to the
      // next connection.
      break;
    }
  }
  return S_OK;
}
