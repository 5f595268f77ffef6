/*
 * Classifies electrical objects by the interfaces they answer, reads a segment's representation
 * and profile, and puts a segment's trays in order from one of its extremities. The tray ordering
 * is the one piece of geometry: it measures from the extremity's point to the ends of the outer
 * trays and turns the list round when the last tray is nearer. Six methods hand their arguments
 * straight to KOVFluElecServices and return its code. No method here reads or writes state of the
 * object, so none depends on an earlier call.
 */
#include "KOVL3dElecServices.h"

#include "KOVFluElecServices.h"
#include "KOVIL3dMultiBranchableInstance.h"
#include "KOVIL3dRoute.h"
#include "KOVITevBranch.h"
#include "KOVITevBranchSegment.h"
#include "KOVITevBranchSegmentExtremity.h"
#include "KOVITevSegmentProfileMgt.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dTolerances.h"
#include "KOVMathPoint.h"

using KOVL3d::Into;
using KOVL3d::kTrayEndDistanceToleranceMm;
using KOVL3d::PointAt;
using KOVL3d::QueryBase;

namespace {

constexpr int kRectangularProfile = 3;

// The position of the route's point at the index, in the route's own context.
long RoutePointPosition(KOVIL3dRoute* route, int index, KOVMathPoint& position) {
  const KOVISpecObject_var point = PointAt(route, index);
  if (point == NULL_var)
    return E_FAIL;
  return KOVL3dGeometryServices::GetMathPoint(point, position, route);
}

// The distance from the position to the nearer end of the tray.
long NearerEnd(KOVIL3dRoute* tray, const KOVMathPoint& from, double& distance) {
  // Route points are numbered from 1, so the two ends are 1 and count. A route with fewer than two
  // points has no pair of ends and fails.
  int count = 0;
  if (FAILED(tray->GetNumberOfPoints(count)) || count < 2)
    return E_FAIL;
  KOVMathPoint first, last;
  if (FAILED(RoutePointPosition(tray, 1, first)) || FAILED(RoutePointPosition(tray, count, last)))
    return E_FAIL;
  const double toFirst = from.DistanceTo(first), toLast = from.DistanceTo(last);
  // The last point is taken only when the first is farther by the tolerant comparison; ends that
  // compare as equal give the distance to the first.
  distance = KOVL3dMathServices::IsGreaterThan(toFirst, toLast, kTrayEndDistanceToleranceMm)
                 ? toLast
                 : toFirst;
  return S_OK;
}

}  // namespace

KOVL3dElecServices::KOVL3dElecServices() = default;
KOVL3dElecServices::~KOVL3dElecServices() = default;

// One of the three interfaces is enough. An object answering none is an answer, not an error: S_OK
// with valid at 0.
long KOVL3dElecServices::CheckIfValidElecEntity(KOVBaseUnknown* object, unsigned char& valid) {
  valid = 0;
  if (!object)
    return E_INVALIDARG;
  valid = KOVITevBranchSegment_var(object) != NULL_var || KOVITevBranch_var(object) != NULL_var ||
          KOVIL3dMultiBranchableInstance_var(object) != NULL_var;
  return S_OK;
}

// An object that is not a branch segment gives S_OK with representation untouched, so the code
// alone does not tell the caller that one was found.
long KOVL3dElecServices::GetElecSegmentRepresentation(const KOVISpecObject_var& segment,
                                                      KOVISpecObject_var& representation) {
  const KOVITevBranchSegment_var branchSegment = segment;
  if (branchSegment == NULL_var)
    return S_OK;
  return branchSegment->GetRepresentation(representation);
}

// The code follows the answer: S_OK with 1 for a rectangular profile, E_FAIL with 0 both for
// another profile type and for a profile that cannot be read. A null segment returns S_OK and
// leaves rectangular as the caller had it.
long KOVL3dElecServices::IsRectangularElecSeg(const KOVBaseUnknown_var& segment,
                                              unsigned char& rectangular) {
  if (segment == NULL_var)
    return S_OK;
  rectangular = 0;
  const KOVITevSegmentProfileMgt_var profiles = segment;
  if (profiles == NULL_var)
    return E_FAIL;
  KOVITevSegmentProfile_var profile;
  const long read = profiles->GetProfile(Into(profile), nullptr, nullptr);
  int type = 0;
  if (FAILED(read) || profile == NULL_var || FAILED(profile->GetProfileType(type)) ||
      type != kRectangularProfile)
    return E_FAIL;
  rectangular = 1;
  return S_OK;
}

// The list is either kept or reversed as a whole, never sorted tray by tray, so it must already
// follow the route in one direction or the other. Fewer than two trays, or a null argument, is
// S_OK with nothing done.
long KOVL3dElecServices::GetOrderedTraysFromSegmentFirstExtremity(
    const KOVBaseUnknown_var& segment, const KOVBaseUnknown_var& extremity,
    const KOVBaseUnknown_var& context, KOVListValKOVBaseUnknown_var& trays) {
  if (segment == NULL_var || extremity == NULL_var || context == NULL_var || trays.Size() < 2)
    return S_OK;
  if (KOVITevBranchSegment_var(segment) == NULL_var)
    return E_FAIL;
  const KOVBaseUnknown_var segmentBase = QueryBase(segment.get());
  const KOVBaseUnknown_var contextBase = QueryBase(context.get());
  KOVBaseUnknown_var multiBranchable;
  // The result serves only as a condition: a segment without a multi-branchable in this context is
  // refused before any distance is measured.
  const long retrieved = KOVFluElecServices::RetrieveMultiBranchable(
      segmentBase.get(), Into(multiBranchable), contextBase.get());
  if (FAILED(retrieved) || multiBranchable == NULL_var)
    return E_FAIL;

  const KOVITevBranchSegmentExtremity_var end = extremity;
  if (end == NULL_var)
    return E_FAIL;
  KOVISpecObject_var point;
  end->GetPoint(Into<KOVBaseUnknown>(point));
  KOVMathPoint from;
  if (point == NULL_var ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(point, from, contextBase.get())))
    return E_FAIL;

  // The list counts from 1. Only its two outer trays are measured; those between play no part in
  // the choice.
  const KOVIL3dRoute_var firstTray = trays[1], lastTray = trays[trays.Size()];
  double toFirst = 0.0, toLast = 0.0;
  if (firstTray == NULL_var || lastTray == NULL_var ||
      FAILED(NearerEnd(firstTray, from, toFirst)) || FAILED(NearerEnd(lastTray, from, toLast)))
    return E_FAIL;

  // With trays A, B, C whose outer distances are 900 for A and 100 for C, and a tolerance below
  // that gap, the list becomes C, B, A. Distances equal within the tolerance keep the given order.
  if (KOVL3dMathServices::IsGreaterThan(toFirst, toLast, kTrayEndDistanceToleranceMm)) {
    KOVListValKOVBaseUnknown_var reversed;
    for (int i = trays.Size(); i >= 1; --i)
      if (trays[i] != NULL_var)
        reversed.Append(trays[i]);
    // Null entries were skipped in the copy, so a list holding one comes out shorter and is left
    // as given rather than losing an entry.
    if (reversed.Size() == trays.Size())
      trays = reversed;
  }
  return S_OK;
}

long KOVL3dElecServices::GetMultiBranchableInContext(KOVBaseUnknown* object,
                                                     KOVBaseUnknown* context,
                                                     KOVBaseUnknown*& multiBranchable) {
  return KOVFluElecServices::GetMultiBranchableInContext(object, context, multiBranchable);
}

long KOVL3dElecServices::GetPLMReferenceFromSegment(const KOVBaseUnknown_var& segment,
                                                    KOVBaseUnknown_var& reference) {
  return KOVFluElecServices::GetPLMReferenceFromSegment(segment, reference);
}

long KOVL3dElecServices::GetSubTypeFromElecEntity(KOVBaseUnknown* entity, KOVBaseUnknown* other,
                                                  KOVUnicodeString& subType,
                                                  KOVUnicodeString& otherSubType,
                                                  unsigned char& flag) {
  return KOVFluElecServices::GetSubTypeFromElecEntity(entity, other, subType, otherSubType, flag);
}

long KOVL3dElecServices::GetSubtypeFromElecEntity(KOVBaseUnknown* entity,
                                                  KOVUnicodeString& subType) {
  return KOVFluElecServices::GetSubtypeFromElecEntity(entity, subType);
}

long KOVL3dElecServices::ListBundleSegments(KOVBaseUnknown* bundle,
                                            KOVListValKOVBaseUnknown_var& segments) {
  return KOVFluElecServices::ListBundleSegments(bundle, segments);
}

// The context comes last here but second in GetMultiBranchableInContext; both parameters are plain
// object pointers, so take care when replacing one call by the other.
long KOVL3dElecServices::RetrieveMultiBranchable(KOVBaseUnknown* object,
                                                 KOVBaseUnknown*& multiBranchable,
                                                 KOVBaseUnknown* context) {
  return KOVFluElecServices::RetrieveMultiBranchable(object, multiBranchable, context);
}
