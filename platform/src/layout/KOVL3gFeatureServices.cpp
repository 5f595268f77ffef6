/*
 * Answers three read-only queries on layout features: which geometrical set holds an element,
 * where a point lies, and which plane a feature describes. Each query turns an interface pointer
 * into a model object, checks its type or its place in the tree, and then writes the result.
 * Nothing is kept between calls. The set query clears its outputs before any check, while the
 * other two leave the caller's value untouched on failure.
 */
#include "KOVL3gFeatureServices.h"

#include "KOVISpecObject.h"
#include "control/Faults.h"
#include "layout/PointFeature.h"

long KOVL3gFeatureServices::GetBranchPortGeomSetOfABranchPortGeomElem(
    KOVIL3gGeomRoute* route, KOVISpecObject* element, KOVISpecObject*& geometricSet,
    KOVListValKOVISpecObject_var& elements) {
  geometricSet = nullptr;
  elements.RemoveAll();
  KOVStandIn::StandInCall standInCall(
      "KOVL3gFeatureServices::GetBranchPortGeomSetOfABranchPortGeomElem");
  if (standInCall.Fails())
    return E_FAIL;
  KOVStandIn::Feature* routeFeature = KOVStandIn::Feature::FromInterface(route);
  KOVStandIn::Feature* feature = KOVStandIn::Feature::FromInterface(element);
  if (!routeFeature || !feature)
    return E_INVALIDARG;
  KOVStandIn::Feature* set = feature->Father();
  // The climb starts at the father, so an element that is itself a geometrical set gets the set
  // above it.
  while (set && !set->HasType("GeometricalSet"))
    set = set->Father();
  // A set without a container, or in another container than the route's, is refused with both
  // outputs still empty.
  if (!set || !set->Container() || set->Container() != routeFeature->Container())
    return E_FAIL;
  for (KOVStandIn::Feature* child : set->Children())
    elements.Append(KOVISpecObject_var(static_cast<KOVISpecObject*>(child)));
  geometricSet = set;
  // The caller receives its own reference and must release it.
  geometricSet->AddRef();
  return S_OK;
}

long KOVL3gFeatureServices::GetMathPointService(KOVBaseUnknown* point, KOVMathPoint& coordinates) {
  if (!point)
    return E_INVALIDARG;
  KOVStandIn::PointBase* model = KOVStandIn::PointBase::FromInterface(point);
  if (!model)
    return E_FAIL;
  KOVMathPoint read;
  const long rc = model->Coordinates(read);
  if (SUCCEEDED(rc))
    coordinates = read;
  return rc;
}

long KOVL3gFeatureServices::GetKOVPlane(KOVBaseUnknown* feature, KOVMathPlane& plane) {
  KOVStandIn::StandInCall standInCall("KOVL3gFeatureServices::GetKOVPlane");
  if (standInCall.Fails())
    return E_FAIL;
  if (!feature)
    return E_INVALIDARG;
  KOVStandIn::Feature* model = KOVStandIn::Feature::FromInterface(feature);
  if (!model || !model->HasType("Plane"))
    return E_FAIL;
  // A plane feature keeps its normal ("NX", "NY", "NZ"), and may keep its origin ("OX", ...)
  // and first direction ("UX", ...).
  const auto read = [&](const char* x, const char* y, const char* z) {
    // The results of GetDouble are ignored, so an attribute it does not write counts as 0.
    double a = 0, b = 0, c = 0;
    model->GetDouble(x, a);
    model->GetDouble(y, b);
    model->GetDouble(z, c);
    return KOVMathVector(a, b, c);
  };
  const KOVMathVector normal = read("NX", "NY", "NZ");
  const KOVMathVector origin = read("OX", "OY", "OZ");
  const KOVMathVector first = read("UX", "UY", "UZ");
  const KOVMathPoint at = KOVMathPoint(0, 0, 0) + origin;
  // A zero first direction means none was stored, and the plane is then built from the normal
  // alone. Otherwise the second direction is normal ^ first: (0,0,1) ^ (1,0,0) gives (0,1,0).
  plane =
      first.SquareNorm() > 0.0 ? KOVMathPlane(at, first, normal ^ first) : KOVMathPlane(at, normal);
  return S_OK;
}
