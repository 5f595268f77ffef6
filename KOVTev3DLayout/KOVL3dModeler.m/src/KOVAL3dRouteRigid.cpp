#include "KOVAL3dRouteRigid.h"

KOVAL3dRouteRigid::KOVAL3dRouteRigid() = default;

KOVAL3dRouteRigid::~KOVAL3dRouteRigid() = default;

long KOVAL3dRouteRigid::AddPoint(const KOVISpecObject*, int, KOVBaseUnknown*, int,
                                 const KOVListPtrKOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::AddPoints(const KOVListValKOVISpecObject_var&, int, const int&,
                                  KOVBaseUnknown*, int, const KOVListPtrKOVBaseUnknown*,
                                  unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetPoint(const int&, KOVISpecObject*& point) {
  point = nullptr;
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::RemovePoint(const int&, KOVBaseUnknown*, int, unsigned char, int*,
                                    KOVRawCollint*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::RemovePoints(const KOVRawCollint&, KOVBaseUnknown*, unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::ReplacePoint(const KOVISpecObject*, int, KOVBaseUnknown*, unsigned char,
                                     unsigned char) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetNumberOfPoints(int& count) {
  count = 0;
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetAllPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetOnlyManufacturingPoints(KOVListValKOVISpecObject_var& points) {
  points.RemoveAll();
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetDefaultRadius(double& radius) {
  radius = 0.0;
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetPointRadius(const int&, double& radius) {
  radius = 0.0;
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetAlignmentDirection(KOVBaseUnknown*, const int&, KOVMathDirection&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetRouteOrientation(KOVBaseUnknown*, int&, KOVMathVector&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetNodeBendAngles(KOVRawColldouble&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetSegmentStraightLengths(KOVRawColldouble&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::ReplaceComputedPtByRealPt(const int&) {
  return E_NOTIMPL;
}

long KOVAL3dRouteRigid::GetNonManufacturableBendPointIndex(KOVRawCollint& indices) {
  indices.RemoveAll();
  return E_NOTIMPL;
}
