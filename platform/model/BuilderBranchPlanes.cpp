// The builder's branch planes of rigid routes: a branch port whose geometric set holds the
// branch point on the route curve, the branch normal plane and the branch point on that plane.
#include "KOVIL3gGeomRoute.h"
#include "control/Faults.h"
#include "layout/PointFeature.h"
#include "layout/RPFPoints.h"
#include "model/Builder.h"
#include "product/Port.h"
#include "product/PortCreation.h"
#include "product/Product.h"
#include "tev/Branches.h"

namespace KOVStandIn {
namespace {

// Appends the new feature to the set and gives a handle on it (the set holds it).
KOVISpecObject_var Put(Feature* set, Feature* made, const std::string& name) {
  made->SetName(KOVUnicodeString(name));
  set->Append(made);
  KOVISpecObject_var handle(static_cast<KOVISpecObject*>(made));
  made->Release();
  return handle;
}

void SetVector(Feature* feature, const char* x, const char* y, const char* z,
               const KOVMathVector& v) {
  feature->SetDouble(x, v.GetX());
  feature->SetDouble(y, v.GetY());
  feature->SetDouble(z, v.GetZ());
}

}  // namespace

BranchPlaneFeatures Builder::BranchPlane(KOVBaseUnknown* routeOccurrence,
                                         const BranchPlaneSpec& spec) {
  BranchPlaneFeatures made;
  const KOVStandIn::StandInScope standInScope;
  Occurrence* occurrence = Occurrence::FromInterface(routeOccurrence);
  KOVIL3gGeomRoute_var geometry(GeomRouteOf(routeOccurrence).get());
  KOVISpecObject* rawCurve = nullptr;
  if (geometry != NULL_var)
    geometry->GetRouteCurve(rawCurve);
  KOVISpecObject_var curve;
  curve.Attach(rawCurve);
  if (!occurrence || curve == NULL_var)
    return made;
  made.set = GeometricalSet(routeOccurrence, spec.name);
  Feature* set = Feature::FromInterface(made.set);
  if (!set)
    return made;

  // The port's axis: along the plane's normal, at the plane's origin.
  KOVMathVector normal = spec.normal;
  KOVMathVector first = spec.first;
  normal.Normalize();
  first.Normalize();
  auto* axis = new PortGeometry(KOVUnicodeString(spec.name),
                                KOVMathAxis(spec.origin, normal, first, normal ^ first),
                                KOVL3gGeomPortPlain, nullptr);
  Put(set, axis, spec.name);
  EnablePartPorts(occurrence->IsA());
  Port* port = occurrence->Reference()->AddPort(KOVUnicodeString(spec.name), axis);
  KOVUnicodeString application;
  occurrence->GetApplicationName(application);
  port->SetApplication(application, KOVUnicodeString("BranchPort"));
  port->SetKind(3);
  made.port = KOVBaseUnknown_var(static_cast<KOVIPLMPort*>(port));

  if (spec.referenceIndex > 0) {
    KOVISpecObject* routePoint = nullptr;
    geometry->GetPoint(spec.referenceIndex, routePoint);
    made.reference.Attach(routePoint);
  } else {
    made.reference =
        Put(set, new PointFeature(spec.reference, KOVUnicodeString()), spec.name + ".Reference");
  }
  if (made.reference == NULL_var)
    return made;
  made.onCurve = Put(set,
                     new KOVStandIn::PointOnCurve(Feature::FromInterface(curve),
                                                  Feature::FromInterface(made.reference), 0.0),
                     spec.name + ".BranchPointOnCrv");
  auto* plane = new Feature({"Plane"}, KOVUnicodeString());
  SetVector(plane, "NX", "NY", "NZ", normal);
  SetVector(plane, "UX", "UY", "UZ", first);
  SetVector(plane, "OX", "OY", "OZ", spec.origin - KOVMathPoint(0, 0, 0));
  made.normalPlane = Put(set, plane, spec.name + ".BranchNormalPlane");
  const KOVISpecObject_var planeReference = Put(
      set, new PointFeature(spec.planePoint, KOVUnicodeString()), spec.name + ".PlaneReference");
  made.planePoint = Put(set, new PointOnPlane(plane, Feature::FromInterface(planeReference)),
                        spec.name + ".BranchPointOfBranchPlane");
  // The port is one of the branch ports its reference's manager lists.
  AddBranchPort(static_cast<KOVIPrdObject*>(occurrence->Reference()), nullptr, made.onCurve,
                nullptr, spec.origin, made.port);
  return made;
}

}  // namespace KOVStandIn
