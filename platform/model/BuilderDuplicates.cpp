// The builder's copies of a route as the host makes them before it calls the duplicate and
// mirror services: a new route of the source's type and section whose points, of the source's
// kinds, stand where the source's do in its own frame, with the source's branch planes, flexible
// curve tangents and slack records, and its links to other products cut (unless kept).
#include <algorithm>

#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFDirection.h"
#include "control/Faults.h"
#include "geometry/Planes.h"
#include "imports/Imports.h"
#include "layout/GeomRoute.h"
#include "layout/ParallelPoint.h"
#include "layout/PointFeature.h"
#include "layout/RPFPoints.h"
#include "model/Builder.h"
#include "product/Product.h"

namespace KOVStandIn {
namespace {

constexpr const char* kFlexPointExtension = "`KOVGdxFlexPointExt`@`KOVVemlornModeler.feat`";

// What a copy is made from and into: the source's own points (by feature) with what stands for
// each in the copy, and the products whose links the copy keeps.
struct CopyContext {
  KOVBaseUnknown* copy = nullptr;
  Feature* sourcePart = nullptr;
  std::vector<PointBase*> sourcePoints;
  std::vector<Feature*> copiedPoints;
  std::vector<Occurrence*> keptLinks;

  Feature* CopiedPointOf(Feature* sourcePoint) const {
    for (std::size_t k = 0; k < sourcePoints.size() && k < copiedPoints.size(); ++k)
      if (sourcePoints[k] == sourcePoint)
        return copiedPoints[k];
    return nullptr;
  }
  bool Keeps(Occurrence* from) const {
    return std::find(keptLinks.begin(), keptLinks.end(), from) != keptLinks.end();
  }
};

// A copy of the imported feature made in the copy, its link cut unless its product is one
// whose links are kept; null for a feature that is no linked import.
KOVISpecObject_var ImportCopyOf(Feature* feature, const CopyContext& context) {
  ImportCopy* copy = ImportCopy::FromInterface(feature);
  Occurrence* from = copy ? copy->SourceOccurrence() : nullptr;
  if (!copy || !from || !copy->Source())
    return KOVISpecObject_var();
  const KOVISpecObject_var made =
      Builder::Import(KOVISpecObject_var(static_cast<KOVISpecObject*>(copy->Source())),
                      static_cast<KOVIPLMNavOccurrence*>(from), context.copy, copy->Contextual());
  ImportCopy* imported = ImportCopy::FromInterface(made);
  if (imported && (!copy->Linked() || !context.Keeps(from)))
    imported->Cut();
  return made;
}

// What stands in the copy for a feature a source point refers to: the copy of one of the
// source's points, of an import, or of a feature of the source's own part (a point where it
// stands, a curve along the same polyline).
KOVISpecObject_var CopiedReference(Feature* feature, const CopyContext& context) {
  if (!feature)
    return KOVISpecObject_var();
  if (Feature* point = context.CopiedPointOf(feature))
    return KOVISpecObject_var(static_cast<KOVISpecObject*>(point));
  if (ImportCopy::FromInterface(static_cast<KOVISpecObject*>(feature)))
    return ImportCopyOf(feature, context);
  if (auto* point = dynamic_cast<PointBase*>(feature)) {
    KOVMathPoint at;
    point->Coordinates(at);
    return Builder::Point(context.copy, at, feature->GetName().ToUtf8());
  }
  std::vector<KOVMathPoint> polyline;
  if (PolylineOf(feature, polyline))
    return Builder::PolylineCurve(context.copy, polyline, feature->GetName().ToUtf8());
  return KOVISpecObject_var();
}

// The feature that stands for the source's point in the copy, of the same kind: a port point
// on a copy of its port, a copy of an imported point, a parallel point of the same record, a
// point on the copied curve; null for a coordinate point (the copy keeps its own).
KOVISpecObject_var CopiedPoint(PointBase* point, GeomRoute* copyRoute, const CopyContext& context) {
  if (auto* port = dynamic_cast<PortPoint*>(point)) {
    KOVISpecObject* underlying = nullptr;
    port->GetUnderlyingPoint(underlying);
    KOVISpecObject_var held;
    held.Attach(underlying);
    const KOVISpecObject_var copied = ImportCopyOf(Feature::FromInterface(held), context);
    return copied != NULL_var ? Builder::PortPoint(context.copy, copied) : KOVISpecObject_var();
  }
  Feature* made = nullptr;
  if (auto* parallel = dynamic_cast<ParallelPoint*>(point)) {
    // The references stay alive through the copy's part: the import set or the route holds them.
    made = parallel->CopyWith([&](const char*, Feature* linked) {
      return Feature::FromInterface(CopiedReference(linked, context));
    });
  } else if (auto* onCurve = dynamic_cast<PointOnCurve*>(point)) {
    const KOVISpecObject_var curve = CopiedReference(onCurve->Link("Curve"), context);
    const KOVISpecObject_var reference = CopiedReference(onCurve->Link("ReferencePoint"), context);
    KOVIVrqParm* offset = nullptr;
    onCurve->GetOffsetParameter(offset);
    const KOVIVrqParm_var heldOffset = KOVIVrqParm_var(offset);
    if (offset)
      offset->Release();
    made = new PointOnCurve(Feature::FromInterface(curve), Feature::FromInterface(reference),
                            heldOffset != NULL_var ? heldOffset->Value() : 0.0);
  } else if (ImportCopy::FromInterface(static_cast<KOVISpecObject*>(point))) {
    return ImportCopyOf(point, context);
  }
  if (!made)
    return KOVISpecObject_var();
  made->SetName(point->GetName());
  copyRoute->Append(made);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(made));
  made->Release();
  return handle;
}

// The source's branch planes made again on the copy, where they stand on the source.
void CopyBranchPlanes(const CopyContext& context) {
  if (!context.sourcePart)
    return;
  const auto named = [](Feature* set, const std::string& suffix) -> Feature* {
    const std::string want = set->GetName().ToUtf8() + suffix;
    for (Feature* child : set->Children())
      if (child->GetName().ToUtf8() == want)
        return child;
    return nullptr;
  };
  const auto coordinates = [](Feature* feature) {
    KOVMathPoint at;
    if (auto* point = dynamic_cast<PointBase*>(feature))
      point->Coordinates(at);
    return at;
  };
  const auto vector = [](Feature* feature, const char* x, const char* y, const char* z) {
    double vx = 0, vy = 0, vz = 0;
    feature->GetDouble(x, vx);
    feature->GetDouble(y, vy);
    feature->GetDouble(z, vz);
    return KOVMathVector(vx, vy, vz);
  };
  for (Feature* set : context.sourcePart->Children()) {
    Feature* onCurve = named(set, ".BranchPointOnCrv");
    Feature* plane = named(set, ".BranchNormalPlane");
    Feature* planePoint = named(set, ".PlaneReference");
    if (!onCurve || !plane || !planePoint)
      continue;
    BranchPlaneSpec spec;
    spec.name = set->GetName().ToUtf8();
    spec.normal = vector(plane, "NX", "NY", "NZ");
    spec.first = vector(plane, "UX", "UY", "UZ");
    spec.origin = KOVMathPoint(0, 0, 0) + vector(plane, "OX", "OY", "OZ");
    spec.planePoint = coordinates(planePoint);
    Feature* reference = onCurve->Link("ReferencePoint");
    for (std::size_t k = 0; k < context.sourcePoints.size(); ++k)
      if (context.sourcePoints[k] == reference)
        spec.referenceIndex = static_cast<int>(k) + 1;
    spec.reference = coordinates(reference);
    Builder::BranchPlane(context.copy, spec);
  }
}

}  // namespace

KOVIPLMNavOccurrence_var Builder::DuplicateRoute(KOVIPLMNavOccurrence* father,
                                                 KOVBaseUnknown* source,
                                                 const KOVMathTransformation& position,
                                                 const std::string& name,
                                                 const std::vector<KOVBaseUnknown*>& keptLinks) {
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

  CopyContext context;
  context.copy = copy;
  context.sourcePart = model->Reference()->Part();
  context.sourcePoints = points;
  for (KOVBaseUnknown* kept : keptLinks)
    if (Occurrence* occurrence = Occurrence::FromInterface(kept))
      context.keptLinks.push_back(occurrence);
  for (std::size_t k = 0; k < points.size(); ++k) {
    const int index = static_cast<int>(k) + 1;
    const KOVISpecObject_var replacing = CopiedPoint(points[k], copyModel, context);
    if (replacing != NULL_var)
      copyGeometry->ReplacePoint(replacing, index, 0);
    const std::vector<PointBase*>& copyPoints =
        spline ? copyModel->Flexible()->ControlPoints() : copyModel->Points();
    context.copiedPoints.push_back(copyPoints[k]);
    // The point's local slack record, and for a flexible curve its tangent.
    Feature* copied = copyPoints[k];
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
  if (!spline)
    CopyBranchPlanes(context);
  return copy;
}

KOVIPLMNavOccurrence_var Builder::MirrorRoute(KOVIPLMNavOccurrence* father, KOVBaseUnknown* source,
                                              const std::string& name,
                                              const std::vector<KOVBaseUnknown*>& keptLinks) {
  return DuplicateRoute(father, source, KOVMathTransformation(), name, keptLinks);
}

}  // namespace KOVStandIn
