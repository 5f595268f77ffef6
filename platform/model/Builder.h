#pragma once
// Builds scenes in a Model for tests, benchmarks and examples: product trees of occurrences,
// parts, and rigid and flexible routes with their geometric route features.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KOVIPLMNavOccurrence.h"
#include "KOVISpecObject.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathLine.h"
#include "KOVMathPlane.h"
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
  int sketchType = 2;      // the sketch's type code
  double thickness = 0.0;  // the wall of a sketched section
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
  std::string alias;      // the application's typed object, with this alias; empty: none
  std::string geomAlias;  // alias of the geometric route feature; empty: none
  // The route answers KOVIL3dInsulatedRoute, as the application's route classes do; false: a
  // route of a class that keeps no insulation.
  bool insulated = true;
  bool withGeometry = true;  // false: a route product without a geometric route
  // A flexible route of the control-point model: its occurrence gives a flexible-route
  // reference with one control point (a passing point) per given point. Else the model of
  // route points.
  bool controlPoints = false;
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
  // For the types that carry an offset point: the offset element is a B-rep reference
  // (KOVIMfBRep) to this point feature's vertex in place of a point of its own.
  KOVISpecObject_var offsetReference;
};

// The specification resource of an application with one size table: the keys
// "MainSpecification" and "SizeTable" name the main specification and its table, the
// resource's switch, the attributes listed under "FluidicPortParaAttrs", which column of the
// table holds each attribute, and the table's rows (values in the order of the columns).
struct SizeTableSpec {
  std::string application = "KOVHVAC";
  std::string mainSpecification = "HVAC-Main";
  std::string table = "SizeTable";
  int resourceSwitch = 1;
  std::vector<std::string> portAttributes{"V_Size", "V_Shape"};
  std::vector<std::pair<std::string, std::string>> columns{{"V_Size", "Size"},
                                                           {"V_Shape", "Shape"}};
  std::vector<std::vector<std::string>> rows;
};

// An electrical entity: a branch segment (with its profile type, 0 for none, and its
// representation), a branch, a multi-branchable instance or a bundle (with its segments). The
// fluidic electrical services give its sub type, its multi-branchable and its PLM reference.
struct ElecSpec {
  enum class Kind { Segment, Branch, MultiBranchable, Bundle } kind = Kind::Segment;
  std::string subType;
  int profileType = 0;
  KOVISpecObject_var representation;
  KOVBaseUnknown_var multiBranchable;
  KOVBaseUnknown_var reference;
  std::vector<KOVBaseUnknown_var> segments;
};

// A branch route of a main route (Builder::Branch): its extremity is a point on the main
// route's curve, at the offset (metres, measured along the curve, bend arcs included) from the
// main route's point at the node.
struct BranchSpec {
  std::string name = "Branch";
  std::string type = "KOVPipingRigidRoute";
  int node = 1;         // the main route's point (from 1) the offset is measured from
  double offset = 0.0;  // metres
  // The branch's other points, in its own frame: after its extremity, or before it when the
  // extremity is the branch's last point.
  std::vector<KOVMathPoint> points;
  bool atEnd = false;
  // A branch route owns its point on curve; its curve and reference point are copies imported
  // from the main route. A rigid branch's point on curve is the main route's (on the main
  // route's own curve and point), attached at a branch port of the main route's reference;
  // the branch's extremity is a copy of it.
  bool rigid = false;
  // The extremity's curve is a copy of the main route's guide curve (the polyline through its
  // points) in place of its route curve.
  bool onGuideCurve = false;
  bool insulated = true;           // the branch answers KOVIL3dInsulatedRoute
  KOVMathTransformation position;  // in the father's frame
};

// A main route with its branch routes, in the order of their specs.
struct BranchedRoute {
  KOVIPLMNavOccurrence_var main;
  std::vector<KOVIPLMNavOccurrence_var> branches;
};

// A branch port of a rigid route at the origin of its branch normal plane (normal and first
// direction), with its branch point on the route curve resting on a reference point of its own
// and its branch point on the plane standing at the plane point (route frame, millimetres).
struct BranchPlaneSpec {
  std::string name = "BranchPort";
  KOVMathPoint origin;
  KOVMathVector normal{0, 1, 0};
  KOVMathVector first{1, 0, 0};
  KOVMathPoint reference;
  KOVMathPoint planePoint;
  int referenceIndex = 0;  // from 1: the branch point on the curve rests on that route point
};

// What BranchPlane made: the port (kind 3), its geometric set and, in that set, the reference
// point, the branch point on the curve ("...BranchPointOnCrv"), the branch normal plane
// ("...BranchNormalPlane") and the branch point of the branch plane
// ("...BranchPointOfBranchPlane").
struct BranchPlaneFeatures {
  KOVBaseUnknown_var port;
  KOVISpecObject_var set, reference, onCurve, normalPlane, planePoint;
};

// A spool rule table: the application's resource keys "MainSpecification" (the main
// specification resource) and "SpoolRule" (the table's name) are set, and the table is held in
// the specification named, with its size, line option and the end-style category of the ports
// and route points listed (every other one has the default category).
struct SpoolRuleSpec {
  std::string application = "KOVPiping";
  std::string mainSpecification = "PipingSpecifications";
  std::string spoolRule = "SpoolRuleTable";
  std::string specification = "A1";
  int size = 1;
  unsigned char lineOption = 0;
  int defaultCategory = 1;
  std::vector<std::pair<KOVBaseUnknown_var, int>> categories;
  std::vector<std::pair<std::string, int>> technologies;  // category of a technology; else 1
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
  // The route's given points are the control points of the route's flexible curve.
  KOVIPLMNavOccurrence_var FlexibleRoute(KOVIPLMNavOccurrence* father, const RouteSpec& spec);
  // The switch of KOVTevNewFlexMigration::GetVariableStatus (off in a fresh model).
  static void SetControlPointModel(bool on);

  // Copies of a route as the host's duplicate and mirror leave them, before the duplicate and
  // mirror services repair them (BuilderDuplicates.cpp): a deep copy under the father, at the
  // position, of the source's type, application, section and bend radius, whose points keep
  // their kinds and stand where the source's do in its own frame. Port points, imported points,
  // parallel points and points on curves refer to copies of what the source's refer to; the
  // copies of imports have their links cut, except those from the products in keptLinks. A
  // rigid copy takes the source's branch planes; a flexible copy its tangents, their sense and
  // keeping, and every point its local slack record. Null for a source that is no route with a
  // geometric route.
  KOVIPLMNavOccurrence_var DuplicateRoute(KOVIPLMNavOccurrence* father, KOVBaseUnknown* source,
                                          const KOVMathTransformation& position,
                                          const std::string& name = "Duplicate",
                                          const std::vector<KOVBaseUnknown*>& keptLinks = {});
  // The mirror's copy: at the identity in its father, still describing the source.
  KOVIPLMNavOccurrence_var MirrorRoute(KOVIPLMNavOccurrence* father, KOVBaseUnknown* source,
                                       const std::string& name = "Mirror",
                                       const std::vector<KOVBaseUnknown*>& keptLinks = {});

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

  // Sets up the application's specification resource as the given table describes it (replacing
  // what it had); routes answer the physical view (KOVITevPhysical) of the specifications with
  // tables.
  static void SizeTable(const SizeTableSpec& spec);

  // Electrical entities (BuilderElectrical.cpp).
  static KOVBaseUnknown_var ElecEntity(const ElecSpec& spec);
  // An extremity of a segment (KOVITevBranchSegmentExtremity) at the point feature.
  static KOVBaseUnknown_var SegmentExtremity(const KOVISpecObject_var& point);

  // Engineering connections (BuilderConnections.cpp). An end is an occurrence with one of its
  // ports (from PortsOf) or, for a route, one of its route points.
  // A connection from the first end to the second with the gap (metres), or null when the two
  // may not be connected.
  static KOVBaseUnknown_var Connect(KOVBaseUnknown* firstProduct, KOVBaseUnknown* firstPort,
                                    KOVBaseUnknown* secondProduct, KOVBaseUnknown* secondPort,
                                    double gap = 0.0);
  // The first live connection joining the two ends, or null.
  static KOVBaseUnknown_var ConnectionBetween(KOVBaseUnknown* firstProduct,
                                              KOVBaseUnknown* firstPort,
                                              KOVBaseUnknown* secondProduct,
                                              KOVBaseUnknown* secondPort);
  // The part's port becomes the route's point at the index: a port point on the port's
  // geometry imported into the route, as a placement leaves it. The part's connection lists
  // give the route at that port (with no port of the route) while the point stays one of the
  // route's points, and so do its attachment lists (kind 2). The point, or null when the port
  // has no geometry or the route no point at the index.
  static KOVISpecObject_var LinkToRoute(KOVBaseUnknown* part, KOVBaseUnknown* port,
                                        KOVBaseUnknown* route, int index);
  // The connection counts as made under the parent (KOVTevAsmServices::GetMCXParent) and is of
  // the type; false when it is none.
  static bool SetConnectionParent(KOVBaseUnknown* connection, KOVBaseUnknown* parent);
  static bool SetConnectionType(KOVBaseUnknown* connection, unsigned char type);
  // How many live connections there are at the end.
  static int ConnectionCountAt(KOVBaseUnknown* product, KOVBaseUnknown* port);
  // 1 while the connection has not been removed.
  static int IsLiveConnection(KOVBaseUnknown* connection);
  // The gap (metres) and the type of a connection; false when it is none.
  static bool GapOf(KOVBaseUnknown* connection, double& gap);
  static bool TypeOf(KOVBaseUnknown* connection, unsigned char& type);
  // The clocking angle kept for the end of the product in the connection; false when none.
  static bool ClockingAngleOf(KOVBaseUnknown* connection, KOVBaseUnknown* product, double& angle);

  // Technological attributes (BuilderAttributes.cpp). A part or route occurrence keeps its
  // attributes on its reference's part, a port on its geometry, a feature on itself.
  // Puts the occurrence in the application; every occurrence of its type then answers the
  // attribute interfaces.
  static void SetApplication(KOVBaseUnknown* occurrence, const std::string& application);
  // A "String" attribute; an empty text is an attribute without value.
  static bool SetAttribute(KOVBaseUnknown* object, const std::string& name,
                           const std::string& text);
  // A "LENGTH" attribute, in metres.
  static bool SetLengthAttribute(KOVBaseUnknown* object, const std::string& name, double metres);
  // The attribute's text or length; nothing when the object holds none of that kind.
  static std::optional<std::string> AttributeText(KOVBaseUnknown* object, const std::string& name);
  static std::optional<double> AttributeLength(KOVBaseUnknown* object, const std::string& name);
  // An attachment port carries none of its part's flow attributes.
  static void SetAttachmentPort(KOVBaseUnknown* port, bool attachment = true);
  // The kind port lists select a port by (KOVITevPort).
  static void SetTevPortKind(KOVBaseUnknown* port, int kind);
  // Every occurrence of the occurrence's type becomes a support.
  static void MakeSupport(KOVBaseUnknown* occurrence);
  // Every occurrence of the occurrence's type becomes a PLM entity (KOVITevPLMEntity); this
  // one's reference is flagged so or not.
  static void SetPLMEntityFlag(KOVBaseUnknown* occurrence, bool flagged);
  // Feature flags of the variables manager, by domain and name; all start cleared.
  static void SetVariable(const std::string& domain, const std::string& flag, bool active);
  // The application's maintain-straight options (KOVIL3dSettings); both start off.
  static void SetMaintainStraight(const std::string& application, bool general, bool flexible);
  // The site reference system of the coordinate converter: its origin (millimetres) and how
  // many axis texts it gives (3 unless told otherwise).
  static void SetSiteReferenceSystem(const KOVMathPoint& origin, int axes = 3);

  // Route points of other kinds (BuilderRoutes.cpp), made under the route's geometric route
  // and not yet on the route.
  // A point the modeler computes, at local coordinates.
  // With a base point, the computed point is computed from it (KOVIL3gGeomComputedPoint).
  static KOVISpecObject_var ComputedPoint(KOVBaseUnknown* routeOccurrence,
                                          const KOVMathPoint& local,
                                          const KOVISpecObject_var& base = KOVISpecObject_var());
  // A port point standing on the point feature.
  static KOVISpecObject_var PortPoint(KOVBaseUnknown* routeOccurrence,
                                      const KOVISpecObject_var& underlying);
  // A direction feature ("X", "Y", "Z", KOVIRPFDirection), as a flexible curve's tangents are.
  static KOVISpecObject_var Direction(KOVBaseUnknown* routeOccurrence,
                                      const KOVMathVector& direction);
  // The kind of geometry KOVGmoUtilitiesBody::GetGeometryType gives for the feature.
  static void SetGeometryType(const KOVISpecObject_var& feature, int type);
  // The flexible route's control point (from 1) whose tangent is not to be oriented.
  static void KeepTangent(KOVBaseUnknown* routeOccurrence, int index);
  // The way the tangent imposed at the control point turns: 0 none imposed, 1 as set, -1
  // inverted.
  static int TangentSense(KOVBaseUnknown* routeOccurrence, int index);

  // Imports and ports (BuilderImports.cpp).
  // A linked copy of the feature of the source occurrence's product in the target
  // occurrence's part, as KOVTevProdServices::Import makes it (contextual unless told not to
  // follow its source); null when the import fails.
  static KOVISpecObject_var Import(const KOVISpecObject_var& feature,
                                   KOVBaseUnknown* sourceOccurrence,
                                   KOVBaseUnknown* targetOccurrence, bool contextual = true);
  // The "External References" set of the occurrence's part, or null when it has none.
  static KOVISpecObject_var ExternalReferences(KOVBaseUnknown* occurrence);
  // The copy lists a null output relation after its own (an unresolved link).
  static void AddNullOutputRelation(const KOVISpecObject_var& copy);
  // Occurrences of parts of the type answer KOVITevPorts, KOVITevPhysReference and
  // PLMIPublications from now on.
  static void EnablePorts(const std::string& type);
  // A part of the application whose ports are of that application too; more can be made on
  // it with KOVL3dPortServices::CreatePort.
  KOVIPLMNavOccurrence_var ApplicationPart(
      KOVIPLMNavOccurrence* father, const std::string& type, const std::string& name,
      const std::string& application, std::vector<PortSpec> ports = {},
      const KOVMathTransformation& position = KOVMathTransformation());
  // A polyline curve feature through local points in the occurrence's part.
  static KOVISpecObject_var PolylineCurve(KOVBaseUnknown* occurrence,
                                          const std::vector<KOVMathPoint>& points,
                                          const std::string& name = "Curve");
  // Shape points in the occurrence's part, built on other features of that part.
  // On the curve at the offset (metres, along the curve) from the reference point.
  static KOVISpecObject_var PointOnCurve(KOVBaseUnknown* occurrence,
                                         const KOVISpecObject_var& curve,
                                         const KOVISpecObject_var& reference, double offset = 0.0);
  // The input projected onto the support (a curve, or anything: then the input's place).
  static KOVISpecObject_var Projection(KOVBaseUnknown* occurrence, const KOVISpecObject_var& input,
                                       const KOVISpecObject_var& support);
  enum class BuiltOn { Center, Between, OnPlane, Tangent, OnSurface };
  // A point of the kind built on the element (a centre's or tangent point's curve, a between
  // point's first point, a plane, a surface); the other element is a between point's second
  // point or the reference point of a point on a plane or surface (default: the element).
  static KOVISpecObject_var BuiltOnPoint(KOVBaseUnknown* occurrence, BuiltOn kind,
                                         const KOVISpecObject_var& element,
                                         const KOVISpecObject_var& other = KOVISpecObject_var());

  // The part's ports as the port selection gives them (KOVICluSelectPort, one point and two
  // lines a port) and its discipline markers' answers: piping, raceway, hvac. False for an
  // object that is no occurrence.
  static bool SelectPorts(KOVBaseUnknown* occurrence, const std::vector<KOVMathPoint>& points,
                          const std::vector<KOVMathLine>& first,
                          const std::vector<KOVMathLine>& second,
                          const std::vector<unsigned char>& markers = {1, 0, 0});

  // Supports (BuilderSupports.cpp). The occurrence's type becomes a support (MakeSupport)
  // whose reference answers KOVISptSupportDefinition.
  // A point feature at local coordinates in the support's part, appended to the definition's
  // element list; null when the occurrence has no part.
  static KOVISpecObject_var SupportElement(KOVBaseUnknown* supportOccurrence,
                                           const KOVMathPoint& local,
                                           const std::string& name = "SupportPoint");
  // A new item of the definition offering the elements (features of the support's part): its
  // number from 1, or 0.
  static int SupportItem(KOVBaseUnknown* supportOccurrence,
                         const std::vector<KOVISpecObject_var>& elements);
  // A new frame of the support's reference (KOVIFluSupportReference): an origin and three
  // planes in the support part's frame; its number from 1, or 0.
  static int SupportFrame(KOVBaseUnknown* supportOccurrence, const KOVMathPoint& origin,
                          const KOVMathPlane& first, const KOVMathPlane& second,
                          const KOVMathPlane& third);
  // A point translated from the element along the vector, in the occurrence's part.
  static KOVISpecObject_var Translation(KOVBaseUnknown* occurrence,
                                        const KOVISpecObject_var& element,
                                        const KOVMathVector& vector);

  // Removed points and parallel routes (BuilderParallel.cpp).
  // A vertex reference feature (KOVIMfFvertex) of the point, in the occurrence's part; the
  // life-cycle services refuse to delete it on its own.
  static KOVISpecObject_var VertexFeature(KOVBaseUnknown* occurrence,
                                          const KOVISpecObject_var& point);
  // What a parallel point was made from beyond its interface: the master point's coordinates
  // and the direction to the next master point (empty when none). False for another object.
  static bool ParallelPointRecord(KOVBaseUnknown* point, std::vector<double>& masterCoordinates,
                                  std::vector<double>& zDirection);

  // Flexible-curve features (BuilderFlexCurves.cpp).
  // A flexible-curve feature ("KOVGdxFlexCurve") under the occurrence's part, through new
  // point features at the local coordinates, built with the configuration level given (0:
  // never configured). Its attributes are declared and hold no value.
  static KOVISpecObject_var FlexCurve(KOVBaseUnknown* occurrence,
                                      const std::vector<KOVMathPoint>& controlPoints,
                                      short level = 1);
  // The reference of a flexible route of the control-point model (KOVIFluFlexibleRouteReference)
  // over the curve (none: a reference without curve).
  static KOVBaseUnknown_var FlexibleRouteReference(const KOVISpecObject_var& curve);
  // The status pair the curve's build reports (KOVIFlexCurveParameter).
  static bool SetFlexBuildStatus(const KOVISpecObject_var& curve, int status, int detail);
  // The curve is of an earlier generation: it has no attribute of that name.
  static bool RemoveFlexCurveAttribute(const KOVISpecObject_var& curve, const std::string& name);

  // Extremity ports, logical lines, branch points and insulations (BuilderLayoutParts.cpp).
  // Parts and routes answer KOVIL3dPart (their specification: the value of their
  // application's specification attribute) and KOVITevGroupable; routes answer KOVITevRoute.
  // The route's extremity ports (kind 2, of its application) at its first and last points,
  // pointing out of the route, in that order. They do not follow later point edits.
  static KOVListValKOVBaseUnknown_var AddExtremityPorts(KOVBaseUnknown* routeOccurrence);
  // A port made from the PortSpec, added to the occurrence's reference, of the kind
  // (KOVITevPort); the occurrence's type then answers KOVITevPorts.
  static KOVBaseUnknown_var AddPort(KOVBaseUnknown* occurrence, const PortSpec& spec, int kind = 0);
  // The first of a port point's offsets (millimetres).
  static void SetPortPointOffset(const KOVISpecObject_var& portPoint, double offset);
  static KOVBaseUnknown_var LogicalLine(const std::string& name);
  // The object joins the line (a null line is listed as a null entry).
  static bool AddToLogicalLine(KOVBaseUnknown* object, KOVBaseUnknown* line);
  // The reference of the occurrence gives the reference-rule flag (KOVIL3dPart::GetRefRuleFlag):
  // 1, a duplicate gets a new reference made from it. False when the reference is no layout
  // part.
  static bool SetRefRuleFlag(KOVBaseUnknown* occurrence, unsigned char flag);
  // The occurrence answers 1 to the weld-case query (KOVIL3dPart::GetWeldCase). False when the
  // occurrence is no layout part.
  static bool SetWeldCase(KOVBaseUnknown* occurrence, unsigned char weldCase);
  // The route's point becomes a branch point, with the other route (not held) beside it.
  static bool AddBranchPoint(KOVBaseUnknown* routeOccurrence, const KOVISpecObject_var& point,
                             KOVBaseUnknown* otherRoute = nullptr);
  // Branches (BuilderBranches.cpp). A branch route of the rigid main route, made under the
  // father, anchored on the main route (listed by its KOVITevRoute); null when the main route
  // has no geometric route or no point at the node.
  KOVIPLMNavOccurrence_var Branch(KOVIPLMNavOccurrence* father, KOVBaseUnknown* mainRoute,
                                  const BranchSpec& spec);
  // A rigid main route and its branches, all made under the father.
  BranchedRoute MainRouteWithBranches(KOVIPLMNavOccurrence* father, const RouteSpec& main,
                                      const std::vector<BranchSpec>& branches);
  // The point on curve by which the branch sits on the main route: the branch's own first one,
  // or the main route's at the rigid branch's branch port; null when there is none.
  static KOVISpecObject_var BranchPointOnCurve(KOVBaseUnknown* branch, KOVBaseUnknown* mainRoute);
  // The route's point at the index carries insulation from now on, by index
  // (KOVIL3dInsulatedRoute::ListInsulationsAtPoint); the route answers KOVIL3dInsulatedRoute.
  static void InsulatePoint(KOVBaseUnknown* routeOccurrence, int index);
  // The insulation's reference point (a point on the route's curve, in a part of its own)
  // rests on the route's point at the index, anchored on that side (1 forward, on the point
  // that begins its segment; any other value backward); the point carries insulation.
  static void InsulationReference(KOVBaseUnknown* routeOccurrence, int index,
                                  KOVBaseUnknown* insulation,
                                  const KOVISpecObject_var& referencePoint, int side);
  // A branch plane of the rigid route (BuilderBranchPlanes.cpp); the route's application
  // sub-object KOVITevBranchPortsMgr lists its port. Empty when the route has no curve.
  static BranchPlaneFeatures BranchPlane(KOVBaseUnknown* routeOccurrence,
                                         const BranchPlaneSpec& spec);
  // An insulation route (KOVIL3dInsulationRoute) of the type and thickness (millimetres).
  static KOVBaseUnknown_var InsulationRoute(const std::string& type, double thickness);
  // Every occurrence of the occurrence's type becomes an insulation (KOVITevInsulation); the
  // occurrence itself is no layout part any more (KOVIL3dPart).
  static void MakeInsulation(KOVBaseUnknown* occurrence);
  // Every occurrence of the occurrence's type becomes an insulated part (KOVITevInsulatedPart),
  // with no related objects until they are added.
  static void MakeInsulatedPart(KOVBaseUnknown* occurrence);
  // The insulated part lists the object among its related objects.
  static bool AddRelatedObject(KOVBaseUnknown* insulatedPart, KOVBaseUnknown* related);

  // Plants to walk (BuilderNetworks.cpp). Network parts are occurrences of the application
  // with their ports (KOVITevPorts) along the X axis of their frame; their types answer the
  // insulated-part and physical views (KOVITevInsulatedPart, KOVITevPhysical), the physical view
  // giving the group set with SetGroup. They sit at the father's origin: a walk reads no
  // geometry.
  KOVIPLMNavOccurrence_var NetworkPart(KOVIPLMNavOccurrence* father, const std::string& type,
                                       const std::string& name, int ports,
                                       const std::string& application = "KOVPiping");
  // An equipment (application "KOVEquipment") with that many nozzles, ports of the given
  // application, so that parts of that application connect to them.
  KOVIPLMNavOccurrence_var EquipmentWithNozzles(KOVIPLMNavOccurrence* father,
                                                const std::string& name, int nozzles,
                                                const std::string& application = "KOVPiping");
  // Connects port i of a to port j of b (from 1); false when the two cannot be connected.
  static bool Join(KOVBaseUnknown* a, int i, KOVBaseUnknown* b, int j);
  // A chain of n two-port parts, each port 2 joined to the next one's port 1, in order.
  KOVListValKOVBaseUnknown_var Chain(KOVIPLMNavOccurrence* father, int n,
                                     const std::string& type = "NetworkPipe");
  // A ring of n two-port parts (n >= 3): a chain whose last part's port 2 joins the first's
  // port 1.
  KOVListValKOVBaseUnknown_var Ring(KOVIPLMNavOccurrence* father, int n);
  // A tree of tees (three ports) of that depth: each tee's ports 2 and 3 lead through a pipe to
  // a tee of the next level, the last level's pipes end free. Objects in the order they were
  // made, the root tee first; its port 1 is free.
  KOVListValKOVBaseUnknown_var TeeTree(KOVIPLMNavOccurrence* father, int depth);
  // A header of tees in a row (port 2 of one to port 1 of the next), each tee's port 3 leading
  // to a branch chain of that many pipes. Objects in the order they were made.
  KOVListValKOVBaseUnknown_var Header(KOVIPLMNavOccurrence* father, int branches, int branchLength);
  // The insulation covers the object, placed at the port of a part (null: on no part); false
  // when it is no insulation of the stand-in.
  static bool PlaceInsulation(KOVBaseUnknown* insulation, KOVBaseUnknown* insulated,
                              KOVBaseUnknown* port);
  // An insulation of the part (KOVITevInsulation), listed among its related objects and, when
  // asked, also connected at the part's port of that number; it covers the part, placed at
  // that port (the first port when none is asked).
  KOVIPLMNavOccurrence_var Insulate(KOVIPLMNavOccurrence* father, KOVBaseUnknown* part,
                                    int connectedAtPort = 0);
  // A support (KOVISptSupportDefinitionOcc) connected at the part's port of that number.
  KOVIPLMNavOccurrence_var SupportAt(KOVIPLMNavOccurrence* father, KOVBaseUnknown* part, int port);
  // A group (or spool) that network parts can belong to.
  static KOVBaseUnknown_var Group(const std::string& name);
  // The object's physical view gives the group as its owner (null: none); false when the object
  // has no physical view of the stand-in.
  static bool SetGroup(KOVBaseUnknown* object, KOVBaseUnknown* group);
  // The object's physical view gives the related object (not held; null: none).
  static bool SetPhysicalRelated(KOVBaseUnknown* object, KOVBaseUnknown* related);
  // The weld algorithm gives the technology for the connection joining port i of a to port j
  // of b (false when there is none), and, with fastener bundles, between the two occurrences.
  static bool SetConnectionTechnology(KOVBaseUnknown* a, int i, KOVBaseUnknown* b, int j,
                                      const std::string& technology);
  static void SetTechnologyBetween(KOVBaseUnknown* a, KOVBaseUnknown* b,
                                   const std::string& technology);
  // The version a record of the variables manager answers (0 until set).
  static void SetRecordVersion(const std::string& record, int version);
  // Sets up the spool rule table (replacing one of the same specification and name).
  static void SpoolRules(const SpoolRuleSpec& spec);

  // A spool of the mode (1 ignored, 2 link mode, others the member modes) with the alias.
  static KOVBaseUnknown_var Spool(const std::string& alias, int mode = 3);
  // The object becomes a member of the spool, and the spool its owner. A spool in the product
  // tree (SpoolProduct) has its children as members: this only makes it their owner; any other
  // occurrence becomes one of its linked members.
  static bool AddToSpool(KOVBaseUnknown* spool, KOVBaseUnknown* object);
  // A spool in the product tree under the father: an occurrence named as given (its part number
  // and alias) that answers KOVITevSpool in the mode, whose members are its children.
  KOVIPLMNavOccurrence_var SpoolProduct(KOVIPLMNavOccurrence* father, const std::string& name,
                                        int mode = 3);
  // Every occurrence of the occurrence's type deletes the spools under it (KOVITevGroupFactory).
  static void MakeGroupFactory(KOVBaseUnknown* occurrence);
  // A node group of the occurrences (KOVINodeGroupNavigate), held by it.
  static KOVBaseUnknown_var NodeGroup(const KOVListValKOVBaseUnknown_var& occurrences);
  // Every occurrence of the occurrence's type answers the physical view (KOVITevPhysical), so
  // that it can be given an owner; false for an object that is no occurrence.
  static bool MakePhysical(KOVBaseUnknown* occurrence);
  // Whether a main application runs, and whether it has a default callback manager.
  static void SetMainApplication(bool withApplication, bool withManager = true);
  // The object's PLM identifier.
  static void SetPLMID(KOVBaseUnknown* object, const std::string& id);
  // Occurrences of the type give their build path, and their part number as alias.
  static void BindBuildPath(const std::string& type);
  // The item-management preference (present, active) and the item manager's presence.
  static void SetItemManagement(bool withPreference, bool active, bool withManager = true);
  // The occurrence's item: that many facets, two-dimensional or not, showing the objects.
  static void SetItem(KOVBaseUnknown* occurrence, int facets, bool twoDimensional,
                      const KOVListValKOVBaseUnknown_var& shown);
  // Within the main specification resource, the object's physical view gives the
  // specification of that name; false when the object has no physical view of the stand-in.
  static bool SetSpecification(KOVBaseUnknown* object, const std::string& specification);
  // Logical (schematic) networks (BuilderLogicalNetworks.cpp). A logical object of the type
  // ("Piping_Logical_Pipe", "HVAC_Logical_Duct", "Piping_Logical_Branch",
  // "HVAC_Logical_Branch", "PLMTevLogicalEquipment" or an inline type) and application
  // ("KOVPID", "KOVHID"): a network part that answers KOVITevLogical and KOVITevGroupable and
  // belongs to the logical line (none when null).
  KOVIPLMNavOccurrence_var LogicalPart(KOVIPLMNavOccurrence* father, const std::string& type,
                                       const std::string& name, int ports, KOVBaseUnknown* line,
                                       const std::string& application = "KOVPID");
  // The logical object is linked (or not) to its physical counterpart; false when it is no
  // logical object.
  static bool SetPhysicalLink(KOVBaseUnknown* object, bool linked);

 private:
  std::function<KOVBaseUnknown*(KOVBaseUnknown*, int, int)> SplitterOf(KOVIPLMNavOccurrence* father,
                                                                       const RouteSpec& spec);
  KOVIPLMNavOccurrence_var Route(KOVIPLMNavOccurrence* father, const RouteSpec& spec,
                                 bool flexible);
  Model& _model;

 public:
  // Design-rule tables (BuilderRules.cpp), held by the model.
  // A table of the role in the application's specification of the type and name: its columns
  // and its rows of cell texts (an empty text is no cell); a connection-technology table
  // answers KOVITevConnectionTechnoTable.
  KOVBaseUnknown_var RuleTable(const std::string& application, const std::string& specificationType,
                               const std::string& specification, const std::string& role,
                               const std::vector<std::string>& columns,
                               const std::vector<std::vector<std::string>>& rows,
                               bool connectionTechno = false);
  // The sample specifications of the application: piping "A1" with insulation "I1", HVAC "H1"
  // with insulation "HI1", raceway "R1" with insulation "RI1"; their tables of turns, branches,
  // reducers, insulation and (piping) connection techniques.
  void SampleRuleTables(const std::string& application);
  // The raceway gap table: the raceway resource's keys "GapManagement" (the resource type,
  // also the table's role) and "MainSpecification" are set, and the table of the columns and
  // rows of cell texts is held in that specification. An empty type or specification leaves
  // its key out.
  KOVBaseUnknown_var GapTable(const std::vector<std::string>& columns,
                              const std::vector<std::vector<std::string>>& rows,
                              const std::string& resourceType = "RacewayGapResource",
                              const std::string& specification = "R1");
};

}  // namespace KOVStandIn
