// The builder's copies of a route as the host makes them before it calls the duplicate and
// mirror services: a new route of the source's type and section whose points stand where the
// source's do in its own frame, with its links to other products cut.
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFDirection.h"
#include "control/Faults.h"
#include "geometry/Planes.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/PointFeature.h"
#include "model/Builder.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

constexpr const char* kFlexPointExtension = "`KOVGdxFlexPointExt`@`KOVVemlornModeler.feat`";

// A copy of the imported feature made in the target, its link cut; null for a feature that is
// no linked import.
KOVISpecObject_var CutCopyOf(Feature* feature, KOVBaseUnknown* target) {
  ImportCopy* copy = ImportCopy::FromInterface(feature);
  Occurrence* from = copy ? copy->SourceOccurrence() : nullptr;
  if (!copy || !from || !copy->Source())
    return KOVISpecObject_var();
  const KOVISpecObject_var made =
      Builder::Import(KOVISpecObject_var(static_cast<KOVISpecObject*>(copy->Source())),
                      static_cast<KOVIPLMNavOccurrence*>(from), target, copy->Contextual());
  if (ImportCopy* cut = ImportCopy::FromInterface(made))
    cut->Cut();
  return made;
}

// The feature that stands for the source's point in the copy: a port point on a cut copy of
// its port, a cut copy of an imported point; null for any other point (the copy keeps its
// coordinate point).
KOVISpecObject_var CopiedPoint(PointBase* point, KOVBaseUnknown* copy) {
  if (auto* port = dynamic_cast<PortPoint*>(point)) {
    KOVISpecObject* underlying = nullptr;
    port->GetUnderlyingPoint(underlying);
    KOVISpecObject_var held;
    held.Attach(underlying);
    const KOVISpecObject_var cut = CutCopyOf(Feature::FromInterface(held), copy);
    return cut != NULL_var ? Builder::PortPoint(copy, cut) : KOVISpecObject_var();
  }
  return CutCopyOf(point, copy);
}

}  // namespace

KOVIPLMNavOccurrence_var Builder::DuplicateRoute(KOVIPLMNavOccurrence* father,
                                                 KOVBaseUnknown* source,
                                                 const KOVMathTransformation& position,
                                                 const std::string& name) {
  const KOVStandIn::StandInScope standInScope;
  Occurrence* model = Occurrence::FromInterface(source);
  GeomRoute* geometry = GeomRoute::FromInterface(GeomRouteOf(source));
  if (!model || !geometry)
    return KOVIPLMNavOccurrence_var();
  RouteSpec spec;
  spec.type = model->IsA();
  spec.name = name;
  spec.position = position;
  KOVUnicodeString application;
  model->GetApplicationName(application);
  spec.application = application.ToUtf8();
  geometry->GetDefaultBendRadius(spec.bendRadius);
  const GeomRoute::Section& section = geometry->SectionRecord();
  spec.section.diameter = section.diameter;
  spec.section.firstSize = section.first;
  spec.section.secondSize = section.second;
  spec.section.type = section.type.ToUtf8();
  Spline* spline = geometry->Flexible();
  const std::vector<PointBase*>& points = spline ? spline->ControlPoints() : geometry->Points();
  for (PointBase* point : points) {
    KOVMathPoint at;
    point->Coordinates(at);
    spec.points.push_back(at);
  }
  KOVIPLMNavOccurrence_var copy = Route(father, spec, spline != nullptr);
  KOVIL3gGeomRoute_var copyGeometry(GeomRouteOf(copy).get());
  GeomRoute* copyModel = GeomRoute::FromInterface(copyGeometry);
  if (!copyModel)
    return copy;

  for (std::size_t k = 0; k < points.size(); ++k) {
    const int index = static_cast<int>(k) + 1;
    const KOVISpecObject_var replacing = CopiedPoint(points[k], copy);
    if (replacing != NULL_var)
      copyGeometry->ReplacePoint(replacing, index, 0);
    // The point's local slack record, and for a flexible curve its tangent.
    Feature* copied = spline ? copyModel->Flexible()->ControlPoints()[k] : copyModel->Points()[k];
    if (Feature* record = points[k]->Extension(kFlexPointExtension)) {
      KOVUnicodeString type;
      double length = 0.0;
      record->GetString("GdxCrvSegmentType", type);
      record->GetDouble("GdxCrvSegmentLength", length);
      Feature* own = copied->AddExtension(kFlexPointExtension);
      own->SetString("GdxCrvSegmentType", type);
      own->SetDouble("GdxCrvSegmentLength", length);
    }
    if (!spline)
      continue;
    Spline* copySpline = copyModel->Flexible();
    KOVISpecObject* raw = nullptr;
    spline->GetTangent(index, raw);
    KOVISpecObject_var tangent;
    tangent.Attach(raw);
    if (const KOVIRPFDirection_var direction = KOVIRPFDirection_var(tangent)) {
      double x = 0, y = 0, z = 0;
      direction->GetComponents(x, y, z);
      copySpline->SetTangent(index, Direction(copy, KOVMathVector(x, y, z)));
      if (spline->TangentSense(index) < 0)
        copySpline->InvertTangent(index);
    }
    int state = 0;
    spline->GetTangentState(index, state);
    if (state == -1)
      copySpline->KeepTangent(index);
  }
  return copy;
}

KOVIPLMNavOccurrence_var Builder::MirrorRoute(KOVIPLMNavOccurrence* father, KOVBaseUnknown* source,
                                              const std::string& name) {
  return DuplicateRoute(father, source, KOVMathTransformation(), name);
}

}  // namespace KOVStandIn
