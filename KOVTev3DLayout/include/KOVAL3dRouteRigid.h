#pragma once
// The adapter of rigid routes: routes whose geometry is a chain of points joined by straight
// segments, with a bend at each inner point. Concrete classes still give the geometric route
// and what a new route takes from the objects it was made from.
#include "KOVAL3dRoute.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVAL3dRouteRigid : public KOVAL3dRoute {
 public:
  KOVAL3dRouteRigid();

  long AddPoint(const KOVISpecObject* point, int index, KOVBaseUnknown* context, int kind,
                const KOVListPtrKOVBaseUnknown* related, unsigned char flag) override;
  long AddPoints(const KOVListValKOVISpecObject_var& points, int index, const int& placement,
                 KOVBaseUnknown* context, int kind, const KOVListPtrKOVBaseUnknown* related,
                 unsigned char flag) override;
  long GetPoint(const int& index, KOVISpecObject*& point) override;
  long RemovePoint(const int& index, KOVBaseUnknown* context, int kind, unsigned char keepLinks,
                   int* newIndex, KOVRawCollint* removedIndices, unsigned char flag) override;
  long RemovePoints(const KOVRawCollint& indices, KOVBaseUnknown* context,
                    unsigned char flag) override;
  long ReplacePoint(const KOVISpecObject* newPoint, int index, KOVBaseUnknown* context,
                    unsigned char flag, unsigned char keepLinks) override;
  long GetNumberOfPoints(int& count) override;
  long GetAllPoints(KOVListValKOVISpecObject_var& points) override;
  long GetOnlyManufacturingPoints(KOVListValKOVISpecObject_var& points) override;
  long GetDefaultRadius(double& radius) override;
  long GetPointRadius(const int& index, double& radius) override;
  long GetAlignmentDirection(KOVBaseUnknown* context, const int& index,
                             KOVMathDirection& direction) override;
  long GetRouteOrientation(KOVBaseUnknown* context, int& mode, KOVMathVector& orientation) override;
  long GetNodeBendAngles(KOVRawColldouble& angles) override;
  long GetSegmentStraightLengths(KOVRawColldouble& lengths) override;
  long ReplaceComputedPtByRealPt(const int& index) override;
  long GetNonManufacturableBendPointIndex(KOVRawCollint& indices) override;

 protected:
  ~KOVAL3dRouteRigid() override;
};
