#pragma once
// What the sample pipes share: the look-up of a route's geometric route, and their binding to
// the builder's default route types.
#include "KOVBaseUnknown.h"
#include "KOVIL3dRoute.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVRawCollint.h"

namespace KOVSamples {

// The geometric route of a route occurrence: the first KOVL3gGeomRoute feature under the part
// of its first feature container. E_FAIL with the variable empty when there is none.
long FindGeomRoute(KOVBaseUnknown* routeOccurrence, KOVISpecObject_var& geometricRoute);
// The same through the route a pipe keeps: the kept one while it still stands in the
// occurrence's part, else the one found then, which is kept from then on. The adapter asks for
// the geometric route at nearly every call, and a search walks the part's children.
long KeptGeomRoute(KOVBaseUnknown* routeOccurrence, KOVISpecObject_var& kept,
                   KOVISpecObject_var& geometricRoute);

// What is on a route, as a pipe module knows it. Flags 0, 1, 0: the supports at the route's
// points, each with the point's index in the first index list; flags 1, 1, 1: the supports
// and the parts the route's points were imported from, each once, without indices; flags 1,
// 0, 0: the parts the route runs through, those with hole ports attached at the route's
// nodes, one entry for each such node with its index. A new
// list (the caller's) with one reference per object; any other flags give E_NOTIMPL.
long PartsOnRoute(KOVIL3dRoute* route, unsigned char flag1, unsigned char flag2,
                  unsigned char flag3, KOVListPtrKOVBaseUnknown*& parts, KOVRawCollint* indices,
                  const KOVBaseUnknown_var& context);

// The points at the indices taken off the route, the highest index first, each handed back
// with its companion (none: a null entry) for deletion afterwards, as a pipe module removes
// points whose features it deletes once a whole edit is done. The result of the last removal;
// E_INVALIDARG for an index outside the route's points, with nothing removed.
long RemovePointsForLater(KOVIL3dRoute* route, const KOVRawCollint& indices,
                          KOVListValKOVISpecObject_var& removedPoints,
                          KOVListValKOVISpecObject_var& companions, KOVBaseUnknown* context,
                          unsigned char flag);

// The attributes a new route takes from knowledge parameters: each parameter with a value is
// given to the route's attribute of its name, when the route has one. E_INVALIDARG for no
// route or a list element that is no parameter.
long AttributesFromParameters(KOVBaseUnknown* route,
                              const KOVListValKOVBaseUnknown_var& parameters);
// The branch ports and connections of a run of an old route's points moved onto a new route.
// The sample pipes keep neither apart from their points, which the route split re-imports,
// so nothing is left to move: S_OK for two routes and a run of old points (1 <= start <=
// end), E_INVALIDARG otherwise.
long MigrateRun(KOVIPrdObject* newRoute, KOVIPrdObject* oldRoute, int start, int end);

// Binds RigidPipe to "KOVPipingRigidRoute" and FlexiblePipe to "KOVPipingFlexibleRoute" as
// implementations of KOVIL3dRoute, in the stand-in's current world: call it once a model is
// made. Calling it again binds the same classes again, which changes nothing.
void RegisterSampleRoutes();

}  // namespace KOVSamples
