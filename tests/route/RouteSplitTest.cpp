// Splitting a route at its extremity points: the new routes made under the father with the
// old route's points, bend radii, parts, branches and end connections; the refusals before
// anything is made; and new routes given up on the way, which leave nothing behind.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "KOVIDescendants.h"
#include "KOVIL3dPart.h"
#include "KOVIL3gGeomRoute.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVITevRoute.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteNodeData.h"
#include "KOVL3dRouteServices.h"
#include "KOVOmbLifeCycleRootsBag.h"
#include "KOVParmDictionary.h"
#include "KOVTevProdServices.h"
#include "control/Faults.h"
#include "model/Builder.h"
#include "support/CaseName.h"
#include "support/RouteScene.h"

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::ScopedFault;

// What a split hands back.
struct Outcome {
  long rc = E_FAIL;
  int count = 0;
  KOVListValKOVBaseUnknown_var routes;
  KOVListValKOVUnicodeString specifications;
  KOVListValKOVBaseUnknown_var roots;
};

// Global positions of the route's points.
std::vector<KOVMathPoint> Positions(KOVBaseUnknown* routeOccurrence) {
  KOVIL3dRoute_var route = routeOccurrence;
  KOVListValKOVISpecObject_var points;
  route->GetAllPoints(points);
  std::vector<KOVMathPoint> out;
  for (const KOVISpecObject_var& point : points) {
    KOVMathPoint at;
    KOVL3dGeometryServices::GetMathPoint(point, at, routeOccurrence);
    out.push_back(at);
  }
  return out;
}
std::string Text(const std::vector<KOVMathPoint>& points) {
  std::string text;
  for (const KOVMathPoint& p : points) {
    text += '(';
    text += std::to_string(static_cast<int>(p.GetX()));
    text += ',';
    text += std::to_string(static_cast<int>(p.GetY()));
    text += ") ";
  }
  return text;
}

class RouteSplit : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
    parameters.Append(KOVTest::Held(
        KOVParmDictionary::CreateString(KOVUnicodeString("V_Standard"), KOVUnicodeString("ASME"))));
  }

  // A valve whose two ports lie on the route at the centre, along the direction.
  KOVIPLMNavOccurrence_var Valve(const KOVMathPoint& centre, const KOVMathVector& along) {
    PortSpec a, b;
    a.name = "A";
    a.origin = centre - 50.0 * along;
    a.direction = -1.0 * along;
    b.name = "B";
    b.origin = centre + 50.0 * along;
    b.direction = along;
    return builder.ApplicationPart(root, "Valve", "V" + std::to_string(++valves), "KOVPiping",
                                   {a, b});
  }

  // Places the valve on the segment from the node, at the distance, and marks the two points
  // its ports became, as a placement in marking mode does.
  void PlaceMarked(KOVBaseUnknown* routeOccurrence, int node, double distance,
                   KOVIPLMNavOccurrence* valve) {
    KOVIPLMNavOccurrence_var occurrence = routeOccurrence;
    KOVIL3dRoute_var route = routeOccurrence;
    const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(valve);
    const auto first = KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ports[1]));
    const auto second = KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(valve, ports[2]));
    const auto placeOn =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(occurrence, node, distance));
    const auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    ASSERT_EQ(S_OK, request->AssignPartPort(first, second, 0));
    KOVRawCollint indices;
    ASSERT_EQ(S_OK,
              route->ImportPorts(request, indices, nullptr, 0, 0, 2, nullptr, 1, -1, nullptr));
    for (int i = 1; i <= indices.Size(); ++i)
      Mark(PointAt(route, indices[i]));
  }
  static void Mark(const KOVISpecObject_var& point) {
    ASSERT_TRUE(point != NULL_var);
    point->SetInteger("RouteExtremityPoint", 1);
  }

  Outcome Split(KOVBaseUnknown* route, KOVBaseUnknown* father = nullptr,
                KOVIPLMNavOccurrence* active = nullptr) {
    Outcome out;
    KOVOmbLifeCycleRootsBag bag;
    out.rc = KOVL3dRouteServices::CreateRouteBetweenExtremityPoints(
        parameters, KOVBaseUnknown_var(route), father ? father : root.get(),
        active ? active : root.get(), KOVUnicodeString("KOVPiping"), bag, out.count, out.routes,
        out.specifications);
    bag.ListRoots(out.roots);
    return out;
  }

  static int ChildCount(KOVIPLMNavOccurrence* occurrence) {
    KOVListValKOVBaseUnknown_var children;
    occurrence->ListChildren(children);
    return children.Size();
  }

  KOVListValKOVBaseUnknown_var parameters;
  int valves = 0;
};

// The scene of the split: a route of 12 points, two valves placed on it in marking mode
// (points 2, 3 and 7, 8 marked), a branch on the stretch between them and its last point
// joined to another route's first point.
class MarkedRoute : public RouteSplit {
 protected:
  void SetUp() override {
    RouteSplit::SetUp();
    main = Build(KOVMathVector(0, 0, 0));
    before = Positions(main);
    ASSERT_EQ(12, static_cast<int>(before.size()));
  }

  // The marked route, shifted by the vector.
  KOVIPLMNavOccurrence_var Build(const KOVMathVector& shift) {
    std::vector<KOVMathPoint> points;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0},
                                                                     {2000, 0},
                                                                     {2000, 2000},
                                                                     {4000, 2000},
                                                                     {4000, 4000},
                                                                     {6000, 4000},
                                                                     {6000, 6000},
                                                                     {8000, 6000}})
      points.push_back(KOVMathPoint(x, y, 0) + shift);
    auto spec = Spec(points);
    spec.name = "Main";
    KOVIPLMNavOccurrence_var route = Rigid(spec);
    KOVIL3gGeomRoute_var geometry = Geometry(route);
    geometry->SetBendRadius(2, 300.0);
    geometry->SetBendRadius(5, 250.0);
    Builder::SetAttribute(route, "V_Standard", "ASME");
    PlaceMarked(route, 1, 1000, Valve(KOVMathPoint(1000, 0, 0) + shift, KOVMathVector(1, 0, 0)));
    PlaceMarked(route, 6, 1000, Valve(KOVMathPoint(4000, 3000, 0) + shift, KOVMathVector(0, 1, 0)));
    return route;
  }

  // A branch anchored on the main route's guide curve at the offset (metres) from the node.
  KOVIPLMNavOccurrence_var BranchAt(int node, double offset, const KOVMathPoint& far) {
    KOVStandIn::BranchSpec spec;
    spec.node = node;
    spec.offset = offset;
    spec.points = {far};
    spec.onGuideCurve = true;
    spec.insulated = false;
    return builder.Branch(root, main, spec);
  }
  // The route that the route's last point is joined to by a connection.
  KOVIPLMNavOccurrence_var JoinedAtTheEnd(KOVBaseUnknown* to = nullptr) {
    KOVIPLMNavOccurrence_var route = to ? KOVIPLMNavOccurrence_var(to) : main;
    const std::vector<KOVMathPoint> points = Positions(route);
    auto spec = Spec({points.back(), points.back() + KOVMathVector(1000, 0, 0)});
    spec.name = "Next";
    KOVIPLMNavOccurrence_var next = Rigid(spec);
    KOVIL3dRoute_var mainRoute = route, nextRoute = next;
    EXPECT_TRUE(Builder::Connect(route, PointAt(mainRoute, 12), next, PointAt(nextRoute, 1)) !=
                NULL_var);
    return next;
  }

  KOVIPLMNavOccurrence_var main;
  std::vector<KOVMathPoint> before;
};

void ExpectPositions(const std::vector<KOVMathPoint>& expected, KOVBaseUnknown* route) {
  const std::vector<KOVMathPoint> got = Positions(route);
  ASSERT_EQ(expected.size(), got.size()) << Text(got);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_LT(expected[i].DistanceTo(got[i]), 0.001) << "point " << i + 1;
}

// The part that the route's point is imported from, by its part number; "" for none.
std::string PartAt(KOVBaseUnknown* routeOccurrence, int index) {
  KOVIL3dRoute_var route = routeOccurrence;
  KOVL3dRouteNodeData* raw = nullptr;
  route->ListAssociatedNodes(index, KOVIPLMNavOccurrence_var(routeOccurrence), raw);
  const auto node = KOVTest::Held(raw);
  KOVIPrdObject_var product;
  if (node != NULL_var)
    node->GetRelatedSourceProduct(product);
  return product != NULL_var ? product->GetPartNumber().ToUtf8() : "";
}

// The feature the imported copy was made from, held; null for a feature that is no copy.
KOVBaseUnknown_var SourceOf(KOVBaseUnknown* copy) {
  KOVBaseUnknown *product = nullptr, *source = nullptr, *sourceProduct = nullptr;
  KOVTevProdServices::GetImportFeatureSourceShallow(copy, product, source, sourceProduct, 1, 1,
                                                    nullptr);
  KOVTest::Held(product);
  KOVTest::Held(sourceProduct);
  return KOVTest::Held(source);
}

KOVISpecObject_var GuideCurveOf(KOVBaseUnknown* routeOccurrence) {
  KOVISpecObject* curve = nullptr;
  KOVIL3gGeomRoute_var(Builder::GeomRouteOf(routeOccurrence))->GetGuideCurve(curve, 1);
  return KOVTest::Held(curve);
}

// How many features of the occurrence's part are copies of the feature.
int CopiesOf(KOVBaseUnknown* occurrence, KOVBaseUnknown* feature) {
  KOVIDescendants_var part = Builder::PartOf(occurrence);
  KOVListValKOVBaseUnknown_var all;
  part->GetAllChildren(nullptr, all);
  int copies = 0;
  for (const KOVBaseUnknown_var& child : all)
    if (KOVComCmp(SourceOf(child), feature))
      ++copies;
  return copies;
}

double RadiusAt(KOVBaseUnknown* routeOccurrence, int index) {
  double radius = -1.0;
  KOVIL3gGeomRoute_var(Builder::GeomRouteOf(routeOccurrence))->GetBendRadius(index, radius);
  return radius;
}

TEST_F(MarkedRoute, TheRunsBetweenMarkedPointsBecomeRoutesWithWhatHangsOnThem) {
  KOVIPLMNavOccurrence_var branch =
      BranchAt(4, 1.0, KOVMathPoint(3000, 1000, 0));  // on (2000, 0) -> (2000, 2000)
  ASSERT_TRUE(branch != NULL_var);
  KOVIPLMNavOccurrence_var next = JoinedAtTheEnd();
  EXPECT_EQ(1, CopiesOf(branch, GuideCurveOf(main)));
  const int children = ChildCount(root);
  const std::vector<std::string> oldNames = NamesOf(KOVIL3dRoute_var(main));

  const Outcome out = Split(main);
  ASSERT_EQ(S_OK, out.rc);
  ASSERT_EQ(3, out.routes.Size());
  EXPECT_EQ(3, out.count);
  EXPECT_EQ(3, out.roots.Size());
  EXPECT_EQ(children + 3, ChildCount(root));

  ExpectPositions({before[0], before[1]}, out.routes[1]);
  ExpectPositions({before[2], before[3], before[4], before[5], before[6]}, out.routes[2]);
  ExpectPositions({before[7], before[8], before[9], before[10], before[11]}, out.routes[3]);
  // Bend radii at the positions of the new routes, the default radius with them.
  EXPECT_NEAR(300.0, RadiusAt(out.routes[2], 2), 0.001);
  EXPECT_NEAR(250.0, RadiusAt(out.routes[3], 2), 0.001);
  double defaultRadius = 0.0;
  Geometry(out.routes[3])->GetDefaultBendRadius(defaultRadius);
  EXPECT_NEAR(150.0, defaultRadius, 0.001);

  // The valves hang between the new routes.
  EXPECT_EQ("", PartAt(out.routes[1], 1));
  EXPECT_EQ("V1", PartAt(out.routes[1], 2));
  EXPECT_EQ("V1", PartAt(out.routes[2], 1));
  EXPECT_EQ("V2", PartAt(out.routes[2], 5));
  EXPECT_EQ("V2", PartAt(out.routes[3], 1));

  // The new routes take the attributes the parameters name, and the part types.
  for (const KOVBaseUnknown_var& route : out.routes) {
    EXPECT_EQ("ASME", Builder::AttributeText(route, "V_Standard").value_or(""));
    EXPECT_EQ("Yes", Builder::AttributeText(route, "IfCalledFromKWLP").value_or(""));
  }

  // The branch now sits on the second route's guide curve, where it was.
  const KOVISpecObject_var onCurve = Builder::BranchPointOnCurve(branch, out.routes[2]);
  ASSERT_TRUE(onCurve != NULL_var);
  KOVMathPoint at;
  KOVL3dGeometryServices::GetMathPoint(onCurve, at, branch);
  EXPECT_LT(at.DistanceTo(KOVMathPoint(2000, 1000, 0)), 0.001);
  KOVIVrqParm* rawOffset = nullptr;
  KOVIRPFPointOnCurve_var(onCurve)->GetOffsetParameter(rawOffset);
  const KOVIVrqParm_var offset = KOVTest::Held(rawOffset);
  ASSERT_TRUE(offset != NULL_var);
  EXPECT_NEAR(1.0, offset->Value(), 1e-9);  // 1000 mm from the new route's point (2000, 0)
  KOVIRPFPointOnCurve_var anchored = onCurve;
  KOVISpecObject* rawCurve = nullptr;
  anchored->GetCurve(rawCurve);
  const KOVISpecObject_var curve = KOVTest::Held(rawCurve);
  EXPECT_TRUE(KOVComCmp(SourceOf(curve), GuideCurveOf(out.routes[2])));
  EXPECT_EQ(0, CopiesOf(branch, GuideCurveOf(main)));

  // The other route's end now follows the last new route's end.
  KOVIL3dRoute_var nextRoute = next;
  KOVBaseUnknown_var connected;
  int connectedIndex = 0;
  unsigned char through = 9;
  ASSERT_EQ(S_OK, nextRoute->IsConnected(1, connected, connectedIndex, 1, next, &through));
  EXPECT_TRUE(KOVComCmp(connected, out.routes[3]));
  EXPECT_EQ(5, connectedIndex);

  // The old route keeps its points where they were. Only its end changes: the other route,
  // moved onto the last new route, was detached from it there, and the old route's end point
  // that held the connection gave way to a plain point at its place.
  ExpectPositions(before, main);
  std::vector<std::string> detached = oldNames;
  detached.back() = "Point";
  EXPECT_EQ(detached, NamesOf(KOVIL3dRoute_var(main)));
  KOVBaseUnknown_var stillConnected;
  int stillIndex = 0;
  EXPECT_FALSE(SUCCEEDED(KOVIL3dRoute_var(main)->IsConnected(12, stillConnected, stillIndex, 1,
                                                             main, nullptr)) &&
               KOVComCmp(stillConnected, next));
}

TEST_F(RouteSplit, AnExtremityPointIsNeededAmongTwoOrMorePoints) {
  KOVIPLMNavOccurrence_var route =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(2000, 0, 0)}));
  KOVIL3dRoute_var itf = route;
  KOVListValKOVISpecObject_var all;
  itf->GetAllPoints(all);
  const auto list = [&](std::vector<int> indices, int marked) {
    KOVListValKOVISpecObject_var points;
    for (int index : indices)
      points.Append(index > 0 ? all[index] : KOVISpecObject_var());
    all[1]->SetInteger("RouteExtremityPoint", marked == 1 ? 1 : 0);
    all[2]->SetInteger("RouteExtremityPoint", marked == 2 ? 1 : 0);
    return points;
  };
  struct Case {
    const char* name;
    std::vector<int> indices;  // 0: an empty point
    int marked;                // the index of all marked, 0 for none
    long rc;
    int needed;  // 7: not written
  } cases[] = {
      {"no point", {}, 0, E_INVALIDARG, 7},
      {"one marked point", {1}, 1, E_INVALIDARG, 7},
      {"none marked", {1, 2, 3}, 0, S_OK, 0},
      {"one marked", {1, 2, 3}, 2, S_OK, 1},
      {"an empty point before the mark", {1, 0, 2}, 2, E_FAIL, 0},
      {"an empty point after the mark", {2, 0, 3}, 2, S_OK, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned char needed = 7;
    EXPECT_EQ(c.rc,
              KOVL3dRouteServices::CheckIfNeedToCreateANewRoute(list(c.indices, c.marked), needed));
    EXPECT_EQ(c.needed, needed);
  }
}

TEST_F(MarkedRoute, RefusalsMakeNothing) {
  KOVIPLMNavOccurrence_var lone = Rigid(Spec({KOVMathPoint(0, 0, 0)}));
  KOVIPLMNavOccurrence_var unmarked = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(10, 0, 0)}));
  KOVIPLMNavOccurrence_var unit = builder.Part(root, "Unit", "Unit");
  struct Case {
    const char* name;
    std::function<long()> split;
    long rc;
  };
  Outcome out;
  KOVOmbLifeCycleRootsBag bag;
  const auto call = [&](const KOVListValKOVBaseUnknown_var& given, KOVBaseUnknown* route,
                        KOVBaseUnknown* father, const char* application) {
    return KOVL3dRouteServices::CreateRouteBetweenExtremityPoints(
        given, KOVBaseUnknown_var(route), father, root, KOVUnicodeString(application), bag,
        out.count, out.routes, out.specifications);
  };
  const KOVListValKOVBaseUnknown_var none;
  const Case cases[] = {
      {"an empty parameter list", [&] { return call(none, main, root, "KOVPiping"); }, S_OK},
      {"parameters that cannot be read",
       [&] {
         ScopedFault fault("KOVIVrqParm::GetName", FaultKind::Raise);
         return call(parameters, main, root, "KOVPiping");
       },
       E_FAIL},
      {"no father", [&] { return call(parameters, main, nullptr, "KOVPiping"); }, E_INVALIDARG},
      {"no route", [&] { return call(parameters, nullptr, root, "KOVPiping"); }, E_INVALIDARG},
      {"a father that is no product",
       [&] { return call(parameters, main, Builder::PartOf(main), "KOVPiping"); }, E_FAIL},
      {"a father without a reference product",
       [&] {
         ScopedFault fault("KOVIPrdObject::GetReferenceProduct", FaultKind::Fail);
         return call(parameters, main, unit, "KOVPiping");
       },
       E_FAIL},
      {"a route of one point", [&] { return call(parameters, lone, root, "KOVPiping"); }, E_FAIL},
      {"no extremity point", [&] { return call(parameters, unmarked, root, "KOVPiping"); }, E_FAIL},
      {"no factory for the discipline",
       [&] { return call(parameters, main, root, "KOVElectrical"); }, E_FAIL},
  };
  const int children = ChildCount(root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rc, c.split());
    EXPECT_EQ(0, out.count);
    EXPECT_EQ(0, out.routes.Size());
    EXPECT_EQ(0, bag.Size());
    EXPECT_EQ(children, ChildCount(root));
  }
}

TEST_F(MarkedRoute, ARouteGivenUpOnTheWayLeavesNothingAndTheSplitFails) {
  const int children = ChildCount(root);
  // The second route's product is made; its occurrence cannot be had.
  KOVStandIn::ArmFaultAfter("KOVTevProdServices::GetOccWithRespectToPathOfActiveOcc", 1,
                            FaultKind::Fail);
  const Outcome out = Split(main);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(E_FAIL, out.rc);
  // The walk goes on after the run's first point: the next route starts at point 4.
  ASSERT_EQ(3, out.routes.Size());
  EXPECT_EQ(3, out.count);
  EXPECT_EQ(3, out.roots.Size());
  EXPECT_EQ(children + 3, ChildCount(root));
  ExpectPositions({before[0], before[1]}, out.routes[1]);
  ExpectPositions({before[3], before[4], before[5], before[6]}, out.routes[2]);
  ExpectPositions({before[7], before[8], before[9], before[10], before[11]}, out.routes[3]);
}

TEST_F(MarkedRoute, AFailureInsideTheSecondRouteEndsTheSplitWithTheFirstKept) {
  const int children = ChildCount(root);
  // After the second route's product: the active occurrence gives no path.
  KOVStandIn::ArmFaultAfter("KOVIPrdObject::GetRelatedObject", 1, FaultKind::Fail);
  const Outcome out = Split(main);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(E_FAIL, out.rc);
  ASSERT_EQ(1, out.routes.Size());
  EXPECT_EQ(1, out.count);
  EXPECT_EQ(1, out.roots.Size());
  EXPECT_EQ(children + 1, ChildCount(root));
  ExpectPositions({before[0], before[1]}, out.routes[1]);
}

TEST_F(MarkedRoute, AFactoryThatFailsMakesNothingAndTheNextRouteStartsOnePointOn) {
  KOVStandIn::ArmFault("KOVITevPhysFactory::CreateRouteProduct", FaultKind::Fail,
                       KOVStandIn::FaultCount::Once);
  const Outcome out = Split(main);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(E_FAIL, out.rc);
  ASSERT_EQ(3, out.routes.Size());
  EXPECT_EQ(3, out.count);
  // The first run then starts at the first valve's first port and ends at its second.
  ExpectPositions({before[1], before[2]}, out.routes[1]);
  ExpectPositions({before[3], before[4], before[5], before[6]}, out.routes[2]);
}

TEST_F(MarkedRoute, TheSpecificationIsListedOnceAndGivenToEveryRoute) {
  Builder::SetAttribute(main, "V_PipeSpecification", "A1");
  KOVIL3dPart_var part = Builder::PartOf(main);
  KOVUnicodeString specification;
  KOVIL3dPart_var(main)->GetSpecification(specification);
  const Outcome out = Split(main);
  ASSERT_EQ(S_OK, out.rc);
  if (specification.IsNull())
    GTEST_SKIP() << "the piping application names no specification attribute";
  ASSERT_EQ(1, out.specifications.Size());
  EXPECT_EQ(specification, out.specifications[1]);
  for (const KOVBaseUnknown_var& route : out.routes) {
    KOVUnicodeString given;
    KOVIL3dPart_var(route)->GetSpecification(given);
    EXPECT_EQ(specification, given);
  }
}

TEST_F(RouteSplit, AMarkOnlyOnTheLastPointGivesOneRouteOfAllPoints) {
  KOVIPLMNavOccurrence_var route =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(1000, 1000, 0)}));
  KOVIL3dRoute_var itf = route;
  Mark(PointAt(itf, 3));
  const std::vector<KOVMathPoint> points = Positions(route);
  const Outcome out = Split(route);
  ASSERT_EQ(S_OK, out.rc);
  ASSERT_EQ(1, out.routes.Size());
  ExpectPositions(points, out.routes[1]);
}

// A connection of the old route's end that cannot be made again on the new route: the route
// stays finished and updated, and the split fails so that the old route is kept.
TEST_F(MarkedRoute, AnEndConnectionNotMadeAgainFailsTheSplit) {
  // The last port listing of a split is the lookup of the last new route's extremity port,
  // made to join the other route's end to it again: counted on a twin scene, failed here.
  const KOVIPLMNavOccurrence_var twin = Build(KOVMathVector(0, 0, 5000));
  JoinedAtTheEnd(twin);
  KOVStandIn::ResetCallCounts();
  ASSERT_EQ(S_OK, Split(twin).rc);
  const int listings = KOVStandIn::CallCount("KOVITevPorts::ListPorts");
  ASSERT_GT(listings, 0);

  KOVIPLMNavOccurrence_var next = JoinedAtTheEnd();
  const std::vector<KOVMathPoint> nextBefore = Positions(next);
  KOVStandIn::ArmFaultAfter("KOVITevPorts::ListPorts", listings - 1, FaultKind::Fail);
  const Outcome out = Split(main);
  KOVStandIn::DisarmAllFaults();
  EXPECT_EQ(E_FAIL, out.rc);
  ASSERT_EQ(3, out.routes.Size());
  EXPECT_EQ(3, out.count);
  ExpectPositions({before[7], before[8], before[9], before[10], before[11]}, out.routes[3]);
  // The other route is as it was: its end still joined to the old route only.
  KOVIL3dRoute_var nextRoute = next;
  const std::vector<std::string> names{"Next.Point.1", "Next.Point.2"};
  EXPECT_EQ(names, NamesOf(nextRoute));
}

// A branch extremity past the start of the run that lies on no segment of the new route is not
// listed, and its branch keeps the copies of the old route's curve and point it stands on.
TEST_F(MarkedRoute, ABranchOnNoSegmentOfTheNewRouteKeepsItsCopies) {
  KOVIPLMNavOccurrence_var branch = BranchAt(4, 1.0, KOVMathPoint(3000, 1000, 0));
  ASSERT_TRUE(branch != NULL_var);
  // A route of one point has no segment.
  KOVIPLMNavOccurrence_var elsewhere = Rigid(Spec({KOVMathPoint(0, 5000, 0)}));
  KOVIPLMNavOccurrence_var covering =
      Rigid(Spec({KOVMathPoint(2000, 0, 0), KOVMathPoint(2000, 2000, 0)}));
  KOVListValKOVISpecObject_var points;
  KOVListValKOVBaseUnknown_var routes;
  KOVRawCollint segments;
  ASSERT_EQ(1, CopiesOf(branch, GuideCurveOf(main)));
  KOVL3dRouteServices::FindBranchPipesToConnectToNewRoute(
      KOVIL3dRoute_var(main), KOVIL3dRoute_var(elsewhere), 3, 7, points, routes, segments);
  EXPECT_EQ(0, points.Size());
  EXPECT_EQ(0, segments.Size());
  EXPECT_EQ(1, CopiesOf(branch, GuideCurveOf(main)));

  // On a route that covers it, the extremity is listed with its segment and the copies go.
  KOVL3dRouteServices::FindBranchPipesToConnectToNewRoute(
      KOVIL3dRoute_var(main), KOVIL3dRoute_var(covering), 3, 7, points, routes, segments);
  ASSERT_EQ(1, points.Size());
  EXPECT_EQ(1, segments[1]);
  EXPECT_TRUE(KOVComCmp(routes[routes.Size()], branch));
  EXPECT_EQ(0, CopiesOf(branch, GuideCurveOf(main)));
}

TEST_F(MarkedRoute, BranchHandOverListsOfOtherSizesAreRefused) {
  KOVIPLMNavOccurrence_var branch = BranchAt(4, 1.0, KOVMathPoint(3000, 1000, 0));
  KOVListValKOVISpecObject_var points;
  points.Append(Builder::BranchPointOnCurve(branch, main));
  KOVListValKOVBaseUnknown_var routes;
  KOVRawCollint segments;
  segments.Append(1);
  KOVITevRoute_var tev = main;
  EXPECT_EQ(E_INVALIDARG, KOVL3dRouteServices::ManageBranchPipes(tev, KOVIL3dRoute_var(main),
                                                                 points, routes, segments));
  EXPECT_EQ(1, CopiesOf(branch, GuideCurveOf(main)));
}

// The old route's last point taken from another route's first point: that route follows the
// old route by construction, and nothing is imported into it.
TEST_F(MarkedRoute, AnEndTakenFromAnotherRouteImportsNothingIntoIt) {
  auto spec = Spec({KOVMathPoint(8000, 6000, 0), KOVMathPoint(9000, 6000, 0)});
  spec.name = "Next";
  KOVIPLMNavOccurrence_var next = Rigid(spec);
  const auto end = KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(next, 1, 0.0));
  const auto placeOn = KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(main, 12, 0.0));
  const auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
  ASSERT_EQ(S_OK, request->AssignPartPort(end, nullptr, 0));
  KOVRawCollint indices;
  KOVIL3dRoute_var mainRoute = main;
  ASSERT_EQ(S_OK,
            mainRoute->ImportPorts(request, indices, nullptr, 1, 0, 2, nullptr, 1, -1, nullptr));
  KOVBaseUnknown_var connected;
  int connectedIndex = 0;
  unsigned char through = 9;
  // A port point on the imported end, as the route's own import of a route end makes it.
  const KOVISpecObject_var portPoint = Builder::PortPoint(main, PointAt(mainRoute, 12));
  ASSERT_EQ(S_OK, Geometry(main)->ReplacePoint(portPoint, 12, 1));
  ASSERT_EQ(S_OK, mainRoute->IsConnected(12, connected, connectedIndex, 1, main, &through));
  ASSERT_EQ(0, through);
  KOVIL3dRoute_var nextRoute = next;
  const std::vector<std::string> names = NamesOf(nextRoute);

  const Outcome out = Split(main);
  EXPECT_EQ(S_OK, out.rc);
  EXPECT_EQ(3, out.routes.Size());
  EXPECT_EQ(names, NamesOf(nextRoute));
}

// A clamp the route runs through (two hole ports of two-point type) in a run that starts
// after a valve: its ports are ordered against the new route's point where they are imported
// (the run's first point, beside the valve), not against the old route's point of that index,
// which lies past the clamp, and the new route runs on without turning back.
TEST_F(RouteSplit, AHoledPartInARunIsImportedAgainstTheNewRoutesPoint) {
  KOVIPLMNavOccurrence_var route =
      Rigid(Spec({KOVMathPoint(0, 10, 0), KOVMathPoint(0, 500, 0), KOVMathPoint(3000, 500, 0),
                  KOVMathPoint(3000, 0, 0), KOVMathPoint(0, 0, 0)}));
  PlaceMarked(route, 4, 1000, Valve(KOVMathPoint(2000, 0, 0), KOVMathVector(-1, 0, 0)));
  PortSpec a, b;
  a.name = "A";
  a.origin = KOVMathPoint(1050, 0, 0);
  a.direction = KOVMathVector(1, 0, 0);
  a.geometryType = 2;
  b.name = "B";
  b.origin = KOVMathPoint(950, 0, 0);
  b.direction = KOVMathVector(-1, 0, 0);
  b.geometryType = 2;
  KOVIPLMNavOccurrence_var clamp =
      builder.ApplicationPart(root, "Clamp", "Clamp", "KOVPiping", {a, b});
  const KOVListValKOVBaseUnknown_var ports = Builder::PortsOf(clamp);
  for (const KOVBaseUnknown_var& port : ports)
    Builder::SetTevPortKind(port, 4);
  KOVIPLMNavOccurrence_var occurrence = route;
  const auto first = KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(clamp, ports[1]));
  const auto second = KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(clamp, ports[2]));
  const auto placeOn =
      KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(occurrence, 6, 1000));
  const auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
  ASSERT_EQ(S_OK, request->AssignPartPort(first, second, 0));
  KOVRawCollint indices;
  KOVIL3dRoute_var itf = route;
  ASSERT_EQ(S_OK, itf->ImportPorts(request, indices, nullptr, 0, 0, 2, nullptr, 1, -1, nullptr));

  const Outcome out = Split(route);
  ASSERT_EQ(S_OK, out.rc);
  ASSERT_EQ(2, out.routes.Size());
  const std::vector<KOVMathPoint> run = Positions(out.routes[2]);
  ASSERT_GE(run.size(), 4u);
  EXPECT_EQ("V1", PartAt(out.routes[2], 1));
  for (std::size_t i = 1; i < run.size(); ++i)
    EXPECT_LE(run[i].GetX(), run[i - 1].GetX() + 0.001) << "point " << i + 1 << ": " << Text(run);
  for (std::size_t i = 2; i < run.size(); ++i)
    EXPECT_EQ("Clamp", PartAt(out.routes[2], static_cast<int>(i))) << "point " << i;
}

}  // namespace
