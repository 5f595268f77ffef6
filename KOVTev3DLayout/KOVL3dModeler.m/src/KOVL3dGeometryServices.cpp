/*
 * Answers geometric questions about features, curves, ports and occurrences: coordinates,
 * tangents, lengths along a wire, bend angles, frame changes, bounding boxes and visibility. The
 * curve methods share one path: get the feature's body, find the wire or vertex inside it, and run
 * a modeler operator on the geometry factory that holds it. Vertex bodies made on the way live in
 * that factory, so the method that makes one also removes it. Results come back through reference
 * arguments next to a status code, and Guarded turns an error raised by the modeler into a failure
 * code.
 */
#include "KOVL3dGeometryServices.h"

#include <cmath>

#include "KOV3DBoundingBoxRender.h"
#include "KOVEngSpecServices.h"
#include "KOVEngTopoServices.h"
#include "KOVFluGeometryServices.h"
#include "KOVGeoFactory.h"
#include "KOVGmoUtilitiesBody.h"
#include "KOVI3DGeoVisu.h"
#include "KOVIBRepAccess.h"
#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIGeometricalElement.h"
#include "KOVIGraphicProperties.h"
#include "KOVIL3dPort.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeometricServices.h"
#include "KOVIMf3DAxisSystem.h"
#include "KOVIMfBRep.h"
#include "KOVIModelEvents.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVIPLMPort.h"
#include "KOVIPrdObject.h"
#include "KOVIPrtContainer.h"
#include "KOVIRPFProceduralView.h"
#include "KOVL3dGuarded.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dTolerances.h"
#include "KOVL3gServicesFactory.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMathConstants.h"
#include "KOVMathTransformation.h"
#include "KOVModifyShowAttribut.h"
#include "KOVPoint.h"
#include "KOVSoftwareConfiguration.h"
#include "KOVSupport.h"
#include "KOVTevPortServices.h"
#include "KOVTevServicesFactory.h"
#include "KOVTevSpecUpdate.h"
#include "KOVTopData.h"
#include "KOVTopOperator.h"
#include "KOVVertex.h"

using KOVL3d::Adopt;
using KOVL3d::Guarded;
using KOVL3d::GuardedOrUndone;
using KOVL3d::HandOut;
using KOVL3d::Into;
using KOVL3d::Query;

namespace {
// The context's position, from its local frame to global coordinates.
long PositionOf(KOVBaseUnknown* context, KOVMathTransformation& position) {
  // An object without this interface has no position, and then ToGlobal and ToLocal fail too
  // instead of passing the input on unchanged.
  KOVIFluMovable_var movable = context;
  if (!movable)
    return E_FAIL;
  return SUCCEEDED(movable->GetPosition(position, 1)) ? S_OK : E_FAIL;
}

template <class T>
long ToGlobal(const T& input, KOVBaseUnknown* context, T& result) {
  KOVMathTransformation position;
  if (FAILED(PositionOf(context, position)))
    return E_FAIL;
  result = position * input;
  return S_OK;
}

template <class T>
long ToLocal(const T& input, KOVBaseUnknown* context, T& result) {
  KOVMathTransformation position, inverse;
  // The position leads from local to global, so the way back needs its inverse. With a context
  // shifted by (100, 0, 0), the global point (150, 0, 0) becomes the local point (50, 0, 0).
  if (FAILED(PositionOf(context, position)) || FAILED(position.ComputeInverse(inverse)))
    return E_FAIL;
  result = inverse * input;
  return S_OK;
}

// Sub-elements count from 1. A null element gives null back, so calls can be nested and the result
// tested once, as FirstVertex does.
KOVTopObject_var FirstSubElement(KOVTopObject* element) {
  KOVTopObject_var first;
  if (element)
    element->GetSubElement(1, Into(first));
  return first;
}

// The first vertex of a body: its first domain's first cell.
KOVVertex_var FirstVertex(KOVTopObject* body) {
  return KOVVertex_var(FirstSubElement(FirstSubElement(body)));
}

// The coordinates of a vertex's geometric point.
bool CoordinatesOf(KOVVertex* vertex, KOVMathPoint& coordinates) {
  KOVBaseUnknown_var geometry;
  // A null vertex, or geometry that is not a KOVPoint, ends in false with the coordinates left as
  // they were.
  if (vertex)
    vertex->GetPoint(Into(geometry));
  KOVPoint_var point = geometry;
  if (!point)
    return false;
  coordinates = point->GetMathPoint();
  return true;
}

// An operator of the geometric modeler, held for one computation and released after it.
template <class Operator>
KOVSmartPtr<Operator> Made(Operator* made) {
  return Adopt(made);
}

// The father occurrence, and whether it is a root (it has no father of its own).
KOVIPLMNavOccurrence_var FatherOf(KOVIPLMNavOccurrence* occurrence, bool& fatherIsRoot) {
  fatherIsRoot = false;
  KOVIPLMNavOccurrence_var father;
  occurrence->GetFather(Into(father));
  if (father) {
    KOVIPLMNavOccurrence_var grand;
    // A father whose own GetFather fails counts as a root, just like one that has no father. If
    // the occurrence itself has no father, the flag stays false and null is returned.
    const long rc = father->GetFather(Into(grand));
    fatherIsRoot = FAILED(rc) || !grand;
  }
  return father;
}
}  // namespace

// ---------------------------------------------------------------------------------- points

long KOVL3dGeometryServices::GetMathPoint(const KOVISpecObject_var& point,
                                          KOVMathPoint& coordinates, KOVBaseUnknown* context,
                                          unsigned char, unsigned char* flag, unsigned char) {
  if (flag)
    *flag = 0;
  if (!point)
    return E_FAIL;
  return Guarded([&](long& rc) -> long {
    KOVITevPointServices_var services;
    KOVTevServicesFactory::CreateKOVITevPointServices(Into(services));
    // If no services object can be made, rc goes back with the value Guarded started it with.
    if (services) {
      rc = services->GetCoordinates(point, coordinates);
      services = NULL_var;
      if (FAILED(rc))
        return rc;
      if (context) {
        // Global coordinates were asked for: only a carried point is a success.
        rc = E_FAIL;
        KOVMathTransformation position;
        // The coordinates already hold the point's local values at this moment. When the context
        // has no position they stay local and the call fails, so they must not be read as global
        // ones.
        if (SUCCEEDED(PositionOf(context, position))) {
          coordinates = position * coordinates;
          rc = S_OK;
        }
      }
    }
    return rc;
  });
}

long KOVL3dGeometryServices::GetKOVPoint(const KOVBaseUnknown_var& object,
                                         KOVMathPoint& coordinates) {
  if (!object)
    return E_INVALIDARG;
  long rc = E_FAIL;
  KOVPoint_var point = Query<KOVPoint>(object, &rc);
  // Three sources are tried in turn: the object itself, the first vertex of its body, and the
  // object behind its KOVIBRepAccess. The last is tried only if there is no body at all; a body
  // without a vertex ends in failure.
  if (!point) {
    KOVBody_var body;
    KOVBaseUnknown_var geometry;
    if (SUCCEEDED(GetBodyResult(object, body))) {
      KOVTopObject_var domain = FirstSubElement(body);
      KOVVertex_var vertex = FirstSubElement(domain);
      if (vertex) {
        vertex->GetPoint(Into(geometry));
        point = Query<KOVPoint>(geometry, &rc);
      }
    } else if (KOVIBRepAccess_var access = object) {
      access->GetAccessedObject(Into(geometry));
      point = Query<KOVPoint>(geometry, &rc);
    }
  }
  // rc holds the code of the latest query. It may be a success code even though no point was
  // found, so E_FAIL replaces it in that case.
  if (!point)
    return FAILED(rc) ? rc : E_FAIL;
  coordinates = point->GetMathPoint();
  return S_OK;
}

long KOVL3dGeometryServices::GetBodyResult(const KOVBaseUnknown_var& object, KOVBody_var& body) {
  // The body has to come in null. A filled one is refused, because a non-null body is what marks
  // success further down.
  if (!object || body)
    return E_INVALIDARG;
  KOVIGeometricalElement_var element = object;
  KOVIMfBRep_var reference = object;
  if (!element && !reference)
    return E_FAIL;
  if (element)
    element->GetBodyResult(Into(body));
  // The geometrical element has priority, and the BRep reference is asked only if the element gave
  // nothing. Neither return code is read; the body alone decides.
  if (!body && reference)
    reference->GetBody(Into(body));
  return body ? S_OK : E_FAIL;
}

// ---------------------------------------------------------------------------------- curves

long KOVL3dGeometryServices::GetTangentAtPoint(const KOVISpecObject_var& curve,
                                               const KOVISpecObject_var& point,
                                               KOVMathDirection& direction) {
  if (curve == NULL_var || point == NULL_var)
    return E_INVALIDARG;
  KOVIPrtContainer_var container;
  // The factory is reached in two steps, from the feature to its container and from there to the
  // geometric container. GetTangent needs it beside the two bodies.
  curve->GetFeatContainer(Into<KOVBaseUnknown>(container));
  if (container == NULL_var)
    return E_FAIL;
  KOVGeoFactory_var factory;
  container->GetGeometricContainer(Into<KOVBaseUnknown>(factory));
  if (factory == NULL_var)
    return E_FAIL;
  KOVBody_var curveBody, pointBody;
  if (FAILED(GetBodyResult(curve, curveBody)) || FAILED(GetBodyResult(point, pointBody)))
    return E_FAIL;
  // GetTangent requires this argument, but its content is not used afterwards.
  KOVMathPoint scratch(0, 0, 0);
  direction = KOVGmoUtilitiesBody::GetTangent(curveBody, pointBody, factory, scratch);
  return S_OK;
}

long KOVL3dGeometryServices::GetTangentAtPoint(const KOVBaseUnknown_var& curve,
                                               const KOVMathPoint& point,
                                               KOVMathDirection& direction) {
  if (!curve)
    return E_INVALIDARG;
  KOVISpecObject_var feature = curve;
  if (!feature)
    return E_FAIL;
  KOVGeoFactory_var factory = KOVGmoUtilitiesBody::GetGeoFactory(feature);
  if (!factory)
    return E_FAIL;
  // GetTangent works on bodies, so the bare coordinates are wrapped in a temporary vertex body
  // inside the curve's own factory.
  KOVBody_var vertexBody;
  if (FAILED(CreateBodyVertexFromMathPoint(factory, point, vertexBody)) || !vertexBody)
    return E_FAIL;
  // The vertex body goes, whatever the tangent gives, before a raised error passes on.
  const auto remove = [&] { factory->Remove(vertexBody, 1); };
  const long rc = GuardedOrUndone(
      [&]() -> long {
        KOVBody_var curveBody = KOVGmoUtilitiesBody::GetFirstBody(feature);
        if (!curveBody)
          return E_FAIL;
        KOVMathPoint scratch;
        direction = KOVGmoUtilitiesBody::GetTangent(curveBody, vertexBody, factory, scratch);
        return S_OK;
      },
      remove);
  // Only the successful path removes the body here. The failing and raising paths are covered by
  // handing remove to GuardedOrUndone, so it is not removed twice.
  if (SUCCEEDED(rc))
    remove();
  return rc;
}

long KOVL3dGeometryServices::GetCurvLenBetweenPts(const KOVISpecObject_var& curve,
                                                  const KOVBaseUnknown_var& first,
                                                  const KOVBaseUnknown_var& second,
                                                  double& length) {
  if (!curve || !first || !second)
    return E_INVALIDARG;
  KOVBody_var curveBody, firstBody, secondBody;
  // Each lookup runs only while the ones before it succeeded, so rc ends up as the code of the
  // first failure.
  long rc = KOVEngTopoServices::GetSpecBody(curve, curveBody);
  if (SUCCEEDED(rc))
    rc = KOVEngTopoServices::GetBody(first, firstBody);
  if (SUCCEEDED(rc))
    rc = KOVEngTopoServices::GetBody(second, secondBody);
  if (FAILED(rc))
    return rc;
  return KOVEngTopoServices::GetCurvilinearDistance(curveBody, firstBody, secondBody, length);
}

long KOVL3dGeometryServices::GetElecPositionPointOnCurve(KOVISpecObject_var point,
                                                         KOVISpecObject_var curve, double& position,
                                                         KOVMathTransformation* transformation,
                                                         KOVISpecObject* startPoint) {
  // Cleared before the checks. GetLenghtPointOnWire writes a length only on success, so a failed
  // call leaves 0 here.
  position = 0.0;
  if (!point || !curve)
    return E_FAIL;
  KOVWire_var wire;
  KOVGeoFactory_var factory;
  const long rc = GetWireAndGeoFactory(curve, Into(wire), Into(factory));
  if (FAILED(rc) || !wire || !factory)
    return E_FAIL;
  // The empty body means that no ready start vertex exists: the start comes from startPoint or, if
  // that is null, from the wire's extremity.
  return GetLenghtPointOnWire(point, factory, wire, position, transformation, startPoint,
                              KOVBody_var());
}

long KOVL3dGeometryServices::GetPointPositionOnCurve(KOVISpecObject_var point,
                                                     KOVISpecObject_var curve, double& position,
                                                     KOVMathTransformation* transformation,
                                                     KOVISpecObject* startPoint,
                                                     KOVBaseUnknown* curveContext,
                                                     KOVBaseUnknown* startContext) {
  position = 0.0;
  // Unlike in GetElecPositionPointOnCurve, a missing point or curve is no error here. The caller
  // gets S_OK with position 0, the same answer as for a point lying at the start.
  if (!point || !curve)
    return S_OK;
  KOVWire_var wire;
  KOVGeoFactory_var factory;
  const long rc = GetWireAndGeoFactory(curve, Into(wire), Into(factory));
  if (FAILED(rc) || !wire || !factory)
    return E_FAIL;
  // A change of frame needs the start point and both contexts. If one of the three is missing, the
  // start is measured as it stands.
  if (!startPoint || !curveContext || !startContext)
    return SUCCEEDED(GetLenghtPointOnWire(point, factory, wire, position, transformation,
                                          startPoint, KOVBody_var()))
               ? S_OK
               : E_FAIL;

  // The start point, from its own context's frame to the curve context's.
  KOVMathPoint start;
  if (FAILED(GetMathPoint(KOVISpecObject_var(startPoint), start)))
    return E_FAIL;
  KOVMathPoint global;
  // The way leads through global coordinates, and start is reused for the result. A start of (10,
  // 0, 0) in a context shifted by (100, 0, 0) is (110, 0, 0) globally; for a curve context shifted
  // by (60, 0, 0) it becomes (50, 0, 0).
  if (FAILED(ToGlobal(start, startContext, global)) || FAILED(ToLocal(global, curveContext, start)))
    return E_FAIL;
  KOVBody_var startBody;
  if (FAILED(KOVEngTopoServices::CreatePointFromCoord(factory, start, startBody)) || !startBody)
    return E_FAIL;
  // startBody takes the place of the start point, which is why nullptr is passed for the latter.
  const long length =
      GetLenghtPointOnWire(point, factory, wire, position, transformation, nullptr, startBody);
  // Removed before either code is checked, so the temporary body goes even after a failed measure.
  // A failed removal fails the call although position is already written.
  const long removed = KOVEngTopoServices::RemoveBody(factory, startBody);
  return FAILED(length) || FAILED(removed) ? E_FAIL : S_OK;
}

long KOVL3dGeometryServices::GetPointPositionOnCurve(const KOVMathPoint& point,
                                                     KOVBaseUnknown* curve,
                                                     KOVISpecObject_var start, double& position) {
  if (!curve)
    return E_INVALIDARG;
  KOVWire_var wire;
  KOVGeoFactory_var factory;
  // Declared outside the guarded block so that the cleanup after it still reaches them when an
  // error was raised inside.
  KOVBody_var endBody, startBody;
  // Everything from the curve's wire on runs guarded: an error raised reading it is a failure
  // like any later one.
  const long rc = Guarded([&]() -> long {
    // The return code can be dropped because GetWireAndGeoFactory clears both pointers first and
    // both are tested right after.
    GetWireAndGeoFactory(KOVISpecObject_var(curve), Into(wire), Into(factory));
    if (!wire || !factory)
      return E_FAIL;
    KOVVertex_var endVertex, startVertex;
    if (FAILED(CreateBodyVertexFromMathPoint(factory, point, endBody, &endVertex)) || !endVertex)
      return E_FAIL;
    if (!start) {
      // Without a start, the length counts from the first vertex that GetExtremities gives.
      wire->GetExtremities(Into(startVertex), nullptr, nullptr);
    } else {
      // A start whose point cannot be read counts from the origin.
      KOVMathPoint from(0, 0, 0);
      GetKOVPoint(KOVBaseUnknown_var(start), from);
      CreateBodyVertexFromMathPoint(factory, from, startBody, &startVertex);
    }
    const KOVSmartPtr<KOVLengthFromBodyOnWire> length =
        Made(KOVXQDCreateLengthFromBodyOnWire(factory, startVertex, endVertex, wire, 0));
    if (!length)
      return E_FAIL;
    // A failed measure has no length to give.
    if (length->Run() != 0)
      return E_FAIL;
    // The sign is dropped, so raw lengths of 25 and -25 both give 25. GetLenghtPointOnWire, in
    // contrast, returns the length with its sign.
    position = std::fabs(length->GetLength(0, 0));
    return S_OK;
  });
  // Runs after success and failure alike. A body can exist only if the factory was there to make
  // it, so the factory needs no test of its own.
  for (KOVBody* made : {endBody.get(), startBody.get()})
    if (made)
      factory->Remove(made, 1);
  return rc;
}

long KOVL3dGeometryServices::GetMathPointOnCurveFromLength(const KOVISpecObject_var& curve,
                                                           const double& fraction,
                                                           KOVMathPoint& point) {
  // Declared before topData, which is built on it, and therefore destroyed after it.
  const KOVSmartPtr<KOVSoftwareConfiguration> configuration = Adopt(new KOVSoftwareConfiguration);
  KOVTopData topData(configuration, nullptr);
  return Guarded([&]() -> long {
    // The value is a share from 0 to 1 with both ends allowed, not a length in model units: 0.5
    // passes, 1.5 gives E_INVALIDARG.
    if (!curve || fraction < 0.0 || fraction > 1.0)
      return E_INVALIDARG;
    KOVIGeometricalElement_var element = curve;
    if (!element)
      return E_FAIL;
    KOVBody_var result;
    element->GetBodyResult(Into(result));
    KOVBody_var body = Query<KOVBody>(result);
    if (!body)
      return E_FAIL;
    KOVGeoFactory_var factory;
    body->GetContainer(Into(factory));
    if (!factory)
      return E_FAIL;
    const KOVSmartPtr<KOVComputePointOnWire> compute =
        Made(KOVXQDCreateComputePointOnWire(factory, &topData, body, fraction));
    if (!compute)
      return E_FAIL;
    // Run returns 0 on success, so the computed point is read only after that; otherwise the
    // caller's point stays unchanged.
    if (compute->Run() != 0)
      return E_FAIL;
    compute->GetComputedPoint(point);
    return S_OK;
  });
}

long KOVL3dGeometryServices::GetWireAndGeoFactory(KOVISpecObject_var curve, KOVWire*& wire,
                                                  KOVGeoFactory*& factory) {
  // Both outputs are cleared first, so the early returns below never leave an old pointer in them.
  wire = nullptr;
  factory = nullptr;
  KOVIGeometricalElement_var element = curve;
  if (!element)
    return E_FAIL;
  KOVBody_var body;
  element->GetBodyResult(Into(body));
  if (!body)
    return E_FAIL;
  // The factory is filled before the wire is looked for, so it can be set although the call fails.
  // The callers here test the wire as well as the factory.
  body->GetContainer(factory);
  KOVTopObject_var domain = FirstSubElement(body);
  if (!domain)
    return E_FAIL;
  // Only the first domain is examined. If it is not a wire, the call returns the code of
  // QueryInterface, even if a later domain would be one.
  void* found = nullptr;
  const long rc = domain->QueryInterface(KOVWire::ClassId(), &found);
  wire = static_cast<KOVWire*>(found);
  return rc;
}

// Makes a body with a single vertex at the given point. The body stays in the factory until it is
// removed, so a caller that needs it only for one computation has to call Remove on the factory,
// as the tangent and length methods do.
long KOVL3dGeometryServices::CreateBodyVertexFromMathPoint(KOVGeoFactory_var& factory,
                                                           const KOVMathPoint& point,
                                                           KOVBody_var& body,
                                                           KOVVertex_var* vertex) {
  if (!factory)
    return E_FAIL;
  return Guarded([&](long& rc) -> long {
    const KOVPoint_var cartesian = Adopt(factory->CreateCartesianPoint(point));
    // rc still has the value Guarded started it with, and it is replaced by S_OK only at the end.
    // A missing point or operator therefore returns that first value.
    if (!cartesian)
      return rc;
    const KOVSmartPtr<KOVSoftwareConfiguration> configuration = Adopt(new KOVSoftwareConfiguration);
    KOVTopData topData(configuration, nullptr);
    const KOVSmartPtr<KOVTopVertex> make =
        Made(KOVXQDCreateTopVertex(factory, &topData, cartesian));
    if (!make)
      return rc;
    make->Run();
    body = Adopt(make->GetResult());
    // The vertex is handed out separately for callers that measure from it, which saves them the
    // search through the body with FirstVertex.
    if (vertex)
      *vertex = Adopt(make->GetVertex());
    return rc = S_OK;
  });
}

long KOVL3dGeometryServices::GetLenghtPointOnWire(KOVISpecObject_var point, KOVGeoFactory* factory,
                                                  KOVWire* wire, double& length,
                                                  KOVMathTransformation* transformation,
                                                  KOVISpecObject* startPoint,
                                                  KOVBody_var startBody) {
  if (!point || !factory || !wire)
    return E_FAIL;
  // CreateBodyVertexFromMathPoint takes a smart pointer by reference, so the raw factory is held
  // in one here.
  KOVGeoFactory_var held(factory);
  KOVBody_var moved;  // the end vertex carried by the transformation
  const long rc = Guarded([&]() -> long {
    KOVBody_var pointBody;
    if (FAILED(GetBodyResult(point, pointBody)))
      return E_FAIL;
    KOVVertex_var endVertex = FirstVertex(pointBody);
    if (!endVertex)
      return E_FAIL;
    KOVMathPoint end;
    // The transformation moves only the end point, never the start. If no vertex can be made at
    // the moved place, the original end vertex stays in use.
    if (transformation && CoordinatesOf(endVertex, end)) {
      KOVVertex_var carried;
      if (SUCCEEDED(
              CreateBodyVertexFromMathPoint(held, (*transformation) * end, moved, &carried)) &&
          carried)
        endVertex = carried;
    }
    KOVVertex_var startVertex;
    // The start is chosen in a fixed order: startBody first, then startPoint, then the wire's
    // extremity. When both a body and a point are given, the body wins.
    if (startBody) {
      startVertex = FirstVertex(startBody);
    } else if (!startPoint) {
      wire->GetExtremities(Into(startVertex), nullptr, nullptr);
    } else {
      KOVBody_var body;
      GetBodyResult(KOVBaseUnknown_var(startPoint), body);
      startVertex = FirstVertex(body);
    }
    const KOVSmartPtr<KOVLengthFromBodyOnWire> measure =
        Made(KOVZRTCreateLengthFromBodyOnWire(factory, startVertex, endVertex, wire, 0));
    if (!measure)
      return E_FAIL;
    // A failed measure has no length to give.
    if (measure->Run() != 0)
      return E_FAIL;
    length = measure->GetLength(0, 0);
    return S_OK;
  });
  // The carried vertex may be the measured end, so its body goes only after the measure. Being
  // declared outside the guarded block, it is also removed after a failure or a raised error.
  if (moved)
    factory->Remove(moved, 1);
  return rc;
}

// ---------------------------------------------------------------------------------- bends

long KOVL3dGeometryServices::CalculateBetaAngle(const KOVMathPoint& corner,
                                                const KOVMathPoint& previous,
                                                const KOVMathPoint& next, double& beta,
                                                KOVMathPoint* referencePoint,
                                                KOVMathVector* referenceVector,
                                                KOVMathVector* projectedNextDirection) {
  using KOVL3d::Parallel;
  using KOVL3d::Unit;
  // Beta is the angle in degrees between a reference direction and the bend plane's normal, both
  // seen in the plane across the incoming leg. Take previous (0, 0, 0), corner (100, 0, 0) and
  // next (100, 50, 0). A reference point (0, 80, 0) lies on the same side as next, both normals
  // agree and beta is 0; (0, -80, 0) turns the reference normal round and gives 180.
  return Guarded([&]() -> long {
    const KOVMathVector zAxis(0, 0, 1);
    const KOVMathVector incoming = Unit(corner - previous);
    const KOVMathVector outgoing = Unit(next - corner);
    const bool vertical = Parallel(incoming, zAxis);
    // On a straight run the cross product vanishes and has no direction, so a fixed axis stands
    // in. It must not be parallel to the leg, because the next cross product would vanish too: a
    // leg along (0, 0, 1) takes (0, 1, 0), which makes across (1, 0, 0).
    const KOVMathVector binormal = !Parallel(incoming, outgoing) ? Unit(incoming ^ outgoing)
                                   : vertical                    ? KOVMathVector(0, 1, 0)
                                                                 : zAxis;
    const KOVMathVector across = Unit(binormal ^ incoming);
    // The section plane at the corner, across the incoming leg.
    const KOVMathPlane section(corner, across, binormal);

    // Default reference for when no usable reference point is given: the z axis, or the x axis on
    // a vertical leg, where z would shrink to a single point in the section plane.
    KOVMathPoint from(0, 0, 0), to = vertical ? KOVMathPoint(1, 0, 0) : KOVMathPoint(0, 0, 1);
    KOVMathPlane plane;
    // A reference point in line with the incoming leg spans no plane with it and is passed over.
    // Otherwise the normal of that plane replaces the default axis. The factor 100 changes only
    // the vector's length, not the angle measured from it.
    if (referencePoint && !Parallel(Unit(*referencePoint - previous), incoming) &&
        SUCCEEDED(plane.Set(*referencePoint, previous, corner))) {
      from = corner;
      to = corner + 100.0 * KOVMathVector(plane.GetNormal());
    }
    const KOVMathPoint fromOnSection = section.Project(from);
    KOVMathPoint toOnSection = section.Project(to);
    // If the chosen direction is nearly perpendicular to the section plane, its projection is too
    // short to measure an angle from, and the projection of (0, 1, 0) becomes the end point
    // instead.
    if (fromOnSection.DistanceTo(toOnSection) < KOVL3d::kBetaReferenceMm)
      toOnSection = section.Project(KOVMathPoint(0, 1, 0));
    const KOVMathVector reference = toOnSection - fromOnSection;

    const KOVMathVector nextOnSection = Unit(section.Project(next) - corner);

    // The bend plane's normal, carried into the section plane; none for a straight run.
    KOVMathPoint normalFrom(0, 0, 0), normalTo(0, 0, 0);
    // Previous and corner stand in the same places here as in the reference plane above, so the
    // two normals can be compared. Swapping them in only one of the calls would reverse one normal
    // and change beta.
    if (SUCCEEDED(plane.Set(next, previous, corner))) {
      normalFrom = corner;
      normalTo = corner + 100.0 * KOVMathVector(plane.GetNormal());
    }
    const KOVMathVector normal = section.Project(normalTo) - section.Project(normalFrom);
    // With three points in line, plane.Set fails and both ends stay at the origin. The normal is
    // then null, and beta is 0 without an angle being computed.
    beta = normal.IsNull() ? 0.0 : normal.GetAngleTo(reference) * KOVRadianToDegree;

    if (referenceVector) {
      // Filled inside the condition below, where the test of referencePoint comes first and so
      // guards the dereference. A reference point that projects onto the corner gives no
      // direction; the vector is then taken perpendicular to the reference and the leg.
      KOVMathPoint onSection;
      const bool offCorner =
          referencePoint && (onSection = section.Project(*referencePoint)).DistanceTo(corner) >=
                                KOVL3d::kPointToleranceMm;
      *referenceVector = offCorner ? onSection - corner : reference ^ incoming;
    }
    if (projectedNextDirection)
      *projectedNextDirection = nextOnSection;
    return S_OK;
  });
}

// ---------------------------------------------------------------------------------- frames

long KOVL3dGeometryServices::ConvertGlobalToLocal(const KOVMathPlane& plane,
                                                  KOVBaseUnknown* context, KOVMathPlane& result) {
  // The overloads differ only in the type carried. The result keeps its old value when the context
  // has no position or the position cannot be inverted.
  return ToLocal(plane, context, result);
}

long KOVL3dGeometryServices::ConvertGlobalToLocal(const KOVMathPoint& point,
                                                  KOVBaseUnknown* context, KOVMathPoint& result) {
  return ToLocal(point, context, result);
}

long KOVL3dGeometryServices::ConvertGlobalToLocal(const KOVMathVector& vector,
                                                  KOVBaseUnknown* context, KOVMathVector& result) {
  return ToLocal(vector, context, result);
}

long KOVL3dGeometryServices::ConvertLocalToGlobal(const KOVMathAxis& axis, KOVBaseUnknown* context,
                                                  KOVMathAxis& result) {
  // This direction needs no inverse, so it fails only when the position cannot be read.
  return ToGlobal(axis, context, result);
}

long KOVL3dGeometryServices::ConvertLocalToGlobal(const KOVMathPlane& plane,
                                                  KOVBaseUnknown* context, KOVMathPlane& result) {
  return ToGlobal(plane, context, result);
}

long KOVL3dGeometryServices::ConvertLocalToGlobal(const KOVMathPoint& point,
                                                  KOVBaseUnknown* context, KOVMathPoint& result) {
  return ToGlobal(point, context, result);
}

long KOVL3dGeometryServices::ConvertLocalToGlobal(const KOVMathVector& vector,
                                                  KOVBaseUnknown* context, KOVMathVector& result) {
  return ToGlobal(vector, context, result);
}

// ---------------------------------------------------------------------------------- ports

long KOVL3dGeometryServices::GetMathAxisFromPort(KOVBaseUnknown_var& product,
                                                 KOVBaseUnknown_var& port, KOVMathAxis& axis) {
  if (!product || !port)
    return E_FAIL;
  KOVIPrdObject_var asProduct = product;
  KOVIPLMPort_var asPort = port;
  // The two queries only check the kinds of the objects; GetPortGeometry receives the originals.
  if (!asProduct || !asPort)
    return E_FAIL;
  KOVIL3dPort_var portGeometry;
  const long rc =
      KOVTevPortServices::GetPortGeometry(product, port, Into<KOVBaseUnknown>(portGeometry));
  if (FAILED(rc))
    return E_FAIL;
  KOVIMf3DAxisSystem_var axisSystem = portGeometry;
  KOVMathAxis local;
  if (!axisSystem || FAILED(axisSystem->GetAxis(local)))
    return E_FAIL;
  KOVMathTransformation position;
  // A product without a readable position is no failure here, unlike in ConvertLocalToGlobal: the
  // axis comes back in its local frame with S_OK.
  axis = SUCCEEDED(PositionOf(product, position)) ? position * local : local;
  return S_OK;
}

// ---------------------------------------------------------------------------------- bounding box

long KOVL3dGeometryServices::GetBaseCenter(KOVBaseUnknown* object, KOVMathPoint& center) {
  if (!object)
    return E_INVALIDARG;
  // This overload insists on a movable object and uses the object as its own movable. The other
  // two take the movable from the caller, and it may differ from the object.
  KOVIMovable_var movable = object;
  if (!movable)
    return E_FAIL;
  KOVMathPoint minimum, maximum;
  return FAILED(GetBaseCenter(object, movable, center, minimum, maximum)) ? E_FAIL : S_OK;
}

long KOVL3dGeometryServices::GetBaseCenter(KOVBaseUnknown* object, KOVIMovable* movable,
                                           KOVMathPoint& center) {
  KOVMathPoint minimum, maximum;
  return GetBaseCenter(object, movable, center, minimum, maximum);
}

long KOVL3dGeometryServices::GetBaseCenter(KOVBaseUnknown* object, KOVIMovable* movable,
                                           KOVMathPoint& center, KOVMathPoint& minimum,
                                           KOVMathPoint& maximum) {
  // All three outputs are reset before the checks, so a failed call does not leave points from an
  // earlier one.
  center = minimum = maximum = KOVMathPoint();
  if (!object)
    return E_INVALIDARG;
  KOVIPLMNavOccurrence_var occurrence = object;
  if (!occurrence)
    return E_FAIL;
  return Guarded([&]() -> long {
    const KOVSmartPtr<KOVSupport> support = Adopt(new KOVSupport(100, 100));
    bool fatherIsRoot = false;
    KOVIPLMNavOccurrence_var father = FatherOf(occurrence, fatherIsRoot);

    // The position is read into a separate variable, so a failing GetRelativePosition cannot leave
    // a half-written fatherToMovable behind.
    KOVMathTransformation fatherToMovable, read;
    KOVIFluMovable_var fatherMovable = father;
    if (fatherMovable && SUCCEEDED(fatherMovable->GetRelativePosition(read, movable)))
      fatherToMovable = read;
    KOVMathTransformation placement = fatherToMovable.Inverse();
    // Under a root father the inverse is dropped in favour of the movable's own position. The
    // placement is reset first, so nothing of the inverse remains if GetPosition writes nothing.
    if (fatherIsRoot && movable) {
      placement = KOVMathTransformation();
      movable->GetPosition(placement);
    }

    KOVMathPoint low, high;
    if (KOVI3DGeoVisu_var visu = occurrence) {
      KOVSmartPtr<KOV3DRep> rep;
      visu->GetRep(Into(rep));
      if (rep) {
        KOV3DBoundingBoxRender render(*support, placement);
        render.Render(rep);
        render.GetBoundingBox(low, high);
      }
    }
    // A box whose diagonal does not exceed the limit counts as no box: the call fails and the
    // outputs keep their reset values.
    if (low.DistanceTo(high) > KOVL3d::kDegenerateBoxMm) {
      // The base centre is the middle in x and y but the lowest z. A box from (0, 0, 0) to (200,
      // 100, 50) gives (100, 50, 0).
      center.SetCoord((low.GetX() + high.GetX()) / 2.0, (low.GetY() + high.GetY()) / 2.0,
                      low.GetZ());
      minimum = low;
      maximum = high;
      return S_OK;
    }
    return E_FAIL;
  });
}

// ---------------------------------------------------------------------------------- directional
// points

long KOVL3dGeometryServices::CheckIfRefPtOfDirPtIsAggregatedInItself(KOVISpecObject* feature,
                                                                     unsigned char& flag) {
  flag = 0;
  if (!feature)
    return E_INVALIDARG;
  KOVIL3gGeomDirectionalPoint_var directional = feature;
  // A feature of another kind is answered with S_FALSE, which passes a SUCCEEDED test. A caller
  // that must tell the cases apart has to compare the exact code.
  if (!directional)
    return S_FALSE;
  KOVISpecObject_var reference;
  const long rc = directional->GetStartPoint(Into(reference));
  if (FAILED(rc) || !reference)
    return E_FAIL;
  const KOVISpecObject_var father = Adopt(reference->GetFather());
  if (!father)
    return E_FAIL;
  // Compared through KOVComCmp and not by address, because two interface pointers to one object
  // can differ.
  if (KOVComCmp(father, feature))
    flag = 1;
  return S_OK;
}

// ---------------------------------------------------------------------------------- visibility

long KOVL3dGeometryServices::CopyAllVisuProperties(const KOVBaseUnknown_var& source,
                                                   KOVBaseUnknown_var& destination) {
  if (!source || !destination)
    return E_INVALIDARG;
  KOVIVisProperties_var from = source;
  KOVIVisProperties_var to = destination;
  if (!from || !to)
    return E_FAIL;
  // The point kind's own properties, where it has some, win over the surfaces'.
  KOVVisPropertiesValues values;
  // Both reads fill the same values object, so their order matters: swapped, the surface's
  // properties would win.
  from->GetPropertiesAtt(values, KOVVPAllProperties, KOVVPSurface, 0, 0);
  from->GetPropertiesAtt(values, KOVVPAllProperties, KOVVPPoint, 0, 0);
  // The merged values go to all three kinds, so lines receive them too, although no line
  // properties were read from the source.
  for (int geometry : {KOVVPSurface, KOVVPPoint, KOVVPLine})
    to->SetPropertiesAtt(values, KOVVPAllProperties, geometry, 0, 0);
  return S_OK;
}

// Changes the flag alone and sends no event; SetVisibility also notifies the object's model
// events.
void KOVL3dGeometryServices::HideFeature(const KOVBaseUnknown_var& object) {
  if (KOVIGraphicProperties_var graphic = object)
    graphic->SetShowFlag(0);
}

long KOVL3dGeometryServices::SetVisibility(const KOVBaseUnknown_var& object, int visible) {
  if (!object)
    return E_FAIL;
  return Guarded([&]() -> long {
    KOVIGraphicProperties_var graphic = object;
    if (!graphic)
      return E_FAIL;
    graphic->SetShowFlag(visible ? 1 : 0);
    // The second argument has the opposite sense of the show flag: showing an object sets the flag
    // to 1 and passes 0 here. An object without KOVIModelEvents still changes, but nothing is
    // dispatched.
    KOVModifyShowAttribut notification(object->GetImpl(), visible ? 0 : 1, 1, 0);
    if (KOVIModelEvents_var events = object)
      events->Dispatch(notification);
    return S_OK;
  });
}

// ---------------------------------------------------------------------------------- shape features

long KOVL3dGeometryServices::GetLine(KOVISpecObject_var first, KOVISpecObject_var second,
                                     const KOVISpecObject_var& parent, KOVIRPFFactory_var factory,
                                     KOVISpecObject*& line, int visibility) {
  // Without a factory there is nothing to make the line with.
  if (!factory)
    return E_FAIL;
  line = nullptr;
  KOVBaseUnknown_var made;
  factory->CreateLine(first, second, nullptr, Into(made));
  if (!made)
    return E_FAIL;
  // From here on the caller's pointer is filled. If the update or the insertion below fails,
  // E_FAIL comes back while line still points to the new feature.
  HandOut(Query<KOVISpecObject>(made), line);
  if (!line)
    return E_FAIL;
  if (FAILED(KOVTevSpecUpdate::UpdateP(line, 1, KOVUnicodeString())))
    return E_FAIL;
  // The result is ignored, so a line whose visibility cannot be set is still inserted below.
  SetVisibility(KOVBaseUnknown_var(line), visibility);
  // Only checks that the parent can have children; the insertion itself receives the parent as it
  // came.
  KOVIDescendants_var descendants = parent;
  KOVIRPFProceduralView_var view = line;
  if (!descendants || !view)
    return E_FAIL;
  view->InsertInProceduralView(parent, 1, nullptr);
  return S_OK;
}

long KOVL3dGeometryServices::GetSweep(KOVIL3gGeomRoute* route, KOVISpecObject*& sweep,
                                      KOVISpecObject** related) {
  KOVIL3gGeometricServices_var services;
  KOVL3gServicesFactory::CreateKOVIL3gGeometricServices(Into(services));
  if (!services)
    return E_INVALIDARG;
  // The sweep, and the related feature if asked for, must come in null, because a pointer already
  // there would be overwritten without being released.
  if (!route || sweep || (related && *related))
    return E_INVALIDARG;

  KOVIDescendants_var routeChildren = route;
  if (!routeChildren)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var children;
  routeChildren->GetDirectChildren(nullptr, children);
  KOVBaseUnknown_var sweepSet;
  // The list counts from 1, and the search stops at the first sweep set. A null child met before
  // that fails the whole call.
  for (int i = 1; i <= children.Size() && !sweepSet; ++i) {
    if (!children[i])
      return E_FAIL;
    if (SUCCEEDED(KOVEngSpecServices::IsAKindOf(children[i], "EngSweepSet")))
      sweepSet = children[i];
  }
  // A route without a sweep set is a normal case: S_OK with sweep still null, so the caller has to
  // test the pointer as well as the code.
  if (!sweepSet)
    return S_OK;

  KOVIDescendants_var setChildren = sweepSet;
  if (!setChildren)
    return E_FAIL;
  KOVListValKOVBaseUnknown_var sweeps;
  setChildren->GetDirectChildren("KOVIEngSweep", sweeps);
  // Exactly one sweep is accepted. With none or with several, there is no single answer to hand
  // out.
  if (sweeps.Size() != 1 || !sweeps[1])
    return E_FAIL;
  // Preset to 0, so the sweep counts as invalid if IsSweepValid fails without writing it.
  unsigned char valid = 0;
  services->IsSweepValid(sweeps[1], valid);
  if (!valid)
    return E_FAIL;
  HandOut(Query<KOVISpecObject>(sweeps[1]), sweep);
  if (!sweep)
    return E_FAIL;

  // The sweep is already handed out by now, so a failure in this block returns E_FAIL with sweep
  // filled.
  if (related) {
    KOVBaseUnknown_var feature;
    const long rc = services->GetRelatedFeature(sweeps[1], Into(feature), 1);
    if (FAILED(rc) || !feature)
      return E_FAIL;
    HandOut(Query<KOVISpecObject>(feature), *related);
    if (!*related)
      return E_FAIL;
  }
  return S_OK;
}

long KOVL3dGeometryServices::GetVolume(const KOVISpecObject_var& feature, double& volume) {
  volume = 0.0;
  // A missing feature counts as volume 0 with S_OK, not as an error.
  if (!feature)
    return S_OK;
  KOVBody_var body;
  const long rc = KOVEngTopoServices::GetSpecBody(feature, body);
  // Without a body there is nothing to measure. The code of GetSpecBody goes back unchanged, with
  // the volume still 0.
  if (!body)
    return rc;
  const KOVSmartPtr<KOVSoftwareConfiguration> configuration = Adopt(new KOVSoftwareConfiguration);
  KOVTopData topData(configuration, nullptr);
  return KOVEngTopoServices::GetVolume(body, &topData, volume);
}

// ---------------------------------------------------------------------------------- forwarders

long KOVL3dGeometryServices::ComputeMinimalOffsetNodalDirectionalPoint(
    const KOVMathPoint& node, const KOVMathPoint& directional, const KOVMathPoint& following,
    const double& radius, double& offset) {
  // This forwarder and the next two return the service's code unchanged, while the route methods
  // after them reduce any failure to E_FAIL.
  return KOVFluGeometryServices::ComputeMinimalOffsetNodalDirectionalPoint(
      node, directional, following, radius, offset);
}

long KOVL3dGeometryServices::CreateCoordPoint(const KOVMathPoint& position,
                                              const KOVISpecObject_var& support,
                                              KOVISpecObject*& point, int mode) {
  return KOVFluGeometryServices::CreateCoordPoint(position, support, point, mode);
}

long KOVL3dGeometryServices::GetStraightPointBeforeBend(KOVIL3dRoute* route, const int& node,
                                                        unsigned char& side, KOVMathPoint& point,
                                                        unsigned char option1,
                                                        unsigned char option2) {
  return KOVFluGeometryServices::GetStraightPointBeforeBend(route, node, side, point, option1,
                                                            option2);
}

long KOVL3dGeometryServices::GetVisPropertiesOfRoute(KOVIL3gGeomRoute* route,
                                                     KOVIVisProperties_var& properties) {
  // Cleared before the query, so a failed call cannot leave the properties of another route in
  // place.
  properties = NULL_var;
  KOVISpecObject_var feature = route;
  if (!feature)
    return E_FAIL;
  return FAILED(KOVFluGeometryServices::GetVisPropertiesOfRoute(feature, properties)) ? E_FAIL
                                                                                      : S_OK;
}

long KOVL3dGeometryServices::GetKOVBodyOfSplitSeg(KOVIL3gGeomRoute* route,
                                                  const KOVMathPoint& first,
                                                  const KOVMathPoint& second, KOVBody*& body) {
  body = nullptr;
  // The service works on features, so the route is queried for that interface first. A route
  // without it fails before the service is called, with body already null.
  KOVISpecObject_var feature = route;
  if (!feature)
    return E_FAIL;
  return FAILED(KOVFluGeometryServices::GetKOVBodyOfSplitSeg(feature, first, second, body)) ? E_FAIL
                                                                                            : S_OK;
}

long KOVL3dGeometryServices::ReomveObjectFromKOVIZRTContainer(KOVIL3gGeomRoute* route,
                                                              KOVBody* body) {
  KOVISpecObject_var feature = route;
  // Stops before the service is called, so the body stays where it is.
  if (!feature)
    return E_FAIL;
  return FAILED(KOVFluGeometryServices::ReomveObjectFromKOVIZRTContainer(feature, body)) ? E_FAIL
                                                                                         : S_OK;
}
