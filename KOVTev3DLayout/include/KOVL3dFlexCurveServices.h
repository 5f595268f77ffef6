#pragma once
// Services on flexible curves: the flexible-curve feature of a flexible route with its build
// parameters and the legacy data of earlier curves; the segment record (local slack) a flex
// point carries, the tangents imposed at control points, the direction of the route at a
// control point and the smallest bend radius of the built curve. No state.
#include "KOVBaseUnknown.h"
#include "KOVBody.h"
#include "KOVIFlexCurveParameter.h"
#include "KOVIPrtPart.h"
#include "KOVISpecObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVMathDirection.h"
#include "KOVPoint.h"
#include "KOVUnicodeString.h"

// The application extension that holds a flex point's segment record.
extern ExportedByKOVL3dModeler const char* const KOVL3dFlexPointExtension;

class ExportedByKOVL3dModeler KOVL3dFlexCurveServices {
 public:
  KOVL3dFlexCurveServices() = delete;

  // --- The curve feature and its parameters.

  // A new flexible-curve feature in the part, configured at the current algorithm level, with
  // the build algorithm 1 and its place in the part's build order (one reference). The result
  // is the last step's code; E_INVALIDARG for no part, E_FAIL when the part has no container.
  static long CreateFlexCurve(KOVIPrtPart* part, KOVISpecObject*& curve);
  // Makes the curve the geometric route's flexible curve: the route's answer; E_INVALIDARG
  // for a missing input, E_FAIL for a feature that is no geometric route.
  static long SetFlexCurve(const KOVISpecObject_var& geometricRoute,
                           const KOVISpecObject_var& curve);
  // The value of a curve attribute that holds one (S_OK); E_FAIL with the value untouched
  // otherwise or without attribute access; E_INVALIDARG for no curve or an empty name.
  static long GetFlexCurveAttr(const KOVISpecObject_var& curve, const KOVUnicodeString& name,
                               int& value);
  static long GetFlexCurveAttr(const KOVISpecObject_var& curve, const KOVUnicodeString& name,
                               double& value);
  static long GetFlexCurveAttr(const KOVISpecObject_var& curve, const KOVUnicodeString& name,
                               KOVUnicodeString& value);
  // Writes an integer attribute the curve has: the write's code; E_FAIL when it has none.
  static long SetFlexCurveAttr(const KOVISpecObject_var& curve, const KOVUnicodeString& name,
                               int value);
  // The build algorithm (1 or 2): 1 when the curve holds none.
  static int GetFlexibleAlgoBuild(const KOVISpecObject_var& curve);
  // Stores 2 when 2 is asked, 1 for any other value.
  static long SetFlexibleAlgoBuild(const KOVISpecObject_var& curve, const int& algorithm);
  // Whether the curve was built, and the error its build reports. built starts at 1, error
  // at 0.
  static long GetFlexAlgoBuildErrorStatus(const KOVISpecObject_var& curve, unsigned char& built,
                                          GdxFlexCurveAlgoError& error);
  // The level of the flexible-curve modification the curve is built with.
  static long GetVersionOfFlexCurve(const KOVISpecObject_var& curve, short& version);
  // The build method ("Bend", "Slack", "Length") with its input value; a method other than
  // "Bend" also takes the minimum bend radius. S_OK once a parameter was written.
  static long SetFlexCurveData(const KOVISpecObject_var& curve, const KOVUnicodeString& method,
                               double value, double minimumBendRadius);
  // The method and what the build gave: the outputs of parameters the curve lacks stay as
  // they were. S_OK once one was read.
  static long GetFlexCurveOutput(const KOVISpecObject_var& curve, KOVUnicodeString& method,
                                 double& slack, double& length, double& minimumBendRadius);
  // Writes the integer attribute, adding it to the curve when it has none.
  static long SetFlexCrvAccuracyAttr(KOVISpecObject_var curve, const KOVUnicodeString& name,
                                     const int& value);
  // The legacy data of a curve: accuracy and flexibility index from the curve (else from the
  // material of its product), operating temperature and pressure from its product; defaults
  // 3, 3, 273.0 and 0.0. E_FAIL for no curve.
  static long GetZ9FLEXCurveData(KOVISpecObject_var curve, int& accuracy, int& flexibilityIndex,
                                 double& temperature, double& pressure);
  static long SetZ9FLEXCurveData(KOVISpecObject_var curve, const int& accuracy,
                                 const int& flexibilityIndex, const double& temperature,
                                 const double& pressure);
  // The six material values of a flexibility index from 1 to 6; zeros for any other index.
  static long GetDefaultMaterialsData(int flexibilityIndex, double& first, double& second,
                                      double& third, double& fourth, double& fifth, double& sixth);

  // --- Flex points, tangents and bend radius.

  // The point's segment record. S_FALSE with the outputs untouched when it has none; E_FAIL
  // for a record without type or length; E_INVALIDARG for no point.
  static long GetFlexPointAttr(KOVISpecObject* point, KOVUnicodeString& segmentType,
                               double& segmentLength);
  // Gives the point its segment record (type and length) in the flex-point extension. A point
  // that carries "GdxCrvSegmentType" as an attribute of its own keeps it and nothing is
  // written (E_FAIL). Either way the point is marked to be rebuilt. The result is the length
  // write's; E_FAIL for no point or an empty type.
  static long SetFlexPointAttr(const KOVISpecObject* point, const KOVUnicodeString& segmentType,
                               double segmentLength);
  // The local slack of a point ("LocalSlack" record); for a port point, of the point it
  // stands on.
  static long SetLocalSlackAttrValue(KOVISpecObject* point, double segmentLength);
  // The tangent imposed at the control point, made unit; an index outside the points leaves
  // the direction as it is (S_OK). E_FAIL for a curve that is no spline.
  static long GetTangentDirection(const KOVISpecObject_var& curve, const int& index,
                                  KOVMathDirection& direction);
  static long RemoveTangentDirection(const KOVISpecObject_var& curve, const int& index);
  // The direction of the flexible curve at the control point (from 1), in the context's frame
  // when it has a movable, pointing out of the route at both ends. E_FAIL for a curve that is
  // no spline, fewer than two control points or an index outside them; otherwise the tangent
  // computation's result, the direction being written on success only.
  static long GetAlignmentDirection(KOVBaseUnknown* context, const KOVISpecObject_var& curve,
                                    const int& index, KOVMathDirection& direction);
  // The body of a feature or of a B-rep reference; null when it has none.
  static KOVBody_var GetRIRBody(KOVISpecObject_var& feature);
  // The geometric point of a point feature's body; null when it has none.
  static KOVPoint_var GetRIRPoint(KOVISpecObject_var& feature);
  // The smallest bend radius (metres) of the built curve between its first and last control
  // points. E_FAIL with 1.0e12 when nothing bends (or nothing could be measured);
  // E_INVALIDARG for no curve.
  static long ComputeMinimumBendRadius(KOVISpecObject* curve, double& radius);
};
