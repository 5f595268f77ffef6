// The layout modeler's point factory, answered by every part's feature container through an
// extension, so that the container stays the products area's own class.
#include "KOVDictionary.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gFactory.h"
#include "KOVL3gParallelPointData.h"
#include "control/Exact.h"
#include "control/Faults.h"
#include "layout/GeomRoute.h"
#include "layout/ParallelPoint.h"

namespace KOVStandIn {
namespace {

// A port point off its port's origin: fixed coordinates in the port's axis frame, so that it
// follows the port when the port's axis moves.
class OffsetPortPoint : public PortPoint {
  KOV_DECLARE_CLASS(OffsetPortPoint, PortPoint)

 public:
  OffsetPortPoint(Feature* underlying, double x, double y, double z)
      : PortPoint(underlying), _x(x), _y(y), _z(z) {}

  long Coordinates(KOVMathPoint& coordinates) override {
    KOVIL3dPort_var port(Link("Port"));
    KOVMathAxis axis;
    if (!port || FAILED(port->GetAxis(axis)))
      return E_FAIL;
    coordinates = axis.GetOrigin() + _x * axis.GetFirstDirection() +
                  _y * axis.GetSecondDirection() + _z * axis.GetThirdDirection();
    return S_OK;
  }

 private:
  double _x, _y, _z;
};

class GeomFactory : public KOVImplements<KOVIL3gFactory> {
  KOV_DECLARE_CLASS(GeomFactory, KOVBaseUnknown)

 public:
  long CreatePortPoint(KOVISpecObject* geometricRoute, const KOVRawColldouble& coordinates,
                       KOVBaseUnknown* port, KOVBaseUnknown*& point) override {
    point = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIL3gFactory::CreatePortPoint");
    if (standInCall.Fails())
      return E_FAIL;
    GeomRoute* route = OwnRoute(geometricRoute);
    KOVIL3dPort_var geometry(port);
    if (!route || !geometry || coordinates.Size() != 3)
      return E_INVALIDARG;
    // The port point stands on the port's axis system itself: its origin is the port's point,
    // and its planes give a flexible route its tangent there.
    Feature* underlying = Feature::FromInterface(geometry);
    if (!underlying)
      return E_FAIL;
    const double x = coordinates[1], y = coordinates[2], z = coordinates[3];
    PortPoint* created = ExactlyEqual(x, 0.0) && ExactlyEqual(y, 0.0) && ExactlyEqual(z, 0.0)
                             ? new PortPoint(underlying)
                             : new OffsetPortPoint(underlying, x, y, z);
    created->SetLink("Port", Feature::FromInterface(geometry));
    return standInCall.Done(HandOut(route, created, point), point);
  }

  long CreateParallelPoint(KOVISpecObject* geometricRoute, const KOVRawColldouble& coordinates,
                           const KOVL3gParallelPointData* data, KOVBaseUnknown*& point) override {
    point = nullptr;
    KOVStandIn::StandInCall standInCall("KOVIL3gFactory::CreateParallelPoint");
    if (standInCall.Fails())
      return E_FAIL;
    GeomRoute* route = OwnRoute(geometricRoute);
    double offset = 0.0;
    int first = 0, second = 0;
    if (!route || !data || coordinates.Size() != 3 ||
        FAILED(data->GetAlgoDetailsForParallelPoint(offset, first, second)))
      return E_INVALIDARG;
    const KOVMathPoint at(coordinates[1], coordinates[2], coordinates[3]);
    return standInCall.Done(HandOut(route, new ParallelPoint(at, *data), point), point);
  }

 private:
  // The geometric route when it belongs to this container's part, else null.
  GeomRoute* OwnRoute(KOVISpecObject* geometricRoute) {
    GeomRoute* route = GeomRoute::FromInterface(geometricRoute);
    return route && route->Container() == GetImpl() ? route : nullptr;
  }

  // The route aggregates the new point; the creation's reference goes to the caller.
  static long HandOut(GeomRoute* route, PointBase* created, KOVBaseUnknown*& point) {
    route->Append(created);
    point = static_cast<KOVISpecObject*>(created);
    return S_OK;
  }
};

KOVBaseUnknown* MakeGeomFactory() {
  return new GeomFactory;
}

struct Registration {
  Registration() { KOVFillDictionary("PartContainer", IID_KOVIL3gFactory, MakeGeomFactory); }
} registration;

}  // namespace
}  // namespace KOVStandIn
