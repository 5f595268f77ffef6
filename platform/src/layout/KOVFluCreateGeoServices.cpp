/*
 * Makes, recognises and converts points on a curve that carry an integer mark under one key.
 * Creation builds the point with its own reference point and writes the mark, the query reads the
 * mark back, and the update gives an existing point on a curve a new curve, reference and offset
 * before marking it. The mark on the feature is what links the three calls, so they must keep
 * using the same key.
 */
#include "KOVFluCreateGeoServices.h"

#include "KOVIRPFPointOnCurve.h"
#include "control/Faults.h"
#include "layout/RPFPoints.h"

using KOVStandIn::Feature;

namespace {
// POF points are points on a curve marked so.
constexpr const char* kPOFMark = "POFPoint";
}  // namespace

long KOVFluCreateGeoServices::CreatePOFPoint(const KOVISpecObject_var& curve,
                                             const KOVIVrqParm_var& offset,
                                             const KOVMathPoint& first, const KOVMathPoint&,
                                             KOVBaseUnknown_var& point) {
  // Cleared before the first check, so that each early return leaves the caller with a null point.
  point = NULL_var;
  KOVStandIn::StandInCall standInCall("KOVFluCreateGeoServices::CreatePOFPoint");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* on = Feature::FromInterface(curve);
  if (!on || !offset)
    return E_INVALIDARG;
  auto* reference = new KOVStandIn::PointFeature(first, KOVUnicodeString("POFReference"));
  auto* made = new KOVStandIn::PointOnCurve(on, reference, offset->Value());
  // The reference point becomes a child of the new point, after which the creation's reference to
  // it can be given back.
  made->Append(reference);
  reference->Release();
  made->SetInteger(kPOFMark, 1);
  (on->Father() ? on->Father() : on)->Append(made);
  point = static_cast<KOVISpecObject*>(made);
  made->Release();
  return standInCall.Done(S_OK, point);
}

long KOVFluCreateGeoServices::IsPOFPoint(const KOVISpecObject_var& point, unsigned char& flag) {
  KOVStandIn::StandInCall standInCall("KOVFluCreateGeoServices::IsPOFPoint");
  if (standInCall.Fails())
    return E_FAIL;
  flag = 0;
  if (!point)
    return E_INVALIDARG;
  int mark = 0;
  // A point whose mark cannot be read, or reads 0, is a plain answer of 0 with S_OK, not an error.
  flag = SUCCEEDED(point->GetInteger(kPOFMark, mark)) && mark ? 1 : 0;
  return S_OK;
}

long KOVFluCreateGeoServices::UpdateAsPOFPoint(const KOVISpecObject_var& point,
                                               const KOVISpecObject_var& curve,
                                               const KOVISpecObject_var& reference,
                                               const KOVIVrqParm_var& offset) {
  KOVStandIn::StandInCall standInCall("KOVFluCreateGeoServices::UpdateAsPOFPoint");
  if (standInCall.Fails())
    return E_FAIL;
  KOVIRPFPointOnCurve_var onCurve = point.get();
  if (!onCurve || !curve || !reference || !offset)
    return E_INVALIDARG;
  // Starts null, so that a read which gives no parameter shows as an empty handle in the check
  // below.
  KOVIVrqParm* parameter = nullptr;
  onCurve->GetOffsetParameter(parameter);
  KOVIVrqParm_var held;
  held.Attach(parameter);
  // Evaluated left to right: the offset's value is copied only once the curve and the reference
  // are accepted. The mark comes last, so a failed step never newly marks the point.
  if (FAILED(onCurve->SetCurve(curve)) || FAILED(onCurve->SetReferencePoint(reference)) || !held ||
      FAILED(held->ValuateFrom(offset)))
    return E_FAIL;
  return standInCall.Done(point->SetInteger(kPOFMark, 1));
}
