// Branch ports on moved pipes: after the pipe rewriting, the branches resting on a moved
// point of a rewritten pipe have their offsets corrected by the length of the move, so that
// they keep their place along the pipe. Rigid branches keep their offset as an attribute of
// their branch point; branch routes as the offset parameter of their point on curve.
#include "KOVIPLMNavOccurrence.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevAttribute.h"
#include "KOVITevBranchPortsMgr.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dAdjustRouteData.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dUpdatePartServices.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVTevProdServices.h"
#include "KOVTevServListTool.h"
#include "KOVTevSpecUpdate.h"

using KOVL3d::Adopt;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {

const char* const kBranchOffsetAttribute = "Branch curve offset length";

// The pipe of one record, with the views the corrections read.
struct Pipe {
  KOVBaseUnknown_var route;
  KOVIPLMNavOccurrence_var occurrence;
  KOVITevRoute_var tevRoute;
};

// The checks both corrections start with, and the lookup list of the modified points.
// E_INVALIDARG for no record or no modified point; E_FAIL for an empty
// modified point.
long StartChecks(const KOVListPtrKOVBaseUnknown* records,
                 const KOVListValKOVISpecObject_var& modifiedPoints,
                 KOVListValKOVBaseUnknown_var& lookup) {
  if (!records || records->Size() < 1 || modifiedPoints.Size() < 1)
    return E_INVALIDARG;
  for (int i = 1; i <= modifiedPoints.Size(); ++i) {
    if (modifiedPoints[i] == NULL_var)
      return E_FAIL;
    lookup.Append(KOVBaseUnknown_var(modifiedPoints[i].get()));
  }
  return S_OK;
}

// The record's pipe; false when the record or a view of its route is missing.
bool PipeOf(KOVBaseUnknown* entry, Pipe& pipe) {
  const auto* record = entry ? dynamic_cast<const KOVL3dAdjustRouteData*>(entry) : nullptr;
  if (!record)
    return false;
  int side = 0, nodeIndex = 0;
  KOVMathVector vector;
  record->GetRouteData(pipe.route, side, nodeIndex, vector, nullptr);
  pipe.occurrence = Query<KOVIPLMNavOccurrence>(pipe.route);
  pipe.tevRoute = Query<KOVITevRoute>(pipe.route);
  return pipe.route != NULL_var && pipe.occurrence != NULL_var && pipe.tevRoute != NULL_var;
}

bool Listed(const KOVListValKOVBaseUnknown_var& lookup, KOVBaseUnknown* point) {
  return KOVTevServListTool::LocateInList(lookup, point) >= 1;
}

// Corrects the offset parameter of the point on curve by the move's length (metres), in the
// sense from the point towards its reference point; applied stays false when that direction
// is not along the move. E_FAIL when a position cannot be read or the value not written.
long CorrectOffset(const KOVISpecObject_var& pointOnCurve, const KOVISpecObject_var& reference,
                   KOVIVrqParm* offset, const KOVMathVector& move, bool& applied) {
  applied = false;
  KOVMathPoint onCurve, anchor;
  if (FAILED(KOVL3dGeometryServices::GetMathPoint(pointOnCurve, onCurve)) ||
      FAILED(KOVL3dGeometryServices::GetMathPoint(reference, anchor)))
    return E_FAIL;
  unsigned char parallel = 0, opposite = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(anchor - onCurve, move, parallel,
                                                KOVL3d::kParallelToleranceRad, nullptr, &opposite);
  if (parallel != 1)
    return S_OK;
  const double length = move.Norm() / 1000.0;
  const double value = offset->Value() + (opposite == 1 ? -length : length);
  if (FAILED(offset->Valuate(value)))
    return E_FAIL;
  applied = true;
  return S_OK;
}

}  // namespace

long KOVL3dUpdatePartServices::ManageRigidBranchPortPositionOnAffectedPipes(
    const KOVListPtrKOVBaseUnknown*& records, const KOVListValKOVISpecObject_var& modifiedPoints,
    const KOVMathVector& move) {
  KOVListValKOVBaseUnknown_var lookup;
  if (const long rc = StartChecks(records, modifiedPoints, lookup); rc != S_OK)
    return rc;
  for (int r = 1; r <= records->Size(); ++r) {
    Pipe pipe;
    if (!PipeOf((*records)[r], pipe))
      return E_FAIL;
    KOVBaseUnknown_var reference;
    pipe.occurrence->GetRelatedReference(Into(reference));
    const KOVITevBranchPortsMgr_var manager = Query<KOVITevBranchPortsMgr>(reference);
    if (manager == NULL_var)
      return E_FAIL;
    KOVListValKOVBaseUnknown_var ports, objects;
    KOVListValKOVMathPoint positions;
    if (FAILED(manager->ListBranchPorts(ports, objects, positions)) ||
        ports.Size() != objects.Size())
      return E_FAIL;
    KOVListValKOVBaseUnknown_var branches;
    if (FAILED(pipe.tevRoute->ListObjectsAtBranchPorts(branches, 1)) || branches.Size() < 1 ||
        branches.Size() != objects.Size())
      continue;

    for (int i = 1; i <= branches.Size(); ++i) {
      KOVBaseUnknown_var pointOnCurve;
      KOVISpecObject_var branchPoint;
      const KOVBaseUnknown_var object = objects[i];
      const long found =
          GetThePtOnCurveOnMainRoute(object, pipe.route, object, pointOnCurve, Into(branchPoint));
      const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(pointOnCurve);
      if (FAILED(found) || branchPoint == NULL_var || onCurve == NULL_var)
        return E_FAIL;
      KOVISpecObject_var referencePoint;
      onCurve->GetReferencePoint(Into(referencePoint));
      if (referencePoint == NULL_var)
        return E_FAIL;
      if (!Listed(lookup, referencePoint))
        continue;

      const KOVITevAttribute_var attributes = Query<KOVITevAttribute>(branchPoint);
      KOVIVrqParm_var offset;
      if (attributes == NULL_var ||
          FAILED(attributes->GetAttribute(KOVUnicodeString(kBranchOffsetAttribute), Into(offset))))
        return E_FAIL;
      if (offset == NULL_var || offset->HasValue() == 0)
        return E_FAIL;
      bool applied = false;
      if (FAILED(CorrectOffset(Query<KOVISpecObject>(pointOnCurve), referencePoint, offset, move,
                               applied)))
        return E_FAIL;
      if (FAILED(attributes->SetAttribute(KOVUnicodeString(kBranchOffsetAttribute), offset)))
        return E_FAIL;
    }
  }
  return S_OK;
}

long KOVL3dUpdatePartServices::ManageFlexBranchPortPositionOnAffectedPipes(
    const KOVListPtrKOVBaseUnknown*& records, const KOVListValKOVISpecObject_var& modifiedPoints,
    const KOVMathVector& move) {
  KOVListValKOVBaseUnknown_var lookup;
  if (const long rc = StartChecks(records, modifiedPoints, lookup); rc != S_OK)
    return rc;
  for (int r = 1; r <= records->Size(); ++r) {
    Pipe pipe;
    if (!PipeOf((*records)[r], pipe))
      return E_FAIL;
    KOVListValKOVBaseUnknown_var branches;
    if (FAILED(pipe.tevRoute->ListBranches(branches)))
      return E_FAIL;
    for (int b = 1; b <= branches.Size(); ++b) {
      KOVListValKOVBaseUnknown_var pointsOnCurve;
      GetThePtOnCurveOnBranchRoute(branches[b], pipe.route, pointsOnCurve);
      for (int k = 1; k <= pointsOnCurve.Size(); ++k) {
        const KOVIRPFPointOnCurve_var onCurve = Query<KOVIRPFPointOnCurve>(pointsOnCurve[k]);
        if (onCurve == NULL_var)
          return E_FAIL;
        KOVISpecObject_var referencePoint;
        onCurve->GetReferencePoint(Into(referencePoint));
        if (referencePoint == NULL_var)
          return E_FAIL;
        // The reference is a copy imported from the pipe: its source is the pipe's point.
        KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
        const long read = KOVTevProdServices::GetImportFeatureSourceShallow(
            referencePoint, product, source, sourceProduct, 0, 0, pipe.route);
        const KOVBaseUnknown_var heldProduct = Adopt(product), heldSource = Adopt(source),
                                 heldSourceProduct = Adopt(sourceProduct);
        if (FAILED(read) || heldSource == NULL_var)
          return E_FAIL;
        if (!Listed(lookup, heldSource))
          continue;

        KOVIVrqParm_var offset;
        if (FAILED(onCurve->GetOffsetParameter(Into(offset))))
          return E_FAIL;
        if (offset == NULL_var || offset->HasValue() == 0)
          return E_FAIL;
        bool applied = false;
        const KOVISpecObject_var feature = Query<KOVISpecObject>(onCurve);
        if (FAILED(CorrectOffset(feature, referencePoint, offset, move, applied)))
          return E_FAIL;
        if (!applied)
          continue;
        if (FAILED(onCurve->SetOffsetParameter(offset)))
          return E_FAIL;
        KOVTevSpecUpdate::UpdateSP(feature, 0, KOVUnicodeString());
      }
    }
  }
  return S_OK;
}
