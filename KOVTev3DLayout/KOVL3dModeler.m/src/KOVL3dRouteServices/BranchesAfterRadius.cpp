// Branches after a bend-radius change: a branch anchored on a bend node of its main route sits
// at an offset measured along the main route's curve, which a new radius lengthens or shortens
// through the bend. Its offset is corrected by the exact change of the curve length between the
// middle of the bend arc and the straight leg after it.
#include <cmath>

#include "KOVIL3dRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVRawColldouble.h"

using KOVL3d::Adopt;
using KOVL3d::Into;

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

// The index (from 1) of the point among the route's points, by identity; 0 when it is none.
int IndexAmong(const KOVListValKOVISpecObject_var& points, KOVBaseUnknown* point) {
  for (int i = 1; i <= points.Size(); ++i)
    if (KOVL3d::Identity(points[i]) == KOVL3d::Identity(point))
      return i;
  return 0;
}

// The offset (metres) of a branch anchored at a bend of the angle once the radius went from
// before to after (mm): half the arc and the setback of the bend change with the radius.
double CorrectedOffset(double offset, double angle, double after, double before) {
  const double half = std::tan(angle / 2.0);
  return (kMillimetresPerMetre * offset - 0.5 * angle * before - (half * after - half * before) +
          0.5 * angle * after) /
         kMillimetresPerMetre;
}

// Corrects the offset of the branch's point on curve on the main route; E_FAIL when any piece
// is missing or a step fails.
long CorrectBranch(const KOVBaseUnknown_var& branch, const KOVBaseUnknown_var& route,
                   const KOVListValKOVISpecObject_var& points, const KOVRawColldouble& angles,
                   double after, double before) {
  if (branch == NULL_var)
    return E_FAIL;
  KOVBaseUnknown_var found;
  KOVISpecObject* branchPoint = nullptr;
  const long rc = KOVL3dUpdatePartServices::GetThePtOnCurveOnMainRoute(
      branch, route, KOVBaseUnknown_var(), found, branchPoint);
  KOVISpecObject_var heldBranchPoint = Adopt(branchPoint);
  KOVIRPFPointOnCurve_var pointOnCurve = found;
  if (FAILED(rc) || pointOnCurve == NULL_var)
    return E_FAIL;
  KOVISpecObject_var reference;
  pointOnCurve->GetReferencePoint(Into(reference));
  const int node = reference != NULL_var ? IndexAmong(points, reference) : 0;
  if (node < 1 || node > angles.Size())
    return E_FAIL;
  const double angle = angles[node];
  // A straight node or an end: the curve beside it does not change.
  if (!(angle < 0.0 || angle > 0.0))
    return S_OK;
  KOVIVrqParm_var offset;
  pointOnCurve->GetOffsetParameter(Into(offset));
  if (offset == NULL_var)
    return E_FAIL;
  if (FAILED(offset->Valuate(CorrectedOffset(offset->Value(), angle, after, before))) ||
      FAILED(pointOnCurve->SetOffsetParameter(offset)))
    return E_FAIL;
  return S_OK;
}

}  // namespace

long KOVL3dRouteServices::ManageBranchInCaseOfRadiusChange(KOVBaseUnknown_var& route, double after,
                                                           double before) {
  KOVITevRoute_var technological = route;
  KOVIL3dRoute_var layout = route;
  if (technological == NULL_var || layout == NULL_var)
    return E_FAIL;
  KOVListValKOVISpecObject_var points;
  KOVRawColldouble angles;
  if (FAILED(layout->GetAllPoints(points)) || FAILED(layout->GetNodeBendAngles(angles)) ||
      points.Size() == 0 || angles.Size() == 0)
    return E_FAIL;
  // One angle per point, indexed like them: a shorter list is one whose points could not all be
  // read.
  if (angles.Size() != points.Size())
    return E_FAIL;
  KOVListValKOVBaseUnknown_var branches;
  if (FAILED(technological->ListObjectsAtBranchPorts(branches, 1)))
    return E_FAIL;
  for (int i = 1; i <= branches.Size(); ++i)
    if (FAILED(CorrectBranch(branches[i], route, points, angles, after, before)))
      return E_FAIL;
  return S_OK;
}
