// The planes of port axis systems and the directions a shape factory makes from planes.
#include "control/Faults.h"
#include "geometry/Planes.h"
#include "geometry/Shapes.h"
#include "imports/Imports.h"
#include "product/Port.h"

namespace KOVStandIn {

long ImportedPort::GetPlaneComponent(int number, KOVBaseUnknown*& plane) {
  plane = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIMf3DAxisSystem::GetPlaneComponent");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathAxis axis;
  if (FAILED(GetAxis(axis)))
    return E_FAIL;
  return standInCall.Done(AxisPlane::Of(axis, number, plane), plane);
}

long PortGeometry::GetPlaneComponent(int number, KOVBaseUnknown*& plane) {
  plane = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIMf3DAxisSystem::GetPlaneComponent");
  if (standInCall.Fails())
    return E_FAIL;
  KOVMathAxis axis;
  if (FAILED(GetAxis(axis)))
    return E_FAIL;
  return standInCall.Done(AxisPlane::Of(axis, number, plane), plane);
}

long ShapeFactory::CreateDirection(KOVISpecObject* plane, KOVBaseUnknown*& direction) {
  direction = nullptr;
  KOVStandIn::StandInCall standInCall("KOVIRPFFactory::CreateDirection");
  if (standInCall.Fails())
    return E_FAIL;
  Feature* feature = Feature::FromInterface(plane);
  if (!feature || !feature->HasType("Plane"))
    return E_INVALIDARG;
  double x = 0, y = 0, z = 0;
  feature->GetDouble("NX", x);
  feature->GetDouble("NY", y);
  feature->GetDouble("NZ", z);
  direction = static_cast<KOVISpecObject*>(new DirectionFeature(KOVMathVector(x, y, z)));
  return standInCall.Done(S_OK, direction);
}

}  // namespace KOVStandIn
