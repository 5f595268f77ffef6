#pragma once
// Concrete route classes as another module writes them on top of the route adapter: a rigid
// and a flexible pipe, bound to the builder's default route types so that a route occurrence
// answers KOVIL3dRoute through the dictionary.
#include "KOVAL3dRouteFlexible.h"
#include "KOVAL3dRouteRigid.h"

namespace KOVTest {

// The geometric route of a route occurrence: the first KOVL3gGeomRoute feature under the part
// of its first feature container. E_FAIL with the variable empty when there is none.
long FindGeomRoute(KOVBaseUnknown* routeOccurrence, KOVISpecObject_var& geometricRoute);

class RigidPipe : public KOVAL3dRouteRigid {
 public:
  long GetGeomRoute(KOVISpecObject_var& geometricRoute) override;
  // Pipes take nothing from the objects a new route was made from.
  long SetAttributeOnNewRoute(KOVBaseUnknown* route, const KOVListValKOVBaseUnknown_var& objects,
                              int options) override;
};

class FlexiblePipe : public KOVAL3dRouteFlexible {
 public:
  long GetGeomRoute(KOVISpecObject_var& geometricRoute) override;
  long SetAttributeOnNewRoute(KOVBaseUnknown* route, const KOVListValKOVBaseUnknown_var& objects,
                              int options) override;
};

// Binds RigidPipe to "KOVPipingRigidRoute" and FlexiblePipe to "KOVPipingFlexibleRoute" as
// implementations of KOVIL3dRoute. Calling it again changes nothing.
void RegisterTestRoutes();

}  // namespace KOVTest
