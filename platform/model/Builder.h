#pragma once
// Builds scenes in a Model for tests, benchmarks and examples: product trees of occurrences,
// parts, and rigid and flexible routes with their geometric route features.
#include <initializer_list>
#include <string>
#include <vector>

#include "KOVIPLMNavOccurrence.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"
#include "model/Model.h"

namespace KOVStandIn {

// A round section when the diameter is positive, else a sketched one.
struct SectionSpec {
  double diameter = 100.0;
  double firstSize = 0.0;
  double secondSize = 0.0;
  std::string type;
};

struct RouteSpec {
  std::string type = "KOVPipingRigidRoute";  // the late type the route's classes are bound to
  std::string name = "Route";
  // Route points (rigid) or control points (flexible), in the route's own frame.
  std::vector<KOVMathPoint> points;
  double bendRadius = 150.0;  // the default bend radius
  SectionSpec section;
  KOVMathTransformation position;  // in the father's frame
  std::string application = "KOVPiping";
  std::string alias;      // alias of the application's typed object; empty: none
  std::string geomAlias;  // alias of the geometric route feature; empty: none
  bool insulated = false;
  bool withGeometry = true;  // false: a route product without a geometric route
};

// A port at an axis of the part's frame: the origin, the port's direction and an up vector.
struct PortSpec {
  std::string name;
  KOVMathPoint origin;
  KOVMathVector direction{1, 0, 0};
  KOVMathVector up{0, 0, 1};
  int geometryType = 0;  // a KOVL3gGeomPortTypeEnum
  bool withOffset = false;
  KOVMathPoint offset;  // for the types that carry an offset point
  std::string application = "KOVPiping";
  std::string typeName = "Piping_Port";  // the port's type in its application
};

class KOV_PLATFORM_API Builder {
 public:
  explicit Builder(Model& model) : _model(model) {}

  Model& GetModel() const { return _model; }

  // The points of a straight-segment run, in order (millimetres, global coordinates).
  static KOVListValKOVMathPoint RunPoints(std::initializer_list<KOVMathPoint> points);

  // A root occurrence of a new product, held by the model.
  KOVIPLMNavOccurrence_var Root(const std::string& name);
  // A part occurrence of a new reference of the type, placed in the father's frame.
  KOVIPLMNavOccurrence_var Part(KOVIPLMNavOccurrence* father, const std::string& type,
                                const std::string& name,
                                const KOVMathTransformation& position = KOVMathTransformation());
  // A part whose reference publishes the ports.
  KOVIPLMNavOccurrence_var PartWithPorts(
      KOVIPLMNavOccurrence* father, const std::string& type, const std::string& name,
      const std::vector<PortSpec>& ports,
      const KOVMathTransformation& position = KOVMathTransformation());
  // The ports of an occurrence's reference, in order.
  static KOVListValKOVBaseUnknown_var PortsOf(KOVBaseUnknown* occurrence);

  KOVIPLMNavOccurrence_var RigidRoute(KOVIPLMNavOccurrence* father, const RouteSpec& spec);
  // The spec's points are the control points of the route's flexible curve.
  KOVIPLMNavOccurrence_var FlexibleRoute(KOVIPLMNavOccurrence* father, const RouteSpec& spec);

  // A point feature at local coordinates in the part of the occurrence.
  static KOVISpecObject_var Point(KOVBaseUnknown* occurrence, const KOVMathPoint& local,
                                  const std::string& name = "Point");

  // An empty geometric set ("GeometricalSet") under the part of the occurrence, or null.
  static KOVISpecObject_var GeometricalSet(KOVBaseUnknown* occurrence, const std::string& name);
  // The part feature of an occurrence's reference, or null.
  static KOVISpecObject_var PartOf(KOVBaseUnknown* occurrence);
  // The geometric route feature of a route occurrence, or null.
  static KOVISpecObject_var GeomRouteOf(KOVBaseUnknown* occurrence);

  // Geometry scenes.
  // A directional point under the route's geometric route, at the length from the start point
  // along the direction.
  static KOVISpecObject_var DirectionalPoint(KOVBaseUnknown* routeOccurrence,
                                             const KOVISpecObject_var& start,
                                             const KOVMathVector& direction, double length);
  // The same, with a start point of its own at local coordinates, aggregated under the
  // directional point itself.
  static KOVISpecObject_var DirectionalPointWithOwnStart(KOVBaseUnknown* routeOccurrence,
                                                         const KOVMathPoint& start,
                                                         const KOVMathVector& direction,
                                                         double length);
  // A sweep set under the route's geometric route holding that many sweeps along the route
  // curve.
  static KOVISpecObject_var SweepSet(KOVBaseUnknown* routeOccurrence, int sweeps = 1);
  // A box solid between two corners (local coordinates) in the part of the occurrence.
  static KOVISpecObject_var Box(KOVBaseUnknown* occurrence, const KOVMathPoint& corner,
                                const KOVMathPoint& opposite, const std::string& name = "Box");
  // A B-rep reference to the vertex of a point feature; it answers KOVIMfBRep and
  // KOVIBRepAccess.
  static KOVBaseUnknown_var VertexReference(const KOVISpecObject_var& point);
  // A geometric point of the modeler (KOVPoint) at the coordinates.
  static KOVBaseUnknown_var GeometricPoint(const KOVMathPoint& coordinates);

 private:
  KOVIPLMNavOccurrence_var Route(KOVIPLMNavOccurrence* father, const RouteSpec& spec,
                                 bool flexible);
  Model& _model;
};

}  // namespace KOVStandIn
