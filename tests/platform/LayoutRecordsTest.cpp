// The layout records and the layout modeler's services of the stand-in, as the library uses
// them: port descriptors, placement requests, node records, positioning contexts, the point
// factory, directional points and node frames.
#include <gtest/gtest.h>

#include <memory>

#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIL3gFactory.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIPrtContainer.h"
#include "KOVITevLifeCycleServices.h"
#include "KOVL3dContext.h"
#include "KOVL3dLocation.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataPart.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3gDirPointServices.h"
#include "KOVL3gFeatureServices.h"
#include "KOVL3gMdlServices.h"
#include "KOVL3gParallelPointData.h"
#include "KOVMathConstants.h"
#include "KOVTevPortServices.h"
#include "KOVTevServicesFactory.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/Scene.h"
#include "support/Values.h"

namespace {

using KOVTest::Held;
using KOVTest::Near;

// A quarter turn about the global Z axis, then a translation.
KOVMathTransformation QuarterTurnAt(const KOVMathVector& translation) {
  // The right factor acts first, so a point is turned and then moved: with a translation of
  // (2000,0,0) the point (100,0,0) becomes (0,100,0) and then (2000,100,0). In the other order the
  // translation would be turned as well and the result would be (0,2100,0).
  return KOVMathTransformation(translation) *
         KOVMathTransformation(KOVMathPoint(), KOVMathVector(0, 0, 1), KOVPIBY2);
}

// The direction belongs to the part's own frame, like the origin; the part's position turns both
// into global values later.
KOVStandIn::PortSpec PortAt(const char* name, const KOVMathPoint& origin,
                            const KOVMathVector& direction) {
  KOVStandIn::PortSpec port;
  port.name = name;
  port.origin = origin;
  port.direction = direction;
  return port;
}

// A rigid route (0,0,0) (1000,0,0) (1000,1000,0) and a valve with an inlet at (-100,0,0)
// towards -X and an outlet at (100,0,0) towards +X; both are turned a quarter about Z, so that
// a forgotten frame shows in every coordinate.
struct Plant {
  // Must stay declared before root, whose initializer calls it: members are initialized in the
  // order of their declaration.
  KOVStandIn::Builder& builder;
  KOVIPLMNavOccurrence_var root = builder.Root("Plant");
  KOVIPLMNavOccurrence_var route;
  KOVIPLMNavOccurrence_var valve;
  KOVBaseUnknown_var inlet, outlet;

  // Route and valve get the same quarter turn but different translations, (0,0,500) and
  // (2000,0,0). Conversions between the two frames therefore show an error in the translation as
  // well as one in the rotation.
  explicit Plant(KOVStandIn::Builder& sceneBuilder) : builder(sceneBuilder) {
    KOVStandIn::RouteSpec spec;
    spec.points = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};
    spec.position = QuarterTurnAt(KOVMathVector(0, 0, 500));
    route = builder.RigidRoute(root, spec);
    valve = builder.PartWithPorts(
        root, "KOVPipingPart", "Valve",
        {PortAt("In", {-100, 0, 0}, {-1, 0, 0}), PortAt("Out", {100, 0, 0}, {1, 0, 0})},
        QuarterTurnAt(KOVMathVector(2000, 0, 0)));
    // The list counts from 1 and keeps the order in which the ports were given to the builder, so
    // "In" is at 1 and "Out" at 2. Reordering the ports above would swap inlet and outlet in the
    // tests that use them.
    KOVListValKOVBaseUnknown_var ports = KOVStandIn::Builder::PortsOf(valve);
    inlet = ports[1];
    outlet = ports[2];
  }

  // Returns the geometry feature of a valve port. The call hands out a reference; the handle takes
  // its own, so the raw one is released before returning. If the call gives nothing, the pointer
  // stays null and so does the handle.
  KOVISpecObject_var Geometry(KOVBaseUnknown* port) const {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(valve, port, geometry);
    KOVISpecObject_var feature(geometry);
    if (geometry)
      geometry->Release();
    return feature;
  }
};

// The base class supplies the builder that each test passes to its Plant.
class LayoutRecords : public KOVTest::Scene {};

// Releases a record made with new.
struct Releaser {
  // Descriptors and records are reference counted, so the creator's reference is given back with
  // Release and not with delete: somebody else may still hold the object.
  void operator()(KOVBaseUnknown* object) const { object->Release(); }
};
// Gives back the creator's reference at the end of the scope, also when a failed ASSERT leaves the
// test early.
template <class T>
using Owned = std::unique_ptr<T, Releaser>;

// The port type is worked out from the node index and the parameter. On the three-point route,
// nodes 1 and 3 are ends (6), node 2 is an inner node (7), and a parameter other than zero means a
// place on a segment (8). A type handed to the constructor is kept if it fits: 6 is accepted for
// node 2, while 5, the type of a part port, is dropped and the derived 7 is used.
TEST_F(LayoutRecords, EachKindGivesItsPortType) {
  Plant plant(builder);
  struct Case {
    const char* what;
    KOVL3dPortData* descriptor;
    int type;
    bool routePoint;
  } cases[] = {
      {"whole object", new KOVL3dPortDataPart(plant.valve), 2, false},
      {"support port", new KOVL3dPortDataSupportPort(plant.valve, 2), 4, false},
      {"part port", new KOVL3dPortDataTevPort(plant.valve, plant.outlet), 5, false},
      {"first point", new KOVL3dPortDataRoutePoint(plant.route, 1, 0.0), 6, true},
      {"inner node", new KOVL3dPortDataRoutePoint(plant.route, 2, 0.0), 7, true},
      {"last point", new KOVL3dPortDataRoutePoint(plant.route, 3, 0.0), 6, true},
      {"on a segment", new KOVL3dPortDataRoutePoint(plant.route, 1, 250.0), 8, true},
      {"given type", new KOVL3dPortDataRoutePoint(plant.route, 2, 0.0, 6), 6, true},
      {"type it cannot be", new KOVL3dPortDataRoutePoint(plant.route, 2, 0.0, 5), 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The table holds raw pointers from new; each one gets its owner here, when its turn in the
    // loop comes.
    Owned<KOVL3dPortData> descriptor(c.descriptor);
    EXPECT_EQ(c.type, descriptor->PortType());
    // Asks for the class by name, the way the library tells a route point from the other kinds.
    // The cast to the base below must succeed for the whole table.
    EXPECT_EQ(c.routePoint,
              KOVSysDynamicCast("KOVL3dPortDataRoutePoint", descriptor.get()) != nullptr);
    EXPECT_NE(nullptr, KOVSysDynamicCast("KOVL3dPortData", descriptor.get()));
    // A clone is an object of its own with its own creator's reference, so it needs a separate
    // owner. It must keep the concrete class and not just the port type, hence the comparison of
    // class names.
    Owned<KOVL3dPortData> clone(descriptor->Clone());
    EXPECT_EQ(c.type, clone->PortType());
    EXPECT_STREQ(descriptor->IsA(), clone->IsA());
  }
  KOVL3dPortDataSupportPort support(plant.valve, 2);  // descriptors may live on the stack
  EXPECT_EQ(2, support.PortIndex());
  // Starts non-null so that the check shows the call clearing its output. A support port has no
  // port object to give, which is reported as S_FALSE and not as a failure.
  KOVBaseUnknown* port = plant.outlet;
  EXPECT_EQ(S_FALSE, support.GetPort(port));
  EXPECT_EQ(nullptr, port);
}

// A place on a route is a node index plus a distance along the segment that leaves that node. For
// node 2 at 250 the local point is (1000,250,0); the quarter turn makes it (-250,1000,0) and the
// lift gives (-250,1000,500). Directions are turned but not lifted.
TEST_F(LayoutRecords, RoutePointsArePlacedInGlobalCoordinates) {
  Plant plant(builder);
  struct Case {
    int node;
    double parameter;
    KOVMathPoint position;
    // At the first node the alignment is opposite to the first segment: local (-1,0,0) turns into
    // (0,-1,0). At the last node it continues the last segment, so both ends point away from the
    // route. Elsewhere it follows the segment.
    KOVMathVector alignment;
  } cases[] = {
      {1, 0.0, {0, 0, 500}, {0, -1, 0}},          // out of the route at its start
      {2, 0.0, {0, 1000, 500}, {-1, 0, 0}},       // along the segment that leaves the node
      {2, 250.0, {-250, 1000, 500}, {-1, 0, 0}},  // 250 along the second segment
      {1, 400.0, {0, 400, 500}, {0, 1, 0}},
      {3, 0.0, {-1000, 1000, 500}, {-1, 0, 0}},  // out of the route at its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.node << " at " << c.parameter);
    KOVL3dPortDataRoutePoint point(plant.route, c.node, c.parameter);
    EXPECT_EQ(c.node, point.NodeIndex());
    KOVMathPoint position;
    ASSERT_EQ(S_OK, point.GetPortPosition(position, nullptr, 0));
    EXPECT_TRUE(Near(c.position, position));
    KOVMathDirection alignment;
    ASSERT_EQ(S_OK, point.GetPortAlignment(alignment));
    EXPECT_TRUE(Near(c.alignment, alignment));
  }

  // In the route's own frame a node is its point's coordinates.
  KOVL3dPortDataRoutePoint node(plant.route, 2, 0.0);
  // Passing an occurrence asks for the result in that occurrence's frame. With the route itself
  // the turn and the lift cancel out and the plain coordinates of the second point come back.
  KOVMathPoint local;
  ASSERT_EQ(S_OK, node.GetPortPosition(local, plant.route));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 0, 0), local));

  // No such point, no segment after the last point, a route position that cannot be read.
  KOVMathPoint untouched(7, 7, 7);
  // The same variable is passed to the failing calls and compared once at the end, so a write by
  // any of them would show.
  EXPECT_EQ(E_FAIL, KOVL3dPortDataRoutePoint(plant.route, 4, 0.0).GetPortPosition(untouched));
  EXPECT_EQ(E_FAIL, KOVL3dPortDataRoutePoint(plant.route, 3, 10.0).GetPortPosition(untouched));
  // The route's position is read inside the record's call: a fault armed on that read does
  // not reach it, a route that cannot be moved does.
  {
    KOVStandIn::ScopedFault fault("KOVIFluMovable::GetPosition", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(S_OK, node.GetPortPosition(local));
  }
  // Refusing the interface lasts until Answer gives it back, unlike a scoped fault, which ends
  // with its block. The descriptor was made before the refusal, so the position is looked up when
  // it is asked for and not when the descriptor is built.
  KOVStandIn::Refuse(plant.route, IID_KOVIFluMovable);
  EXPECT_EQ(E_FAIL, node.GetPortPosition(untouched));
  KOVStandIn::Answer(plant.route, IID_KOVIFluMovable);
  EXPECT_EQ(KOVMathPoint(7, 7, 7), untouched);
}

// A flexible route numbers its control points as a rigid one numbers its nodes, with the same
// types for inner and end points. The frame is only lifted by 300, so control point 2 at
// (500,200,0) is found at (500,200,300).
TEST_F(LayoutRecords, FlexibleRoutePointsAreItsControlPoints) {
  Plant plant(builder);
  KOVStandIn::RouteSpec spec;
  spec.points = {{0, 0, 0}, {500, 200, 0}, {1000, 0, 0}};
  spec.position = KOVMathTransformation(KOVMathVector(0, 0, 300));
  KOVIPLMNavOccurrence_var hose = plant.builder.FlexibleRoute(plant.root, spec);

  KOVL3dPortDataRoutePoint middle(hose, 2, 0.0);
  EXPECT_EQ(7, middle.PortType());
  EXPECT_EQ(6, KOVL3dPortDataRoutePoint(hose, 3, 0.0).PortType());
  KOVMathPoint position;
  ASSERT_EQ(S_OK, middle.GetPortPosition(position));
  EXPECT_TRUE(Near(KOVMathPoint(500, 200, 300), position));
  KOVISpecObject* control = nullptr;
  // The control point is handed out as a feature of the route, so its coordinates are local,
  // (500,200,0) without the lift, while GetPortPosition above gives global ones. The caller owns
  // the reference it receives.
  ASSERT_EQ(S_OK, middle.GetControlPoint(control));
  KOVMathPoint coordinates;
  EXPECT_EQ(S_OK, KOVL3gFeatureServices::GetMathPointService(control, coordinates));
  EXPECT_EQ(KOVMathPoint(500, 200, 0), coordinates);
  control->Release();

  // The pointer still holds the old address after the release, so the null check below shows that
  // failing calls clear it. Index 4 is past the last control point, and a rigid route has no
  // control points at all.
  EXPECT_EQ(E_FAIL, KOVL3dPortDataRoutePoint(hose, 4, 0.0).GetControlPoint(control));
  EXPECT_EQ(E_FAIL, KOVL3dPortDataRoutePoint(plant.route, 2, 0.0).GetControlPoint(control));
  EXPECT_EQ(nullptr, control);
}

// The position follows from the port's place in the valve and the valve's place in the plant. The
// reversal of the alignment, by contrast, is a state of the descriptor: it changes what the
// descriptor reports and travels with a clone.
TEST_F(LayoutRecords, PartPortFollowsItsPartAndItsAlignment) {
  Plant plant(builder);
  KOVL3dPortDataTevPort outlet(plant.valve, plant.outlet);
  KOVMathPoint position;
  ASSERT_EQ(S_OK, outlet.GetPortPosition(position));
  EXPECT_TRUE(Near(KOVMathPoint(2000, 100, 0), position));
  // The route's frame is turned the same way and lifted by 500.
  ASSERT_EQ(S_OK, outlet.GetPortPosition(position, plant.route));
  // Global (2000,100,0) less the lift is (2000,100,-500). Undoing the quarter turn maps (x,y) to
  // (y,-x), which gives (100,-2000,-500).
  EXPECT_TRUE(Near(KOVMathPoint(100, -2000, -500), position));

  KOVMathDirection alignment;
  ASSERT_EQ(S_OK, outlet.GetPortAlignment(alignment));
  // The outlet's own +X becomes global +Y through the valve's quarter turn.
  EXPECT_TRUE(Near(KOVMathVector(0, 1, 0), alignment));
  EXPECT_EQ(0, outlet.IsAlignmentReversed());
  outlet.ReverseAlignment();
  outlet.GetPortAlignment(alignment);
  EXPECT_TRUE(Near(KOVMathVector(0, -1, 0), alignment));
  EXPECT_EQ(1, outlet.IsAlignmentReversed());
  outlet.ReverseAlignment();  // reversing flips
  EXPECT_EQ(0, outlet.IsAlignmentReversed());
  // Two calls in a row tell setting from flipping: the flag starts at 0 here, so flipping twice
  // would end at 0 again, while setting leaves 1.
  outlet.InvertAlignment();
  outlet.InvertAlignment();  // inverting sets
  EXPECT_EQ(1, outlet.IsAlignmentReversed());
  Owned<KOVL3dPortData> clone(outlet.Clone());
  EXPECT_EQ(1, clone->IsAlignmentReversed());

  KOVIL3dPort* geometry = nullptr;
  ASSERT_EQ(S_OK, outlet.GetGeometryPort(geometry));
  // KOVComCmp compares the objects behind the interfaces. Two interface pointers to one object may
  // differ, so comparing addresses would not do.
  EXPECT_EQ(1, KOVComCmp(geometry, plant.Geometry(plant.outlet)));
  geometry->Release();
  // Starts with a type other than the expected one, so a call that succeeds without writing its
  // output would be noticed.
  KOVL3gGeomPortTypeEnum type = KOVL3gGeomPortTwoPoint;
  EXPECT_EQ(S_OK, outlet.GetGeometryPortType(type));
  EXPECT_EQ(KOVL3gGeomPortPlain, type);

  KOVIPLMNavOccurrence* context = nullptr;
  // The context of a part port is the occurrence of the part it was made with, and it comes with a
  // reference to release.
  ASSERT_EQ(S_OK, outlet.GetPortContext(context));
  EXPECT_EQ(1, KOVComCmp(context, plant.valve));
  context->Release();

  // A port the part does not publish has no geometry, and its type stays none.
  KOVL3dPortDataTevPort foreign(plant.route, plant.outlet);
  // Preset to a valid type to show that the failing call resets it to none instead of leaving an
  // old answer in place.
  type = KOVL3gGeomPortPlain;
  EXPECT_EQ(E_FAIL, foreign.GetGeometryPortType(type));
  EXPECT_EQ(KOVL3gGeomPortNone, type);
  EXPECT_EQ(E_FAIL, foreign.GetPortPosition(position));
}

// An attribute is looked up on the port or route point first and then on the part that owns it.
// V_Standard is set on both, as "ASME" on the outlet and "DIN" on the valve part, so the answer
// shows which one wins. V_NominalSize does the same for routes: node 2 has its own "DN50", node 1
// falls back on the "DN80" of the route part.
TEST_F(LayoutRecords, AttributesComeFromThePortThenItsPart) {
  Plant plant(builder);
  plant.Geometry(plant.outlet)->SetString("V_NominalSize", "DN100");
  plant.Geometry(plant.outlet)->SetString("V_Standard", "ASME");
  KOVStandIn::Builder::PartOf(plant.valve)->SetString("V_Standard", "DIN");
  KOVStandIn::Builder::PartOf(plant.valve)->SetString("V_PipeSpecification", "CS150");
  KOVStandIn::Builder::PartOf(plant.route)->SetString("V_NominalSize", "DN80");
  KOVISpecObject* node = nullptr;
  // GetPoint counts from 1 and hands out a reference, so the node is released once its attribute
  // is set. The attribute itself stays with the feature.
  KOVIL3gGeomRoute_var(KOVStandIn::Builder::GeomRouteOf(plant.route).get())->GetPoint(2, node);
  node->SetString("V_NominalSize", "DN50");
  node->Release();

  KOVL3dPortDataTevPort outlet(plant.valve, plant.outlet);
  KOVL3dPortDataRoutePoint atNode(plant.route, 2, 0.0), atStart(plant.route, 1, 0.0);
  struct Case {
    KOVL3dPortData* port;
    const char* name;
    long rc;
    const char* value;
  } cases[] = {
      {&outlet, "V_NominalSize", S_OK, "DN100"},
      {&outlet, "V_Standard", S_OK, "ASME"},  // the port's own value comes first
      {&outlet, "V_PipeSpecification", S_OK, "CS150"},
      {&outlet, "V_Shape", E_FAIL, "unchanged"},
      {&atNode, "V_NominalSize", S_OK, "DN50"},
      {&atStart, "V_NominalSize", S_OK, "DN80"},  // the route point has none: the route part's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each case, so that the failing lookup of V_Shape can be seen to leave the
    // caller's text alone.
    KOVUnicodeString value("unchanged");
    EXPECT_EQ(c.rc, c.port->GetAttributeValue(c.name, value, "KOVPiping"));
    EXPECT_EQ(KOVUnicodeString(c.value), value);
  }

  KOVListValKOVUnicodeString names;
  // The stale entry must be gone afterwards: the call replaces the list and does not append to it.
  names.Append("stale");
  ASSERT_EQ(S_OK, outlet.GetAttributeNames(names, "KOVPiping"));
  // Port and part carry two names each, but V_Standard is common to both and listed once, which
  // makes three. The port's names come first and the part's remaining name follows.
  ASSERT_EQ(3, names.Size());
  EXPECT_EQ(KOVUnicodeString("V_NominalSize"), names[1]);
  EXPECT_EQ(KOVUnicodeString("V_Standard"), names[2]);
  EXPECT_EQ(KOVUnicodeString("V_PipeSpecification"), names[3]);
}

// A request shares its ports with the caller by reference counting. The inner block ends the life
// of the requests and of the location, so that the counts at the end of the test show whether each
// of them gave back what it took.
TEST_F(LayoutRecords, PlacementRequestHoldsItsPortsAndAssignments) {
  Plant plant(builder);
  KOVIPLMNavOccurrence_var other;
  {
    KOVStandIn::RouteSpec spec;
    spec.name = "Branch";
    spec.points = {{0, 1000, 0}, {0, 2000, 0}};
    other = plant.builder.RigidRoute(plant.root, spec);
  }
  // These four are made with new and kept as raw pointers because they are passed to several
  // holders. The test keeps its own reference to each of them and releases it at the very end.
  auto* onNode = new KOVL3dPortDataRoutePoint(plant.route, 2, 0.0);
  auto* branchEnd = new KOVL3dPortDataRoutePoint(other, 1, 0.0);
  auto* inlet = new KOVL3dPortDataTevPort(plant.valve, plant.inlet);
  auto* outlet = new KOVL3dPortDataTevPort(plant.valve, plant.outlet);
  {
    // The constructor already takes the first place-on port, so just two more fit.
    Owned<KOVL3dPartPositionData> request(new KOVL3dPartPositionData(branchEnd));
    EXPECT_EQ(1, request->NumberPlaceOnPorts());
    EXPECT_EQ(S_OK, request->AddPlaceOnPort(onNode));
    EXPECT_EQ(S_OK, request->AddPlaceOnPort(inlet));
    EXPECT_EQ(E_FAIL, request->AddPlaceOnPort(outlet));  // three at most
    // The request is full at this point, yet null is answered with E_INVALIDARG and not with
    // E_FAIL: the argument is checked before the room.
    EXPECT_EQ(E_INVALIDARG, request->AddPlaceOnPort(nullptr));
    EXPECT_EQ(3, request->NumberPlaceOnPorts());

    // Assignments go to the place-on ports in order; an index assigns one anew.
    EXPECT_EQ(E_INVALIDARG, request->AssignPartPort(nullptr, nullptr, 0));
    // Index 0 means the next free assignment. This call fills 1 and the one after it fills 2;
    // index 1 then replaces the first with the outlet, and index 3 fills the third. Replacing does
    // not add to the number, so three remain, and one more call with index 0 finds no place-on
    // port left to serve.
    EXPECT_EQ(S_OK, request->AssignPartPort(inlet, nullptr, 0));
    EXPECT_EQ(S_OK, request->AssignPartPort(inlet, outlet, 0));
    EXPECT_EQ(E_INVALIDARG, request->AssignPartPort(inlet, nullptr, 4));
    EXPECT_EQ(S_OK, request->AssignPartPort(outlet, nullptr, 1));
    EXPECT_EQ(S_OK, request->AssignPartPort(inlet, nullptr, 3));
    EXPECT_EQ(E_FAIL, request->AssignPartPort(inlet, nullptr, 0));
    EXPECT_EQ(3, request->NumberAssignments());

    // Handed-out ports carry a reference each.
    const unsigned long held = KOVStandIn::RefCount(outlet);
    KOVL3dPortData *first = nullptr, *second = nullptr;
    ASSERT_EQ(S_OK, request->GetAssignedPartPorts(1, first, second));
    EXPECT_EQ(outlet, first);
    EXPECT_EQ(nullptr, second);
    EXPECT_EQ(held + 1, KOVStandIn::RefCount(outlet));
    // There is no second port in this assignment, so just one reference has to be given back.
    first->Release();
    ASSERT_EQ(S_OK, request->GetAssignedPartPorts(2, first, second));
    EXPECT_EQ(inlet, first);
    EXPECT_EQ(outlet, second);
    first->Release();
    second->Release();
    EXPECT_EQ(held, KOVStandIn::RefCount(outlet));
    // Both variables still hold the addresses released above, so the null check shows that an
    // index out of range clears the output.
    EXPECT_EQ(E_INVALIDARG, request->GetAssignedPartPorts(4, first, second));
    EXPECT_EQ(nullptr, first);

    KOVL3dPortData* place = nullptr;
    // Index 2 is the first port added after the constructor's one. The very same descriptor comes
    // back and not a clone, so changes to it would be seen by the request too.
    ASSERT_EQ(S_OK, request->GetPlaceOnPort(2, place));
    EXPECT_EQ(onNode, place);
    place->Release();
    EXPECT_EQ(E_INVALIDARG, request->GetPlaceOnPort(0, place));
    EXPECT_EQ(nullptr, place);

    request->SetGapValue(0.005);
    request->SetIfMasterSlaveInMCx(1);
    // The copy takes over the ports, the assignments, the gap and the master flag. The original
    // goes first to show that the copy does not lean on it.
    Owned<KOVL3dPartPositionData> copy(new KOVL3dPartPositionData(*request));
    request.reset();  // the copy holds the ports on its own
    EXPECT_EQ(0.005, copy->GetGapValue());
    EXPECT_EQ(1, copy->GetIfMasterSlaveInMCx());
    ASSERT_EQ(S_OK, copy->GetAssignedPartPorts(2, first, second));
    EXPECT_EQ(outlet, second);
    first->Release();
    second->Release();

    // The run of one route and another route's end make a branch location.
    KOVL3dLocation location;
    // The location lists the place-on ports in the request's order: the branch's end at 1, the
    // inner node at 2, the inlet at 3.
    ASSERT_EQ(S_OK, copy->GetPartPositionLocation(location));
    EXPECT_EQ(3, location.NumberLocationPorts());
    // The outputs are indices into the location's ports, counting from 1. Port 2 is the inner node
    // of one route, so it is the run; port 1 is the end of the other route, so it is the branch.
    int run = -1, branch = -1;
    EXPECT_EQ(1, location.IsABranchLocation(run, branch));
    EXPECT_EQ(2, run);
    EXPECT_EQ(1, branch);
    ASSERT_EQ(S_OK, location.GetLocationPort(3, place));
    EXPECT_EQ(inlet, place);
    place->Release();

    // With the fault armed, an assignment that would otherwise be valid, since index 1 exists, has
    // to fail.
    KOVStandIn::ScopedFault fault("KOVL3dPartPositionData::AssignPartPort",
                                  KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, copy->AssignPartPort(inlet, nullptr, 1));
  }
  // Two ends of routes, or a route's own end on its run, are no branch.
  KOVL3dLocation ends;
  // Node 3 is an end of the same route that owns the inner node, so there is a run and an end but
  // no second route to branch off.
  auto* ownEnd = new KOVL3dPortDataRoutePoint(plant.route, 3, 0.0);
  ends.AddLocationPort(onNode);
  ends.AddLocationPort(ownEnd);
  int run = -1, branch = -1;
  EXPECT_EQ(0, ends.IsABranchLocation(run, branch));
  // Both start at -1, so a sum of 0 shows that they were written even though there is no branch.
  EXPECT_EQ(0, run + branch);
  // This location lives until the end of the test, after the counts are checked, so it must let go
  // of its ports now.
  ends.RemoveAll();
  // Only the creation's references are left.
  for (KOVL3dPortData* descriptor :
       {static_cast<KOVL3dPortData*>(onNode), static_cast<KOVL3dPortData*>(branchEnd),
        static_cast<KOVL3dPortData*>(inlet), static_cast<KOVL3dPortData*>(outlet),
        static_cast<KOVL3dPortData*>(ownEnd)}) {
    EXPECT_EQ(1u, KOVStandIn::RefCount(descriptor));
    descriptor->Release();
  }
}

// The record is made from a node port, a node product, the source port and product it is related
// to, and two lists of point indices. The node product is null here to show how an absent part of
// the record is reported.
TEST_F(LayoutRecords, NodeRecordGivesBackWhatItWasMadeWith) {
  Plant plant(builder);
  KOVRawCollint related{2, 3}, directional{4};
  KOVIPrdObject_var valveProduct(plant.valve.get());
  auto* record = new KOVL3dRouteNodeData(plant.Geometry(plant.outlet).get(), nullptr, plant.outlet,
                                         valveProduct, related, directional);
  KOVBaseUnknown_var port;
  KOVIPrdObject_var product;
  EXPECT_EQ(S_OK, record->GetRelatedSourcePort(port));
  EXPECT_EQ(1, KOVComCmp(port, plant.outlet));
  EXPECT_EQ(S_OK, record->GetRelatedSourceProduct(product));
  EXPECT_EQ(1, KOVComCmp(product, plant.valve));
  EXPECT_EQ(S_OK, record->GetNodePort(port));
  EXPECT_EQ(1, KOVComCmp(port, plant.Geometry(plant.outlet)));
  // An absent product is S_FALSE, not a failure. The handle still held the valve from the call
  // above and must be emptied.
  EXPECT_EQ(S_FALSE, record->GetNodeProduct(product));
  EXPECT_EQ(nullptr, product.get());
  // Starts with a value that neither list contains, so appending to the caller's array instead of
  // replacing it would show.
  KOVRawCollint indices{9};
  record->GetRelatedPoints(indices);
  EXPECT_EQ(related, indices);
  record->GetRelatedDirectionalPoints(indices);
  EXPECT_EQ(directional, indices);
  // The getters hand out what the record holds without leaving a reference on the record itself.
  EXPECT_EQ(1u, KOVStandIn::RefCount(record));
  record->Release();
}

// The context converts between the frame of its occurrence and the global one. The quarter turn
// and the shift take (100,0,50) to (0,100,50) and on to (2000,100,50), and GetLocalPosition must
// undo exactly that.
TEST_F(LayoutRecords, ContextCarriesPointsBothWays) {
  Plant plant(builder);
  KOVL3dContext context(plant.valve);
  KOVMathPoint global;
  ASSERT_EQ(S_OK, context.GetGlobalPosition(KOVMathPoint(100, 0, 50), global));
  EXPECT_TRUE(Near(KOVMathPoint(2000, 100, 50), global));
  KOVMathPoint local;
  ASSERT_EQ(S_OK, context.GetLocalPosition(global, local));
  EXPECT_TRUE(Near(KOVMathPoint(100, 0, 50), local));
  KOVMathPoint relative;
  ASSERT_EQ(S_OK, context.GetRelativePosition(KOVMathPoint(100, 0, 50), relative, plant.route));
  // The point goes through global coordinates into the route's frame: (2000,100,50) less the lift
  // of 500 is (2000,100,-450), and turning back gives (100,-2000,-450).
  EXPECT_TRUE(Near(KOVMathPoint(100, -2000, -450), relative));

  // The context follows its occurrence.
  KOVIFluMovable_var(plant.valve.get())
      ->SetPosition(KOVMathTransformation(KOVMathVector(0, 0, 10)), 1);
  // The valve is now just lifted by 10, without a turn, and the same context object answers with
  // the new position: (100,0,50) becomes (100,0,60). It must therefore not keep a matrix from its
  // earlier answers.
  ASSERT_EQ(S_OK, context.GetGlobalPosition(KOVMathPoint(100, 0, 50), global));
  EXPECT_TRUE(Near(KOVMathPoint(100, 0, 60), global));

  // Without a position there is nothing to carry.
  KOVL3dContext unplaced(KOVStandIn::Builder::PartOf(plant.valve).get());
  KOVMathPoint untouched(1, 2, 3);
  EXPECT_EQ(E_FAIL, unplaced.GetGlobalPosition(KOVMathPoint(), untouched));
  EXPECT_EQ(E_FAIL, unplaced.GetLocalPosition(KOVMathPoint(), untouched));
  EXPECT_EQ(KOVMathPoint(1, 2, 3), untouched);
}

// The coordinates are the start point plus the length times the direction, worked out again after
// each change. The service keeps hold of the point it created, so the setters need no point
// argument.
TEST_F(LayoutRecords, DirectionalPointLiesAlongItsDirection) {
  Plant plant(builder);
  KOVISpecObject_var geomRoute = KOVStandIn::Builder::GeomRouteOf(plant.route);
  KOVISpecObject_var start = KOVStandIn::Builder::Point(plant.route, KOVMathPoint(10, 20, 30));
  KOVL3gDirPointServices services;
  KOVISpecObject* created = nullptr;
  ASSERT_EQ(S_OK, services.CreatePointInDirection(geomRoute, geomRoute, created));
  KOVISpecObject_var point = Held(created);
  KOVISpecObject_var father = Held(point->GetFather());
  EXPECT_EQ(1, KOVComCmp(father, geomRoute));
  EXPECT_NE(nullptr, KOVIL3gGeomDirectionalPoint_var(point.get()).get());

  EXPECT_EQ(S_OK, services.SetStartPoint(start));
  // The valve's outlet points along its own +X.
  EXPECT_EQ(S_OK, services.SetDirection(plant.Geometry(plant.outlet)));
  EXPECT_EQ(S_OK, services.SetLength(200.0));
  KOVMathPoint coordinates;
  ASSERT_EQ(S_OK, KOVL3gFeatureServices::GetMathPointService(point, coordinates));
  // 10 + 200 = 210 along X. The direction is taken in the valve's own frame: with the valve's
  // quarter turn applied the point would have moved along Y instead.
  EXPECT_TRUE(Near(KOVMathPoint(210, 20, 30), coordinates));
  EXPECT_EQ(S_OK, services.InvertDirection());
  KOVL3gFeatureServices::GetMathPointService(point, coordinates);
  // The inverted sense leads to 10 - 200 = -190; start point and length are unchanged.
  EXPECT_TRUE(Near(KOVMathPoint(-190, 20, 30), coordinates));
  // An orientation keeps the sense that agrees with it.
  const KOVMathVector towardsPlusX(1, 0.2, 0);
  // The inlet points along -X, and its product with the orientation (1,0.2,0) is -1, so the sense
  // is turned round to +X and the point is back at 210. The orientation chooses between the two
  // senses and does not bend the direction: the 0.2 along Y leaves no trace in the result.
  EXPECT_EQ(S_OK, services.SetDirection(plant.Geometry(plant.inlet), &towardsPlusX));
  KOVL3gFeatureServices::GetMathPointService(point, coordinates);
  EXPECT_TRUE(Near(KOVMathPoint(210, 20, 30), coordinates));
  EXPECT_EQ(E_FAIL, services.SetDirection(start));  // a point gives no direction

  // Another service takes the existing point and reads it back.
  KOVL3gDirPointServices reader;
  // An ordinary point is not accepted as a directional one. The reader is then still without a
  // point, which is why setting a length fails as well.
  EXPECT_EQ(E_FAIL, reader.SetEngPointSpec(start));
  EXPECT_EQ(E_FAIL, reader.SetLength(5.0));
  ASSERT_EQ(S_OK, reader.SetEngPointSpec(point));
  double length = 0.0;
  EXPECT_EQ(S_OK, reader.GetLength(length));
  EXPECT_EQ(200.0, length);
  KOVISpecObject* read = nullptr;
  ASSERT_EQ(S_OK, reader.GetStartPoint(read));
  EXPECT_EQ(1, KOVComCmp(read, start));
  read->Release();
  // The overload for a feature hands out the length parameter itself, with a reference, where the
  // one above gives just its number. Both must read 200.
  ASSERT_EQ(S_OK, reader.GetLength(read));
  double value = 0.0;
  EXPECT_EQ(S_OK, read->GetDouble("Value", value));
  EXPECT_EQ(200.0, value);
  read->Release();
}

// A node's frame has its first axis along the segment that leaves the node and is right-handed.
// For horizontal segments the third axis is Z, so at node 2 the first axis is +Y and the second is
// Z x Y = -X. A vertical segment cannot use Z as its third axis; there the second axis is X and
// the third is Z x X = Y.
TEST_F(LayoutRecords, NodeFramesFollowTheOutgoingSegment) {
  Plant plant(builder);
  KOVStandIn::RouteSpec spec;
  spec.name = "Riser";
  // The last two points coincide on purpose: the segment leaving node 2 has no length and so no
  // direction.
  spec.points = {{0, 0, 0}, {0, 0, 1000}, {0, 0, 1000}};
  KOVIPLMNavOccurrence_var riser = plant.builder.RigidRoute(plant.root, spec);
  KOVIL3gGeomRoute_var route(KOVStandIn::Builder::GeomRouteOf(plant.route).get());
  KOVIL3gGeomRoute_var vertical(KOVStandIn::Builder::GeomRouteOf(riser).get());
  struct Case {
    KOVIL3gGeomRoute* route;
    int node;
    // These values are in the route's own frame: node 2 stays at (1000,0,0), without the turn and
    // lift of the occurrence.
    KOVMathPoint origin;
    KOVMathVector first, second, third;
  } cases[] = {
      {route, 1, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {route, 2, {1000, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {route, 3, {1000, 1000, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},  // the last segment's
      {vertical, 1, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.node);
    KOVMathAxis axis;
    ASSERT_EQ(S_OK, KOVL3gMdlServices::GetNodeAxisSystem(c.route, c.node, axis));
    EXPECT_TRUE(Near(c.origin, axis.GetOrigin()));
    EXPECT_TRUE(Near(c.first, axis.GetFirstDirection()));
    EXPECT_TRUE(Near(c.second, axis.GetSecondDirection()));
    EXPECT_TRUE(Near(c.third, axis.GetThirdDirection()));
  }
  KOVMathAxis axis;
  // Node indices run from 1 to the number of points, three here, so 0 and 4 lie just outside on
  // either side.
  EXPECT_EQ(E_FAIL, KOVL3gMdlServices::GetNodeAxisSystem(route, 0, axis));
  EXPECT_EQ(E_FAIL, KOVL3gMdlServices::GetNodeAxisSystem(route, 4, axis));
  EXPECT_EQ(E_FAIL, KOVL3gMdlServices::GetNodeAxisSystem(vertical, 2, axis));  // zero length

  // The axis system a point is built on: the port's, for the port's own point.
  KOVISpecObject* portPoint = nullptr;
  KOVIL3dPort_var(plant.Geometry(plant.outlet).get())->GetPointFeature(portPoint);
  KOVISpecObject* frame = nullptr;
  // This overload answers with a feature instead of computing axes. For the point of a port, that
  // feature is the port's geometry.
  EXPECT_EQ(S_OK, KOVL3gMdlServices::GetNodeAxisSystem(portPoint, frame));
  EXPECT_EQ(1, KOVComCmp(frame, plant.Geometry(plant.outlet)));
  frame->Release();
  portPoint->Release();
  KOVISpecObject* routePoint = nullptr;
  route->GetPoint(1, routePoint);
  // A route's own point is not built on an axis system. That is a normal answer, S_FALSE with a
  // null output, and the null replaces the address released above.
  EXPECT_EQ(S_FALSE, KOVL3gMdlServices::GetNodeAxisSystem(routePoint, frame));
  EXPECT_EQ(nullptr, frame);
  routePoint->Release();
}

// Whatever object of a part is passed in, a feature, the occurrence or the container itself, the
// same container must be found, and from there the part.
TEST_F(LayoutRecords, PartContainerAndPartOfAnyOfItsObjects) {
  Plant plant(builder);
  KOVISpecObject_var geomRoute = KOVStandIn::Builder::GeomRouteOf(plant.route);
  KOVBaseUnknown* fromFeature = nullptr;
  KOVBaseUnknown* fromOccurrence = nullptr;
  ASSERT_EQ(S_OK, KOVL3gMdlServices::GetPartContainer(geomRoute, fromFeature));
  ASSERT_EQ(S_OK, KOVL3gMdlServices::GetPartContainer(plant.route, fromOccurrence));
  EXPECT_EQ(1, KOVComCmp(fromFeature, fromOccurrence));
  KOVBaseUnknown* itself = nullptr;
  ASSERT_EQ(S_OK, KOVL3gMdlServices::GetPartContainer(fromFeature, itself));
  EXPECT_EQ(1, KOVComCmp(itself, fromFeature));
  KOVISpecObject* part = nullptr;
  ASSERT_EQ(S_OK, KOVL3gMdlServices::GetPart(fromFeature, part));
  EXPECT_EQ(1, KOVComCmp(part, KOVStandIn::Builder::PartOf(plant.route)));
  // Each of the four calls handed out a reference of its own. Three of them point to the same
  // container, which therefore has to be released three times.
  for (KOVBaseUnknown* held :
       {fromFeature, fromOccurrence, itself, static_cast<KOVBaseUnknown*>(part)})
    held->Release();
  EXPECT_EQ(E_INVALIDARG, KOVL3gMdlServices::GetPartContainer(nullptr, itself));
  // The plant's root groups other occurrences and has no part beneath it, so there is no
  // container. That is E_FAIL, in contrast to the invalid null argument above.
  EXPECT_EQ(E_FAIL, KOVL3gMdlServices::GetPartContainer(plant.root, itself));  // no part
}

// Starting from one element, the service finds the geometric set that holds it and lists the whole
// content of that set. Both elements are plain points here, so the lookup rests on membership in
// the set and not on the kind of geometry.
TEST_F(LayoutRecords, BranchPortSetHoldsItsElements) {
  Plant plant(builder);
  KOVISpecObject_var set = KOVStandIn::Builder::GeometricalSet(plant.route, "Branch.1");
  KOVISpecObject_var plane = KOVStandIn::Builder::Point(plant.route, KOVMathPoint(1, 0, 0));
  KOVISpecObject_var onCurve = KOVStandIn::Builder::Point(plant.route, KOVMathPoint(2, 0, 0));
  KOVIDescendants_var(set.get())->Append(plane);
  KOVIDescendants_var(set.get())->Append(onCurve);
  KOVIL3gGeomRoute_var route(KOVStandIn::Builder::GeomRouteOf(plant.route).get());

  KOVISpecObject* found = nullptr;
  KOVListValKOVISpecObject_var elements;
  ASSERT_EQ(S_OK, KOVL3gFeatureServices::GetBranchPortGeomSetOfABranchPortGeomElem(
                      route, onCurve, found, elements));
  EXPECT_EQ(1, KOVComCmp(found, set));
  found->Release();
  ASSERT_EQ(2, elements.Size());
  // The list counts from 1, keeps the order of insertion and includes the element the search
  // started from.
  EXPECT_EQ(1, KOVComCmp(elements[1], plane));
  EXPECT_EQ(1, KOVComCmp(elements[2], onCurve));

  // A feature in no geometric set, or in one of another part.
  KOVISpecObject_var loose = KOVStandIn::Builder::Point(plant.route, KOVMathPoint());
  EXPECT_EQ(E_FAIL, KOVL3gFeatureServices::GetBranchPortGeomSetOfABranchPortGeomElem(
                        route, loose, found, elements));
  // The list held two elements from the successful call, so its size shows that a failed search
  // empties it.
  EXPECT_EQ(0, elements.Size());
  // This point does lie in a set, but in the valve's part, while the route passed in belongs to
  // another one. Being in some set is not enough.
  KOVISpecObject_var elsewhere = KOVStandIn::Builder::GeometricalSet(plant.valve, "Other");
  KOVISpecObject_var stranger = KOVStandIn::Builder::Point(plant.valve, KOVMathPoint());
  KOVIDescendants_var(elsewhere.get())->Append(stranger);
  EXPECT_EQ(E_FAIL, KOVL3gFeatureServices::GetBranchPortGeomSetOfABranchPortGeomElem(
                        route, stranger, found, elements));
  EXPECT_EQ(nullptr, found);
}

// The factory of the route's part container, as the library reaches it.
KOVIL3gFactory_var FactoryOf(const KOVISpecObject_var& geomRoute) {
  KOVBaseUnknown* container = nullptr;
  geomRoute->GetFeatContainer(container);
  KOVIL3gFactory_var factory(container);
  container->Release();
  return factory;
}

TEST_F(LayoutRecords, FactoryMakesPortPointsOnTheRoute) {
  Plant plant(builder);
  KOVISpecObject_var geomRoute = KOVStandIn::Builder::GeomRouteOf(plant.route);
  KOVIL3gFactory_var factory = FactoryOf(geomRoute);
  ASSERT_NE(nullptr, factory.get());
  KOVISpecObject_var port = plant.Geometry(plant.outlet);

  struct Case {
    double offset;
    // The offset runs along the port's direction, +X in the valve's frame: 100 + 50 = 150. With no
    // offset the point lies on the port itself.
    KOVMathPoint coordinates;  // in the valve's frame, where the port is
  } cases[] = {{0.0, {100, 0, 0}}, {50.0, {150, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    KOVBaseUnknown* made = nullptr;
    ASSERT_EQ(S_OK, factory->CreatePortPoint(geomRoute, KOVRawColldouble{c.offset, 0.0, 0.0}, port,
                                             made));
    KOVIL3gGeomPortPoint_var point(made);
    // The handle has its own reference by now, so the one from the factory is given back before
    // the ASSERT below can leave the test.
    made->Release();
    ASSERT_NE(nullptr, point.get());
    KOVISpecObject_var father = Held(KOVISpecObject_var(point.get())->GetFather());
    // The point belongs to the route it was made for, although its coordinates come from a port of
    // another part.
    EXPECT_EQ(1, KOVComCmp(father, geomRoute));
    KOVISpecObject* underlying = nullptr;
    ASSERT_EQ(S_OK, point->GetUnderlyingPoint(underlying));
    EXPECT_EQ(1, KOVComCmp(underlying, port));
    underlying->Release();
    KOVMathPoint coordinates;
    ASSERT_EQ(S_OK, KOVL3gFeatureServices::GetMathPointService(point, coordinates));
    EXPECT_TRUE(Near(c.coordinates, coordinates));
  }

  KOVBaseUnknown* made = nullptr;
  // Three offsets are needed, one is refused. The next call has the right number but passes a
  // route where a port is required.
  EXPECT_EQ(E_INVALIDARG, factory->CreatePortPoint(geomRoute, KOVRawColldouble{0.0}, port, made));
  EXPECT_EQ(E_INVALIDARG,
            factory->CreatePortPoint(geomRoute, KOVRawColldouble{0, 0, 0}, geomRoute, made));
  // The valve's factory does not make points for another part's route.
  KOVIL3gFactory_var valveFactory = FactoryOf(KOVStandIn::Builder::PartOf(plant.valve));
  EXPECT_EQ(E_INVALIDARG,
            valveFactory->CreatePortPoint(geomRoute, KOVRawColldouble{0, 0, 0}, port, made));
  // The pointer starts null, and none of the three refused calls may leave an object in it that
  // nobody would release.
  EXPECT_EQ(nullptr, made);
}

// A parallel point is made from a data record: offset, two modes, references to the master route,
// and the previous point of the slave route. One record serves for both points, with the fields
// that differ set again in between, so a field left alone carries over to the second point.
TEST_F(LayoutRecords, ParallelPointsKeepTheirRecordAndTheirChain) {
  Plant plant(builder);
  KOVISpecObject_var geomRoute = KOVStandIn::Builder::GeomRouteOf(plant.route);
  KOVIL3gFactory_var factory = FactoryOf(geomRoute);
  KOVISpecObject_var master = KOVStandIn::Builder::Point(plant.route, KOVMathPoint(0, 0, 0));
  KOVISpecObject_var nextMaster = KOVStandIn::Builder::Point(plant.route, {1000, 0, 0});
  KOVISpecObject* routeCurve = nullptr;
  KOVIL3gGeomRoute_var(geomRoute.get())->GetRouteCurve(routeCurve);
  KOVISpecObject_var curve = Held(routeCurve);

  KOVL3gParallelPointData record;
  double offset = -1.0;
  int first = 0, second = 0;
  // The record knows whether its details were ever set. Without them the factory has nothing to
  // build from and refuses the call after this one.
  EXPECT_EQ(E_FAIL, record.GetAlgoDetailsForParallelPoint(offset, first, second));
  KOVBaseUnknown* made = nullptr;
  EXPECT_EQ(E_INVALIDARG, factory->CreateParallelPoint(geomRoute, {0, 0, 0}, &record, made));

  record.SetAlgoDetailsForParallelPoint(150.0, 2, 3);
  record.SetCurrentMasterExtRefForParallelPoint(master);
  record.SetNextMasterExtRefForParallelPoint(nextMaster);
  record.SetMasterCrvExtRefForParallelPoint(curve);
  EXPECT_EQ(E_INVALIDARG, record.SetMasterCoordsInSlaveContextForParallelPoint({1.0, 2.0}));
  // An empty list is accepted as a Z direction that is not given. A list that is filled but has
  // too few values is an error, just like two coordinates instead of three.
  EXPECT_EQ(S_OK, record.SetZDirInSlaveContextForParallelPoint({}));
  EXPECT_EQ(E_INVALIDARG, record.SetZDirInSlaveContextForParallelPoint({1.0}));
  ASSERT_EQ(S_OK, factory->CreateParallelPoint(geomRoute, {0, 150, 0}, &record, made));
  KOVIL3gParallelPoint_var firstPoint(made);
  made->Release();
  ASSERT_NE(nullptr, firstPoint.get());

  // This link makes the second point the successor of the first. The next master is cleared
  // because the second point sits at the last master point used here.
  record.SetPreviousSlaveForParallelPoint(KOVISpecObject_var(firstPoint.get()));
  record.SetCurrentMasterExtRefForParallelPoint(nextMaster);
  record.SetNextMasterExtRefForParallelPoint(nullptr);
  ASSERT_EQ(S_OK, factory->CreateParallelPoint(geomRoute, {1000, 150, 0}, &record, made));
  KOVIL3gParallelPoint_var secondPoint(made);
  made->Release();

  // The values of the record.
  firstPoint->GetOffset(offset);
  firstPoint->GetFirstMode(first);
  firstPoint->GetSecondMode(second);
  EXPECT_EQ(150.0, offset);
  EXPECT_EQ(2, first);
  EXPECT_EQ(3, second);
  KOVISpecObject* reference = nullptr;
  ASSERT_EQ(S_OK, firstPoint->GetCurrentMasterExtRef(reference));
  EXPECT_EQ(1, KOVComCmp(reference, master));
  reference->Release();
  ASSERT_EQ(S_OK, firstPoint->GetMasterCrvExtRef(reference));
  EXPECT_EQ(1, KOVComCmp(reference, curve));
  reference->Release();
  // The null next master set in the record comes back as S_FALSE with a null output, which tells
  // an unset reference from a failed call.
  EXPECT_EQ(S_FALSE, secondPoint->GetNextMasterExtRef(reference));
  EXPECT_EQ(nullptr, reference);
  double x = 0, y = 0, z = 0;
  secondPoint->GetCoordinates(x, y, z);
  EXPECT_EQ(KOVMathPoint(1000, 150, 0), KOVMathPoint(x, y, z));

  // The chain: each point knows the one before and the one after it.
  KOVISpecObject* chained = nullptr;
  // Only the previous point was given when the second one was created. The first point's link
  // forward must follow from that, so both directions are checked.
  ASSERT_EQ(S_OK, secondPoint->GetPreviousSlavePoint(chained));
  EXPECT_EQ(1, KOVComCmp(chained, firstPoint));
  chained->Release();
  ASSERT_EQ(S_OK, firstPoint->GetNextSlavePoint(chained));
  EXPECT_EQ(1, KOVComCmp(chained, secondPoint));
  chained->Release();
  EXPECT_EQ(S_FALSE, firstPoint->GetPreviousSlavePoint(chained));
  // Clearing the link on one side must clear it on the other too, otherwise the first point would
  // still name a successor that no longer knows it.
  EXPECT_EQ(S_OK, secondPoint->SetPreviousSlavePoint(nullptr));
  EXPECT_EQ(S_FALSE, firstPoint->GetNextSlavePoint(chained));

  // Setters the link maintenance uses.
  EXPECT_EQ(S_OK, firstPoint->SetNextMasterExtRef(master));
  ASSERT_EQ(S_OK, firstPoint->GetNextMasterExtRef(reference));
  EXPECT_EQ(1, KOVComCmp(reference, master));
  reference->Release();
  firstPoint->SetCoordinates(1.0, 2.0, 3.0);
  KOVMathPoint coordinates;
  // Read through the general service for points, so the new coordinates must have reached the
  // feature itself.
  KOVL3gFeatureServices::GetMathPointService(firstPoint, coordinates);
  EXPECT_EQ(KOVMathPoint(1, 2, 3), coordinates);

  // A deleted master leaves the point without its reference.
  KOVITevLifeCycleServices* lifeCycle = nullptr;
  KOVTevServicesFactory::CreateKOVITevLifeCycleServices(lifeCycle);
  // The first point still refers to this master as its current one. Deleting it must not leave a
  // reference to a dead feature: the getter then answers S_FALSE, as for a reference that was
  // never set.
  lifeCycle->DeleteFeature(master);
  lifeCycle->Release();
  EXPECT_EQ(S_FALSE, firstPoint->GetCurrentMasterExtRef(reference));
}

}  // namespace

namespace {

// The port's frame has its origin at the port, its X axis along the port's direction and its Z
// axis along the orientation. The valve's turn leaves Z as it is, so the orientation stays
// (0,0,1).
TEST_F(LayoutRecords, APartPortGivesItsFrameInGlobalCoordinates) {
  Plant plant(builder);
  KOVL3dPortDataTevPort outlet(plant.valve, plant.outlet);
  KOVMathDirection orientation;
  ASSERT_EQ(S_OK, outlet.GetPortOrientation(orientation));
  EXPECT_TRUE(Near(KOVMathVector(0, 0, 1), orientation));
  KOVMathTransformation frame;
  ASSERT_EQ(S_OK, outlet.GetPortTransform(frame));
  // The outlet at (100, 0, 0) of the valve turned a quarter about Z at (2000, 0, 0).
  EXPECT_TRUE(Near(KOVMathPoint(2000, 100, 0), frame * KOVMathPoint()));
  // One unit along the frame's X goes in the outlet's direction, which is global +Y after the
  // turn: 100 becomes 101.
  EXPECT_TRUE(Near(KOVMathPoint(2000, 101, 0), frame * KOVMathPoint(1, 0, 0)));
  EXPECT_TRUE(Near(KOVMathPoint(2000, 100, 1), frame * KOVMathPoint(0, 0, 1)));

  // Preset to values the port does not have, so that the zeros below must have been written by the
  // calls.
  double angle = 9.0, offset = 9.0;
  EXPECT_EQ(S_OK, outlet.GetAngle(angle));
  EXPECT_EQ(S_OK, outlet.GetOffset(offset));
  EXPECT_DOUBLE_EQ(0.0, angle);
  EXPECT_DOUBLE_EQ(0.0, offset);
  outlet.SetAngle(0.5);
  outlet.SetOffset(12.0);
  Owned<KOVL3dPortData> clone(outlet.Clone());
  // Both variables were last read as 0, so 0.5 and 12 can only come from the clone. Angle and
  // offset belong to the descriptor and have to be copied with it.
  clone->GetAngle(angle);
  clone->GetOffset(offset);
  EXPECT_DOUBLE_EQ(0.5, angle);
  EXPECT_DOUBLE_EQ(12.0, offset);
  EXPECT_EQ(0, outlet.IsNegativeOffsetPort());
}

// Mode 0 compares what the descriptors refer to, mode 1 compares where they lie. The second
// segment is 1000 long, so node 2 at 1000 is the same position as node 3 although index and
// parameter differ. A null partner or an unknown mode gives "not equal", even when the two
// descriptors describe one node.
TEST_F(LayoutRecords, DescriptorsAreEqualByPlaceOrByPosition) {
  Plant plant(builder);
  KOVL3dPortDataRoutePoint node(plant.route, 2, 0.0);
  KOVL3dPortDataRoutePoint sameNode(plant.route, 2, 0.0);
  KOVL3dPortDataRoutePoint end(plant.route, 3, 0.0);
  KOVL3dPortDataRoutePoint segmentAtEnd(plant.route, 2, 1000.0);
  KOVL3dPortDataTevPort outlet(plant.valve, plant.outlet);
  KOVL3dPortDataTevPort sameOutlet(plant.valve, plant.outlet);
  KOVL3dPortDataTevPort inlet(plant.valve, plant.inlet);
  KOVL3dPortDataSupportPort support(plant.valve, 1);
  KOVL3dPortDataSupportPort otherSupport(plant.valve, 2);
  struct Case {
    const char* what;
    KOVL3dPortData* first;
    KOVL3dPortData* second;
    int mode;
    int equal;
  } cases[] = {
      {"one node twice", &node, &sameNode, 0, 1},
      {"two nodes", &node, &end, 0, 0},
      {"one port twice", &outlet, &sameOutlet, 0, 1},
      {"two ports", &outlet, &inlet, 0, 0},
      {"two support ports", &support, &otherSupport, 0, 0},
      {"a port and a node", &outlet, &node, 0, 0},
      {"a segment point at the next node's place", &segmentAtEnd, &end, 1, 1},
      {"the same kinds apart", &node, &end, 1, 0},
      {"no other", &node, nullptr, 0, 0},
      {"an unknown mode", &node, &sameNode, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.equal, c.first->AreEqual(c.second, c.mode));
  }
}

// The turn is the angle between the segments that meet at the node. The route goes from +X to +Y
// at node 2, a right angle. An end has one segment and a place within a segment has no corner, so
// both give S_FALSE and an angle of zero.
TEST_F(LayoutRecords, AnInnerNodeGivesTheTurnOfTheRoute) {
  Plant plant(builder);
  double angle = 9.0;
  EXPECT_EQ(S_OK, KOVL3dPortDataRoutePoint(plant.route, 2, 0.0).GetTurnAngle(angle));
  EXPECT_NEAR(KOVPIBY2, angle, 1e-9);
  // The loop takes copies of the descriptors in the list, so it also relies on a copied descriptor
  // keeping its route, node and parameter.
  for (KOVL3dPortDataRoutePoint point : {KOVL3dPortDataRoutePoint(plant.route, 1, 0.0),
                                         KOVL3dPortDataRoutePoint(plant.route, 2, 10.0)}) {
    angle = 9.0;
    EXPECT_EQ(S_FALSE, point.GetTurnAngle(angle));
    EXPECT_DOUBLE_EQ(0.0, angle);
  }
  EXPECT_EQ(S_FALSE, KOVL3dPortDataTevPort(plant.valve, plant.outlet).GetTurnAngle(angle));
}

// A support item names two points, and the tangent runs from the input to the output: from
// (10,0,0) to (10,50,0) is (0,50,0), which has the unit vector (0,1,0). The support is lifted by
// 100, but the output point keeps z = 0, so the result is in the support's own frame.
TEST_F(LayoutRecords, ASupportPortRunsFromItsInputToItsOutputPoint) {
  Plant plant(builder);
  KOVIPLMNavOccurrence_var support = builder.Part(plant.root, "KOVSupport", "Support",
                                                  KOVMathTransformation(KOVMathVector(0, 0, 100)));
  KOVStandIn::Builder::MakeSupport(support);
  KOVISpecObject_var in = KOVStandIn::Builder::SupportElement(support, {10, 0, 0}, "In");
  KOVISpecObject_var out = KOVStandIn::Builder::SupportElement(support, {10, 50, 0}, "Out");
  // The builder returns the number of the new item, and the descriptor below is made with that
  // same number. A second item added before this one would shift it.
  ASSERT_EQ(1, KOVStandIn::Builder::SupportItem(support, {in, out}));
  KOVL3dPortDataSupportPort port(support, 1);
  KOVISpecObject* input = nullptr;
  ASSERT_EQ(S_OK, port.GetInputPoint(input));
  // The input point comes back as the feature itself, so it is compared by implementation object;
  // the output point above all else is read as coordinates.
  EXPECT_EQ(in->GetImpl(), Held(input)->GetImpl());
  KOVMathPoint output;
  ASSERT_EQ(S_OK, port.GetOutputPoint(output));
  EXPECT_TRUE(Near(KOVMathPoint(10, 50, 0), output));
  KOVMathVector tangent;
  ASSERT_EQ(S_OK, port.GetTangentDirection(tangent));
  EXPECT_TRUE(Near(KOVMathVector(0, 1, 0), tangent));
  // Preset to a port to show that it is cleared: the input is a plain point of the support with no
  // product port behind it.
  KOVBaseUnknown* plmPort = plant.outlet;
  EXPECT_EQ(S_FALSE, port.GetInputPointPLMPort(plmPort));
  EXPECT_EQ(nullptr, plmPort);
  // An item the definition does not have.
  EXPECT_EQ(E_FAIL, KOVL3dPortDataSupportPort(support, 2).GetOutputPoint(output));
  // The valve was never made a support, so it has no items, not even a first one.
  EXPECT_EQ(E_FAIL, KOVL3dPortDataSupportPort(plant.valve, 1).GetInputPoint(input));

  KOVL3dContext context(support);
  EXPECT_EQ(S_OK, context.UpdateMatrix());
  // A context without an occurrence can be constructed; the failure comes when its matrix is asked
  // for.
  EXPECT_EQ(E_FAIL, KOVL3dContext(nullptr).UpdateMatrix());
}

}  // namespace
