// Geometry services on a stand-in scene: frames, point coordinates, port axes, the base of a
// bounding box, directional points, visibility, line and sweep features, volumes and the
// fluidic forwarders. Every scene is released to nothing at the end of each test.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "KOVEngTopoServices.h"
#include "KOVError.h"
#include "KOVIDescendants.h"
#include "KOVIFluMovable.h"
#include "KOVIGraphicProperties.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIMfBRep.h"
#include "KOVIModelEvents.h"
#include "KOVIMovable.h"
#include "KOVIRPFFactory.h"
#include "KOVIVisProperties.h"
#include "KOVL3dGeometryServices.h"
#include "KOVMathConstants.h"
#include "ZRTTkCompatCtx.h"
#include "control/Faults.h"
#include "control/Journal.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"

#include "support/CaseName.h"
#include "support/Held.h"
#include "support/PlantScene.h"
#include "support/Values.h"

namespace {

using KOVTest::Held;
using KOVTest::Translated;

using GS = KOVL3dGeometryServices;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;

using KOVTest::Near;

// A quarter turn about Z, then a move: local (x, y, z) lands at (1000 - y, 200 + x, 300 + z).
KOVMathTransformation Placed() {
  // The right factor acts first, so the quarter turn happens about the local origin and the move
  // follows. With the factors swapped the move would be turned too, and the local origin would
  // land at (-200, 1000, 300) instead of (1000, 200, 300).
  return KOVMathTransformation(KOVMathVector(1000, 200, 300)) *
         KOVMathTransformation(KOVMathPoint(), KOVMathVector(0, 0, 1), KOVPIBY2);
}

class GeometryServices : public KOVTest::PlantScene {
 protected:
  // Builds a route directly under the scene's root. The default diameter of 100 gives the radius
  // of 50 that the volume checks further down count on, so changing it changes their hand values.
  KOVIPLMNavOccurrence_var Route(std::vector<KOVMathPoint> points,
                                 const KOVMathTransformation& position = KOVMathTransformation(),
                                 double diameter = 100.0) {
    KOVStandIn::RouteSpec spec;
    spec.points = std::move(points);
    spec.position = position;
    spec.section.diameter = diameter;
    return B().RigidRoute(Root(), spec);
  }

  static KOVIL3gGeomRoute_var GeomRoute(KOVBaseUnknown* route) {
    return KOVIL3gGeomRoute_var(KOVStandIn::Builder::GeomRouteOf(route));
  }

  // Reads the flag back through the object's own graphic properties. The interface is used without
  // a check, so the object must support it. The start value -1 matches neither flag value, so a
  // read that sets nothing cannot pass for hidden or shown.
  static int Show(KOVBaseUnknown* object) {
    int show = -1;
    KOVIGraphicProperties_var(object)->GetShowFlag(show);
    return show;
  }
};

// ---------------------------------------------------------------------------------- frames

TEST_F(GeometryServices, FrameConversionsRoundTripThroughTheContext) {
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump", Placed());

  // By hand: x = 1000 - 20 = 980, y = 200 + 100 = 300, z = 300 + 5 = 305. The three coordinates
  // differ and the part is both turned and moved, so a swapped axis or a lost move shows up in the
  // result.
  const KOVMathPoint point(100, 20, 5);
  KOVMathPoint global, back;
  ASSERT_EQ(S_OK, GS::ConvertLocalToGlobal(point, part, global));
  EXPECT_TRUE(Near(KOVMathPoint(980, 300, 305), global));
  ASSERT_EQ(S_OK, GS::ConvertGlobalToLocal(global, part, back));
  EXPECT_TRUE(Near(point, back));

  // Vectors turn but do not move; the result may be the input itself.
  KOVMathVector vector(1, 2, 3);
  // Passing one vector as input and result means the service must not overwrite components it
  // still has to read. The quarter turn gives (-y, x, z), so (1, 2, 3) becomes (-2, 1, 3), with
  // nothing of the move (1000, 200, 300) added.
  ASSERT_EQ(S_OK, GS::ConvertLocalToGlobal(vector, part, vector));
  EXPECT_TRUE(Near(KOVMathVector(-2, 1, 3), vector));
  ASSERT_EQ(S_OK, GS::ConvertGlobalToLocal(vector, part, vector));
  EXPECT_TRUE(Near(KOVMathVector(1, 2, 3), vector));

  // The normal (1, 1, 0) turns to (-1, 1, 0). The plane hands back a unit normal, hence the
  // division by the square root of 2 in the expected value. The origin is compared after the round
  // trip, not in global coordinates.
  const KOVMathPlane plane(KOVMathPoint(10, 20, 30), KOVMathVector(1, 1, 0));
  KOVMathPlane globalPlane, backPlane;
  ASSERT_EQ(S_OK, GS::ConvertLocalToGlobal(plane, part, globalPlane));
  EXPECT_TRUE(Near(KOVMathVector(-1, 1, 0) / std::sqrt(2.0), globalPlane.GetNormal()));
  ASSERT_EQ(S_OK, GS::ConvertGlobalToLocal(globalPlane, part, backPlane));
  EXPECT_TRUE(Near(plane.GetOrigin(), backPlane.GetOrigin()));
  EXPECT_TRUE(Near(plane.GetNormal(), backPlane.GetNormal()));

  // The origin is treated as a point and the directions as vectors: (100, 0, 0) goes to (1000,
  // 300, 300), while X turns to Y, Y turns to -X and Z stays, since the turn is about Z.
  const KOVMathAxis axis(KOVMathPoint(100, 0, 0), KOVMathVector(1, 0, 0), KOVMathVector(0, 1, 0),
                         KOVMathVector(0, 0, 1));
  KOVMathAxis globalAxis;
  ASSERT_EQ(S_OK, GS::ConvertLocalToGlobal(axis, part, globalAxis));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 300, 300), globalAxis.GetOrigin()));
  EXPECT_TRUE(Near(KOVMathVector(0, 1, 0), globalAxis.GetFirstDirection()));
  EXPECT_TRUE(Near(KOVMathVector(-1, 0, 0), globalAxis.GetSecondDirection()));
  EXPECT_TRUE(Near(KOVMathVector(0, 0, 1), globalAxis.GetThirdDirection()));
}

TEST_F(GeometryServices, FrameConversionsFailWithoutAUsablePosition) {
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump", Placed());
  KOVISpecObject_var feature = KOVStandIn::Builder::PartOf(part);  // no movable
  const KOVMathPoint untouched(7, 7, 7);

  // The casts give both entries the same pointer type, which the braced list needs for its element
  // type to be deduced. Both contexts must fail in both directions, and the same result variable
  // shows that none of the four calls wrote to it.
  for (KOVBaseUnknown* context :
       {static_cast<KOVBaseUnknown*>(nullptr), static_cast<KOVBaseUnknown*>(feature.get())}) {
    KOVMathPoint result = untouched;
    EXPECT_EQ(E_FAIL, GS::ConvertLocalToGlobal(KOVMathPoint(1, 2, 3), context, result));
    EXPECT_EQ(E_FAIL, GS::ConvertGlobalToLocal(KOVMathPoint(1, 2, 3), context, result));
    EXPECT_EQ(untouched, result);
  }
  {
    // A context that has a movable can still fail when its position is read. The vector conversion
    // must then report the failure and keep the caller's value.
    ScopedFault fault("KOVIFluMovable::GetPosition", FaultKind::Fail);
    KOVMathVector result(7, 7, 7);
    EXPECT_EQ(E_FAIL, GS::ConvertLocalToGlobal(KOVMathVector(1, 0, 0), part, result));
    EXPECT_EQ(KOVMathVector(7, 7, 7), result);
  }

  // A flattened frame has no inverse: only the way to global coordinates is open.
  const double flat[12] = {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  // The matrix has a zero third direction, so z is lost on the way out: (1, 2, 3) becomes (1, 2,
  // 0). Nothing can bring the 3 back, which is why the opposite conversion has to fail and leave
  // its result alone.
  KOVIPLMNavOccurrence_var squashed =
      B().Part(Root(), "Equipment", "Flat", KOVMathTransformation(flat));
  KOVMathPoint result = untouched;
  EXPECT_EQ(S_OK, GS::ConvertLocalToGlobal(KOVMathPoint(1, 2, 3), squashed, result));
  EXPECT_EQ(KOVMathPoint(1, 2, 0), result);
  result = untouched;
  EXPECT_EQ(E_FAIL, GS::ConvertGlobalToLocal(KOVMathPoint(1, 2, 3), squashed, result));
  EXPECT_EQ(untouched, result);
}

// ---------------------------------------------------------------------------------- points

struct MathPointCase {
  std::string name;
  // NoMovable passes a feature that has no position at all. PositionFails and PositionRaises pass
  // the real occurrence and arm a fault on its position read, so the same context that works for
  // Part breaks at that call.
  enum Context { None, Part, NoMovable, PositionFails, PositionRaises } context;
  long rc;
  bool global;  // else the feature's own coordinates
};

// GoogleTest finds this overload by the argument's type and uses it to print the parameter.
// Without it, a case would be shown as raw bytes in the test output.
void PrintTo(const MathPointCase& c, std::ostream* os) {
  *os << c.name;
}

class GetMathPoint : public GeometryServices,
                     public ::testing::WithParamInterface<MathPointCase> {};

TEST_P(GetMathPoint, GivesLocalOrGlobalCoordinatesAndClearsTheFlag) {
  const MathPointCase& c = GetParam();
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump", Placed());
  KOVISpecObject_var point = KOVStandIn::Builder::Point(part, KOVMathPoint(100, 20, 5));
  KOVISpecObject_var noMovable = KOVStandIn::Builder::PartOf(part);

  KOVBaseUnknown* context = nullptr;
  if (c.context == MathPointCase::NoMovable)
    context = noMovable;
  else if (c.context != MathPointCase::None)
    context = part;
  // The optional lets the fault be armed for two of the cases and still live until the end of the
  // test. A fault declared inside the if would be gone before the service is called.
  std::optional<ScopedFault> fault;
  if (c.context == MathPointCase::PositionFails)
    fault.emplace("KOVIFluMovable::GetPosition", FaultKind::Fail);
  if (c.context == MathPointCase::PositionRaises)
    fault.emplace("KOVIFluMovable::GetPosition", FaultKind::Raise);

  KOVMathPoint coordinates;
  // Starts at a value that the service must overwrite, so the check for 0 proves that the flag is
  // cleared in the failing cases as well as the good ones.
  unsigned char flag = 7;
  EXPECT_EQ(c.rc, GS::GetMathPoint(point, coordinates, context, 1, &flag, 1));
  EXPECT_EQ(0, flag);
  // A bad context is noticed after the feature's coordinates have been read, so the three E_FAIL
  // cases still leave (100, 20, 5) in the output. A caller must look at the return code to know
  // that these are not global coordinates.
  EXPECT_TRUE(Near(c.global ? KOVMathPoint(980, 300, 305) : KOVMathPoint(100, 20, 5), coordinates));
}

INSTANTIATE_TEST_SUITE_P(
    Contexts, GetMathPoint,
    ::testing::Values(
        MathPointCase{"NoContext", MathPointCase::None, S_OK, false},
        MathPointCase{"Occurrence", MathPointCase::Part, S_OK, true},
        MathPointCase{"ContextWithoutMovable", MathPointCase::NoMovable, E_FAIL, false},
        MathPointCase{"PositionReadFails", MathPointCase::PositionFails, E_FAIL, false},
        MathPointCase{"PositionReadRaises", MathPointCase::PositionRaises, E_FAIL, false}),
    KOVTest::CaseName());

TEST_F(GeometryServices, GetMathPointFailsBeforeTheCoordinatesAreRead) {
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump");
  KOVISpecObject_var point = KOVStandIn::Builder::Point(part, KOVMathPoint(1, 2, 3));
  const KOVMathPoint untouched(7, 7, 7);
  unsigned char flag = 7;
  KOVMathPoint coordinates = untouched;
  // A null point fails before anything is read. The coordinates stay as they were, but the flag is
  // cleared already.
  EXPECT_EQ(E_FAIL, GS::GetMathPoint(KOVISpecObject_var(), coordinates, part, 0, &flag, 0));
  EXPECT_EQ(0, flag);

  for (const char* call : {"KOVTevServicesFactory::CreateKOVITevPointServices",
                           "KOVITevPointServices::GetCoordinates"}) {
    // Failing and raising must look the same from outside: E_FAIL, coordinates untouched, flag
    // cleared. The fault is scoped to one pass, and the hit count of 1 expected in each pass
    // relies on counting afresh for each armed fault.
    for (FaultKind kind : {FaultKind::Fail, FaultKind::Raise}) {
      SCOPED_TRACE(call);
      ScopedFault fault(call, kind);
      flag = 7;
      EXPECT_EQ(E_FAIL, GS::GetMathPoint(point, coordinates, nullptr, 0, &flag, 0));
      EXPECT_EQ(untouched, coordinates);
      EXPECT_EQ(0, flag);
      EXPECT_EQ(1, KOVStandIn::FaultHits(call));
    }
  }
}

TEST_F(GeometryServices, GetKOVPointFindsThePointBehindAnObject) {
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump");
  KOVISpecObject_var point = KOVStandIn::Builder::Point(part, KOVMathPoint(1, 2, 3));
  KOVMathPoint coordinates;

  // Its own geometric point, the vertex of its body, the vertex a B-rep reference names.
  ASSERT_EQ(S_OK, GS::GetKOVPoint(KOVStandIn::Builder::GeometricPoint(KOVMathPoint(4, 5, 6)),
                                  coordinates));
  EXPECT_EQ(KOVMathPoint(4, 5, 6), coordinates);
  ASSERT_EQ(S_OK, GS::GetKOVPoint(KOVBaseUnknown_var(point), coordinates));
  EXPECT_EQ(KOVMathPoint(1, 2, 3), coordinates);
  KOVBaseUnknown_var reference = KOVStandIn::Builder::VertexReference(point);
  // Cleared because the previous check left the same (1, 2, 3) here. Without this, a call that
  // wrote nothing would pass the next comparison. The same reset is made again before the last way
  // to the point is tried.
  coordinates = KOVMathPoint();
  ASSERT_EQ(S_OK, GS::GetKOVPoint(reference, coordinates));
  EXPECT_EQ(KOVMathPoint(1, 2, 3), coordinates);
  // Without a body, through the B-rep access.
  KOVStandIn::Refuse(reference, IID_KOVIMfBRep);
  coordinates = KOVMathPoint();
  ASSERT_EQ(S_OK, GS::GetKOVPoint(reference, coordinates));
  EXPECT_EQ(KOVMathPoint(1, 2, 3), coordinates);

  // A solid's first cell is a face; a part feature has no geometry.
  const KOVMathPoint untouched(7, 7, 7);
  // Both objects must be refused for different reasons, and the test asks just for a failing code,
  // not a particular one. The coordinates are set again in each pass so that a partial write by
  // one object is not blamed on the other.
  for (const KOVISpecObject_var& other :
       {KOVStandIn::Builder::Box(part, KOVMathPoint(), KOVMathPoint(1, 1, 1)),
        KOVStandIn::Builder::PartOf(part)}) {
    coordinates = untouched;
    EXPECT_TRUE(FAILED(GS::GetKOVPoint(KOVBaseUnknown_var(other), coordinates)));
    EXPECT_EQ(untouched, coordinates);
  }
  EXPECT_EQ(E_INVALIDARG, GS::GetKOVPoint(KOVBaseUnknown_var(), coordinates));
}

// ---------------------------------------------------------------------------------- ports

TEST_F(GeometryServices, GetMathAxisFromPortCarriesThePortAxis) {
  // The same port specification is used for the pump and the valve below, so their ports agree in
  // name and origin. That lets a later case show that a port is matched to its product by what it
  // belongs to, not by how it looks.
  KOVStandIn::PortSpec spec;
  spec.name = "Inlet";
  spec.origin = KOVMathPoint(100, 0, 0);
  KOVIPLMNavOccurrence_var pump = B().PartWithPorts(Root(), "Equipment", "Pump", {spec}, Placed());
  KOVIPLMNavOccurrence_var other = B().PartWithPorts(Root(), "Equipment", "Valve", {spec});
  KOVBaseUnknown_var product(pump.get());
  // The list of ports is counted from 1, so this is the single port made from the specification.
  KOVBaseUnknown_var port = KOVStandIn::Builder::PortsOf(pump)[1];

  KOVMathAxis axis;
  ASSERT_EQ(S_OK, GS::GetMathAxisFromPort(product, port, axis));
  // The port's origin (100, 0, 0) goes through the pump's placement: x = 1000 - 0, y = 200 + 100,
  // z = 300. Its first direction, X in the pump's frame, turns to Y.
  EXPECT_TRUE(Near(KOVMathPoint(1000, 300, 300), axis.GetOrigin()));
  EXPECT_TRUE(Near(KOVMathVector(0, 1, 0), axis.GetFirstDirection()));

  // Without a position to carry it, the axis comes in the product's own frame.
  {
    ScopedFault fault("KOVIFluMovable::GetPosition", FaultKind::Fail);
    ASSERT_EQ(S_OK, GS::GetMathAxisFromPort(product, port, axis));
    EXPECT_TRUE(Near(KOVMathPoint(100, 0, 0), axis.GetOrigin()));
    EXPECT_TRUE(Near(KOVMathVector(1, 0, 0), axis.GetFirstDirection()));
  }
  KOVStandIn::Refuse(pump, IID_KOVIFluMovable);
  // The faulted read just above left the origin at (100, 0, 0), the very value expected next, so
  // the axis is cleared first. The refusal on the pump is not tied to a scope here, so put any new
  // check that needs the carried axis above it.
  axis = KOVMathAxis();
  ASSERT_EQ(S_OK, GS::GetMathAxisFromPort(product, port, axis));
  EXPECT_TRUE(Near(KOVMathPoint(100, 0, 0), axis.GetOrigin()));

  // Failures leave the axis as it was.
  const KOVMathAxis untouched(KOVMathPoint(7, 7, 7), KOVMathVector(0, 0, 1), KOVMathVector(1, 0, 0),
                              KOVMathVector(0, 1, 0));
  KOVBaseUnknown_var empty;
  KOVBaseUnknown_var otherProduct(other.get());
  KOVBaseUnknown_var notAProduct(KOVStandIn::Builder::PartOf(pump).get());
  // The struct holds references, not handles, so each product and port in the table must be a
  // named variable that outlives it. A temporary could not be bound here.
  struct Failure {
    const char* name;
    KOVBaseUnknown_var& product;
    KOVBaseUnknown_var& port;
    const char* fault;
  };
  // Rows without a fault fail on their inputs alone: a missing handle, a feature that is no
  // product, the product passed as its own port, or the pump's port asked of the valve. The last
  // two rows have good inputs and break a call on the way to the axis.
  const Failure failures[] = {{"NullProduct", empty, port, nullptr},
                              {"NullPort", product, empty, nullptr},
                              {"NotAProduct", notAProduct, port, nullptr},
                              {"PortIsNoPort", product, product, nullptr},
                              {"PortOfAnotherProduct", otherProduct, port, nullptr},
                              {"NoGeometry", product, port, "KOVTevPortServices::GetPortGeometry"},
                              {"AxisReadFails", product, port, "KOVIMf3DAxisSystem::GetAxis"}};
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    std::optional<ScopedFault> fault;
    if (f.fault)
      fault.emplace(f.fault, FaultKind::Fail);
    axis = untouched;
    EXPECT_EQ(E_FAIL, GS::GetMathAxisFromPort(f.product, f.port, axis));
    EXPECT_EQ(untouched.GetOrigin(), axis.GetOrigin());
  }
}

// ---------------------------------------------------------------------------------- base centre

TEST_F(GeometryServices, GetBaseCenterIsTheBottomCentreInTheFathersFrame) {
  // A pump moved in the plant, and the same pump inside a skid that is itself moved.
  KOVIPLMNavOccurrence_var pump = B().Part(Root(), "Equipment", "Pump", Translated(1000, 0, 0));
  KOVIPLMNavOccurrence_var skid = B().Part(Root(), "Equipment", "Skid", Translated(0, 0, 500));
  KOVIPLMNavOccurrence_var inner = B().Part(skid, "Equipment", "Pump", Translated(100, 0, 0));
  // The points give each pump a box from (0, 0, 0) to (200, 100, 50) in its own frame. The third
  // point lies inside and must not change it.
  for (KOVIPLMNavOccurrence* part : {pump.get(), inner.get()}) {
    KOVStandIn::Builder::Point(part, KOVMathPoint(0, 0, 0));
    KOVStandIn::Builder::Point(part, KOVMathPoint(200, 100, 50));
    KOVStandIn::Builder::Point(part, KOVMathPoint(50, 20, 10));
  }

  KOVMathPoint center, minimum, maximum;
  ASSERT_EQ(S_OK, GS::GetBaseCenter(pump, center));
  // The centre is the middle in x and y and the minimum in z: x = 1000 + 200 / 2 = 1100, y = 100 /
  // 2 = 50, z = 0.
  EXPECT_TRUE(Near(KOVMathPoint(1100, 50, 0), center));
  KOVIMovable_var movable = pump;
  ASSERT_EQ(S_OK, GS::GetBaseCenter(pump, movable, center, minimum, maximum));
  EXPECT_TRUE(Near(KOVMathPoint(1000, 0, 0), minimum));
  EXPECT_TRUE(Near(KOVMathPoint(1200, 100, 50), maximum));
  // Without a movable the box stays in the pump's own frame.
  ASSERT_EQ(S_OK, GS::GetBaseCenter(pump, nullptr, center));
  EXPECT_TRUE(Near(KOVMathPoint(100, 50, 0), center));

  ASSERT_EQ(S_OK, GS::GetBaseCenter(inner, center));
  // The inner pump's own move of 100 counts, giving x = 100 + 200 / 2 = 200. The skid's 500 in z
  // does not, because the answer is in the skid's frame, not the plant's.
  EXPECT_TRUE(Near(KOVMathPoint(200, 50, 0), center));
  // The skid's own box holds the inner pump where the skid places it.
  KOVIMovable_var skidMovable = skid;
  ASSERT_EQ(S_OK, GS::GetBaseCenter(skid, skidMovable, center, minimum, maximum));
  // Here both moves add up: the inner pump's 100 in x and the skid's 500 in z. The box runs from x
  // = 100 to 300, so its base centre is at x = 200.
  EXPECT_TRUE(Near(KOVMathPoint(100, 0, 500), minimum));
  EXPECT_TRUE(Near(KOVMathPoint(200, 50, 500), center));
}

TEST_F(GeometryServices, GetBaseCenterOfNoBoxGivesTheOrigin) {
  KOVIPLMNavOccurrence_var empty = B().Part(Root(), "Equipment", "Empty", Translated(1000, 0, 0));
  KOVIPLMNavOccurrence_var flat = B().Part(Root(), "Equipment", "Flat", Translated(1000, 0, 0));
  KOVStandIn::Builder::Point(flat, KOVMathPoint(10, 10, 10));
  // This second point is 0.005 away in x and y and level in z. The points exist, but the box
  // around them is too small to be accepted, so the part is treated like the empty one.
  KOVStandIn::Builder::Point(flat, KOVMathPoint(10.005, 10.005, 10));
  KOVIPLMNavOccurrence_var pump = B().Part(Root(), "Equipment", "Pump");
  KOVStandIn::Builder::Point(pump, KOVMathPoint(0, 0, 0));
  KOVStandIn::Builder::Point(pump, KOVMathPoint(10, 10, 10));

  const KOVMathPoint set(7, 7, 7);
  // The outputs start at (7, 7, 7) and must come back as the origin. Unlike the frame conversions,
  // which leave their result alone on failure, this service clears its three points, so a caller
  // cannot keep an old box by ignoring the code.
  auto expectOrigin = [&](KOVBaseUnknown* object, KOVIMovable* movable, long rc) {
    KOVMathPoint center = set, minimum = set, maximum = set;
    EXPECT_EQ(rc, GS::GetBaseCenter(object, movable, center, minimum, maximum));
    EXPECT_EQ(KOVMathPoint(), center);
    EXPECT_EQ(KOVMathPoint(), minimum);
    EXPECT_EQ(KOVMathPoint(), maximum);
  };
  expectOrigin(empty, KOVIMovable_var(empty), E_FAIL);
  expectOrigin(flat, KOVIMovable_var(flat), E_FAIL);
  expectOrigin(nullptr, nullptr, E_INVALIDARG);
  expectOrigin(KOVStandIn::Builder::PartOf(pump), nullptr, E_FAIL);  // no occurrence
  {
    ScopedFault fault("KOV3DBoundingBoxRender::Render", FaultKind::Raise);
    expectOrigin(pump, KOVIMovable_var(pump), E_FAIL);
    EXPECT_EQ(1, KOVStandIn::FaultHits("KOV3DBoundingBoxRender::Render"));
  }

  KOVMathPoint center;
  EXPECT_EQ(E_INVALIDARG, GS::GetBaseCenter(nullptr, center));
  // The short form looks up the movable on the object itself and fails when there is none. That
  // differs from passing a null movable explicitly, which succeeds and stays in the object's own
  // frame.
  KOVStandIn::Refuse(pump, IID_KOVIMovable);
  EXPECT_EQ(E_FAIL, GS::GetBaseCenter(pump, center));
}

// ---------------------------------------------------------------------------------- directional
// points

TEST_F(GeometryServices, ReferencePointAggregatedUnderTheDirectionalPointItself) {
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVISpecObject_var start = KOVStandIn::Builder::Point(route, KOVMathPoint(0, 0, 0));
  KOVISpecObject_var outside =
      KOVStandIn::Builder::DirectionalPoint(route, start, KOVMathVector(1, 0, 0), 200);
  // Both directional points have the same start, direction and length. They differ in who holds
  // the start point: here the directional point itself, above a separate point of the route. The
  // flag must tell them apart by that alone.
  KOVISpecObject_var own = KOVStandIn::Builder::DirectionalPointWithOwnStart(
      route, KOVMathPoint(0, 0, 0), KOVMathVector(1, 0, 0), 200);

  unsigned char flag = 7;
  EXPECT_EQ(S_OK, GS::CheckIfRefPtOfDirPtIsAggregatedInItself(own, flag));
  EXPECT_EQ(1, flag);
  EXPECT_EQ(S_OK, GS::CheckIfRefPtOfDirPtIsAggregatedInItself(outside, flag));
  EXPECT_EQ(0, flag);
  flag = 7;
  // A plain point is no directional point. That is answered with S_FALSE, which counts as success
  // for the SUCCEEDED macro, so a caller has to compare the code or rely on the cleared flag.
  EXPECT_EQ(S_FALSE, GS::CheckIfRefPtOfDirPtIsAggregatedInItself(start, flag));
  EXPECT_EQ(0, flag);
  EXPECT_EQ(E_INVALIDARG, GS::CheckIfRefPtOfDirPtIsAggregatedInItself(nullptr, flag));

  // A start point that belongs to no feature, then one that is gone.
  KOVIDescendants_var(KOVStandIn::Builder::PartOf(route))->Remove(start);
  flag = 7;
  EXPECT_EQ(E_FAIL, GS::CheckIfRefPtOfDirPtIsAggregatedInItself(outside, flag));
  EXPECT_EQ(0, flag);
  // The start point was taken out of its part first. Otherwise the part would keep it alive, and
  // dropping this handle would not make it go away.
  start = NULL_var;
  EXPECT_EQ(E_FAIL, GS::CheckIfRefPtOfDirPtIsAggregatedInItself(outside, flag));
}

// ---------------------------------------------------------------------------------- visibility

struct VisibilityCase {
  std::string name;
  // The value passed to the service, which may be any integer. The expected flag beside it is 0 or
  // 1: zero hides, and other values, negative ones included, show.
  int visible;
  int shown;
};

void PrintTo(const VisibilityCase& c, std::ostream* os) {
  *os << c.name;
}

class SetVisibility : public GeometryServices,
                      public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(SetVisibility, SetsTheShowFlagAndTellsTheViewers) {
  const VisibilityCase& c = GetParam();
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump");
  KOVISpecObject_var point = KOVStandIn::Builder::Point(part, KOVMathPoint(), "P");
  // Starts from the opposite of the expected flag, so the service has to change it for the check
  // to pass. For the hidden case the point begins shown, with 1 - 0 = 1.
  KOVIGraphicProperties_var(point)->SetShowFlag(1 - c.shown);

  EXPECT_EQ(S_OK, GS::SetVisibility(KOVBaseUnknown_var(point), c.visible));
  EXPECT_EQ(c.shown, Show(point));
  const auto sent = KOVStandIn::JournalOf("KOVIModelEvents::Dispatch");
  ASSERT_EQ(1u, sent.size());
  // The fourth argument runs against the show flag: "0" when the point is shown and "1" when it is
  // hidden. A single event is expected for the one change.
  const std::vector<std::string> expected{"KOVModifyShowAttribut", "P", "P",
                                          c.shown ? "0" : "1",     "1", "0"};
  EXPECT_EQ(expected, sent[0].arguments);
}

INSTANTIATE_TEST_SUITE_P(Values, SetVisibility,
                         ::testing::Values(VisibilityCase{"Hidden", 0, 0},
                                           VisibilityCase{"Shown", 1, 1},
                                           VisibilityCase{"AnyNonZeroShows", 5, 1},
                                           VisibilityCase{"NegativeShows", -1, 1}),
                         KOVTest::CaseName());

TEST_F(GeometryServices, SetVisibilityNeedsGraphicPropertiesAndFlushesErrors) {
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump");
  KOVISpecObject_var quiet = KOVStandIn::Builder::Point(part, KOVMathPoint(), "Quiet");
  KOVISpecObject_var blind = KOVStandIn::Builder::Point(part, KOVMathPoint(), "Blind");
  KOVStandIn::Refuse(quiet, IID_KOVIModelEvents);
  KOVStandIn::Refuse(blind, IID_KOVIGraphicProperties);

  EXPECT_EQ(E_FAIL, GS::SetVisibility(KOVBaseUnknown_var(), 1));
  EXPECT_EQ(E_FAIL, GS::SetVisibility(KOVBaseUnknown_var(blind), 1));
  // Without model events the object still changes; the viewers are not told.
  EXPECT_EQ(S_OK, GS::SetVisibility(KOVBaseUnknown_var(quiet), 0));
  EXPECT_EQ(0, Show(quiet));
  EXPECT_TRUE(KOVStandIn::JournalOf("KOVIModelEvents::Dispatch").empty());

  // The first fault breaks the change itself, the second the message to the viewers that follows
  // it. Both raised errors must be caught inside the service and turned into E_FAIL.
  for (const char* call : {"KOVIGraphicProperties::SetShowFlag", "KOVIModelEvents::Dispatch"}) {
    SCOPED_TRACE(call);
    ScopedFault fault(call, FaultKind::Raise);
    EXPECT_EQ(E_FAIL, GS::SetVisibility(KOVBaseUnknown_var(part), 0));
    EXPECT_EQ(1, KOVStandIn::FaultHits(call));
  }

  // Hiding touches only what has graphic properties.
  GS::HideFeature(KOVBaseUnknown_var(part));
  EXPECT_EQ(0, Show(part));
  // The call returns nothing, so what is tested here is that an object without graphic properties
  // and a null handle both pass through without an error reaching the caller.
  GS::HideFeature(KOVBaseUnknown_var(blind));
  GS::HideFeature(KOVBaseUnknown_var());
}

TEST_F(GeometryServices, CopyAllVisuPropertiesCopiesTheVisibleKinds) {
  KOVIPLMNavOccurrence_var part = B().Part(Root(), "Equipment", "Pump");
  KOVISpecObject_var painted = KOVStandIn::Builder::Point(part, KOVMathPoint());
  KOVISpecObject_var pointed = KOVStandIn::Builder::Point(part, KOVMathPoint());
  KOVVisPropertiesValues red, blue;
  red.SetColor(255, 0, 0);
  // Blue differs from red in width as well as colour, so a copy that took the colour but not the
  // rest would not compare equal.
  blue.SetColor(0, 0, 255);
  blue.SetWidth(4);
  KOVIVisProperties_var(painted)->SetPropertiesAtt(red, KOVVPAllProperties, KOVVPSurface, 0, 0);
  KOVIVisProperties_var(pointed)->SetPropertiesAtt(red, KOVVPAllProperties, KOVVPSurface, 0, 0);
  KOVIVisProperties_var(pointed)->SetPropertiesAtt(blue, KOVVPAllProperties, KOVVPPoint, 0, 0);

  // The point kind's own properties win over the surfaces'.
  for (const auto& [source, expected] : {std::pair{painted, red}, std::pair{pointed, blue}}) {
    KOVBaseUnknown_var destination = KOVStandIn::Builder::Point(part, KOVMathPoint());
    EXPECT_EQ(S_OK, GS::CopyAllVisuProperties(KOVBaseUnknown_var(source), destination));
    KOVIVisProperties_var copied = destination;
    // One set of values ends up on surfaces, points and lines of the destination alike. For the
    // second source this means that blue, set on the point kind alone, also replaces red on the
    // destination's surfaces.
    for (int kind : {KOVVPSurface, KOVVPPoint, KOVVPLine}) {
      KOVVisPropertiesValues values;
      EXPECT_EQ(S_OK, copied->GetPropertiesAtt(values, KOVVPAllProperties, kind, 0, 0));
      EXPECT_EQ(expected, values) << kind;
    }
  }

  KOVBaseUnknown_var some(painted.get());
  KOVBaseUnknown_var none;
  // A bare geometric point carries no visual properties, so it fails with E_FAIL as source and as
  // destination. A null handle on either side is E_INVALIDARG instead.
  KOVBaseUnknown_var plain = KOVStandIn::Builder::GeometricPoint(KOVMathPoint());
  EXPECT_EQ(E_INVALIDARG, GS::CopyAllVisuProperties(none, some));
  EXPECT_EQ(E_INVALIDARG, GS::CopyAllVisuProperties(some, none));
  EXPECT_EQ(E_FAIL, GS::CopyAllVisuProperties(plain, some));
  EXPECT_EQ(E_FAIL, GS::CopyAllVisuProperties(some, plain));
}

// ---------------------------------------------------------------------------------- lines

class GetLine : public GeometryServices {
 protected:
  void SetUp() override {
    GeometryServices::SetUp();
    part = B().Part(Root(), "Equipment", "Pump");
    parent = KOVStandIn::Builder::PartOf(part);
    first = KOVStandIn::Builder::Point(part, KOVMathPoint(0, 0, 0));
    second = KOVStandIn::Builder::Point(part, KOVMathPoint(100, 0, 0));
    KOVBaseUnknown* container = nullptr;
    parent->GetFeatContainer(container);
    factory = container;
    // The container came with a reference for the caller. The factory handle holds its own by now,
    // so this one is given back, and not before the handle has been set.
    container->Release();
  }
  void TearDown() override {
    // The fixture object outlives its TearDown, so its handles would still hold the part, features
    // and factory while the scene is closed. They are dropped before the base TearDown, which ends
    // the scene.
    part = NULL_var;
    parent = first = second = NULL_var;
    factory = NULL_var;
    GeometryServices::TearDown();
  }

  KOVIPLMNavOccurrence_var part;
  KOVISpecObject_var parent, first, second;
  KOVIRPFFactory_var factory;
};

TEST_F(GetLine, MakesAnUpdatedLineUnderTheParent) {
  ASSERT_NE(nullptr, factory.get());
  KOVISpecObject* line = nullptr;
  ASSERT_EQ(S_OK, GS::GetLine(first, second, parent, factory, line, 0));
  ASSERT_NE(nullptr, line);
  // Positions among the children are counted from 1, so a value above 0 means that the line was
  // put under the parent.
  EXPECT_GT(KOVIDescendants_var(parent)->GetPosition(line), 0);
  EXPECT_EQ(1, line->IsSubTypeOf(KOVUnicodeString("Line")));
  // The last argument of the call was 0, and the line comes out hidden. The failure test below
  // passes 1 and finds its line shown.
  EXPECT_EQ(0, Show(line));
  EXPECT_EQ(1u, KOVStandIn::JournalOf("KOVTevSpecUpdate::UpdateP").size());
  KOVISpecObject* end = nullptr;
  ASSERT_EQ(S_OK, line->GetSpecObject("End", end));
  EXPECT_EQ(1, KOVComCmp(end, second));
  end->Release();
  line->Release();
}

TEST_F(GetLine, FailsWithoutAFactoryOrALineAndKeepsAMadeLine) {
  // No factory: nothing is touched.
  KOVISpecObject* line = parent;
  EXPECT_EQ(E_FAIL, GS::GetLine(first, second, parent, KOVIRPFFactory_var(), line, 1));
  // Without a factory the service returns before it touches the output, so the pointer put there
  // beforehand survives. Once a line is attempted, the output is cleared instead, as the next two
  // checks show.
  EXPECT_EQ(parent.get(), line);
  {
    ScopedFault fault("KOVIRPFFactory::CreateLine", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, GS::GetLine(first, second, parent, factory, line, 1));
    EXPECT_EQ(nullptr, line);
  }
  EXPECT_EQ(E_FAIL, GS::GetLine(first, KOVISpecObject_var(), parent, factory, line, 1));
  EXPECT_EQ(nullptr, line);

  // Once made, the line stays with the caller on a later failure.
  {
    ScopedFault fault("KOVTevSpecUpdate::UpdateP", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, GS::GetLine(first, second, parent, factory, line, 1));
    ASSERT_NE(nullptr, line);
    // The line has no father, so the update comes before the line is put under the parent. The
    // caller now owns a line that nothing else holds and must release it even though the call
    // failed.
    EXPECT_EQ(nullptr, line->GetFather());
    line->Release();
  }
  KOVStandIn::Refuse(parent, IID_KOVIDescendants);
  line = nullptr;
  EXPECT_EQ(E_FAIL, GS::GetLine(first, second, parent, factory, line, 1));
  ASSERT_NE(nullptr, line);
  EXPECT_EQ(1, Show(line));
  line->Release();
}

// ---------------------------------------------------------------------------------- sweeps

TEST_F(GeometryServices, GetSweepFindsTheSweepOfTheSweepSet) {
  KOVIPLMNavOccurrence_var bare = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVIPLMNavOccurrence_var swept = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVStandIn::Builder::SweepSet(swept);

  KOVISpecObject* sweep = nullptr;
  KOVISpecObject* related = nullptr;
  // A route without a sweep set is a normal case, not an error. S_OK does not promise a sweep, so
  // a caller has to test the pointer as well.
  EXPECT_EQ(S_OK, GS::GetSweep(GeomRoute(bare), sweep, &related));
  EXPECT_EQ(nullptr, sweep);
  EXPECT_EQ(nullptr, related);

  ASSERT_EQ(S_OK, GS::GetSweep(GeomRoute(swept), sweep, &related));
  ASSERT_NE(nullptr, sweep);
  ASSERT_NE(nullptr, related);
  EXPECT_EQ(KOVUnicodeString("EngSweep"), sweep->GetType());
  KOVISpecObject* curve = nullptr;
  GeomRoute(swept)->GetRouteCurve(curve);
  // The related feature is the route's curve. Identity is asked of KOVComCmp because two interface
  // pointers to one object need not be equal as addresses.
  EXPECT_EQ(1, KOVComCmp(curve, related));
  curve->Release();
  related->Release();

  // Inputs must be empty on entry.
  EXPECT_EQ(E_INVALIDARG, GS::GetSweep(GeomRoute(swept), sweep));
  sweep->Release();
  sweep = nullptr;
  // This handle keeps its own reference, and the raw pointer below just borrows it to fill the
  // output. It must therefore not be released through that pointer after the refused call.
  KOVISpecObject_var occupied = KOVStandIn::Builder::PartOf(swept);
  related = occupied;
  EXPECT_EQ(E_INVALIDARG, GS::GetSweep(GeomRoute(swept), sweep, &related));
  EXPECT_EQ(E_INVALIDARG, GS::GetSweep(nullptr, sweep));
  {
    ScopedFault fault("KOVL3gServicesFactory::CreateKOVIL3gGeometricServices", FaultKind::Fail);
    EXPECT_EQ(E_INVALIDARG, GS::GetSweep(GeomRoute(swept), sweep));
  }
  EXPECT_EQ(nullptr, sweep);
}

TEST_F(GeometryServices, GetSweepFailsOnAnUnusableSweepSet) {
  KOVIPLMNavOccurrence_var twice = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVStandIn::Builder::SweepSet(twice, 2);
  KOVIPLMNavOccurrence_var empty = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVStandIn::Builder::SweepSet(empty, 0);
  KOVIPLMNavOccurrence_var point = Route({{0, 0, 0}});
  KOVStandIn::Builder::SweepSet(point);
  KOVIPLMNavOccurrence_var good = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVStandIn::Builder::SweepSet(good);

  // Three ways for a sweep set to be unusable: two sweeps, so the choice is not clear; none at
  // all; and a route of a single point. An existing set with no usable sweep is an error, unlike a
  // route with no set.
  for (KOVIPLMNavOccurrence* route : {twice.get(), empty.get(), point.get()}) {
    KOVISpecObject* sweep = nullptr;
    EXPECT_EQ(E_FAIL, GS::GetSweep(GeomRoute(route), sweep));
    EXPECT_EQ(nullptr, sweep);
  }
  KOVISpecObject* sweep = nullptr;
  {
    ScopedFault fault("KOVIL3gGeometricServices::IsSweepValid", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, GS::GetSweep(GeomRoute(good), sweep));
  }
  // The sweep stays with the caller when its related feature cannot be had.
  KOVISpecObject* related = nullptr;
  {
    ScopedFault fault("KOVIL3gGeometricServices::GetRelatedFeature", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, GS::GetSweep(GeomRoute(good), sweep, &related));
  }
  // The failed call had already found the sweep, so the caller holds a reference in spite of
  // E_FAIL and has to release it. The pointer must also be null again before the next call.
  ASSERT_NE(nullptr, sweep);
  EXPECT_EQ(nullptr, related);
  sweep->Release();
  sweep = nullptr;
  KOVStandIn::Refuse(GeomRoute(good), IID_KOVIDescendants);
  EXPECT_EQ(E_FAIL, GS::GetSweep(GeomRoute(good), sweep));
}

// ---------------------------------------------------------------------------------- volumes

TEST_F(GeometryServices, GetVolumeMeasuresTheFeaturesBody) {
  // The legs measure 1000 + 500 = 1500 and the section's radius is 50, so the swept volume is pi *
  // 50 * 50 * 1500.
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}});
  KOVISpecObject_var sweepSet = KOVStandIn::Builder::SweepSet(route);
  KOVListValKOVBaseUnknown_var sweeps;
  KOVIDescendants_var(sweepSet)->GetDirectChildren(nullptr, sweeps);
  // The corners are given out of order in x, 10 before 0. The volume must still be positive: 10 *
  // 20 * 30 = 6000.
  KOVISpecObject_var box =
      KOVStandIn::Builder::Box(route, KOVMathPoint(10, 0, 0), KOVMathPoint(0, 20, 30));
  KOVISpecObject_var point = KOVStandIn::Builder::Point(route, KOVMathPoint(1, 2, 3));

  double volume = -1;
  ASSERT_EQ(S_OK, GS::GetVolume(KOVISpecObject_var(sweeps[1]), volume));
  EXPECT_NEAR(KOVPI * 50 * 50 * 1500, volume, 1e-6);
  ASSERT_EQ(S_OK, GS::GetVolume(box, volume));
  EXPECT_DOUBLE_EQ(6000.0, volume);
  // Set to -1 before each of the next calls so that a 0 must have been written by the service. A
  // point and a null feature give 0 with S_OK, while a feature without a body gives 0 with E_FAIL.
  volume = -1;
  EXPECT_EQ(S_OK, GS::GetVolume(point, volume));
  EXPECT_EQ(0.0, volume);
  volume = -1;
  EXPECT_EQ(S_OK, GS::GetVolume(KOVISpecObject_var(), volume));
  EXPECT_EQ(0.0, volume);
  volume = -1;
  EXPECT_EQ(E_FAIL, GS::GetVolume(KOVStandIn::Builder::PartOf(route), volume));
  EXPECT_EQ(0.0, volume);
  {
    ScopedFault fault("KOVEngTopoServices::GetVolume", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, GS::GetVolume(box, volume));
  }
  // The measure is not guarded: its error reaches the caller, with nothing left behind.
  ScopedFault fault("KOVEngTopoServices::GetVolume", FaultKind::Raise);
  try {
    GS::GetVolume(box, volume);
    // Reached only when the call returns normally, which makes a swallowed error fail the test.
    // The catch block then flushes the error so that it does not linger into the teardown.
    ADD_FAILURE() << "the error did not reach the caller";
  } catch (KOVError* error) {
    Flush(error);
  }
}

// ---------------------------------------------------------------------------------- forwarders

struct OffsetCase {
  std::string name;
  KOVMathPoint following;
  double offset;
};

void PrintTo(const OffsetCase& c, std::ostream* os) {
  *os << c.name;
}

class MinimalOffset : public KOVTest::Scene, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(MinimalOffset, IsTheSetbackOfTheBendAtTheDirectionalPoint) {
  const OffsetCase& c = GetParam();
  double offset = -1;
  ASSERT_EQ(S_OK, GS::ComputeMinimalOffsetNodalDirectionalPoint(
                      KOVMathPoint(0, 0, 0), KOVMathPoint(200, 0, 0), c.following, 150.0, offset));
  EXPECT_NEAR(c.offset, offset, 1e-9);
}

// The setback is the radius times the tangent of half the turn. A quarter turn gives 150 * tan(45
// degrees) = 150. The sixth turn leaves (200, 0, 0) along (100, 173.2, 0), which is 60 degrees, so
// 150 * tan(30 degrees) = 86.6. Going straight on needs none.
INSTANTIATE_TEST_SUITE_P(Turns, MinimalOffset,
                         ::testing::Values(OffsetCase{"StraightOn", {500, 0, 0}, 0.0},
                                           OffsetCase{"QuarterTurn", {200, 300, 0}, 150.0},
                                           OffsetCase{"SixthTurn",
                                                      {300, std::sqrt(3.0) * 100, 0},
                                                      150.0 * std::tan(KOVPI / 6)}),
                         KOVTest::CaseName());

class MinimalOffsetInputs : public KOVTest::Scene {};

TEST_F(MinimalOffsetInputs, RefusesDirectionsItCannotBend) {
  double offset = -1;
  const KOVMathPoint n(0, 0, 0), d(200, 0, 0);
  // The refused inputs are, in order: a first leg of no length, a second leg of no length, a turn
  // straight back, where half the turn is 90 degrees and its tangent has no bound, and a negative
  // radius.
  EXPECT_EQ(E_INVALIDARG, GS::ComputeMinimalOffsetNodalDirectionalPoint(n, n, d, 150, offset));
  EXPECT_EQ(E_INVALIDARG, GS::ComputeMinimalOffsetNodalDirectionalPoint(n, d, d, 150, offset));
  EXPECT_EQ(E_INVALIDARG, GS::ComputeMinimalOffsetNodalDirectionalPoint(n, d, n, 150, offset));
  EXPECT_EQ(E_INVALIDARG, GS::ComputeMinimalOffsetNodalDirectionalPoint(
                              n, d, KOVMathPoint(300, 0, 0), -1, offset));
}

struct StraightCase {
  std::string name;
  // Counted from 1 along the route. The side chooses the neighbour to look at: 1 for the next
  // point, 0 for the previous one. The first point with side 0 and the last with side 1 have no
  // neighbour and are refused.
  int node;
  unsigned char side;
  unsigned char global;
  long rc;
  KOVMathPoint point;
};

void PrintTo(const StraightCase& c, std::ostream* os) {
  *os << c.name;
}

class StraightPointBeforeBend : public GeometryServices,
                                public ::testing::WithParamInterface<StraightCase> {};

TEST_P(StraightPointBeforeBend, StopsAtTheNeighboursBend) {
  const StraightCase& c = GetParam();
  // Two quarter turns of radius 150 (the default), a third one of 100 at point 3.
  KOVIPLMNavOccurrence_var route =
      Route({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {2000, 1000, 0}}, Translated(0, 0, 500));
  // A different radius at one bend shows whose bend is used. From point 2 toward point 3 the run
  // stops at 1000 - 100 = 900, by the radius of point 3, not by the 150 of point 2 where it
  // starts.
  GeomRoute(route)->SetBendRadius(3, 100.0);
  KOVIL3dRoute_var routeInterface = route;
  ASSERT_NE(nullptr, routeInterface.get());

  const KOVMathPoint untouched(7, 7, 7);
  KOVMathPoint point = untouched;
  unsigned char side = c.side;
  EXPECT_EQ(c.rc, GS::GetStraightPointBeforeBend(routeInterface, c.node, side, point, c.global, 0));
  EXPECT_TRUE(Near(SUCCEEDED(c.rc) ? c.point : untouched, point));
}

// At a quarter turn the setback equals the radius: 1000 - 150 = 850 before the first bend, 150
// after it, and 1000 + 100 = 1100 after the smaller one. The route's ends have no bend, so the run
// reaches the end point itself. The global case adds the route's 500 in z.
INSTANTIATE_TEST_SUITE_P(
    Runs, StraightPointBeforeBend,
    ::testing::Values(StraightCase{"TowardTheFirstBend", 1, 1, 0, S_OK, {850, 0, 0}},
                      StraightCase{"GlobalCoordinates", 1, 1, 1, S_OK, {850, 0, 500}},
                      StraightCase{"BackToTheFirstBend", 3, 0, 0, S_OK, {1000, 150, 0}},
                      StraightCase{"TowardASmallerBend", 2, 1, 0, S_OK, {1000, 900, 0}},
                      StraightCase{"BackFromTheSmallerBend", 4, 0, 0, S_OK, {1100, 1000, 0}},
                      StraightCase{"TowardTheEnd", 3, 1, 0, S_OK, {2000, 1000, 0}},
                      StraightCase{"BackToTheStart", 2, 0, 0, S_OK, {0, 0, 0}},
                      StraightCase{"PastTheEnd", 4, 1, 0, E_INVALIDARG, {}},
                      StraightCase{"BeforeTheStart", 1, 0, 0, E_INVALIDARG, {}}),
    KOVTest::CaseName());

TEST_F(GeometryServices, CoordinatePointsAndSegmentBodiesInTheRoute) {
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVIL3gGeomRoute_var geometry = GeomRoute(route);

  KOVISpecObject* point = nullptr;
  ASSERT_EQ(S_OK,
            GS::CreateCoordPoint(KOVMathPoint(1, 2, 3), KOVISpecObject_var(geometry), point, 0));
  ASSERT_NE(nullptr, point);
  KOVMathPoint coordinates;
  EXPECT_EQ(S_OK, GS::GetMathPoint(point, coordinates));
  EXPECT_EQ(KOVMathPoint(1, 2, 3), coordinates);
  KOVISpecObject_var father = Held(point->GetFather());
  EXPECT_EQ(1, KOVComCmp(father, geometry));
  point->Release();
  point = nullptr;
  EXPECT_EQ(E_INVALIDARG, GS::CreateCoordPoint(KOVMathPoint(), KOVISpecObject_var(), point, 0));
  EXPECT_EQ(nullptr, point);

  // A segment body is kept in the route's part until it is removed.
  KOVBody* body = nullptr;
  ASSERT_EQ(S_OK, GS::GetKOVBodyOfSplitSeg(geometry, KOVMathPoint(0, 0, 0), KOVMathPoint(200, 0, 0),
                                           body));
  ASSERT_NE(nullptr, body);
  double volume = 0;
  KOVTopData data;
  EXPECT_EQ(S_OK, KOVEngTopoServices::GetVolume(body, &data, volume));
  // The segment runs 200 along the first leg with the route's radius of 50, so the body is a full
  // cylinder of pi * 50 * 50 * 200.
  EXPECT_NEAR(KOVPI * 50 * 50 * 200, volume, 1e-6);
  // Counted while both the container and the test hold the body. Removal takes away the
  // container's hold alone, so the count must not move until the test's own release. Removing it a
  // second time fails because the container no longer has it.
  const long live = KOVStandIn::LiveObjectCount();
  EXPECT_EQ(S_OK, GS::ReomveObjectFromKOVIZRTContainer(geometry, body));
  EXPECT_EQ(E_FAIL, GS::ReomveObjectFromKOVIZRTContainer(geometry, body));
  EXPECT_EQ(live, KOVStandIn::LiveObjectCount());  // the caller still holds it
  body->Release();
  EXPECT_LT(KOVStandIn::LiveObjectCount(), live);

  body = nullptr;
  EXPECT_EQ(E_FAIL, GS::GetKOVBodyOfSplitSeg(nullptr, KOVMathPoint(), KOVMathPoint(1, 0, 0), body));
  EXPECT_EQ(E_FAIL, GS::ReomveObjectFromKOVIZRTContainer(nullptr, body));
  {
    ScopedFault fault("KOVFluGeometryServices::GetKOVBodyOfSplitSeg", FaultKind::Fail);
    EXPECT_EQ(E_FAIL,
              GS::GetKOVBodyOfSplitSeg(geometry, KOVMathPoint(), KOVMathPoint(1, 0, 0), body));
  }
  EXPECT_EQ(nullptr, body);
}

TEST_F(GeometryServices, RouteVisPropertiesAreThoseOfWhatShowsIt) {
  KOVIPLMNavOccurrence_var bare = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVIPLMNavOccurrence_var swept = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVListValKOVBaseUnknown_var sweeps;
  KOVIDescendants_var(KOVStandIn::Builder::SweepSet(swept))->GetDirectChildren(nullptr, sweeps);

  KOVIVisProperties_var properties;
  ASSERT_EQ(S_OK, GS::GetVisPropertiesOfRoute(GeomRoute(bare), properties));
  // With no sweep to show it, the route's own properties are returned. Once there is a sweep, the
  // sweep's are returned instead, so changing the look of a swept route through this handle
  // changes the sweep.
  EXPECT_EQ(1, KOVComCmp(properties, GeomRoute(bare)));
  ASSERT_EQ(S_OK, GS::GetVisPropertiesOfRoute(GeomRoute(swept), properties));
  EXPECT_EQ(1, KOVComCmp(properties, sweeps[1]));

  EXPECT_EQ(E_FAIL, GS::GetVisPropertiesOfRoute(nullptr, properties));
  // The handle still pointed at the sweep's properties from the last good call, so finding null
  // proves that the service clears it on failure.
  EXPECT_EQ(nullptr, properties.get());
  ScopedFault fault("KOVFluGeometryServices::GetVisPropertiesOfRoute", FaultKind::Fail);
  EXPECT_EQ(E_FAIL, GS::GetVisPropertiesOfRoute(GeomRoute(bare), properties));
}

}  // namespace
