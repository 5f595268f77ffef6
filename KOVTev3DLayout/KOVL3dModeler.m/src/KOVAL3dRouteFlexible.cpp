#include "KOVAL3dRouteFlexible.h"

#include "KOVError.h"
#include "KOVIL3gGeomRoute.h"
#include "ZRTTkCompatCtx.h"

KOVAL3dRouteFlexible::KOVAL3dRouteFlexible() = default;

KOVAL3dRouteFlexible::~KOVAL3dRouteFlexible() = default;

long KOVAL3dRouteFlexible::AddPoint(const KOVISpecObject*, int, KOVBaseUnknown*, int,
                                    const KOVListPtrKOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::AddPoints(const KOVListValKOVISpecObject_var&, int, const int&,
                                     KOVBaseUnknown*, int, const KOVListPtrKOVBaseUnknown*,
                                     unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::GetPoint(const int&, KOVISpecObject*& point) {
  point = nullptr;
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::RemovePoint(const int&, KOVBaseUnknown*, int, unsigned char, int*,
                                       KOVRawCollint*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::RemovePoints(const KOVRawCollint&, KOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::ReplacePoint(const KOVISpecObject*, int, KOVBaseUnknown*, unsigned char,
                                        unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::GetNumberOfPoints(int& count) {
  count = 0;
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::GetAllPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::GetAlignmentDirection(KOVBaseUnknown*, const int&, KOVMathDirection&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::ReplaceComputedPtByRealPt(const int&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteFlexible::GetFlexibleCurve(KOVISpecObject_var& curve) {
  curve = NULL_var;
  try {
    ZRTTkCompatCtx guard;
    KOVISpecObject_var geometricRoute;
    GetGeomRoute(geometricRoute);
    KOVIL3gGeomRoute_var geometry = geometricRoute;
    if (geometry == NULL_var)
      return E_FAIL;
    KOVISpecObject* flexible = nullptr;
    geometry->GetFlexibleCurve(flexible);
    curve.Attach(flexible);
    return curve != NULL_var ? S_OK : E_FAIL;
  } catch (KOVError* error) {
    KOVXHContextCxx::CatchBlockProlog(error);
    Flush(error);
  }
  curve = NULL_var;
  return E_FAIL;
}
