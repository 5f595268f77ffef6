#pragma once
// The adapter of flexible routes: routes whose geometry is a flexible curve through control
// points. Concrete classes still give the geometric route and what a new route takes from the
// objects it was made from.
#include "KOVAL3dRoute.h"
#include "KOVL3dModelerExport.h"

class ExportedByKOVL3dModeler KOVAL3dRouteFlexible : public KOVAL3dRoute {
 public:
  KOVAL3dRouteFlexible();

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
  long GetAlignmentDirection(KOVBaseUnknown* context, const int& index,
                             KOVMathDirection& direction) override;
  // A flexible curve has no computed points to make real.
  long ReplaceComputedPtByRealPt(const int& index) override;

  // The flexible curve of the geometric route (one reference in the variable); E_FAIL when the
  // route has none.
  virtual long GetFlexibleCurve(KOVISpecObject_var& curve);

 protected:
  ~KOVAL3dRouteFlexible() override;
};
