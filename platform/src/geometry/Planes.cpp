/*
 * Turns a numbered direction of an axis system into a plane, that plane into a feature on request,
 * and three components into a direction feature. The normal chosen in AxisPlane::Of is written out
 * by Featurize as "NX", "NY" and "NZ", the attributes the shape factory reads back to make a
 * direction. A direction keeps its components as attributes of the feature, so its getter and
 * setter work on the same values.
 */
#include "geometry/Planes.h"

#include "control/Faults.h"

namespace KOVStandIn {

long AxisPlane::Of(const KOVMathAxis& axis, int number, KOVBaseUnknown*& plane) {
  plane = nullptr;
  if (number < 1 || number > 3)
    return E_INVALIDARG;
  // The number is known to be 1, 2 or 3 here, so the last branch means 3.
  const KOVMathVector normal = number == 1   ? axis.GetFirstDirection()
                               : number == 2 ? axis.GetSecondDirection()
                                             : axis.GetThirdDirection();
  plane = static_cast<KOVIFeaturize*>(new AxisPlane(axis.GetOrigin(), normal));
  return S_OK;
}

long AxisPlane::Featurize(int, KOVISpecObject*& feature) {
  feature = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIFeaturize::Featurize");
  if (standInCall.Fails())
    return E_FAIL;
  // Each call makes a new feature, which goes to the caller; the origin is not written to it.
  auto* plane = new Feature({"Plane"}, KOVUnicodeString("Plane"));
  plane->SetDouble("NX", _normal.GetX());
  plane->SetDouble("NY", _normal.GetY());
  plane->SetDouble("NZ", _normal.GetZ());
  feature = plane;
  return standInCall.Done(S_OK, feature);
}

DirectionFeature::DirectionFeature(const KOVMathVector& components)
    : KOVImplementsOn(std::vector<std::string>{"Direction"}, KOVUnicodeString("Direction")) {
  SetDouble("X", components.GetX());
  SetDouble("Y", components.GetY());
  SetDouble("Z", components.GetZ());
}

long DirectionFeature::GetComponents(double& x, double& y, double& z) {
  KOVStandIn::StandInCall standInCall("KOVIRPFDirection::GetComponents");
  if (standInCall.Fails())
    return E_FAIL;
  GetDouble("X", x);
  GetDouble("Y", y);
  GetDouble("Z", z);
  return S_OK;
}

long DirectionFeature::SetComponents(double x, double y, double z) {
  KOVStandIn::StandInCall standInCall("KOVIRPFDirection::SetComponents");
  if (standInCall.Fails())
    return E_FAIL;
  SetDouble("X", x);
  SetDouble("Y", y);
  SetDouble("Z", z);
  return standInCall.Done(S_OK);
}

}  // namespace KOVStandIn
