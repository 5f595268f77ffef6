#include "geometry/Shapes.h"

#include "KOVDictionary.h"
#include "KOVIContainer.h"
#include "control/Faults.h"
#include "layout/PointFeature.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {
// The container view of a part container.
class ContainerView : public KOVImplements<KOVIContainer> {
  KOV_DECLARE_CLASS(ContainerView, KOVBaseUnknown)

 public:
  int GetFeatureCount() override {
    KOVStandIn::StandInCall standInCall("KOVIContainer::GetFeatureCount");
    standInCall.Fails();  // raises when armed to; the answer has no failure of its own
    auto* container = dynamic_cast<PartContainer*>(GetImpl());
    KOVListValKOVBaseUnknown_var all;
    if (container && container->Part())
      container->Part()->GetAllChildren(nullptr, all);
    return all.Size();
  }
};

// Every part container answers the shape factory and the container view, as a feature
// container of the host does.
[[maybe_unused]] const bool registered = [] {
  KOVFillDictionary("PartContainer", IID_KOVIRPFFactory, []() -> KOVBaseUnknown* {
    return static_cast<KOVIRPFFactory*>(new ShapeFactory);
  });
  KOVFillDictionary("PartContainer", IID_KOVIContainer, []() -> KOVBaseUnknown* {
    return static_cast<KOVIContainer*>(new ContainerView);
  });
  return true;
}();
}  // namespace

Line::Line(Feature* start, Feature* end)
    : KOVImplementsOn(std::vector<std::string>{"Line", "Curve"}, KOVUnicodeString("Line")) {
  SetLink("Start", start);
  SetLink("End", end);
}

long Line::InsertInProceduralView(KOVBaseUnknown* parent, int mode, KOVISpecObject* reference) {
  KOVStandIn::StandInCall standInCall("KOVIRPFProceduralView::InsertInProceduralView");
  if (standInCall.Fails())
    return E_FAIL;
  if (reference)
    return E_NOTIMPL;
  Feature* father = Feature::FromInterface(parent);
  if (!father || mode != 1)
    return E_INVALIDARG;
  return standInCall.Done(father->Append(this));
}

long ShapeFactory::CreateLine(KOVISpecObject* first, KOVISpecObject* second,
                              KOVISpecObject* support, KOVBaseUnknown*& line) {
  line = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFFactory::CreateLine");
  if (standInCall.Fails())
    return E_FAIL;
  PointBase* start = PointBase::FromInterface(first);
  PointBase* end = PointBase::FromInterface(second);
  if (!start || !end || start == end)
    return E_INVALIDARG;
  if (support)
    return E_NOTIMPL;  // lines in space only
  line = static_cast<KOVISpecObject*>(new Line(start, end));
  return standInCall.Done(S_OK, line);
}

}  // namespace KOVStandIn
