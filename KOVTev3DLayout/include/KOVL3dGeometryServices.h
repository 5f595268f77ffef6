#pragma once
// How the route, placement and network code reads the model's geometry: coordinates of point
// features and B-rep points, conversions between a context object's frame and global
// coordinates, port axes, the base of a product's bounding box, visibility, line and sweep
// features, volumes, lengths and points along curves, tangents, the beta angle of a bend, and
// a few forwarders to the fluidic geometry services. No state.
//
// A context object is any component with KOVIFluMovable; its position read with 1 maps its
// local frame to global coordinates. Lengths are millimetres.
#include "KOVBaseUnknown.h"
#include "KOVBody.h"
#include "KOVGeoFactory.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMovable.h"
#include "KOVIRPFFactory.h"
#include "KOVISpecObject.h"
#include "KOVIVisProperties.h"
#include "KOVL3dModelerExport.h"
#include "KOVMathAxis.h"
#include "KOVMathDirection.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"
#include "KOVResult.h"
#include "KOVVertex.h"
#include "KOVWire.h"

class KOVIL3dRoute;

class ExportedByKOVL3dModeler KOVL3dGeometryServices {
 public:
  KOVL3dGeometryServices() = delete;

  // ---- Points

  // Coordinates of the point feature: in its own frame without a context, else carried to
  // global coordinates by the context's position. With a context that has no movable or whose
  // position cannot be read (or raises), E_FAIL with the local coordinates in the out point.
  // The flag, when given, is set to 0. The two options are not read. Platform errors are
  // flushed.
  static long GetMathPoint(const KOVISpecObject_var& point, KOVMathPoint& coordinates,
                           KOVBaseUnknown* context = nullptr, unsigned char option1 = 0,
                           unsigned char* flag = nullptr, unsigned char option2 = 0);
  // Coordinates of the geometric point behind the object: its own KOVPoint, the vertex of its
  // result body, or the geometry its B-rep access gives. The out point is written on S_OK
  // only.
  static long GetKOVPoint(const KOVBaseUnknown_var& object, KOVMathPoint& coordinates);

  // ---- Frames: the result is written on S_OK only; input and result may be one object.

  static long ConvertGlobalToLocal(const KOVMathPlane& plane, KOVBaseUnknown* context,
                                   KOVMathPlane& result);
  static long ConvertGlobalToLocal(const KOVMathPoint& point, KOVBaseUnknown* context,
                                   KOVMathPoint& result);
  static long ConvertGlobalToLocal(const KOVMathVector& vector, KOVBaseUnknown* context,
                                   KOVMathVector& result);
  static long ConvertLocalToGlobal(const KOVMathAxis& axis, KOVBaseUnknown* context,
                                   KOVMathAxis& result);
  static long ConvertLocalToGlobal(const KOVMathPlane& plane, KOVBaseUnknown* context,
                                   KOVMathPlane& result);
  static long ConvertLocalToGlobal(const KOVMathPoint& point, KOVBaseUnknown* context,
                                   KOVMathPoint& result);
  static long ConvertLocalToGlobal(const KOVMathVector& vector, KOVBaseUnknown* context,
                                   KOVMathVector& result);

  // ---- Curves

  // The tangent of the curve feature at the point feature, from their result bodies in the
  // geometry factory of the curve's part. E_INVALIDARG for a missing input; E_FAIL without a
  // factory or a body. Platform errors pass to the caller.
  static long GetTangentAtPoint(const KOVISpecObject_var& curve, const KOVISpecObject_var& point,
                                KOVMathDirection& direction);
  // The tangent of the curve at a coordinate point of its part's frame, through a vertex body
  // made there for the call. E_INVALIDARG for no curve; E_FAIL for a curve that is no feature,
  // without a factory or a body. Platform errors pass to the caller once the vertex body is
  // removed.
  static long GetTangentAtPoint(const KOVBaseUnknown_var& curve, const KOVMathPoint& point,
                                KOVMathDirection& direction);

  // The length along the curve between the two points (features or B-rep references), as the
  // topology services measure it. E_INVALIDARG for a missing input; otherwise the code of the
  // first topology service that fails. The length is written by the measure only.
  static long GetCurvLenBetweenPts(const KOVISpecObject_var& curve, const KOVBaseUnknown_var& first,
                                   const KOVBaseUnknown_var& second, double& length);
  // The signed length along the curve's wire from the start point feature (none: the wire's
  // start) to the point feature, the point first moved by the transformation when one is
  // given. The position starts at 0; E_FAIL for a missing input, wire, factory or body.
  static long GetElecPositionPointOnCurve(KOVISpecObject_var point, KOVISpecObject_var curve,
                                          double& position,
                                          KOVMathTransformation* transformation = nullptr,
                                          KOVISpecObject* startPoint = nullptr);
  // The same, with the start point carried from the start context's frame (to global) into the
  // curve context's frame when the start point and both contexts are given. The position
  // starts at 0; a null point or curve gives S_OK with 0; a missing wire, factory, position or
  // body E_FAIL.
  static long GetPointPositionOnCurve(KOVISpecObject_var point, KOVISpecObject_var curve,
                                      double& position,
                                      KOVMathTransformation* transformation = nullptr,
                                      KOVISpecObject* startPoint = nullptr,
                                      KOVBaseUnknown* curveContext = nullptr,
                                      KOVBaseUnknown* startContext = nullptr);
  // The length (not negative) along the curve's wire from the start object (none: the wire's
  // start; one whose point cannot be read: the origin) to a coordinate point of the curve's
  // frame. E_INVALIDARG for no curve; E_FAIL without wire, factory or measure. Platform errors
  // are flushed (E_FAIL).
  static long GetPointPositionOnCurve(const KOVMathPoint& point, KOVBaseUnknown* curve,
                                      KOVISpecObject_var start, double& position);
  // The point at the fraction (0 to 1) of the curve's length from its start. E_INVALIDARG for
  // no curve or a fraction outside 0 to 1; E_FAIL without body, factory or computed point,
  // with the point untouched. Platform errors are flushed (E_FAIL).
  static long GetMathPointOnCurveFromLength(const KOVISpecObject_var& curve, const double& fraction,
                                            KOVMathPoint& point);

  // ---- Bends

  // The beta angle of the bend at the corner A between the previous point B and the next
  // point C (degrees, 0 to 180): the rotation of the bend plane about the incoming leg B-A,
  // measured in the section plane at A from a reference direction (the global Z axis, or X for
  // a vertical incoming leg, or the normal of the plane through the reference point, B and A).
  // Three points on one line give 0. The reference vector and the next leg's direction in the
  // section plane are written when asked for. Platform errors are flushed (E_FAIL).
  static long CalculateBetaAngle(const KOVMathPoint& corner, const KOVMathPoint& previous,
                                 const KOVMathPoint& next, double& beta,
                                 KOVMathPoint* referencePoint = nullptr,
                                 KOVMathVector* referenceVector = nullptr,
                                 KOVMathVector* projectedNextDirection = nullptr);

  // ---- Ports and products

  // The port's axis, carried to global coordinates by the product's position. A product that
  // has no movable, or whose position cannot be read, gives the axis in its own frame (still
  // S_OK): callers always get the port's axis, in the best frame that can be had.
  static long GetMathAxisFromPort(KOVBaseUnknown_var& product, KOVBaseUnknown_var& port,
                                  KOVMathAxis& axis);
  // The centre of the bottom face of the occurrence's bounding box, in its father's frame.
  static long GetBaseCenter(KOVBaseUnknown* object, KOVMathPoint& center);
  // With the box read relative to the movable (null: none).
  static long GetBaseCenter(KOVBaseUnknown* object, KOVIMovable* movable, KOVMathPoint& center);
  // Also hands out the box's corners. A box whose corners are not more than 0.01 apart gives
  // E_FAIL with every output at the origin. Platform errors are flushed.
  static long GetBaseCenter(KOVBaseUnknown* object, KOVIMovable* movable, KOVMathPoint& center,
                            KOVMathPoint& minimum, KOVMathPoint& maximum);

  // ---- Directional points

  // Flag 1 when the directional point's reference point is aggregated under the directional
  // point itself. S_FALSE with flag 0 for a feature that is no directional point.
  static long CheckIfRefPtOfDirPtIsAggregatedInItself(KOVISpecObject* feature, unsigned char& flag);

  // ---- Visibility

  // Copies the surface and point properties of the source onto the destination's surfaces,
  // points and lines.
  static long CopyAllVisuProperties(const KOVBaseUnknown_var& source,
                                    KOVBaseUnknown_var& destination);
  static void HideFeature(const KOVBaseUnknown_var& object);
  // Shows (visible nonzero) or hides the object and tells the viewers. Platform errors are
  // flushed (E_FAIL).
  static long SetVisibility(const KOVBaseUnknown_var& object, int visible);

  // ---- Shape features

  // A line feature through the two points, updated, given the visibility and inserted under
  // the parent. A null factory gives E_FAIL with the out line untouched; once the line is
  // made, it stays in the out argument on every later failure and the caller releases it.
  static long GetLine(KOVISpecObject_var first, KOVISpecObject_var second,
                      const KOVISpecObject_var& parent, KOVIRPFFactory_var factory,
                      KOVISpecObject*& line, int visibility);
  // The sweep of the route, from its sweep set (S_OK with no sweep when it has none), and,
  // when asked, the feature it is related to. The sweep stays set when the related feature
  // cannot be had; the caller releases what it gets.
  static long GetSweep(KOVIL3gGeomRoute* route, KOVISpecObject*& sweep,
                       KOVISpecObject** related = nullptr);
  // The volume of the feature's body (mm3); 0 and S_OK for a null feature.
  static long GetVolume(const KOVISpecObject_var& feature, double& volume);

  // ---- Forwarded to KOVFluGeometryServices

  static long ComputeMinimalOffsetNodalDirectionalPoint(const KOVMathPoint& node,
                                                        const KOVMathPoint& directional,
                                                        const KOVMathPoint& following,
                                                        const double& radius, double& offset);
  static long CreateCoordPoint(const KOVMathPoint& position, const KOVISpecObject_var& support,
                               KOVISpecObject*& point, int mode);
  // Side 1 looks toward the following points of the route, 0 toward the preceding ones.
  static long GetStraightPointBeforeBend(KOVIL3dRoute* route, const int& node, unsigned char& side,
                                         KOVMathPoint& point, unsigned char option1,
                                         unsigned char option2);
  // The route-based ones pass the route as its feature; a null route, a route that is no
  // feature or a failed call gives E_FAIL.
  static long GetVisPropertiesOfRoute(KOVIL3gGeomRoute* route, KOVIVisProperties_var& properties);
  static long GetKOVBodyOfSplitSeg(KOVIL3gGeomRoute* route, const KOVMathPoint& first,
                                   const KOVMathPoint& second, KOVBody*& body);
  static long ReomveObjectFromKOVIZRTContainer(KOVIL3gGeomRoute* route, KOVBody* body);

 private:
  // The result body of a geometrical element or B-rep reference; the body must be empty on
  // entry.
  static long GetBodyResult(const KOVBaseUnknown_var& object, KOVBody_var& body);
  // The first wire of the curve's result body and the body's geometry factory (one reference
  // each); the code of the wire query, E_FAIL without a body.
  static long GetWireAndGeoFactory(KOVISpecObject_var curve, KOVWire*& wire,
                                   KOVGeoFactory*& factory);
  // A vertex body at the point, made in the factory, which keeps it until the caller removes
  // it. Platform errors are flushed (E_FAIL).
  static long CreateBodyVertexFromMathPoint(KOVGeoFactory_var& factory, const KOVMathPoint& point,
                                            KOVBody_var& body, KOVVertex_var* vertex = nullptr);
  // The signed length along the wire from the start (the start body's vertex, else the start
  // point feature's, else the wire's first extremity) to the point feature, moved by the
  // transformation when one is given. Platform errors are flushed (E_FAIL).
  static long GetLenghtPointOnWire(KOVISpecObject_var point, KOVGeoFactory* factory, KOVWire* wire,
                                   double& length, KOVMathTransformation* transformation,
                                   KOVISpecObject* startPoint, KOVBody_var startBody);
};
