#pragma once
// Services on flexible curves: the segment record (local slack) a flex point carries, and the
// direction of the route at a control point. No state.
#include "KOVBaseUnknown.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVMathDirection.h"
#include "KOVUnicodeString.h"

// The application extension that holds a flex point's segment record.
extern ExportedByKOVL3dModeler const char* const KOVL3dFlexPointExtension;

class ExportedByKOVL3dModeler KOVL3dFlexCurveServices {
 public:
  KOVL3dFlexCurveServices() = delete;

  // Gives the point its segment record (type and length) in the flex-point extension. A point
  // that carries "GdxCrvSegmentType" as an attribute of its own keeps it and nothing is
  // written (E_FAIL). Either way the point is marked to be rebuilt. The result is the length
  // write's; E_FAIL for no point or an empty type.
  static long SetFlexPointAttr(const KOVISpecObject* point, const KOVUnicodeString& segmentType,
                               double segmentLength);
  // The direction of the flexible curve at the control point (from 1), in the context's frame
  // when it has a movable, pointing out of the route at both ends. E_FAIL for a curve that is
  // no spline, fewer than two control points or an index outside them; otherwise the tangent
  // computation's result, the direction being written on success only.
  static long GetAlignmentDirection(KOVBaseUnknown* context, const KOVISpecObject_var& curve,
                                    const int& index, KOVMathDirection& direction);
};
