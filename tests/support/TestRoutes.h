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

// What is on a route, as a pipe module knows it. Flags 0, 1, 0: the supports at the route's
// points, each with the point's index in the first index list; flags 1, 1, 1: the supports
// and the parts the route's points were imported from, each once, without indices. A new
// list (the caller's) with one reference per object; any other flags give E_NOTIMPL.
long PartsOnRoute(KOVIL3dRoute* route, unsigned char flag1, unsigned char flag2,
                  unsigned char flag3, KOVListPtrKOVBaseUnknown*& parts, KOVRawCollint* indices,
                  const KOVBaseUnknown_var& context);

class RigidPipe : public KOVAL3dRouteRigid {
 public:
  long GetGeomRoute(KOVISpecObject_var& geometricRoute) override;
  long GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                       const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                       KOVRawCollint* indices1, KOVRawCollint* indices2,
                       KOVListPtrKOVBaseUnknown* extra, KOVBaseUnknown_var context) override;
  // Pipes take nothing from the objects a new route was made from.
  long SetAttributeOnNewRoute(KOVBaseUnknown* route, const KOVListValKOVBaseUnknown_var& objects,
                              int options) override;
};

class FlexiblePipe : public KOVAL3dRouteFlexible {
 public:
  long GetGeomRoute(KOVISpecObject_var& geometricRoute) override;
  long GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                       const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                       KOVRawCollint* indices1, KOVRawCollint* indices2,
                       KOVListPtrKOVBaseUnknown* extra, KOVBaseUnknown_var context) override;
  long SetAttributeOnNewRoute(KOVBaseUnknown* route, const KOVListValKOVBaseUnknown_var& objects,
                              int options) override;
};

// Binds RigidPipe to "KOVPipingRigidRoute" and FlexiblePipe to "KOVPipingFlexibleRoute" as
// implementations of KOVIL3dRoute. Calling it again changes nothing.
void RegisterTestRoutes();

}  // namespace KOVTest
