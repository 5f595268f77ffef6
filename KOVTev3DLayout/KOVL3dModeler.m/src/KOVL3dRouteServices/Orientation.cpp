// Orientation and section queries of routes with a sketched section (ducts, raceways): the
// outer sizes, the section orientation at a point from the duct orientation component or
// from the moving frame of the route curve, the offset of a branch port from the axis, the
// setting of a raceway's orientation and the alignment test of a part port.
#include <cmath>

#include "KOVDictionary.h"
#include "KOVEngTopoServices.h"
#include "KOVFrFMovingFrame.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gSketchSection.h"
#include "KOVITevDuctOrientAlgo.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dMathServices.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteServices.h"
#include "KOVL3gMdlServices.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathLine.h"
#include "KOVMathTransformation.h"
#include "KOVOmyAssertion.h"
#include "KOVTevGeometryServices.h"

using KOVL3d::Adopt;
using KOVL3d::Into;

namespace {

// Sketch types without a height and width of their own.
bool RefusedSketch(int type) {
  return type == 1 || type == 7;
}

// Reports the failed step through the assertion hook and gives its code.
long Reported(long rc, int line) {
  __OmyAssertionFailed(__FILE__, line);
  return rc;
}
// A macro, so that __LINE__ gives the line of the failing return and not one inside Reported.
#define KOVL3D_REPORTED(rc) Reported((rc), __LINE__)

// An orientation component this small is no component.
constexpr double kOrientationCleanUp = 0.001;
// The radius law of the circle swept to have the curve's moving frame.
constexpr double kSweepLawStart = 0.0, kSweepLawEnd = 1.0, kSweepLawRadiusMm = 10.0;

// The sweep of the geometric route and its reference orientation; false when either is
// missing.
bool SweepReference(const KOVISpecObject_var& geometricRoute, KOVMathVector& reference,
                    long* rc = nullptr) {
  KOVISpecObject_var sweep;
  KOVL3gMdlServices::GetSweepFromRoute(geometricRoute, Into(sweep));
  // A missing sweep has no status of its own, so E_FAIL is put into rc; a caller that passes rc
  // can then report a failing code whenever false comes back.
  if (sweep == NULL_var) {
    if (rc)
      *rc = E_FAIL;
    return false;
  }
  KOVMathVector side;
  // The call gives two vectors; the second is taken because the signature asks for it and is
  // dropped here.
  const long read = KOVL3gMdlServices::GetOreintationforSweep(sweep, reference, side);
  if (rc)
    *rc = read;
  return SUCCEEDED(read);
}

}  // namespace

// The sizes come from the section feature. The orientation comes from a duct orientation component
// that is given the sweep's reference vector at point 1, the positions of all route points and the
// outer half sizes, and is then asked for the point at the index. Indices count from 1. The three
// sizes are written before the orientation is computed, so after an E_FAIL they may already be
// set; a caller should use them only on S_OK.
long KOVL3dRouteServices::GetRouteHeightWidthThicknessAndOrientation(KOVIL3dRoute_var route,
                                                                     int index, unsigned char flag,
                                                                     double& height, double& width,
                                                                     double& thickness,
                                                                     KOVMathVector& orientation) {
  if (index <= 0 || route == NULL_var)
    return E_FAIL;
  KOVISpecObject_var geometricRoute;
  route->GetGeomRoute(geometricRoute);
  // The conversion doubles as the test for a sketched section: the handle is null when the
  // geometric route has none.
  KOVIL3gSketchSection_var section = geometricRoute;
  if (section == NULL_var)
    return E_FAIL;
  // Preset to a refused type, because the status of GetSketchType is not tested: if the call
  // leaves the type alone, the route is turned away below.
  int type = 7;
  section->GetSketchType(type);
  if (RefusedSketch(type))
    return E_FAIL;
  // The same kind is used for height and width, so the two sizes belong together; the thickness
  // has no kind.
  const int kind = flag ? 3 : 2;
  double h = 0.0, w = 0.0, t = 0.0;
  // Each size must be read and be above zero. A section with zero thickness is refused as well.
  if (FAILED(section->GetHeight(kind, h)) || h <= 0.0 || FAILED(section->GetWidth(kind, w)) ||
      w <= 0.0 || FAILED(section->GetThickness(t)) || t <= 0.0)
    return E_FAIL;
  height = h;
  width = w;
  thickness = t;

  KOVMathVector reference;
  if (!SweepReference(geometricRoute, reference))
    return E_FAIL;
  KOVITevDuctOrientAlgo_var algorithm;
  const long made =
      KOVInstantiateComponent("KOVTevDuctOrientAlgo", IID_KOVITevDuctOrientAlgo, Into(algorithm));
  if (FAILED(made) || algorithm == NULL_var)
    return E_FAIL;
  // The component needs a run of at least two points, and the index has to be one of them: with 4
  // points, 1 to 4 pass and 5 fails.
  int count = 0;
  if (FAILED(route->GetNumberOfPoints(count)) || count < 2 || count < index)
    return E_FAIL;
  KOVListValKOVISpecObject_var points;
  // The index was checked against count but is used on this list, so the two must agree in length.
  if (FAILED(route->GetAllPoints(points)) || points.Size() != count)
    return E_FAIL;
  KOVListValKOVMathPoint run;
  for (const KOVISpecObject_var& point : points) {
    KOVMathPoint position;
    // One unreadable position fails the whole query, because leaving it out would shift the later
    // indices: without point 2 of 4, index 3 would mean the old point 4.
    if (FAILED(KOVL3dGeometryServices::GetMathPoint(point, position, route)))
      return E_FAIL;
    run.Append(position);
  }
  // Half of the outer size, with one wall on each side: height 100, width 200 and thickness 2 give
  // 52 and 102. The same value is set for both sides of the axis, so the section is centred on the
  // route.
  const double halfHeight = h / 2.0 + t, halfWidth = w / 2.0 + t;
  // The chain stops at the first failure and its order matters: reference, points and half sizes
  // have to be set before Compute, and the orientation can be asked for only after it.
  if (FAILED(algorithm->SetReferenceVector(reference, 1)) || FAILED(algorithm->SetPoints(run)) ||
      FAILED(algorithm->SetHalfHeights(halfHeight, halfHeight)) ||
      FAILED(algorithm->SetHalfWidths(halfWidth, halfWidth)) || FAILED(algorithm->Compute()) ||
      FAILED(algorithm->GetOrientationAtPoint(index, orientation)))
    return E_FAIL;
  return S_OK;
}

// The offset is the distance from the route axis to an outer face. The node closest to the
// position gives the index, and the section orientation there is compared with the sweep's
// reference vector to choose between width and height. After the null test the offset is set to 0,
// and it stays 0 on each failure.
long KOVL3dRouteServices::GetOffsetForBranchPort(KOVBaseUnknown* route,
                                                 const KOVMathPoint& position, double& offset) {
  if (!route)
    return E_INVALIDARG;
  offset = 0.0;
  KOVIL3dRoute_var layout = route;
  int count = 0;
  if (layout == NULL_var || FAILED(layout->GetNumberOfPoints(count)) || count < 1)
    return E_FAIL;
  void* raw = nullptr;
  layout->GetClosestNode(route, position, raw);
  // The void pointer is read as a KOVL3dPortData first and cast down after that, since a void
  // pointer may only be turned back into the type it was made from; going straight to the derived
  // class could give a wrong address.
  KOVSmartPtr<KOVL3dPortDataRoutePoint> node =
      Adopt(static_cast<KOVL3dPortDataRoutePoint*>(static_cast<KOVL3dPortData*>(raw)));
  if (node == NULL_var)
    return E_FAIL;
  const int index = node->NodeIndex();
  if (index < 1 || index > count)
    return E_FAIL;
  KOVISpecObject_var geometricRoute;
  layout->GetGeomRoute(geometricRoute);
  // Read here as well as in the size query below, because that query uses the reference but does
  // not hand it out.
  KOVMathVector reference;
  if (geometricRoute == NULL_var || !SweepReference(geometricRoute, reference))
    return E_FAIL;
  double height = 0.0, width = 0.0, thickness = 0.0;
  KOVMathVector section;
  // Flag 0 asks for the sizes of kind 2.
  if (FAILED(GetRouteHeightWidthThicknessAndOrientation(layout, index, 0, height, width, thickness,
                                                        section)))
    return E_FAIL;
  unsigned char parallel = 0;
  KOVL3dMathServices::CheckIfVectorsAreParallel(reference, section, parallel,
                                                KOVL3d::kParallelToleranceRad);
  // With height 100, width 200 and thickness 2, a parallel section gives 100 + 2 = 102 and any
  // other gives 50 + 2 = 52.
  offset = parallel ? width / 2.0 + thickness : height / 2.0 + thickness;
  return S_OK;
}

// The point at the index is turned into a ratio along the route curve, and m_GetOrientation
// carries the sweep's reference vector from the start of the curve to that ratio. A route without
// a sketched section answers S_FALSE and leaves the orientation untouched. S_FALSE passes a
// SUCCEEDED test, so a caller that needs the vector has to compare with S_OK.
long KOVL3dRouteServices::GetOrientationAtPointUsingMFA(const KOVIL3dRoute_var& route,
                                                        const int& index,
                                                        KOVMathVector& orientation) {
  if (route == NULL_var || index == 0)
    return KOVL3D_REPORTED(E_INVALIDARG);
  KOVISpecObject_var geometricRoute;
  route->GetGeomRoute(geometricRoute);
  if (geometricRoute == NULL_var)
    return KOVL3D_REPORTED(E_FAIL);
  KOVIL3gSketchSection_var section = geometricRoute;
  if (section == NULL_var)
    return S_FALSE;
  // 0 is not a refused type, so here the status of the read is what catches a type that was not
  // given.
  int type = 0;
  long rc = section->GetSketchType(type);
  if (FAILED(rc))
    return KOVL3D_REPORTED(rc);
  if (RefusedSketch(type))
    return KOVL3D_REPORTED(E_FAIL);
  KOVIL3gGeomRoute_var geometry = geometricRoute;
  KOVISpecObject_var point, curve;
  if (geometry != NULL_var) {
    // Neither status is looked at; the null test on the two handles below covers a failed call and
    // a missing geometry interface alike.
    geometry->GetPoint(index, Into(point));
    geometry->GetRouteCurve(Into(curve));
  }
  if (point == NULL_var || curve == NULL_var)
    return KOVL3D_REPORTED(E_FAIL);
  KOVMathPoint coordinates;
  double ratio = 0.0;
  // rc is assigned inside the condition so that the code reported is that of the step that failed.
  if (FAILED(rc = KOVTevGeometryServices::GetMathPoint(point, coordinates)) ||
      FAILED(rc = KOVTevGeometryServices::GetRatioFromMathPoint(curve, coordinates, ratio)))
    return KOVL3D_REPORTED(rc);
  // The body must come from the same curve the ratio was measured on, because the ratio is applied
  // to this body next.
  KOVBody_var body;
  if (FAILED(KOVEngTopoServices::GetSpecBody(curve, body)) || body == NULL_var)
    return KOVL3D_REPORTED(E_FAIL);
  KOVMathVector reference;
  if (!SweepReference(geometricRoute, reference, &rc))
    return KOVL3D_REPORTED(FAILED(rc) ? rc : E_FAIL);
  KOVMathDirection direction(reference);
  if (FAILED(m_GetOrientation(ratio, body, direction, orientation)))
    return KOVL3D_REPORTED(E_FAIL);
  return S_OK;
}

// The variant for flexible routes: the caller already has the ratio and the start direction, so no
// section, route point or sweep is read, only the curve and its body.
long KOVL3dRouteServices::GetOrientationAtPointUsingMFAForFlex(
    double ratio, KOVIFluFlexibleRouteReference_var& reference, KOVMathDirection& direction,
    KOVMathVector& orientation) {
  if (reference == NULL_var)
    return KOVL3D_REPORTED(E_INVALIDARG);
  KOVISpecObject_var curve;
  reference->GetCurve(Into(curve));
  KOVBody_var body;
  if (curve == NULL_var || FAILED(KOVEngTopoServices::GetSpecBody(curve, body)) || body == NULL_var)
    return KOVL3D_REPORTED(E_FAIL);
  if (FAILED(m_GetOrientation(ratio, body, direction, orientation)))
    return KOVL3D_REPORTED(E_FAIL);
  return S_OK;
}

// Carries a direction along the curve. A circle sweep over the body supplies a moving frame, which
// is read at ratio 0 and at the given ratio. The angle from the frame's first axis to the
// direction is measured at the start about the third axis, and the first axis at the point is
// turned by that angle about the third axis there. A direction 30 degrees off the first axis at
// the start thus gives a vector 30 degrees off it at the point.
long KOVL3dRouteServices::m_GetOrientation(double ratio, KOVBody_var& body,
                                           KOVMathDirection& direction,
                                           KOVMathVector& orientation) {
  if (body == NULL_var)
    return KOVL3D_REPORTED(E_INVALIDARG);
  KOVMathPoint at;
  const long rc = KOVTevGeometryServices::GetMathPointFromRatio(body, ratio, at);
  if (FAILED(rc))
    return KOVL3D_REPORTED(rc);
  // The returns inside the lambda leave only the lambda; the method's answer is what Guarded
  // returns.
  return KOVL3d::Guarded([&]() -> long {
    KOVGeoFactory_var factory;
    body->GetContainer(Into(factory));
    KOVSmartPtr<KOVSoftwareConfiguration> configuration = Adopt(new KOVSoftwareConfiguration);
    if (factory == NULL_var)
      return KOVL3D_REPORTED(E_FAIL);
    // Declared after the configuration it is built on, so it is destroyed before it; keep this
    // order.
    KOVTopData data(configuration);
    // The law gives the sweep its radius, the same along the whole curve. Only directions of the
    // frame are read below.
    KOVSmartPtr<KOVLaw> law =
        Adopt(KOVCreateConstantLaw(factory, kSweepLawStart, kSweepLawEnd, kSweepLawRadiusMm));
    if (law == NULL_var)
      return KOVL3D_REPORTED(E_FAIL);
    KOVSmartPtr<KOVFrFTopologicalCircleSweep> sweep =
        Adopt(KOVXQDCreateFrFTopologicalCircleSweep(factory, &data, body, law));
    KOVSmartPtr<KOVFrFMovingFrame> frame;
    // A sweep that could not be made leaves the frame null, so the one test below covers both.
    if (sweep != NULL_var)
      frame = Adopt(sweep->GetMovingFrame());
    if (frame == NULL_var)
      return KOVL3D_REPORTED(E_FAIL);
    KOVMathAxis start, there;
    if (FAILED(frame->GetAxis(0.0, start)) || FAILED(frame->GetAxis(ratio, there)))
      return KOVL3D_REPORTED(E_FAIL);
    // The frame turned at the start onto the reference, and by as much where the point is.
    const double angle = start.GetFirstDirection().GetAngleTo(direction, start.GetThirdDirection());
    const KOVMathTransformation turn(KOVMathLine(at, at + there.GetThirdDirection()), angle);
    KOVMathVector turned = turn * there.GetFirstDirection();
    // Rounding noise is cut to exact zeros: 0.0004 becomes 0, while 0.001 itself stays because the
    // test is strict. The vector is not brought back to unit length afterwards.
    double x = turned.GetX(), y = turned.GetY(), z = turned.GetZ();
    for (double* component : {&x, &y, &z})
      if (std::fabs(*component) < kOrientationCleanUp)
        *component = 0.0;
    orientation = KOVMathVector(x, y, z);
    return S_OK;
  });
}

// The orientation is set on the geometric route and then the bend radius is changed and restored.
// The default radius must be known and above zero, or the call answers E_FAIL with the orientation
// already set.
long KOVL3dRouteServices::SetOrientationDetailsForRaceway(const KOVIL3dRoute_var& route,
                                                          KOVMathVector& orientation) {
  if (route == NULL_var)
    return E_FAIL;
  KOVIL3gGeomRoute_var geometry = KOVL3d::GeometryOf(route);
  if (geometry == NULL_var)
    return E_FAIL;
  int mode = 0;
  // Only the success of this read counts; the mode and vector it gives are not used.
  KOVMathVector set;
  if (FAILED(geometry->SetOrientation(orientation)) || FAILED(geometry->GetOrientation(mode, set)))
    return E_FAIL;
  double radius = 0.0;
  // Read before it is changed, as this is the value to come back to: a radius of 50 goes to 51 and
  // then to 50.
  if (FAILED(route->GetDefaultRadius(radius)) || radius <= 0.0)
    return E_FAIL;
  // Setting the radius away and back rebuilds the route with the new orientation.
  if (FAILED(geometry->SetDefaultBendRadius(radius + 1.0)) ||
      FAILED(geometry->SetDefaultBendRadius((radius + 1.0) - 1.0)))
    return E_FAIL;
  return S_OK;
}

// Writes 1 to reverse when the port has to be turned and otherwise leaves it alone, so the caller
// must set it to 0 first. Geometry port type 2 is judged by direction and type 3 by distance;
// other types answer S_OK without a change.
long KOVL3dRouteServices::m_CheckIfToReverseAlignment(KOVIPLMNavOccurrence_var& occurrence,
                                                      KOVSmartPtr<KOVL3dPortData>& partPort,
                                                      KOVIL3dRoute_var& frameRoute,
                                                      KOVIL3dRoute_var& pointRoute, int index,
                                                      int& reverse) {
  if (occurrence == NULL_var || partPort == NULL_var || frameRoute == NULL_var ||
      pointRoute == NULL_var)
    return E_INVALIDARG;
  // Port data of another class has no geometry port to ask; the port handle then stays null and
  // the method fails below.
  auto* tevPort = dynamic_cast<KOVL3dPortDataTevPort*>(partPort.get());
  KOVIL3dPort_var port;
  if (tevPort)
    tevPort->GetGeometryPort(Into(port));
  if (port == NULL_var)
    return E_FAIL;
  // Starts at zero, which is neither 2 nor 3, so a type that is not filled in leads to no
  // reversal.
  KOVL3gGeomPortTypeEnum type{};
  port->GetGeometryPortType(type);
  KOVIPLMNavOccurrence_var routeOccurrence = frameRoute;
  if (routeOccurrence == NULL_var)
    return E_FAIL;
  KOVMathDirection alignment;
  partPort->GetPortAlignment(alignment, routeOccurrence);

  KOVISpecObject_var point = KOVL3d::PointAt(pointRoute, index);
  if (point == NULL_var)
    return E_FAIL;
  KOVMathPoint p, q;
  KOVL3dGeometryServices::GetMathPoint(point, p, pointRoute);
  partPort->GetPortPosition(q, occurrence, 0);
  // Unit vector from the route point to the port. With the point at (0,0,0) and the port at
  // (10,0,0) it is (1,0,0), and an alignment of (-1,0,0) counts as opposite and sets reverse.
  const KOVMathVector v = KOVL3d::Unit(q - p);
  if (static_cast<int>(type) == 2) {
    unsigned char parallel = 0, opposite = 0;
    KOVL3dMathServices::CheckIfVectorsAreParallel(
        v, alignment, parallel, KOVL3d::kParallelToleranceRad, nullptr, &opposite);
    if (opposite)
      reverse = 1;
  } else if (static_cast<int>(type) == 3) {
    KOVISpecObject_var offsetPoint;
    port->GetOffsetPoint(Into(offsetPoint));
    KOVIPLMNavOccurrence_var portContext;
    partPort->GetPortContext(Into(portContext));
    KOVMathPoint o;
    // The offset point is brought into the occurrence's frame, the one the port position q was
    // asked in, so that the two distances can be compared.
    if (offsetPoint != NULL_var &&
        SUCCEEDED(KOVL3dGeometryServices::GetMathPoint(offsetPoint, o, portContext)))
      KOVL3dGeometryServices::ConvertGlobalToLocal(o, occurrence, o);
    // d1 belongs to the offset point and d2 to the port. With d1 = 40 and d2 = 50, a status that
    // is not negative sets reverse and a negative one does not; equal distances do not set it in
    // either case.
    const double d1 = o.DistanceTo(p), d2 = q.DistanceTo(p);
    // The offset point behind the port (status not negative) puts the port's origin nearer.
    if (FAILED(port->TestOffsetPoint()) ? d2 < d1 : d1 < d2)
      reverse = 1;
  }
  return S_OK;
}
