/*
 * Answers a rigid pipe's route calls by passing them to the shared sample functions. The only
 * state declared here is the kept geometric route, which goes by reference into the look-up so
 * that it can be checked, replaced or cleared there. The parts and point calls hand over the pipe
 * itself, through which the helpers read and change its points.
 */
#include "RigidPipe.h"

#include "SampleRoutes.h"

namespace KOVSamples {

long RigidPipe::GetGeomRoute(KOVISpecObject_var& geometricRoute) {
  return KeptGeomRoute(GetImpl(), _geometricRoute, geometricRoute);
}

// The second index list and the extra list are accepted but not filled.
long RigidPipe::GetPartsOnRoute(const unsigned char& flag1, const unsigned char& flag2,
                                const unsigned char& flag3, KOVListPtrKOVBaseUnknown*& parts,
                                KOVRawCollint* indices1, KOVRawCollint*, KOVListPtrKOVBaseUnknown*,
                                KOVBaseUnknown_var context) {
  return PartsOnRoute(this, flag1, flag2, flag3, parts, indices1, context);
}

long RigidPipe::RemovePointsOptimized(const KOVRawCollint& indices,
                                      KOVListValKOVISpecObject_var& removedPoints,
                                      KOVListValKOVISpecObject_var& removedSupports,
                                      KOVBaseUnknown* context, unsigned char flag) {
  return RemovePointsForLater(this, indices, removedPoints, removedSupports, context, flag);
}

// Reports success without reading the arguments, leaving the new route unchanged.
long RigidPipe::SetAttributeOnNewRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&, int) {
  return S_OK;
}

long RigidPipe::SetAttributesFromParameters(KOVBaseUnknown* route,
                                            const KOVListValKOVBaseUnknown_var& parameters,
                                            KOVBaseUnknown*) {
  return AttributesFromParameters(route, parameters);
}

long RigidPipe::MigrateBranchPortsAndConnectionsToNewRoute(KOVIPrdObject* newRoute,
                                                           KOVIPrdObject* oldRoute, int start,
                                                           int end, unsigned char) {
  return MigrateRun(newRoute, oldRoute, start, end);
}

}  // namespace KOVSamples
