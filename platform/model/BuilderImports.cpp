// The builder's imports across products, parts whose ports can be created, and the shape
// points that rest on other features.
#include "KOVIPLMProducts.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/RPFPoints.h"
#include "model/Builder.h"
#include "product/PortCreation.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {
Feature* PartFeature(KOVBaseUnknown* occurrence) {
  Occurrence* model = Occurrence::FromInterface(occurrence);
  return model ? model->Reference()->Part() : nullptr;
}

// Hands out a handle on a feature made with one reference, aggregated under the part.
KOVISpecObject_var Place(KOVBaseUnknown* occurrence, Feature* made) {
  // Takes charge of the made feature in both outcomes: with a part it is appended and handed out,
  // without one it is released here. Callers must therefore not release it themselves.
  Feature* part = PartFeature(occurrence);
  if (!part) {
    made->Release();
    return KOVISpecObject_var();
  }
  part->Append(made);
  // The handle is taken before the Release, as in the other makers, so the feature has an owner
  // besides its father when it is returned.
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(made));
  made->Release();
  return handle;
}
}  // namespace

// Brings the feature into the target occurrence's part, with the two occurrences telling the
// service where it comes from and goes to. The service's return value is not looked at, so a
// failure shows only as an empty handle.
KOVISpecObject_var Builder::Import(const KOVISpecObject_var& feature,
                                   KOVBaseUnknown* sourceOccurrence,
                                   KOVBaseUnknown* targetOccurrence, bool contextual) {
  const KOVStandIn::StandInScope standInScope;
  KOVIPLMProducts_var from(sourceOccurrence);
  KOVIPLMProducts_var to(targetOccurrence);
  KOVISpecObject_var part = PartOf(targetOccurrence);
  const unsigned char follow = contextual ? 1 : 0, one = 1, zero = 0;
  // Starts as null so that a call which sets nothing leaves nothing to attach.
  KOVBaseUnknown* imported = nullptr;
  KOVTevProdServices::Import(feature, part, 2, imported, from, to, follow, one, zero, one);
  KOVBaseUnknown_var held;
  held.Attach(imported);
  // Asks the imported object for its feature interface; the new handle has its own reference, as
  // held gives up its one on return.
  return KOVISpecObject_var(held.get());
}

KOVISpecObject_var Builder::ExternalReferences(KOVBaseUnknown* occurrence) {
  const KOVStandIn::StandInScope standInScope;
  return KOVISpecObject_var(
      static_cast<KOVISpecObject*>(ExternalReferencesOf(PartFeature(occurrence), false)));
}

// Does nothing for a feature that is not an import copy.
void Builder::AddNullOutputRelation(const KOVISpecObject_var& copy) {
  const KOVStandIn::StandInScope standInScope;
  if (ImportCopy* import = ImportCopy::FromInterface(copy))
    import->AddNullRelation();
}

void Builder::EnablePorts(const std::string& type) {
  const KOVStandIn::StandInScope standInScope;
  EnablePartPorts(type);
}

// The port list comes by value because the loop below overwrites each port's application; the
// caller's specs stay as they were.
KOVIPLMNavOccurrence_var Builder::ApplicationPart(KOVIPLMNavOccurrence* father,
                                                  const std::string& type, const std::string& name,
                                                  const std::string& application,
                                                  std::vector<PortSpec> ports,
                                                  const KOVMathTransformation& position) {
  const KOVStandIn::StandInScope standInScope;
  // Has to run before PartWithPorts, which creates ports on a part of this type.
  EnablePorts(type);
  for (PortSpec& port : ports)
    port.application = application;
  KOVIPLMNavOccurrence_var part = PartWithPorts(father, type, name, ports, position);
  if (Occurrence* occurrence = Occurrence::FromInterface(part)) {
    occurrence->SetApplication(KOVUnicodeString(application));
    // Set on the reference as well as the occurrence, so other occurrences of the same reference
    // share it.
    occurrence->Reference()->SetApplication(KOVUnicodeString(application));
  }
  return part;
}

// The points are copied into the curve before it is placed, so the caller's vector need not
// outlive the call.
KOVISpecObject_var Builder::PolylineCurve(KOVBaseUnknown* occurrence,
                                          const std::vector<KOVMathPoint>& points,
                                          const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  auto* curve = new Curve(KOVUnicodeString(name));
  curve->Points() = points;
  return Place(occurrence, curve);
}

KOVISpecObject_var Builder::PointOnCurve(KOVBaseUnknown* occurrence,
                                         const KOVISpecObject_var& curve,
                                         const KOVISpecObject_var& reference, double offset) {
  const KOVStandIn::StandInScope standInScope;
  return Place(occurrence, new KOVStandIn::PointOnCurve(Feature::FromInterface(curve),
                                                        Feature::FromInterface(reference), offset));
}

KOVISpecObject_var Builder::Projection(KOVBaseUnknown* occurrence, const KOVISpecObject_var& input,
                                       const KOVISpecObject_var& support) {
  const KOVStandIn::StandInScope standInScope;
  return Place(occurrence, new KOVStandIn::Projection(Feature::FromInterface(input),
                                                      Feature::FromInterface(support)));
}

// The element is always the main input. The second one matters to Between, OnPlane and OnSurface
// only; Center and Tangent ignore it.
KOVISpecObject_var Builder::BuiltOnPoint(KOVBaseUnknown* occurrence, BuiltOn kind,
                                         const KOVISpecObject_var& element,
                                         const KOVISpecObject_var& other) {
  const KOVStandIn::StandInScope standInScope;
  Feature* on = Feature::FromInterface(element);
  // Without another element the first serves twice, so Between then gets the same feature at both
  // ends.
  Feature* second = other ? Feature::FromInterface(other) : on;
  Feature* made = nullptr;
  switch (kind) {
    case BuiltOn::Center:
      made = new PointCenter(on);
      break;
    case BuiltOn::Between:
      // The ratio 0.5 asks for the middle between the two features.
      made = new PointBetween(on, second, 0.5);
      break;
    case BuiltOn::OnPlane:
      made = new PointOnPlane(on, second);
      break;
    case BuiltOn::Tangent:
      // The tangent direction is fixed to x, whatever the element is.
      made = new PointTangent(on, KOVMathVector(1, 0, 0));
      break;
    case BuiltOn::OnSurface:
      made = new PointOnSurface(on, second);
      break;
  }
  return Place(occurrence, made);
}

}  // namespace KOVStandIn
