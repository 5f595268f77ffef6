/*
 * Navigates from model objects to the part, axis system or sweep that belongs to them, and
 * computes frames along a route. GetPart builds on GetPartContainer, which accepts a container, a
 * feature or an occurrence. One GetNodeAxisSystem calculates axes from the route's points, while
 * the other looks for an existing axis system feature. GetSweepFromRoute goes from a route to its
 * sweep, and GetOreintationforSweep goes back from the sweep to the route to read its orientation.
 * Interface pointers are returned through output arguments, and nothing is stored here.
 */
#include "KOVL3gMdlServices.h"

#include <cmath>
#include <vector>

#include "KOVIMf3DAxisSystem.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPrtContainer.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/LayoutLookup.h"
#include "layout/Sweep.h"

long KOVL3gMdlServices::GetPartContainer(KOVBaseUnknown* object, KOVBaseUnknown*& container) {
  container = nullptr;
  if (!object)
    return E_INVALIDARG;
  // The three interfaces are tried in a fixed order, and the first one the object supports decides
  // the branch.
  if (KOVIPrtContainer_var own = object) {
    container = own;
    container->AddRef();
    return S_OK;
  }
  // A feature ends the search here even when it has no container, so the occurrence branch is not
  // tried for it.
  if (KOVISpecObject_var feature = object)
    return SUCCEEDED(feature->GetFeatContainer(container)) && container ? S_OK : E_FAIL;
  if (KOVIPLMNavOccurrence_var occurrence = object) {
    KOVListValKOVBaseUnknown_var representations;
    occurrence->ListRepOccurrences(representations);
    // The first representation that is a part container wins, and later ones are not looked at.
    for (const KOVBaseUnknown_var& representation : representations)
      if (KOVIPrtContainer_var part = representation.get()) {
        container = part;
        container->AddRef();
        return S_OK;
      }
  }
  return E_FAIL;
}

long KOVL3gMdlServices::GetPart(KOVBaseUnknown* object, KOVISpecObject*& part) {
  KOVStandIn::StandInCall standInCall("KOVL3gMdlServices::GetPart");
  if (standInCall.Fails())
    return E_FAIL;
  part = nullptr;
  KOVBaseUnknown* container = nullptr;
  const long rc = GetPartContainer(object, container);
  if (FAILED(rc))
    return rc;
  // The handle takes its own reference before the one from GetPartContainer is released, so the
  // container stays alive while its part is read.
  KOVIPrtContainer_var held(container);
  container->Release();
  if (!held || FAILED(held->GetPart(part)) || !part)
    return E_FAIL;
  return S_OK;
}

long KOVL3gMdlServices::GetNodeAxisSystem(KOVIL3gGeomRoute* route, int index, KOVMathAxis& axis) {
  KOVStandIn::StandInCall standInCall("KOVL3gMdlServices::GetNodeAxisSystem");
  if (standInCall.Fails())
    return E_FAIL;
  if (!route)
    return E_INVALIDARG;
  std::vector<KOVMathPoint> points;
  if (FAILED(KOVStandIn::RoutePoints(route, points)))
    return E_FAIL;
  const int count = static_cast<int>(points.size());
  // Indexes run from 1, and at least two points are needed to give a direction.
  if (count < 2 || index < 1 || index > count)
    return E_FAIL;
  const auto at = [&points](int i) { return points[static_cast<std::size_t>(i - 1)]; };
  // A node looks towards the next one, and the last node reuses the segment that arrives at it.
  // With three points, indexes 2 and 3 both get point 3 minus point 2.
  KOVMathVector first = index < count ? at(index + 1) - at(index) : at(count) - at(count - 1);
  // Two coincident points have no direction, so no frame can be built.
  if (!first.Normalize())
    return E_FAIL;
  // Close to vertical, Z ^ first would nearly vanish, so Y becomes the helper direction.
  const KOVMathVector up =
      std::fabs(first.GetZ()) > 1.0 - 1e-9 ? KOVMathVector(0, 1, 0) : KOVMathVector(0, 0, 1);
  // The order of the products keeps the frame right-handed. For first (1,0,0), second is (0,1,0)
  // and third (0,0,1); for first (0,0,1), they are (1,0,0) and (0,1,0).
  KOVMathVector second = up ^ first;
  second.Normalize();
  axis = KOVMathAxis(at(index), first, second, first ^ second);
  return S_OK;
}

long KOVL3gMdlServices::GetNodeAxisSystem(KOVISpecObject* point, KOVISpecObject*& axisSystem) {
  axisSystem = nullptr;
  if (!point)
    return E_INVALIDARG;
  KOVISpecObject* linked = nullptr;
  // An explicit link takes precedence over the father. Its pointer is passed on as GetSpecObject
  // gave it, with no AddRef here.
  if (point->GetSpecObject("NodeAxisSystem", linked) == S_OK && linked) {
    axisSystem = linked;
    return S_OK;
  }
  KOVISpecObject_var father;
  father.Attach(point->GetFather());
  if (KOVIMf3DAxisSystem_var frame = father.get()) {
    axisSystem = father;
    // The local handle drops its reference on return, so the caller needs one of its own.
    axisSystem->AddRef();
    return S_OK;
  }
  // Finding no axis system is not an error: SUCCEEDED holds for S_FALSE too, so callers must test
  // the code or the pointer.
  return S_FALSE;
}

long KOVL3gMdlServices::GetSweepFromRoute(KOVISpecObject* geometricRoute, KOVISpecObject*& sweep) {
  sweep = nullptr;
  KOVStandIn::StandInCall standInCall("KOVL3gMdlServices::GetSweepFromRoute");
  if (standInCall.Fails())
    return E_FAIL;
  auto* route = KOVStandIn::GeomRoute::FromInterface(geometricRoute);
  if (!route)
    return E_FAIL;
  for (KOVStandIn::Feature* child : route->Children()) {
    if (!dynamic_cast<KOVStandIn::SweepSet*>(child))
      continue;
    // Sweeps sit one level down, inside a sweep set, and one that names another route is passed
    // over.
    for (KOVStandIn::Feature* inSet : child->Children())
      if (auto* found = dynamic_cast<KOVStandIn::Sweep*>(inSet); found && found->Route() == route) {
        sweep = static_cast<KOVISpecObject*>(found);
        sweep->AddRef();
        return standInCall.Done(S_OK, sweep);
      }
  }
  return E_FAIL;
}

long KOVL3gMdlServices::GetOreintationforSweep(KOVISpecObject* sweep, KOVMathVector& reference,
                                               KOVMathVector& side) {
  KOVStandIn::StandInCall standInCall("KOVL3gMdlServices::GetOreintationforSweep");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Sweep* model = KOVStandIn::Sweep::FromInterface(sweep);
  KOVStandIn::GeomRoute* route = model ? model->Route() : nullptr;
  if (!route)
    return E_FAIL;
  int mode = 0;
  KOVMathVector orientation;
  route->GetOrientation(mode, orientation);
  std::vector<KOVMathPoint> points;
  // The X direction serves when the route cannot give two points.
  KOVMathVector start(1, 0, 0);
  if (SUCCEEDED(KOVStandIn::RoutePoints(route, points)) && points.size() >= 2)
    start = points[1] - points[0];
  // The side is the unit vector across both the first segment and the orientation: (5,0,0) ^
  // (0,0,1) is (0,-5,0), which becomes (0,-1,0). Parallel inputs have no such vector and give a
  // zero side, still with S_OK.
  KOVMathVector across = start ^ orientation;
  if (!across.Normalize())
    across = KOVMathVector();
  reference = orientation;
  side = across;
  return S_OK;
}
