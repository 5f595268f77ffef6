// The builder's supports with their definitions, and translated points.
#include "control/Faults.h"
#include "layout/Translation.h"
#include "model/Builder.h"
#include "product/Product.h"
#include "tev/SupportDefinition.h"
#include "tev/TevAttributes.h"

namespace KOVStandIn {
namespace {
Product* SupportReference(KOVBaseUnknown* occurrence) {
  Occurrence* model = Occurrence::FromInterface(occurrence);
  if (!model)
    return nullptr;
  BindSupportInterfaces(model->IsA());
  BindSupportDefinition(model->IsA());
  return model->Reference();
}
}  // namespace

KOVISpecObject_var Builder::SupportElement(KOVBaseUnknown* supportOccurrence,
                                           const KOVMathPoint& local, const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  Product* reference = SupportReference(supportOccurrence);
  KOVISpecObject_var element = Point(supportOccurrence, local, name);
  if (!reference || !element ||
      FAILED(AddSupportElement(reference, Feature::FromInterface(element))))
    return KOVISpecObject_var();
  return element;
}

int Builder::SupportItem(KOVBaseUnknown* supportOccurrence,
                         const std::vector<KOVISpecObject_var>& elements) {
  const KOVStandIn::StandInScope standInScope;
  Product* reference = SupportReference(supportOccurrence);
  std::vector<Feature*> features;
  for (const KOVISpecObject_var& element : elements)
    if (Feature* feature = Feature::FromInterface(element))
      features.push_back(feature);
  return reference ? AddSupportItem(reference, features) : 0;
}

int Builder::SupportFrame(KOVBaseUnknown* supportOccurrence, const KOVMathPoint& origin,
                          const KOVMathPlane& first, const KOVMathPlane& second,
                          const KOVMathPlane& third) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(supportOccurrence);
  if (!model)
    return 0;
  BindSupportFrames(model->IsA());
  return AddSupportFrame(model->Reference(), origin, first, second, third);
}

KOVISpecObject_var Builder::Translation(KOVBaseUnknown* occurrence,
                                        const KOVISpecObject_var& element,
                                        const KOVMathVector& vector) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(occurrence);
  Feature* part = model ? model->Reference()->Part() : nullptr;
  Feature* from = Feature::FromInterface(element);
  if (!part || !from)
    return KOVISpecObject_var();
  auto* made = new KOVStandIn::Translation(from, vector);
  part->Append(made);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(made));
  made->Release();
  return handle;
}

}  // namespace KOVStandIn
