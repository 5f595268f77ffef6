// Importing a part's ports onto a route: the points inserted, their kinds and order, the
// indices given back, on rigid and flexible routes; the import onto an existing node, the
// repair around a node, and failed imports that leave the model as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVDictionary.h"
#include "KOVIDescendants.h"
#include "KOVIL3dGeometryFactory.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIRPFSpline.h"
#include "KOVIVrqParm.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPortServices.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVParmDictionary.h"
#include "KOVTevPortServices.h"
#include "RigidPipe.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/RouteScene.h"

// The tests' way to the adapter's port import.
struct KOVAL3dRoutePortImportProbe {
  struct Call {
    KOVIL3dPort_var portA;
    KOVIPLMNavOccurrence_var occurrenceA;
    KOVIL3dPort_var portB;
    KOVIPLMNavOccurrence_var occurrenceB;
    KOVIPLMNavOccurrence_var route;
    KOVBaseUnknown_var target;
    int node = 1;
    int mode = 0;
    KOVIVrqParm* firstLength = nullptr;
    KOVIL3dRoute_var reference;
    int reverse = 0;
    int visibility = 1;
    int keepStraight = 1;
    KOVIVrqParm* secondLength = nullptr;
    unsigned char bothSides = 0;
    unsigned char* otherOrder = nullptr;
  };
  static KOVAL3dRoute* Adapter(KOVBaseUnknown* route) {
    KOVIL3dRoute_var itf = route;
    return dynamic_cast<KOVAL3dRoute*>(itf.get());
  }
  static long Import(const Call& c, KOVRawCollint& indices) {
    return Adapter(c.route)->ImportPortToRoute(
        c.portA, c.occurrenceA, c.portB, c.occurrenceB, c.route, c.target, c.node, indices, c.mode,
        c.firstLength, c.reference, c.reverse, c.visibility, c.keepStraight, c.secondLength,
        c.bothSides, c.otherOrder, 1, 0.0);
  }
  static long KeepStraight(KOVBaseUnknown* route, unsigned char& flag, bool withOccurrence = true) {
    return Adapter(route)->IsMaintainStraightOptionChecked(
        withOccurrence ? KOVIPLMNavOccurrence_var(route) : KOVIPLMNavOccurrence_var(), flag);
  }
  static long Reverse(KOVBaseUnknown* route, KOVListValKOVISpecObject_var& list) {
    return Adapter(route)->ReverseList(list);
  }
  static unsigned char Between(KOVBaseUnknown* route, const KOVMathPoint& a, const KOVMathPoint& b,
                               const KOVRawCollint& indices) {
    return Adapter(route)->IsInsertPartInBetween(a, b, indices);
  }
};

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::ScopedFault;
using Probe = KOVAL3dRoutePortImportProbe;
using Indices = std::vector<int>;

Indices ToVector(const KOVRawCollint& list) {
  Indices out;
  for (int i = 1; i <= list.Size(); ++i)
    out.push_back(list[i]);
  return out;
}

PortSpec Port(const std::string& name, double x, double direction, int type = 0,
              const double* offset = nullptr) {
  PortSpec port;
  port.name = name;
  port.origin = KOVMathPoint(x, 0, 0);
  port.direction = KOVMathVector(direction, 0, 0);
  port.geometryType = type;
  if (offset) {
    port.withOffset = true;
    port.offset = KOVMathPoint(*offset, 0, 0);
  }
  return port;
}

class PortImport : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    // Port points of their own for the imported ports, unless a test says otherwise.
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
  }

  // A straight route along X with nodes at the given abscissae.
  void MakeRoute(std::vector<double> xs, bool flexible = false) {
    std::vector<KOVMathPoint> points;
    for (double x : xs)
      points.emplace_back(x, 0, 0);
    auto spec = Spec(points);
    if (flexible)
      spec.type = "KOVPipingFlexibleRoute";
    occurrence = flexible ? Flexible(spec) : Rigid(spec);
    route = occurrence;
  }
  void MakePart(const std::vector<PortSpec>& ports) {
    part =
        builder.ApplicationPart(root, "Valve", "V" + std::to_string(++parts), "KOVPiping", ports);
  }
  KOVIL3dPort_var PortGeometry(KOVBaseUnknown* product, int index) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(product, Builder::PortsOf(product)[index], geometry);
    KOVBaseUnknown_var held;
    held.Attach(geometry);
    return KOVIL3dPort_var(held);
  }
  Probe::Call TwoPorts(int node, int mode) {
    Probe::Call call = OnePort(node, mode);
    call.portB = PortGeometry(part, 2);
    call.occurrenceB = part;
    return call;
  }
  Probe::Call OnePort(int node, int mode) {
    Probe::Call call;
    call.portA = PortGeometry(part, 1);
    call.occurrenceA = part;
    call.route = occurrence;
    call.target = Builder::PartOf(occurrence);
    call.node = node;
    call.mode = mode;
    call.firstLength = Length(first);
    call.secondLength = Length(second);
    return call;
  }
  // A length parameter in metres, kept for the test.
  KOVIVrqParm* Length(double metres) {
    KOVIVrqParm* parameter = KOVParmDictionary::Create(KOVUnicodeString("DirectionalLength"),
                                                       KOVUnicodeString("LENGTH"));
    parameter->Valuate(metres);
    lengths.emplace_back();
    lengths.back().Attach(parameter);
    return parameter;
  }

  int Count() {
    int n = 0;
    route->GetNumberOfPoints(n);
    return n;
  }
  // Each point's kind: P a port point, O an offset point of a part port, D a directional
  // point, . any other.
  std::string Kinds() {
    std::string kinds;
    for (int i = 1; i <= Count(); ++i) {
      KOVISpecObject_var point = PointAt(route, i);
      unsigned char offset = 0;
      KOVL3dPortServices::IsOffSetPoint(point, offset, nullptr, nullptr, occurrence);
      kinds += KOVIL3gGeomPortPoint_var(point) != NULL_var          ? 'P'
               : KOVIL3gGeomDirectionalPoint_var(point) != NULL_var ? 'D'
               : offset == 1                                        ? 'O'
                                                                    : '.';
    }
    return kinds;
  }
  std::vector<double> Xs() {
    std::vector<double> xs;
    for (int i = 1; i <= Count(); ++i) {
      KOVMathPoint p;
      KOVL3dGeometryServices::GetMathPoint(PointAt(route, i), p);
      xs.push_back(std::round(p.GetX() * 1000.0) / 1000.0);
    }
    return xs;
  }
  // Every feature under the route's part.
  int Features() {
    KOVIDescendants_var routePart = Builder::PartOf(occurrence);
    KOVListValKOVBaseUnknown_var children;
    routePart->GetAllChildren(nullptr, children);
    return children.Size();
  }
  // The copies in the route part's "External References" set.
  int Copies() {
    KOVIDescendants_var set = Builder::ExternalReferences(occurrence);
    if (set == NULL_var)
      return 0;
    KOVListValKOVBaseUnknown_var children;
    set->GetDirectChildren(nullptr, children);
    return children.Size();
  }

  KOVIPLMNavOccurrence_var occurrence, part;
  KOVIL3dRoute_var route;
  std::vector<KOVIVrqParm_var> lengths;
  double first = 0.01, second = 0.01;  // metres
  int parts = 0;
};

// ---------------------------------------------------------------- port kinds, rigid

struct KindCase {
  const char* name;
  int typeA, typeB;
  double offsetA, offsetB;  // 0: none
  const char* kinds;
  std::vector<double> xs;
};

class PortKinds : public PortImport, public ::testing::WithParamInterface<KindCase> {};

// A two-port part between nodes 2 (x 100) and 3 (x 400): port A at 130 facing back, port B at
// 170 facing on; directional lengths of 10 mm.
TEST_P(PortKinds, InsertsThePartsPointsInOrderAfterTheNode) {
  const KindCase& c = GetParam();
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("A", 130, -1, c.typeA, c.offsetA > 0 ? &c.offsetA : nullptr),
            Port("B", 170, 1, c.typeB, c.offsetB > 0 ? &c.offsetB : nullptr)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(TwoPorts(2, 0), indices));
  EXPECT_EQ(c.kinds, Kinds());
  EXPECT_EQ(c.xs, Xs());
  const int added = static_cast<int>(c.xs.size()) - 4;
  Indices expected;
  for (int i = 1; i <= added; ++i)
    expected.push_back(2 + i);
  EXPECT_EQ(expected, ToVector(indices));
}

INSTANTIATE_TEST_SUITE_P(
    Rigid, PortKinds,
    ::testing::Values(
        KindCase{"Plain", 0, 0, 0, 0, "..DPPD..", {0, 100, 120, 130, 170, 180, 400, 500}},
        // Offset points behind their ports: the directional points start at the ports.
        KindCase{"Type3Behind",
                 3,
                 3,
                 140,
                 160,
                 "..DPOOPD..",
                 {0, 100, 120, 130, 140, 160, 170, 180, 400, 500}},
        KindCase{"Type4Behind",
                 4,
                 4,
                 140,
                 160,
                 "..DPOOPD..",
                 {0, 100, 120, 130, 140, 160, 170, 180, 400, 500}},
        // Offset points ahead: they come outside the ports and the directional points start
        // at them.
        KindCase{"Type3Ahead",
                 3,
                 3,
                 120,
                 180,
                 "..DOPPOD..",
                 {0, 100, 110, 120, 130, 170, 180, 190, 400, 500}},
        // Geometry port type 1 brings nothing of port A.
        KindCase{"PortAOfType1", 1, 0, 0, 0, "..PD..", {0, 100, 170, 180, 400, 500}}),
    KOVTest::CaseName());

TEST_F(PortImport, ABendRadiusStaysWithItsNode) {
  std::vector<KOVMathPoint> points{{0, 0, 0}, {100, 0, 0}, {400, 0, 0}, {400, 300, 0}};
  occurrence = Rigid(Spec(points));
  route = occurrence;
  Geometry(occurrence)->SetBendRadius(3, 75.0);
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(TwoPorts(2, 0), indices));
  double radius = 0.0;
  Geometry(occurrence)->GetBendRadius(7, radius);
  EXPECT_DOUBLE_EQ(75.0, radius);
}

struct OrderCase {
  const char* name;
  int node, mode;
  bool bothPorts;
  const char* kinds;
  std::vector<double> xs;
  Indices indices;
};

class Orders : public PortImport, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Orders, GiveTheListAndItsIndices) {
  const OrderCase& c = GetParam();
  MakeRoute({200, 300});
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(c.bothPorts ? TwoPorts(c.node, c.mode) : OnePort(c.node, c.mode),
                                indices));
  EXPECT_EQ(c.kinds, Kinds());
  EXPECT_EQ(c.xs, Xs());
  EXPECT_EQ(c.indices, ToVector(indices));
}

INSTANTIATE_TEST_SUITE_P(
    Rigid, Orders,
    ::testing::Values(
        // Before the start: D2, PB, then P, D1.
        OrderCase{
            "BeforeTheStart", 1, -1, true, "DPPD..", {180, 170, 130, 120, 200, 300}, {1, 2, 3, 4}},
        // Node 0 with both ports: the list is reversed and goes first.
        OrderCase{"NodeZero", 0, 0, true, "DPPD..", {180, 170, 130, 120, 200, 300}, {1, 2, 3, 4}},
        OrderCase{"OnePortAtTheEnd", 2, 0, false, "..DP", {200, 300, 120, 130}, {3, 4}}),
    KOVTest::CaseName());

// A reference route's point at the node nearer to the port point than to its directional
// point turns the list round.
TEST_F(PortImport, AReferenceRouteDecidesTheOrder) {
  const struct {
    double referenceX;
    std::vector<double> xs;
  } cases[] = {{135, {0, 100, 130, 120, 400, 500}}, {115, {0, 100, 120, 130, 400, 500}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.referenceX);
    const KOVIL3dRoute_var reference = Rigid(Spec({{0, 0, 0}, {c.referenceX, 0, 0}}));
    MakeRoute({0, 100, 400, 500});
    MakePart({Port("A", 130, -1)});
    Probe::Call call = OnePort(2, 0);
    call.reference = reference;
    KOVRawCollint indices;
    EXPECT_EQ(S_OK, Probe::Import(call, indices));
    EXPECT_EQ(c.xs, Xs());
  }
}

// A hole port at the first node, which carries a port and its two directional points: the
// list goes in after them.
TEST_F(PortImport, AHolePortAtTheStartGoesPastTheNodesDirectionalPoints) {
  MakeRoute({0, 100, 200, 500});
  MakePart({Port("P", 0, 1)});
  const KOVISpecObject_var copy =
      Builder::Import(KOVISpecObject_var(PortGeometry(part, 1).get()), part, occurrence);
  const KOVIL3gGeomRoute_var geometry = Geometry(occurrence);
  geometry->ReplacePoint(Builder::PortPoint(occurrence, copy), 1, 0);
  for (int index : {2, 3}) {
    KOVISpecObject* made = nullptr;
    KOVL3dCreateGeoServices::CreateDirectionalPoint(Builder::GeomRouteOf(occurrence), copy, copy,
                                                    100.0 * (index - 1), made, 0, 1);
    geometry->ReplacePoint(made, index, 0);
    made->Release();
  }
  MakePart({Port("H", 300, 1, 2)});
  Probe::Call call = OnePort(1, 0);
  call.bothSides = 1;
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_EQ((Indices{4, 5, 6}), ToVector(indices));
  EXPECT_EQ((std::vector<double>{0, 100, 200, 290, 300, 310, 500}), Xs());
}

TEST_F(PortImport, AnInsulatedRouteGivesItsInsulationsAtTheNode) {
  auto spec = Spec({{0, 0, 0}, {100, 0, 0}, {400, 0, 0}});
  spec.insulated = true;
  occurrence = Rigid(spec);
  route = occurrence;
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  KOVStandIn::ClearJournal();
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(TwoPorts(2, 0), indices));
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"2"}}),
            JournalOf("KOVIL3dInsulatedRoute::GetInsulationsAtNode"));
  EXPECT_EQ(4u, JournalOf("KOVIL3dInsulatedRoute::PointAdded").size());
}

TEST_F(PortImport, AnEmptyRouteTakesTheListFromItsStart) {
  occurrence = Rigid(Spec({}));
  route = occurrence;
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(TwoPorts(0, 0), indices));
  EXPECT_EQ("DPPD", Kinds());
  EXPECT_EQ((Indices{1, 2, 3, 4}), ToVector(indices));
}

TEST_F(PortImport, AOnePortHoleWithBothSidesGetsTwoDirectionalPoints) {
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("H", 150, 1, 2)});
  Probe::Call call = OnePort(2, 0);
  call.bothSides = 1;
  KOVRawCollint indices;
  Probe::Import(call, indices);
  EXPECT_EQ("..DPD..", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 140, 150, 160, 400, 500}), Xs());
  // Asked the other order: D1, P, D2.
  MakePart({Port("H", 150, 1, 2)});
  call = OnePort(6, 0);
  call.bothSides = 1;
  unsigned char otherOrder = 1;
  call.otherOrder = &otherOrder;
  Probe::Import(call, indices);
  EXPECT_EQ((std::vector<double>{0, 100, 140, 150, 160, 400, 160, 150, 140, 500}), Xs());
}

TEST_F(PortImport, KeepStraightFollowsTheApplicationOptionWhenAskedTo) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    MakeRoute({0, 100, 400, 500});
    MakePart({Port("A", 130, -1), Port("B", 170, 1)});
    Builder::SetMaintainStraight("KOVPiping", on, false);
    Probe::Call call = TwoPorts(2, 0);
    call.keepStraight = 0;
    KOVRawCollint indices;
    Probe::Import(call, indices);
    EXPECT_EQ(on ? "..DPPD.." : "..PP..", Kinds());
  }
}

struct OptionCase {
  bool flexibleEdition;  // "LA_QMR_FlexibleRouteEdition"
  bool flexibleRoute;
  unsigned char expected;
};

// The general option is on and the flexible one off: the flexible route edition flag and a
// flexible route together choose the flexible one.
TEST_F(PortImport, TheKeepStraightOptionIsTheFlexibleOneForFlexibleRouteEdition) {
  const OptionCase cases[] = {
      {false, false, 1}, {false, true, 1}, {true, false, 1}, {true, true, 0}};
  Builder::SetMaintainStraight("KOVPiping", true, false);
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.flexibleEdition) + std::to_string(c.flexibleRoute));
    Builder::SetVariable("Calderic", "LA_QMR_FlexibleRouteEdition", c.flexibleEdition);
    MakeRoute({0, 100}, c.flexibleRoute);
    unsigned char flag = 7;
    EXPECT_EQ(S_OK, Probe::KeepStraight(occurrence, flag));
    EXPECT_EQ(c.expected, flag);
  }
  unsigned char flag = 7;
  EXPECT_EQ(E_INVALIDARG, Probe::KeepStraight(occurrence, flag, false));
  EXPECT_EQ(7, flag);
}

// ---------------------------------------------------------------- flexible

TEST_F(PortImport, AFlexibleRouteGetsNoDirectionalPoints) {
  MakeRoute({0, 100, 400, 500}, true);
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(TwoPorts(2, 0), indices));
  EXPECT_EQ("..PP..", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 130, 170, 400, 500}), Xs());
  EXPECT_EQ((Indices{3, 4}), ToVector(indices));
}

// The way the tangent at each control point turns: 1 imposed as set, -1 imposed and
// inverted, 0 none.
std::vector<int> TangentSenses(KOVBaseUnknown* occurrence) {
  KOVIL3dRoute_var route = occurrence;
  KOVISpecObject_var curve;
  route->IsFlexibleRoute(curve);
  KOVIRPFSpline_var spline = curve;
  std::vector<int> senses;
  int count = 0;
  spline->GetNumberOfControlPoints(count);
  for (int i = 1; i <= count; ++i)
    senses.push_back(Builder::TangentSense(occurrence, i));
  return senses;
}

struct TangentCase {
  const char* name;
  int typeA;
  double directionA;
  int reverse;
  std::vector<int> states;
  int node = 2;
};

class Tangents : public PortImport, public ::testing::WithParamInterface<TangentCase> {};

// The tangents at the new control points: each plane normal facing with port A's direction
// is inverted. A hole port's tangents are inverted once more, and with a reversed list once
// again, so that only the first rule is left.
TEST_P(Tangents, FollowThePortsAxes) {
  const TangentCase& c = GetParam();
  MakeRoute({0, 100, 400, 500}, true);
  MakePart({Port("A", 130, c.directionA, c.typeA), Port("B", 170, 1)});
  Probe::Call call = TwoPorts(c.node, 0);
  call.reverse = c.reverse;
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_EQ(c.states, TangentSenses(occurrence));
}

INSTANTIATE_TEST_SUITE_P(
    Flexible, Tangents,
    ::testing::Values(TangentCase{"Plain", 0, -1, 0, {0, 0, -1, 1, 0, 0}},
                      TangentCase{"Hole", 2, 1, 0, {0, 0, 1, 1, 0, 0}},
                      TangentCase{"HoleReversed", 2, 1, 1, {0, 0, -1, -1, 0, 0}},
                      TangentCase{"Type3", 3, -1, 0, {0, 0, -1, 1, 0, 0}},
                      TangentCase{"Type4", 4, -1, 0, {0, 0, -1, 1, 0, 0}},
                      // At the start (node 0, the list reversed: port B
                      // first): plain and type 4 ports invert a plane
                      // normal facing against port A's direction there.
                      TangentCase{"PlainAtTheStart", 0, -1, 0, {-1, 1, 0, 0, 0, 0}, 0},
                      TangentCase{"Type4AtTheStart", 4, -1, 0, {-1, 1, 0, 0, 0, 0}, 0},
                      TangentCase{"Type3AtTheStart", 3, -1, 0, {1, -1, 0, 0, 0, 0}, 0}),
    KOVTest::CaseName());

TEST_F(PortImport, ARigidRouteHasNoTangentToManage) {
  MakeRoute({0, 100});
  MakePart({Port("A", 130, -1)});
  EXPECT_EQ(E_INVALIDARG, route->ManageTangencyOnPoint(KOVISpecObject_var(), PortGeometry(part, 1),
                                                       part, occurrence, 1));
}

struct PointTangentCase {
  const char* name;
  int index;  // port B's point stands at 1, port A's at 2
  int port;   // the part port passed: 1 A (facing -X), 2 B (facing +X)
  int typeB;  // port B's geometry port type
  bool kept;  // the control point's tangent is not to be oriented
  int sense;  // of the tangent afterwards
};

class PointTangents : public PortImport, public ::testing::WithParamInterface<PointTangentCase> {};

// The tangent at one control point follows the plane normal of the port point there (port B's
// +X at 1, port A's -X at 2), inverted against the passed port's direction: at index 1, and at
// index 2 for a type 4 port, when they face apart; elsewhere when they face alike.
TEST_P(PointTangents, AreOrientedAgainstThePort) {
  const PointTangentCase& c = GetParam();
  MakeRoute({0, 100, 400, 500}, true);
  MakePart({Port("A", 130, -1), Port("B", 170, 1, c.typeB)});
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(TwoPorts(1, -1), indices));
  ASSERT_EQ((Indices{1, 2}), ToVector(indices));
  if (c.kept)
    Builder::KeepTangent(occurrence, c.index);
  KOVISpecObject_var curve;
  route->IsFlexibleRoute(curve);
  EXPECT_EQ(S_OK, route->ManageTangencyOnPoint(curve, PortGeometry(part, c.port), part, occurrence,
                                               c.index));
  EXPECT_EQ(c.sense, Builder::TangentSense(occurrence, c.index));
}

INSTANTIATE_TEST_SUITE_P(
    Flexible, PointTangents,
    ::testing::Values(PointTangentCase{"FirstFacingApart", 1, 1, 0, false, -1},
                      PointTangentCase{"FirstFacingAlike", 1, 2, 0, false, 1},
                      PointTangentCase{"SecondFacingAlike", 2, 1, 0, false, -1},
                      PointTangentCase{"SecondFacingApart", 2, 2, 0, false, 1},
                      PointTangentCase{"SecondFacingApartType4", 2, 2, 4, false, -1},
                      // A tangent not to be oriented is set but never inverted.
                      PointTangentCase{"KeptFirstFacingApart", 1, 1, 0, true, 1},
                      PointTangentCase{"KeptSecondFacingAlike", 2, 1, 0, true, 1}),
    KOVTest::CaseName());

// A control point that is no port point has no plane to take a tangent from.
TEST_F(PortImport, APointWithoutAPortPlaneKeepsItsTangent) {
  MakeRoute({0, 100, 400, 500}, true);
  MakePart({Port("A", 130, -1)});
  KOVISpecObject_var curve;
  route->IsFlexibleRoute(curve);
  EXPECT_EQ(E_FAIL,
            route->ManageTangencyOnPoint(curve, PortGeometry(part, 1), part, occurrence, 2));
  EXPECT_EQ(0, Builder::TangentSense(occurrence, 2));
  EXPECT_EQ(E_INVALIDARG,
            route->ManageTangencyOnPoint(curve, PortGeometry(part, 1), part, occurrence, 0));
}

// ---------------------------------------------------------------- port points

TEST_F(PortImport, WithAssociativeEndsAPortReusesItsPortPoint) {
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  Probe::Call call = OnePort(2, 0);
  call.keepStraight = 2;
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(call, indices));
  const KOVISpecObject_var made = PointAt(route, 3);
  call.node = 3;
  ASSERT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_TRUE(KOVComCmp(made, PointAt(route, 4)));
  EXPECT_EQ(1, Copies());
}

// ---------------------------------------------------------------- existing nodes

// A valve X between nodes 2 and 3: D1 120, A 130, B 170, D2 180 at indices 3 to 6.
class ExistingNodes : public PortImport {
 protected:
  void SetUp() override {
    PortImport::SetUp();
    MakeRoute({0, 100, 400, 500});
    MakePart({Port("A", 130, -1), Port("B", 170, 1)});
    valve = part;
    KOVRawCollint indices;
    ASSERT_EQ(S_OK, Probe::Import(TwoPorts(2, 0), indices));
    ASSERT_EQ("..DPPD..", Kinds());
    oldCopy = PortCopyAt(4);
  }
  KOVISpecObject_var PortCopyAt(int index) {
    KOVIL3gGeomPortPoint_var point = PointAt(route, index);
    KOVISpecObject* underlying = nullptr;
    if (point != NULL_var)
      point->GetUnderlyingPoint(underlying);
    KOVISpecObject_var held;
    held.Attach(underlying);
    return held;
  }
  KOVISpecObject_var StartOf(int index) {
    KOVIL3gGeomDirectionalPoint_var point = PointAt(route, index);
    KOVISpecObject* start = nullptr;
    if (point != NULL_var)
      point->GetStartPoint(start);
    KOVISpecObject_var held;
    held.Attach(start);
    return held;
  }
  KOVIPLMNavOccurrence_var valve;
  KOVISpecObject_var oldCopy;
};

TEST_F(ExistingNodes, AReimportTakesTheNodeAndItsDirectionalPoint) {
  MakePart({Port("A", 130, -1)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(OnePort(4, 1), indices));
  // The node now holds the new port's point, and the old directional point starts from it.
  EXPECT_EQ("..DPPD..", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 120, 130, 170, 180, 400, 500}), Xs());
  EXPECT_FALSE(KOVComCmp(oldCopy, PortCopyAt(4)));
  EXPECT_TRUE(KOVComCmp(PointAt(route, 4), StartOf(3)));
  EXPECT_EQ(0, indices.Size());
  // The old imported port went with its last port point.
  EXPECT_EQ(2, Copies());
}

// A second valve Y lands between X's port B (node 5) and its directional point: X's
// directional point comes back next to its node, with Y's length, and Y's last directional
// point reaches where X's stood.
TEST_F(ExistingNodes, APartBetweenANodeAndItsDirectionalPointIsRepaired) {
  MakePart({Port("A", 172, -1), Port("B", 176, 1)});
  first = 0.001;
  second = 0.001;
  const KOVISpecObject_var old = PointAt(route, 6);
  KOVRawCollint indices;
  Probe::Call call = TwoPorts(5, 0);
  EXPECT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_EQ((Indices{6, 7, 8, 9}), ToVector(indices));
  EXPECT_EQ("..DPPDDPPD..", Kinds());
  EXPECT_TRUE(KOVComCmp(old, PointAt(route, 6)));
  EXPECT_EQ((std::vector<double>{0, 100, 120, 130, 170, 171, 171, 172, 176, 180, 400, 500}), Xs());
}

// Y without directional points between X's port B and its directional point: that point is
// frozen where it stands as a coordinate point, or, for a hole port A, re-based on Y's last
// point with the length that keeps it there.
TEST_F(ExistingNodes, WithoutDirectionalPointsOfItsOwnThePartFreezesTheOld) {
  MakePart({Port("A", 172, -1), Port("B", 176, 1)});
  Probe::Call call = TwoPorts(5, 0);
  call.keepStraight = 2;
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_EQ("..DPPPP...", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 120, 130, 170, 172, 176, 180, 400, 500}), Xs());
}

TEST_F(ExistingNodes, WithoutDirectionalPointsOfItsOwnAHolePortRebasesTheOld) {
  MakePart({Port("A", 172, -1, 2), Port("B", 176, 1)});
  Probe::Call call = TwoPorts(5, 0);
  call.keepStraight = 2;
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_EQ("..DPPPPD..", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 120, 130, 170, 172, 176, 180, 400, 500}), Xs());
  EXPECT_TRUE(KOVComCmp(PointAt(route, 7), StartOf(8)));
}

// Y after X's directional point (node 6), beyond the sphere on X's port B and that point.
TEST_F(ExistingNodes, APartOnTheFarSideIsLeftAsItIs) {
  MakePart({Port("A", 200, -1), Port("B", 220, 1)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(TwoPorts(6, 0), indices));
  EXPECT_EQ("..DPPDDPPD..", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 120, 130, 170, 180, 190, 200, 220, 230, 400, 500}), Xs());
}

// A type 3 port whose offset point lies behind it, onto the route's first node, a port point
// of another part: the offset point takes the node, reported as new, and the port point
// follows it; the old imported port goes.
TEST_F(PortImport, AType3PortOntoTheFirstNode) {
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("X", 0, -1)});
  const KOVISpecObject_var copy =
      Builder::Import(KOVISpecObject_var(PortGeometry(part, 1).get()), part, occurrence);
  Geometry(occurrence)->ReplacePoint(Builder::PortPoint(occurrence, copy), 1, 0);
  const double offset = 10;
  MakePart({Port("Y", 0, -1, 3, &offset)});
  Probe::Call call = OnePort(1, 2);
  call.keepStraight = 2;
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_EQ((Indices{1, 2}), ToVector(indices));
  EXPECT_EQ("OP...", Kinds());
  EXPECT_EQ((std::vector<double>{10, 0, 100, 400, 500}), Xs());
  EXPECT_EQ(2, Copies());  // Y's port and its offset point
}

// ---------------------------------------------------------------- support nodes

// A shoe's two elements stand as nodes 3 and 4 of a route of six points.
class SupportNodes : public PortImport {
 protected:
  void SetUp() override {
    PortImport::SetUp();
    MakeRoute({0, 100, 200, 300, 400, 500});
    const KOVIPLMNavOccurrence_var shoe = builder.Part(root, "Shoe", "Shoe1");
    const KOVISpecObject_var a = Builder::SupportElement(shoe, {200, 0, 0}, "A");
    const KOVISpecObject_var b = Builder::SupportElement(shoe, {300, 0, 0}, "B");
    Geometry(occurrence)->ReplacePoint(Builder::Import(a, shoe, occurrence), 3, 0);
    Geometry(occurrence)->ReplacePoint(Builder::Import(b, shoe, occurrence), 4, 0);
    MakePart({Port("A", 230, 1)});
  }
};

TEST_F(SupportNodes, APortOntoASupportNodeTakesThePlaceOfItsPoints) {
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(OnePort(3, 2), indices));
  EXPECT_EQ("..PD..", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 230, 240, 400, 500}), Xs());
  EXPECT_EQ((Indices{3, 4}), ToVector(indices));
}

struct SupportKindCase {
  const char* name;
  int type;
  double offset;
  const char* kinds;
  std::vector<double> xs;
};

class SupportKinds : public SupportNodes, public ::testing::WithParamInterface<SupportKindCase> {};

// A port with an offset point (facing back to the route's start) onto the shoe's node: the
// shoe's points go, and the part's points are inserted after the node before them in the
// order of an insertion after a node.
TEST_P(SupportKinds, TakeThePlaceOfTheSupportsPoints) {
  const SupportKindCase& c = GetParam();
  MakePart({Port("A", 230, -1, c.type, &c.offset)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(OnePort(3, 2), indices));
  EXPECT_EQ(c.kinds, Kinds());
  EXPECT_EQ(c.xs, Xs());
  Indices expected;
  for (int i = 1; i <= static_cast<int>(c.xs.size()) - 4; ++i)
    expected.push_back(2 + i);
  EXPECT_EQ(expected, ToVector(indices));
}

INSTANTIATE_TEST_SUITE_P(
    Rigid, SupportKinds,
    ::testing::Values(
        // Offset point behind the port: D1 starts at the port, then P, O.
        SupportKindCase{"Type3Behind", 3, 240, "..DPO..", {0, 100, 220, 230, 240, 400, 500}},
        SupportKindCase{"Type4Behind", 4, 240, "..DPO..", {0, 100, 220, 230, 240, 400, 500}},
        // Offset point ahead: D1 starts at it, then O, P.
        SupportKindCase{"Type3Ahead", 3, 220, "..DOP..", {0, 100, 210, 220, 230, 400, 500}},
        SupportKindCase{"Type4Ahead", 4, 220, "..DOP..", {0, 100, 210, 220, 230, 400, 500}}),
    KOVTest::CaseName());

// A pipe whose support records keep only the support's points after the node: removing them
// leaves the node where it is.
class SupportAheadPipe : public KOVSamples::RigidPipe {
 public:
  long ListAssociatedNodesForSupport(const int& node, const KOVIPLMNavOccurrence_var& occurrence,
                                     KOVL3dRouteNodeData*& data, unsigned char& found) override {
    const long rc = RigidPipe::ListAssociatedNodesForSupport(node, occurrence, data, found);
    if (!data)
      return rc;
    KOVRawCollint related, after, directional;
    data->GetRelatedPoints(related);
    data->GetRelatedDirectionalPoints(directional);
    for (int i = 1; i <= related.Size(); ++i)
      if (related[i] > node)
        after.Append(related[i]);
    KOVBaseUnknown_var port, source;
    KOVIPrdObject_var product, sourceProduct;
    data->GetNodePort(port);
    data->GetNodeProduct(product);
    data->GetRelatedSourcePort(source);
    data->GetRelatedSourceProduct(sourceProduct);
    data->Release();
    data = new KOVL3dRouteNodeData(port, product, source, sourceProduct, after, directional);
    return rc;
  }
};

KOVBaseUnknown* MakeSupportAheadPipe() {
  return static_cast<KOVIL3dRoute*>(new SupportAheadPipe);
}

// The shoe's nodes 3 and 4 on such a pipe: at node 3 only node 4 goes.
class SupportAheadNodes : public PortImport {
 protected:
  void SetUp() override {
    PortImport::SetUp();
    KOVFillDictionary("KOVTestSupportAheadRoute", IID_KOVIL3dRoute, &MakeSupportAheadPipe);
    auto spec = Spec({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}, {500, 0, 0}});
    spec.type = "KOVTestSupportAheadRoute";
    occurrence = Rigid(spec);
    route = occurrence;
    ASSERT_NE(nullptr, dynamic_cast<SupportAheadPipe*>(route.get()));
    const KOVIPLMNavOccurrence_var shoe = builder.Part(root, "Shoe", "Shoe1");
    const KOVISpecObject_var a = Builder::SupportElement(shoe, {200, 0, 0}, "A");
    const KOVISpecObject_var b = Builder::SupportElement(shoe, {300, 0, 0}, "B");
    Geometry(occurrence)->ReplacePoint(Builder::Import(a, shoe, occurrence), 3, 0);
    Geometry(occurrence)->ReplacePoint(Builder::Import(b, shoe, occurrence), 4, 0);
  }
};

// The node keeps its place: the part's list (P, D1) goes in once, before the node's point,
// and nothing replaces that point.
TEST_F(SupportAheadNodes, APlainPortGoesInOnce) {
  MakePart({Port("A", 230, 1)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(OnePort(3, 2), indices));
  EXPECT_EQ("..PD...", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 230, 240, 200, 400, 500}), Xs());
  EXPECT_EQ((Indices{3, 4}), ToVector(indices));
}

TEST_F(SupportAheadNodes, APortWithAnOffsetPointGoesInOnce) {
  const double offset = 240;
  MakePart({Port("A", 230, -1, 4, &offset)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(OnePort(3, 2), indices));
  EXPECT_EQ("...DPO..", Kinds());
  EXPECT_EQ((std::vector<double>{0, 100, 200, 220, 230, 240, 400, 500}), Xs());
  EXPECT_EQ((Indices{4, 5, 6}), ToVector(indices));
}

// When the support's points cannot all go, there is no node to insert at: the import stops
// and takes back what it made, while the points already removed stay removed.
TEST_F(SupportNodes, NoNodeLeftStopsTheImport) {
  const int copies = Copies();
  KOVBaseUnknown* raw = nullptr;
  KOVISpecObject_var(Builder::GeomRouteOf(occurrence))->GetFeatContainer(raw);
  KOVBaseUnknown_var container;
  container.Attach(raw);
  {
    SCOPED_TRACE("no geometry factory");
    KOVStandIn::Refuse(container, IID_KOVIL3dGeometryFactory);
    KOVRawCollint indices;
    EXPECT_EQ(E_FAIL, Probe::Import(OnePort(3, 2), indices));
    KOVStandIn::Answer(container, IID_KOVIL3dGeometryFactory);
    EXPECT_EQ("......", Kinds());
    EXPECT_EQ(0, indices.Size());
    EXPECT_EQ(copies, Copies());
  }
  {
    SCOPED_TRACE("a removal fails");
    KOVStandIn::ArmFaultAfter("KOVIL3gGeomRoute::RemovePoint", 1, FaultKind::Fail);
    KOVRawCollint indices;
    EXPECT_EQ(E_FAIL, Probe::Import(OnePort(3, 2), indices));
    KOVStandIn::DisarmAllFaults();
    EXPECT_EQ(".....", Kinds());
    EXPECT_EQ((std::vector<double>{0, 100, 300, 400, 500}), Xs());
    EXPECT_EQ(0, indices.Size());
    EXPECT_EQ(copies, Copies());
  }
}

// A shoe at node 2 with a directional point of its own at 200: a valve inserted after the
// node lands between them. The shoe's directional point comes back next to the node with the
// valve's length, and the valve's last directional point reaches where the shoe's stood.
TEST_F(PortImport, APartBetweenASupportAndItsDirectionalPointIsRepaired) {
  MakeRoute({0, 100, 200, 500});
  const KOVIPLMNavOccurrence_var shoe = builder.Part(root, "Shoe", "Shoe1");
  const KOVISpecObject_var copy =
      Builder::Import(Builder::SupportElement(shoe, {100, 0, 0}, "A"), shoe, occurrence);
  Geometry(occurrence)->ReplacePoint(copy, 2, 0);
  const KOVISpecObject_var directional =
      Builder::DirectionalPoint(occurrence, copy, KOVMathVector(1, 0, 0), 100.0);
  Geometry(occurrence)->ReplacePoint(directional, 3, 0);
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  KOVRawCollint indices;
  EXPECT_EQ(S_OK, Probe::Import(TwoPorts(2, 0), indices));
  EXPECT_EQ((Indices{3, 4, 5, 6}), ToVector(indices));
  EXPECT_EQ("..DDPPD.", Kinds());
  EXPECT_TRUE(KOVComCmp(directional, PointAt(route, 3)));
  EXPECT_EQ((std::vector<double>{0, 100, 110, 120, 130, 170, 200, 500}), Xs());
}

// Without associative ends, a port with no port point yet stands on the route through its
// own point feature, which moves under the geometric route.
TEST_F(PortImport, WithoutAssociativeEndsThePortsOwnPointGoesOnTheRoute) {
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", false);
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("A", 130, -1)});
  Probe::Call call = OnePort(2, 0);
  call.keepStraight = 2;
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(call, indices));
  EXPECT_EQ(".....", Kinds());
  KOVISpecObject_var father;
  father.Attach(PointAt(route, 3)->GetFather());
  EXPECT_TRUE(KOVComCmp(father, Builder::GeomRouteOf(occurrence)));
  EXPECT_EQ((std::vector<double>{0, 100, 130, 400, 500}), Xs());
}

// ---------------------------------------------------------------- failures

struct FailureCase {
  const char* name;
  const char* call;
  int passes;        // the call goes through this many times first
  bool associative;  // "LA_WMZ_AssociativePipeEnds"
};

class Failures : public PortImport, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, LeaveTheModelAsItWas) {
  const FailureCase& c = GetParam();
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", c.associative);
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  const Probe::Call call = TwoPorts(2, 0);
  const std::string kinds = Kinds();
  const int features = Features();
  KOVStandIn::ArmFaultAfter(c.call, c.passes, FaultKind::Fail);
  KOVRawCollint indices;
  EXPECT_EQ(E_FAIL, Probe::Import(call, indices));
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(features, Features());
  EXPECT_EQ(kinds, Kinds());
  EXPECT_EQ(0, indices.Size());
  EXPECT_EQ(0, Copies());
}

INSTANTIATE_TEST_SUITE_P(
    Rigid, Failures,
    ::testing::Values(FailureCase{"ImportOfPortA", "KOVTevProdServices::Import", 0, true},
                      FailureCase{"ImportOfPortB", "KOVTevProdServices::Import", 1, true},
                      FailureCase{"PortPointA", "KOVIL3gFactory::CreatePortPoint", 0, true},
                      FailureCase{"PortPointB", "KOVIL3gFactory::CreatePortPoint", 1, true},
                      FailureCase{"DirectionOfA", "KOVIL3dPort::GetDirectionReference", 0, true},
                      FailureCase{"DirectionOfB", "KOVIL3dPort::GetDirectionReference", 1, true},
                      // Without associative ends the port's own point is put under the
                      // geometric route, and goes back.
                      FailureCase{"MovedPointA", "KOVIL3dPort::GetDirectionReference", 0, false},
                      FailureCase{"MovedPointB", "KOVIL3dPort::GetDirectionReference", 1, false},
                      // A route whose point count cannot be read would take the part at its
                      // start.
                      FailureCase{"PointCount", "KOVIL3gGeomRoute::GetNumberOfPoints", 0, true},
                      // A list that cannot go in takes the part's features back too.
                      FailureCase{"Insertion", "KOVIL3gGeomRoute::AddPoints", 0, true},
                      FailureCase{"InsertionOfMovedPoints", "KOVIL3gGeomRoute::AddPoints", 0,
                                  false}),
    KOVTest::CaseName());

TEST_F(PortImport, AFailureNeverDeletesAPortPointItReused) {
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  Probe::Call call = OnePort(2, 0);
  call.keepStraight = 2;
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(call, indices));
  const KOVISpecObject_var reused = PointAt(route, 3);
  call = TwoPorts(3, 0);
  const int features = Features();
  KOVStandIn::ArmFaultAfter("KOVTevProdServices::Import", 1, FaultKind::Fail);
  EXPECT_EQ(E_FAIL, Probe::Import(call, indices));
  KOVStandIn::DisarmAllFaults();
  EXPECT_TRUE(KOVComCmp(reused, PointAt(route, 3)));
  EXPECT_EQ(1, Copies());
  EXPECT_EQ(features, Features());
}

// The copy of port A is there from an earlier import, and answers as a geometry port but not
// as a feature: no port point can stand on it.
TEST_F(PortImport, AnImportedPortThatIsNoFeatureFails) {
  MakeRoute({0, 100, 400, 500});
  MakePart({Port("A", 130, -1), Port("B", 170, 1)});
  Probe::Call call = OnePort(2, 0);
  call.keepStraight = 2;
  KOVRawCollint indices;
  ASSERT_EQ(S_OK, Probe::Import(call, indices));
  KOVIDescendants_var set = Builder::ExternalReferences(occurrence);
  KOVListValKOVBaseUnknown_var copies;
  set->GetDirectChildren(nullptr, copies);
  ASSERT_EQ(1, copies.Size());
  const std::string kinds = Kinds();
  const int features = Features();
  KOVStandIn::Refuse(copies[1], IID_KOVISpecObject);
  EXPECT_EQ(E_FAIL, Probe::Import(TwoPorts(4, 0), indices));
  KOVStandIn::Answer(copies[1], IID_KOVISpecObject);
  EXPECT_EQ(0, indices.Size());
  EXPECT_EQ(kinds, Kinds());
  EXPECT_EQ(features, Features());
  EXPECT_EQ(1, Copies());
}

TEST_F(PortImport, MissingInputsFailWithNothingDone) {
  MakeRoute({0, 100});
  MakePart({Port("A", 130, -1)});
  auto bare = Spec({{0, 0, 0}, {100, 0, 0}});
  bare.withGeometry = false;
  const KOVIPLMNavOccurrence_var noGeometry = Rigid(bare);
  KOVRawCollint indices;
  indices.Append(7);
  for (int missing = 0; missing < 4; ++missing) {
    Probe::Call call = OnePort(1, 0);
    if (missing == 0)
      call.portA = NULL_var;
    if (missing == 1)
      call.occurrenceA = NULL_var;
    if (missing == 2)
      call.target = NULL_var;
    if (missing == 3) {
      call.route = noGeometry;
      call.target = Builder::PartOf(noGeometry);
    }
    EXPECT_EQ(E_FAIL, Probe::Import(call, indices)) << missing;
    // Refused at the door, the call leaves even the index list alone.
    if (missing < 3) {
      EXPECT_EQ(1, indices.Size());
    }
  }
  EXPECT_EQ("..", Kinds());
  EXPECT_EQ(0, Copies());
}

// ---------------------------------------------------------------- helpers of the stages

TEST_F(PortImport, ReverseListSkipsEmptyEntries) {
  MakeRoute({0, 100});
  KOVListValKOVISpecObject_var list;
  EXPECT_EQ(E_FAIL, Probe::Reverse(occurrence, list));
  list.Append(PointAt(route, 1));
  list.Append(KOVISpecObject_var());
  list.Append(PointAt(route, 2));
  EXPECT_EQ(S_OK, Probe::Reverse(occurrence, list));
  ASSERT_EQ(2, list.Size());
  EXPECT_TRUE(KOVComCmp(list[1], PointAt(route, 2)));
}

TEST_F(PortImport, BetweenTestLooksForPointsOutsideTheSphere) {
  MakeRoute({0, 100, 400, 500});
  KOVRawCollint inside, outside, zero;
  inside.Append(2);
  outside.Append(2);
  outside.Append(4);
  zero.Append(0);
  const KOVMathPoint a(0, 0, 0), b(400, 0, 0);
  EXPECT_EQ(1, Probe::Between(occurrence, a, b, inside));
  EXPECT_EQ(0, Probe::Between(occurrence, a, b, outside));
  EXPECT_EQ(1, Probe::Between(occurrence, a, b, zero));
}

}  // namespace
