#include "KOVAL3dRoute.h"

#include "KOVError.h"
#include "KOVIAlias.h"
#include "KOVIL3dInsulatedRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVITevAppObject.h"
#include "KOVTevServInternalError.h"
#include "KOVTevSpecUpdate.h"
#include "ZRTTkCompatCtx.h"

KOVAL3dRoute::KOVAL3dRoute() = default;

KOVAL3dRoute::~KOVAL3dRoute() = default;

// ---------------------------------------------------------------- port import and connections

long KOVAL3dRoute::ImportPorts(KOVL3dPartPositionData*, KOVRawCollint&, KOVIVrqParm*, const int&,
                               const int&, const int&, KOVBaseUnknown*, unsigned char, const int&,
                               KOVIVrqParm*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemoveConnection(const int&, KOVBaseUnknown*) {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- points

long KOVAL3dRoute::AddPoint(const KOVISpecObject*, int, KOVBaseUnknown*, int,
                            const KOVListPtrKOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::AddPoints(const KOVListValKOVISpecObject_var&, int, const int&, KOVBaseUnknown*,
                             int, const KOVListPtrKOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPoint(const int&, KOVISpecObject*& point) {
  point = nullptr;
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemovePoint(const int&, KOVBaseUnknown*, int, unsigned char, int*,
                               KOVRawCollint*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemovePoints(const KOVRawCollint&, KOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemovePointsOptimized(const KOVRawCollint&, KOVListValKOVISpecObject_var&,
                                         KOVListValKOVISpecObject_var&, KOVBaseUnknown*,
                                         unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::DeleteRemovedPointsOptimized(const KOVIPLMNavOccurrence_var&,
                                                KOVListValKOVISpecObject_var&,
                                                KOVListValKOVISpecObject_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ReplacePoint(const KOVISpecObject*, int, KOVBaseUnknown*, unsigned char,
                                unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetNumberOfPoints(int& count) {
  count = 0;
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetAllPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetOnlyManufacturingPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetGeomRoute(KOVISpecObject_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetDefaultRadius(double& radius) {
  radius = 0.0;
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPointRadius(const int&, double& radius) {
  radius = 0.0;
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- picks on the route

long KOVAL3dRoute::GetClosestExtremity(KOVBaseUnknown*, const KOVMathPoint&, void*&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetClosestExtremity(KOVBaseUnknown*, const KOVMathPoint&, KOVBaseUnknown*&,
                                       int&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetClosestNode(KOVBaseUnknown*, const KOVMathPoint&, void*&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetSelectedSegment(KOVBaseUnknown*, const KOVMathPoint&, int&, int*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown*, const KOVMathPoint&, void*&, KOVMathPoint&,
                                       KOVMathPoint&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown*, int&, KOVMathPoint&, KOVMathPoint&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetSegmentExtremity(KOVBaseUnknown*, const KOVMathPoint&, int&, KOVMathPoint&,
                                       KOVMathPoint&, unsigned char) {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- update, nodes and links

long KOVAL3dRoute::Update(KOVBaseUnknown* object) {
  // The name the user knows the route by: the application's typed alias, else the geometric
  // route's. It only serves the update and its error message.
  KOVUnicodeString name;
  KOVITevAppObject_var appObject = GetImpl(0);
  if (appObject != NULL_var) {
    void* typed = nullptr;
    if (SUCCEEDED(appObject->QueryTypedInterface(IID_KOVIAlias, &typed)) && typed) {
      KOVIAlias_var alias;
      alias.Attach(static_cast<KOVIAlias*>(typed));
      name = alias->GetAlias();
    }
  }

  long rc = S_OK;
  try {
    ZRTTkCompatCtx guard;
    KOVISpecObject_var geometricRoute;
    GetGeomRoute(geometricRoute);
    if (geometricRoute != NULL_var) {
      if (name.IsNull()) {
        KOVIAlias_var alias = geometricRoute;
        if (alias != NULL_var)
          name = alias->GetAlias();
      }
      rc = KOVTevSpecUpdate::UpdateSP(geometricRoute, 1, name);
      if (FAILED(rc))
        return rc;
    }
    KOVIL3dInsulatedRoute_var insulated = object;
    if (insulated != NULL_var)
      return insulated->UpdateInsulation();
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    auto* updateError = new KOVTevServInternalError("L3dUpdateError", "KOVTev3DLayout");
    updateError->SetNLSParameters(1, &name);
    updateError->SetInformationOnErrorType(3);
    KOVError::KOVCleanLastError();
    // The new error becomes the process's last error; only the caught one is released here.
    rc = KOVError::GetReturn(2, updateError, nullptr,
                             "KOVTev3DLayout\\KOVL3dModeler.m\\src\\KOVAL3dRoute", __LINE__);
    Flush(error);
  }
  return rc;
}

long KOVAL3dRoute::ListAssociatedNodes(const int&, const KOVIPLMNavOccurrence_var&,
                                       KOVL3dRouteNodeData*&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::UpdatePortLinks(const KOVIL3dRoute_var&, const KOVIPLMNavOccurrence_var&,
                                   const int&, const int&, KOVBaseUnknown*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ManageMergePortLinks(const KOVIPLMNavOccurrence_var&, const KOVRawCollint&,
                                        const KOVRawCollint&, KOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetAlignmentDirection(KOVBaseUnknown*, const int&, KOVMathDirection&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetRouteOrientation(KOVBaseUnknown*, int&, KOVMathVector&) {
  return E_NOTIMPL;
}

unsigned char KOVAL3dRoute::IsFlexibleRoute(KOVISpecObject_var& flexibleCurve) {
  try {
    ZRTTkCompatCtx guard;
    KOVISpecObject_var geometricRoute;
    GetGeomRoute(geometricRoute);
    if (geometricRoute == NULL_var)
      return 0;
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    if (geometry != NULL_var) {
      // A rigid route gives no curve and leaves the caller's variable as it was.
      KOVISpecObject* curve = nullptr;
      geometry->GetFlexibleCurve(curve);
      if (curve)
        flexibleCurve.Attach(curve);
    }
    return flexibleCurve != NULL_var ? 1 : 0;
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    Flush(error);
  }
  return 0;
}

long KOVAL3dRoute::IsConnected(int, KOVBaseUnknown_var&, int&, int, KOVBaseUnknown*,
                               unsigned char*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::IsCompatible(KOVBaseUnknown*, unsigned char&, KOVListValKOVUnicodeString*,
                                KOVListPtrKOVBaseUnknown*, KOVListPtrKOVBaseUnknown*,
                                KOVRawCollint*, KOVRawCollint*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetNodeBendAngles(KOVRawColldouble&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetSegmentStraightLengths(KOVRawColldouble&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::MigrateBranchPortsAndConnectionsToNewRoute(KOVIPrdObject*, KOVIPrdObject*, int,
                                                              int, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetSupportFromRouteNode(const KOVIL3dRoute_var&, const int&, KOVIPrdObject_var&,
                                           unsigned char&, int&, KOVISpecObject*,
                                           KOVBaseUnknown_var) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ListAssociatedNodesForSupport(const int&, const KOVIPLMNavOccurrence_var&,
                                                 KOVL3dRouteNodeData*&, unsigned char&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ListAssociatedNodesFromOffestPoint(const int&, const KOVIPLMNavOccurrence_var&,
                                                      KOVL3dRouteNodeData*&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetPartsOnRoute(const unsigned char&, const unsigned char&, const unsigned char&,
                                   KOVListPtrKOVBaseUnknown*&, KOVRawCollint*, KOVRawCollint*,
                                   KOVListPtrKOVBaseUnknown*, KOVBaseUnknown_var) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ReplaceComputedPtByRealPt(const int&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::UpdateGuideCurve(unsigned char* errorFlag) {
  if (errorFlag)
    *errorFlag = 0;
  try {
    ZRTTkCompatCtx guard;
    KOVISpecObject_var geometricRoute;
    if (FAILED(GetGeomRoute(geometricRoute)) || geometricRoute == NULL_var)
      return E_FAIL;
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    if (geometry == NULL_var)
      return E_FAIL;
    KOVISpecObject* curve = nullptr;
    const long rc = geometry->GetGuideCurve(curve, 1);
    KOVISpecObject_var guideCurve;
    guideCurve.Attach(curve);
    if (FAILED(rc) || guideCurve == NULL_var)
      return E_FAIL;
    KOVTevSpecUpdate::UpdateSP(guideCurve, 1, KOVUnicodeString());
    return S_OK;
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    if (errorFlag)
      *errorFlag = 1;
    Flush(error);
  }
  return S_OK;
}

// ---------------------------------------------------------------- parallel routes, removed points

long KOVAL3dRoute::CreateParallelRoutePtsWithLink(KOVIL3dRoute*, KOVL3gParallelPointData*,
                                                  KOVISpecObject*, KOVListPtrKOVMathPoint&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::CreateParallelRoutePtsWithLink(KOVIL3dRoute*, KOVL3gParallelPointData*,
                                                  KOVISpecObject*, KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&,
                                                  KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::DeleteRemovedPoints(KOVListValKOVISpecObject_var&) {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- slave routes

long KOVAL3dRoute::SetAttributeOnRoute(KOVBaseUnknown*, const KOVListValKOVBaseUnknown_var&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ModifySlaveRoutes(KOVRawCollint&, KOVRawCollint&, KOVListValKOVBaseUnknown_var&,
                                     KOVRawCollPV&, KOVRawCollPV&, KOVRawCollPV&, KOVRawCollPV&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::SlaveRouteDetails(KOVListValKOVBaseUnknown_var&, KOVRawCollPV&, KOVRawCollPV&,
                                     KOVRawCollPV&, KOVRawCollPV&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ReplacePointOnRouteWithParallelPoint(KOVIL3gParallelPoint_var&,
                                                        KOVIL3gParallelPoint_var&, const int&,
                                                        KOVIL3gParallelPoint_var&, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemoveUselessPointsAndManageLinksOnStraightSegment() {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- bends, special points, curves

long KOVAL3dRoute::GetNonManufacturableBendPointIndex(KOVRawCollint& indices) {
  indices.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRoute::GetDirectionalPointsAssociatedWithExtRef(KOVISpecObject_var,
                                                            KOVListValKOVISpecObject_var&,
                                                            KOVRawCollint&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::Create3DPointForComputedPoint(KOVRawCollint&, KOVBaseUnknown*) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RetrieveComputedGuidance(const int&, KOVUnicodeString&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::UpdateLocalSlackOnFlexCurve(KOVISpecObject_var, KOVISpecObject_var) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::ManageTangencyOnPoint(const KOVISpecObject_var&, const KOVIL3dPort_var&,
                                         const KOVIPLMNavOccurrence_var&,
                                         const KOVIPLMNavOccurrence_var&, const int&) {
  return E_NOTIMPL;
}

long KOVAL3dRoute::RemoveIsolatedExtRefNodeIfEmpty() {
  return E_NOTIMPL;
}

// ---------------------------------------------------------------- private

long KOVAL3dRoute::IsPointGood(const KOVISpecObject* point) {
  if (!point)
    return E_FAIL;
  return KOVTevSpecUpdate::UpdateP(const_cast<KOVISpecObject*>(point), 1, KOVUnicodeString());
}
