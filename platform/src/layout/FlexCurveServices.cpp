// The flexible-curve services component "KOVEFluFlexCurveServices": local slack records kept
// in the flex-point extension of a point feature, as the route adapter writes them, and the
// alignment direction of a spline.
#include "KOVDictionary.h"
#include "KOVIFluFlexCurveServices.h"
#include "KOVIFluMovable.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "specs/Feature.h"

namespace KOVStandIn {
namespace {

// Works on its own copy, so the caller's vector keeps its length. If it cannot be normalized, the
// X axis is the answer, and GetAlignmentDirection still has a direction to give.
KOVMathVector Unit(KOVMathVector v) {
  return v.Normalize() ? v : KOVMathVector(1, 0, 0);
}

// Writer and reader must use this same name, or GetFlexPointAttr would not find what
// SetFlexPointAttr stored.
constexpr const char* kFlexPointExtension = "`KOVGdxFlexPointExt`@`KOVVemlornModeler.feat`";

class FlexCurveServices : public KOVImplements<KOVIFluFlexCurveServices> {
  KOV_DECLARE_CLASS(FlexCurveServices, KOVBaseUnknown)

 public:
  long GetFlexPointAttr(KOVISpecObject* point, KOVUnicodeString& segmentType,
                        double& segmentLength) override {
    KOVStandIn::StandInCall standInCall("KOVIFluFlexCurveServices::GetFlexPointAttr");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* model = Feature::FromInterface(point);
    Feature* record = model ? model->Extension(kFlexPointExtension) : nullptr;
    // Both values are read into locals first, so the caller's outputs change only when the record
    // holds the two of them.
    KOVUnicodeString type;
    double length = 0.0;
    if (!record || FAILED(record->GetString("GdxCrvSegmentType", type)) ||
        FAILED(record->GetDouble("GdxCrvSegmentLength", length)))
      return E_FAIL;
    segmentType = type;
    segmentLength = length;
    return S_OK;
  }

  long SetFlexPointAttr(KOVISpecObject* point, const KOVUnicodeString& segmentType,
                        double segmentLength) override {
    KOVStandIn::StandInCall standInCall("KOVIFluFlexCurveServices::SetFlexPointAttr");
    if (standInCall.Fails())
      return E_FAIL;
    Feature* model = Feature::FromInterface(point);
    // Checked before AddExtension, so a refused call adds no record to the point.
    if (!model || segmentType.IsNull())
      return E_FAIL;
    Feature* record = model->AddExtension(kFlexPointExtension);
    if (!record)
      return E_FAIL;
    record->SetString("GdxCrvSegmentType", segmentType);
    record->SetDouble("GdxCrvSegmentLength", segmentLength);
    return standInCall.Done(S_OK);
  }

  long GetAlignmentDirection(KOVBaseUnknown* context, KOVISpecObject* curve, int index,
                             KOVMathDirection& direction) override {
    KOVStandIn::StandInCall standInCall("KOVIFluFlexCurveServices::GetAlignmentDirection");
    if (standInCall.Fails())
      return E_FAIL;
    auto* spline = dynamic_cast<Spline*>(Feature::FromInterface(curve));
    int count = 0;
    // The count means something only after the call has succeeded, hence the order of the tests.
    // Indices run from 1 to the count.
    if (!spline || FAILED(spline->GetNumberOfControlPoints(count)) || index < 1 || index > count)
      return E_FAIL;
    KOVMathVector tangent = spline->TangentAt(index);
    KOVIFluMovable_var movable(context);
    KOVMathTransformation position;
    // The context is optional: without a readable position the tangent stays in the curve's own
    // frame.
    if (movable != NULL_var && SUCCEEDED(movable->GetPosition(position, 1)))
      tangent = position * tangent;
    // The first point's direction is turned round. With a tangent of (1, 0, 0) at both ends, index
    // 1 gives (-1, 0, 0) and the last index gives (1, 0, 0). A curve with a single point counts as
    // the first.
    if (index == 1)
      tangent = -tangent;
    direction = KOVMathDirection(Unit(tangent));
    return S_OK;
  }
};

// The initializer runs when the program's static objects are set up and registers the component by
// name; nothing reads the constant itself. Each request to the registered function makes a new
// object.
[[maybe_unused]] const bool registered = [] {
  KOVFillDictionary("KOVEFluFlexCurveServices", []() -> KOVBaseUnknown* {
    return static_cast<KOVIFluFlexCurveServices*>(new FlexCurveServices);
  });
  return true;
}();

}  // namespace
}  // namespace KOVStandIn
