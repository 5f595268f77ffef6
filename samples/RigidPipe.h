#pragma once
// A rigid pipe as another module of the host writes it on top of the route
// adapter: it finds its geometric route under its own part once and keeps it, and takes
// nothing from the objects a new route is made from. It lists the parts on it as
// PartsOnRoute (SampleRoutes.h) does.
#include "KOVAL3dRouteRigid.h"

namespace KOVSamples {

class RigidPipe : public KOVAL3dRouteRigid {
 public:
  long GetGeomRoute(KOVISpecObject_var& geometricRoute) override;
  long GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                       const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                       KOVRawCollint* indices1, KOVRawCollint* indices2,
                       KOVListPtrKOVBaseUnknown* extra, KOVBaseUnknown_var context) override;
  long RemovePointsOptimized(const KOVRawCollint& indices,
                             KOVListValKOVISpecObject_var& removedPoints,
                             KOVListValKOVISpecObject_var& removedSupports, KOVBaseUnknown* context,
                             unsigned char flag) override;
  long SetAttributeOnNewRoute(KOVBaseUnknown* route, const KOVListValKOVBaseUnknown_var& objects,
                              int options) override;
  long SetAttributesFromParameters(KOVBaseUnknown* route,
                                   const KOVListValKOVBaseUnknown_var& parameters,
                                   KOVBaseUnknown* options) override;
  long MigrateBranchPortsAndConnectionsToNewRoute(KOVIPrdObject* newRoute, KOVIPrdObject* oldRoute,
                                                  int start, int end, unsigned char flag) override;

 private:
  KOVISpecObject_var _geometricRoute;  // kept from the first look-up
};

}  // namespace KOVSamples
