// Tangents at imported ports on a flexible route: where a part port becomes a control point,
// the curve leaves it along the port's axis (the normal of its axis system's first plane),
// in the sense the port's direction asks for.
#include "KOVAL3dRoute.h"
#include "KOVIFeaturize.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVIMovable.h"
#include "KOVIPrdObject.h"
#include "KOVIRPFDirection.h"
#include "KOVIRPFFactory.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "PortImportRun.h"

using KOVL3d::Into;

namespace {

// A missing feature or container ends as a null factory, which both callers test before making
// directions.
KOVIRPFFactory_var ShapeFactory(const KOVIL3gGeomRoute_var& geometry) {
  KOVISpecObject_var feature = geometry;
  KOVBaseUnknown_var container;
  if (feature != NULL_var)
    feature->GetFeatContainer(Into(container));
  return KOVIRPFFactory_var(container);
}

// The port's direction seen from the route, (1, 0, 0) when it cannot be had.
long PortDirection(const KOVIL3dPort_var& port, const KOVIPLMNavOccurrence_var& partOccurrence,
                   const KOVIPLMNavOccurrence_var& routeOccurrence, KOVMathVector& direction) {
  // The default is set before the tests because SetNewTangents does not check the status and goes
  // on with this vector, while ManageTangencyOnPoint gives up on failure.
  direction = KOVMathVector(1, 0, 0);
  KOVIPrdObject_var part = partOccurrence;
  KOVIMovable_var route = routeOccurrence;
  if (part == NULL_var || route == NULL_var)
    return E_FAIL;
  return port->GetDirection(direction);
}

// A direction feature made from the plane; its unit components, or null.
KOVBaseUnknown_var DirectionFrom(const KOVIRPFFactory_var& factory, const KOVISpecObject_var& plane,
                                 KOVMathVector& unit) {
  KOVBaseUnknown_var made;
  factory->CreateDirection(plane, Into(made));
  KOVIRPFDirection_var direction = made;
  if (direction == NULL_var)
    return KOVBaseUnknown_var();
  // The direction is reduced to unit length, so its product with the port's direction is used for
  // its sign. When null is returned, unit has not been touched.
  double x = 0, y = 0, z = 0;
  direction->GetComponents(x, y, z);
  unit = KOVL3d::Unit(KOVMathVector(x, y, z));
  return made;
}

}  // namespace

// Goes from the port point to its underlying axis system, takes plane component 1 and turns it
// into a permanent feature. Whichever step fails, plane stays null, and the status is drawn from
// that alone. Index 0 is refused before plane is touched.
long KOVAL3dRoute::GetAlignmentPlane(const int& index, KOVISpecObject*& plane) {
  if (index == 0)
    return E_FAIL;
  plane = nullptr;
  KOVL3d::Guarded([&] {
    KOVIL3gGeomPortPoint_var portPoint = KOVL3d::PointAt(this, index);
    if (portPoint == NULL_var)
      return;
    KOVISpecObject_var underlying;
    portPoint->GetUnderlyingPoint(Into(underlying));
    KOVIMf3DAxisSystem_var axis = underlying;
    if (axis == NULL_var)
      return;
    KOVBaseUnknown_var component;
    axis->GetPlaneComponent(1, Into(component));
    KOVIFeaturize_var featurize = component;
    if (featurize == NULL_var)
      return;
    KOVISpecObject_var feature;
    featurize->Featurize(MfPermanentBody, Into(feature));
    if (feature != NULL_var)
      KOVL3d::HandOut(feature, plane);
  });
  return plane ? S_OK : E_FAIL;
}

// Sets the tangent at one control point from the port's plane and then turns it if it runs against
// the wanted sense. Nothing on the curve changes until the plane and the direction feature have
// both been obtained.
long KOVAL3dRoute::ManageTangencyOnPoint(const KOVISpecObject_var& curve,
                                         const KOVIL3dPort_var& port,
                                         const KOVIPLMNavOccurrence_var& partOccurrence,
                                         const KOVIPLMNavOccurrence_var& routeOccurrence,
                                         const int& index) {
  if (curve == NULL_var || port == NULL_var || partOccurrence == NULL_var ||
      routeOccurrence == NULL_var || index < 1)
    return E_INVALIDARG;
  return KOVL3d::Guarded([&]() -> long {
    KOVIRPFSpline_var spline = curve;
    if (spline == NULL_var)
      return E_FAIL;
    int state = 0;
    // The state is read before SetTangent, so it tells how the point stood beforehand. A state of
    // -1 keeps the tangent from being inverted below.
    spline->GetTangentState(index, state);
    const KOVIRPFFactory_var factory = ShapeFactory(Geometry());
    KOVISpecObject_var plane;
    GetAlignmentPlane(index, Into(plane));
    if (factory == NULL_var || plane == NULL_var)
      return E_FAIL;
    KOVMathVector d;
    const KOVBaseUnknown_var direction = DirectionFrom(factory, plane, d);
    KOVISpecObject_var directionFeature = direction;
    if (directionFeature == NULL_var)
      return E_FAIL;
    if (FAILED(spline->SetTangent(index, directionFeature)))
      return E_FAIL;
    KOVMathVector v;
    if (FAILED(PortDirection(port, partOccurrence, routeOccurrence, v)))
      return E_FAIL;
    const double dot = d * v;
    KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortPlain;
    const int kind = SUCCEEDED(port->GetGeometryPortType(type)) ? static_cast<int>(type) : -1;
    // At the start the tangent must not oppose the port's direction, elsewhere it must not follow
    // it. With d (0, 0, 1) and v (0, 0, -1) the product is -1: inverted at the start, kept at the
    // end. Index 2 counts as the start only for kind 4, and a product of 0 inverts nothing.
    const bool atStart = index == 1 || (index == 2 && kind == 4);
    if (state != -1 && (atStart ? dot < 0 : dot > 0))
      spline->InvertTangent(index);
    return S_OK;
  });
}

// Handles the new points of one import together, all against the direction of port A. A point
// without a plane or whose tangent cannot be set is passed over, and the others still get theirs.
void KOVAL3dRoute::SetNewTangents(PortImportRun& run) {
  KOVL3d::Guarded([&] {
    KOVMathVector v;
    PortDirection(run.portA, run.occurrenceA, run.routeOccurrence, v);
    const KOVIRPFFactory_var factory = ShapeFactory(Geometry());
    KOVIRPFSpline_var spline = run.flexibleCurve;
    if (factory == NULL_var || spline == NULL_var || run.newIndices.Size() == 0)
      return;
    // The first new index tells which end was extended: 1 means the points were put at the
    // beginning of the curve.
    const bool fromStart = run.newIndices[1] == 1;
    for (int i = 1; i <= run.newIndices.Size(); ++i) {
      const int k = run.newIndices[i];
      KOVISpecObject_var plane;
      GetAlignmentPlane(k, Into(plane));
      if (plane == NULL_var)
        continue;
      KOVMathVector d;
      KOVISpecObject_var direction = DirectionFrom(factory, plane, d);
      if (direction == NULL_var || FAILED(spline->SetTangent(k, direction)))
        continue;
      const double dot = d * v;
      // The start rule covers points 1 and 2 for types 0 and 4. Any other type uses the end rule,
      // even at index 1.
      const bool atStart = fromStart && (k == 1 || k == 2) && (run.typeA == 0 || run.typeA == 4);
      if (atStart ? dot < 0 : dot > 0)
        spline->InvertTangent(k);
      // A hole port's tangent runs through the part: once more, and once again for a
      // reversed list.
      if (run.typeA == 2) {
        // For a reversed list the two inversions cancel out, which leaves the sense chosen by the
        // product above.
        spline->InvertTangent(k);
        if (run.reverse == 1)
          spline->InvertTangent(k);
      }
    }
  });
}
