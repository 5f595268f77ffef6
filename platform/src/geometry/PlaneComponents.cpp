// The planes of port axis systems and the directions a shape factory makes from planes.
#include "control/Faults.h"
#include "geometry/Planes.h"
#include "geometry/Shapes.h"
#include "imports/Imports.h"
#include "product/Port.h"

namespace KOVStandIn {
namespace {

// The numbered plane of the axis system, made for the caller; the same for a port's own axis
// system and for its imported copy.
template <class AxisSystem>
long PlaneComponentOf(AxisSystem& system, int number, KOVBaseUnknown*& plane) {
  // Cleared before the first return, so a caller never finds an old pointer in it after a failure.
  plane = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIMf3DAxisSystem::GetPlaneComponent");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathAxis axis;
  // An imported port refreshes itself in GetAxis, so its plane is made from the source's present
  // position. GetAxis also opens a call of its own, and a failure armed there fails this method
  // too.
  if (FAILED(system.GetAxis(axis)))
    return E_FAIL;
  // A number outside 1 to 3 is caught in AxisPlane::Of, whose E_INVALIDARG passes through here
  // with a null plane.
  return standInCall.Done(AxisPlane::Of(axis, number, plane), plane);
}

}  // namespace

long ImportedPort::GetPlaneComponent(int number, KOVBaseUnknown*& plane) {
  return PlaneComponentOf(*this, number, plane);
}

long PortGeometry::GetPlaneComponent(int number, KOVBaseUnknown*& plane) {
  return PlaneComponentOf(*this, number, plane);
}

long ShapeFactory::CreateDirection(KOVISpecObject* plane, KOVBaseUnknown*& direction) {
  direction = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFFactory::CreateDirection");
  if (standInCall.Fails())
    return E_FAIL;
  if (!plane) {
    direction = static_cast<KOVISpecObject*>(new DirectionFeature(KOVMathVector(1, 0, 0)));
    return standInCall.Done(S_OK, direction);
  }
  Feature* feature = Feature::FromInterface(plane);
  if (!feature || !feature->HasType("Plane"))
    return E_INVALIDARG;
  // The normal is read once and copied: the direction keeps these numbers and does not follow the
  // plane if it changes later. A component the feature does not supply stays 0.
  double x = 0, y = 0, z = 0;
  feature->GetDouble("NX", x);
  feature->GetDouble("NY", y);
  feature->GetDouble("NZ", z);
  direction = static_cast<KOVISpecObject*>(new DirectionFeature(KOVMathVector(x, y, z)));
  return standInCall.Done(S_OK, direction);
}

long ShapeFactory::CreateDirectionFromParameters(KOVIVrqParm* x, KOVIVrqParm* y, KOVIVrqParm* z,
                                                 KOVBaseUnknown*& direction) {
  direction = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFFactory::CreateDirectionFromParameters");
  if (standInCall.Fails())
    return E_FAIL;
  if (!x || !y || !z)
    return E_INVALIDARG;
  // Takes the parameters' present values, not the parameters, so changing one later leaves the
  // direction as it is.
  direction = static_cast<KOVISpecObject*>(
      new DirectionFeature(KOVMathVector(x->Value(), y->Value(), z->Value())));
  return standInCall.Done(S_OK, direction);
}

}  // namespace KOVStandIn
