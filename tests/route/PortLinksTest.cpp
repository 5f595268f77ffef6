// Port links after a merge or a rebuild of the route's points: the part ports and supports of
// the other route imported again where their points now stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVL3dCreateGeoServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVL3dRouteNodeData.h"
#include "model/Builder.h"
#include "support/RouteScene.h"

namespace {

using KOVStandIn::Builder;
using Indices = std::vector<int>;

// Keeps the order of the values, which matters because the merge reads two such lists side by
// side: old index n of one belongs to the new index at the same place of the other.
KOVRawCollint Collection(const Indices& values) {
  KOVRawCollint list;
  for (int value : values)
    list.Append(value);
  return list;
}

// Two valves with one port each, at x = 500 and x = 1500, and a shoe whose port rests on its
// points at x = 2500 and x = 2520. The route with the nodes has, in order: 0, the first
// valve's port point, 1000, the second valve's, 2000, the shoe's two points, 3000.
class PortLinks : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
    first = Valve("Valve1", 500);
    second = Valve("Valve2", 1500);
    shoe = builder.Part(root, "Shoe", "Shoe1");
    // The order counts: one test imports these by hand, elements[0] for the point at 2500 and
    // elements[1] for the one at 2520. The other tests let the port import find them through the
    // shoe.
    elements = {Builder::SupportElement(shoe, {2500, 0, 0}, "A"),
                Builder::SupportElement(shoe, {2520, 0, 0}, "B")};
  }
  KOVIPLMNavOccurrence_var Valve(const std::string& name, double x) {
    // The part gets this single port and no other, so the first entry of PortsOf, which counts
    // from 1, is the port at x.
    KOVStandIn::PortSpec port;
    port.name = "P";
    port.origin = KOVMathPoint(x, 0, 0);
    return builder.PartWithPorts(root, "Valve", name, {port});
  }
  static std::vector<KOVMathPoint> Along(const std::vector<double>& xs) {
    std::vector<KOVMathPoint> points;
    for (double x : xs)
      points.emplace_back(x, 0, 0);
    return points;
  }
  // Imports the assigned port after the node, without directional points.
  static void Place(KOVIPLMNavOccurrence* route, int node, KOVL3dPortData* assigned) {
    const auto placeOn =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, 0.0));
    auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    // Callers pass an object fresh from new and keep no pointer to it. This handle ties it to the
    // scope of Place, so a caller must not go on using what it passed.
    const auto held = KOVTest::Held(assigned);
    request->AssignPartPort(assigned, nullptr, 0);
    KOVIL3dRoute_var itf = route;
    KOVRawCollint indices;
    // The sixth argument is 2 here and 1 in the tests that want directional points; the rest is
    // the same. A fatal assertion leaves only Place, not the test that called it, so WithNodes
    // checks the number of points afterwards.
    ASSERT_EQ(S_OK, itf->ImportPorts(request, indices, nullptr, 0, 1, 2, nullptr, 1, -1, nullptr));
  }
  KOVIPLMNavOccurrence_var WithNodes() {
    // The node numbers count what was imported before. The first port goes in after point 1, which
    // moves 1000 from 2 to 3; the second goes in after 3, which moves 2000 to 5; the shoe follows
    // after 5. Changing the order of the three calls means changing the numbers too.
    KOVIPLMNavOccurrence_var route = Rigid(Spec(Along({0, 1000, 2000, 3000})));
    Place(route, 1, new KOVL3dPortDataTevPort(first, Builder::PortsOf(first)[1]));
    Place(route, 3, new KOVL3dPortDataTevPort(second, Builder::PortsOf(second)[1]));
    Place(route, 5, new KOVL3dPortDataSupportPort(shoe, 1));
    // Four points, one for each valve and two for the shoe make 8. It is EXPECT and not ASSERT
    // because a fatal assertion cannot stand in a function that returns a value.
    EXPECT_EQ(8, Count(route));
    return route;
  }
  static int Count(KOVBaseUnknown* route) {
    KOVIL3dRoute_var itf = route;
    int count = 0;
    itf->GetNumberOfPoints(count);
    return count;
  }
  // The part the route's point at the index stands for a port of, or the support it rests on
  // (as its instance); null when neither.
  static KOVBaseUnknown_var Attached(KOVIPLMNavOccurrence* route, int index) {
    KOVIL3dRoute_var itf = route;
    KOVL3dRouteNodeData* raw = nullptr;
    // Part ports and supports are asked for separately. A failure here only means that the point
    // belongs to no part port, so the support is tried next, and raw stays null when that finds
    // nothing either.
    if (FAILED(itf->ListAssociatedNodes(index, route, raw))) {
      unsigned char found = 0;
      itf->ListAssociatedNodesForSupport(index, route, raw, found);
    }
    auto node = KOVTest::Held(raw);
    KOVIPrdObject_var product;
    if (node)
      node->GetRelatedSourceProduct(product);
    return KOVBaseUnknown_var(product.get());
  }
  // A support's node answers the instance and not the occurrence, so the shoe cannot be compared
  // directly as the valves are. The occurrence is taken to its instance first. A null instance
  // gives false, which lets Links and the tests pass in the answer of Attached unchecked.
  static bool IsInstanceOf(KOVBaseUnknown* instance, KOVIPLMNavOccurrence* occurrence) {
    KOVBaseUnknown* raw = nullptr;
    occurrence->GetRelatedInstance(raw);
    auto held = KOVTest::Held(raw);
    return instance && KOVComCmp(instance, held) == 1;
  }
  static double X(KOVIL3dRoute* route, int index) {
    KOVMathPoint position;
    // The routes here are laid out along X, so this one coordinate is enough to tell where a point
    // stands.
    KOVL3dGeometryServices::GetMathPoint(PointAt(route, index), position);
    return position.GetX();
  }
  // What each point of the route stands for: "1" and "2" the valves' ports, "S" the shoe, "."
  // nothing.
  std::string Links(KOVIPLMNavOccurrence* route) {
    // One character for each point, so the character at place n, counted from 1, is point n. With
    // WithNodes the result is ".1.2.SS.": the valves at 2 and 4, the shoe at 6 and 7. A point tied
    // to some other part shows as "?", so a wrong link cannot pass for a missing one.
    std::string links;
    for (int i = 1; i <= Count(route); ++i) {
      KOVBaseUnknown_var attached = Attached(route, i);
      if (attached == NULL_var)
        links += ".";
      else if (KOVComCmp(attached, first) == 1)
        links += "1";
      else if (KOVComCmp(attached, second) == 1)
        links += "2";
      else if (IsInstanceOf(attached, shoe))
        links += "S";
      else
        links += "?";
    }
    return links;
  }

  KOVIPLMNavOccurrence_var first, second, shoe;
  std::vector<KOVISpecObject_var> elements;
};

TEST_F(PortLinks, AMergedRoutesPortsAndSupportAreImportedAgainWhereTheyNowStand) {
  // The eight points of this route reappear in the other one behind its point at -1000, so old
  // index n becomes n + 1: the first valve's port at 2 belongs at 3, and the shoe's 6 and 7 belong
  // at 7 and 8.
  KOVIPLMNavOccurrence_var merged = WithNodes();
  ASSERT_EQ(".1.2.SS.", Links(merged));
  // The merge put the other route's points behind this route's first one, as plain points.
  KOVIPLMNavOccurrence_var route =
      Rigid(Spec(Along({-1000, 0, 500, 1000, 1500, 2000, 2500, 2520, 3000})));
  KOVIL3dRoute_var itf = route;
  // Without this check the test could pass on links that were there before the call.
  ASSERT_EQ(".........", Links(route));

  EXPECT_EQ(S_OK, itf->ManageMergePortLinks(merged, Collection({1, 2, 3, 4, 5, 6, 7, 8}),
                                            Collection({2, 3, 4, 5, 6, 7, 8, 9}), route, 1));
  EXPECT_EQ("..1.2.SS.", Links(route));
  // Each imported point takes the place of the plain one that stood there, so the count must not
  // grow. A port put in beside its plain point would give 10 or more.
  EXPECT_EQ(9, Count(route));
  const double xs[] = {-1000, 0, 500, 1000, 1500, 2000, 2500, 2520, 3000};
  for (int i = 1; i <= 9; ++i)
    EXPECT_NEAR(xs[i - 1], X(itf, i), 1e-6) << "point " << i;
  // A link alone does not show what kind of point it is; the valve's place must hold a real port
  // point.
  EXPECT_TRUE(KOVIL3gGeomPortPoint_var(PointAt(itf, 3)) != NULL_var);
  // A point taken out of its part has no father. This catches a route that still lists a point
  // which the import has already deleted.
  for (int i = 1; i <= 9; ++i)
    EXPECT_NE(nullptr, KOVTest::Held(PointAt(itf, i)->GetFather()).get()) << "point " << i;

  // Once more, over points that stand for the ports already.
  EXPECT_EQ(S_OK, itf->ManageMergePortLinks(merged, Collection({1, 2, 3, 4, 5, 6, 7, 8}),
                                            Collection({2, 3, 4, 5, 6, 7, 8, 9}), route, 1));
  // The second run has to remove the linked points of the first and import them anew, or leave
  // them, with the same outcome. The fathers are checked again because a point reused by the route
  // must not be deleted as an old one.
  EXPECT_EQ("..1.2.SS.", Links(route));
  for (int i = 1; i <= 9; ++i)
    EXPECT_NE(nullptr, KOVTest::Held(PointAt(itf, i)->GetFather()).get()) << "point " << i;
}

TEST_F(PortLinks, OnAnInsulatedRouteANodesPointsGoFromTheLastAndComeBackInPlace) {
  // The valve's port with its directional points.
  KOVIPLMNavOccurrence_var merged = Rigid(Spec(Along({0, 1000, 2000})));
  {
    const auto placeOn =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(merged, 1, 0.0));
    auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    const auto port =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(first, Builder::PortsOf(first)[1]));
    request->AssignPartPort(port, nullptr, 0);
    KOVRawCollint indices;
    ASSERT_EQ(S_OK, KOVIL3dRoute_var(merged)->ImportPorts(request, indices, nullptr, 0, 1, 1,
                                                          nullptr, 1, -1, nullptr));
  }
  KOVIL3dRoute_var mergedItf = merged;
  // The extra point in front shifts the whole merged route by one, which is why the new index
  // pushed below is i + 1.
  std::vector<double> xs{-1000};
  Indices olds, news, node;
  for (int i = 1; i <= Count(merged); ++i) {
    xs.push_back(X(mergedItf, i));
    olds.push_back(i);
    news.push_back(i + 1);
    if (Attached(merged, i) != NULL_var)
      node.push_back(i);
  }
  // The expectations below are built from a single node, so a second linked point would make
  // node[0] an arbitrary choice.
  ASSERT_EQ(1u, node.size());
  KOVL3dRouteNodeData* raw = nullptr;
  ASSERT_EQ(S_OK, mergedItf->ListAssociatedNodes(node[0], merged, raw));
  auto record = KOVTest::Held(raw);
  KOVRawCollint related, directional;
  record->GetRelatedPoints(related);
  record->GetRelatedDirectionalPoints(directional);
  ASSERT_LT(0, directional.Size());
  // The indices are those of the new route, hence i + 1, and run downwards, because taking out a
  // higher point leaves the lower indices valid. If the node's points were 2 and 3 on the merged
  // route, the list would be "4", "3". They are kept as text to match the journal's arguments.
  std::vector<std::string> removed;
  for (int i = Count(merged); i >= 1; --i)
    if (related.Locate(i) > 0 || directional.Locate(i) > 0)
      removed.push_back(std::to_string(i + 1));

  auto spec = Spec({});
  for (double x : xs)
    spec.points.emplace_back(x, 0, 0);
  spec.insulated = true;
  KOVIPLMNavOccurrence_var route = Rigid(spec);
  KOVIL3dRoute_var itf = route;
  // Clears away calls recorded while the routes were built, so that only the removals of the merge
  // are compared.
  KOVStandIn::ClearJournal();
  EXPECT_EQ(S_OK, itf->ManageMergePortLinks(merged, Collection(olds), Collection(news), route, 1));
  std::vector<std::string> journal;
  for (const auto& call : JournalOf("KOVIL3dInsulatedRoute::PointRemoved"))
    journal.push_back(call[0]);
  // Compares the order as well as the indices: the same points removed from the lowest up would
  // fail.
  EXPECT_EQ(removed, journal);
  EXPECT_EQ(static_cast<int>(xs.size()), Count(route));
  EXPECT_TRUE(Attached(route, node[0] + 1) != NULL_var);
  for (std::size_t i = 0; i < xs.size(); ++i)
    EXPECT_NEAR(xs[i], X(itf, static_cast<int>(i) + 1), 1e-6) << "point " << i + 1;
}

TEST_F(PortLinks, AMergedSupportsDirectionalPointComesBackOnItsSide) {
  struct Case {
    const char* name;
    int directional;  // where the directional point stands on the merged route
    std::string kinds;
  } cases[] = {
      {"before the support", 2, "..DSS."},
      {"after the support", 5, "..SSD."},
  };
  // The new route has one more point in front, so the expected kinds stand one place further on.
  // In the first case the directional point at 2 comes out at 3 and the shoe's copies at 4 and 5,
  // which gives "..DSS.".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shoe's copies on the merged route at 3 and 4 (2 and 3 when the point comes after),
    // with a directional point along X from the copy beside it.
    const bool before = c.directional == 2;
    KOVIPLMNavOccurrence_var merged =
        Rigid(Spec(Along(before ? std::vector<double>{0, 2400, 2500, 2520, 3000}
                                : std::vector<double>{0, 2500, 2520, 2620, 3000})));
    KOVIL3dRoute_var mergedItf = merged;
    const int a = before ? 3 : 2;
    for (int k = 0; k < 2; ++k) {
      KOVISpecObject_var copy =
          Builder::Import(elements[static_cast<std::size_t>(k)], shoe, merged);
      ASSERT_EQ(S_OK, mergedItf->ReplacePoint(copy, a + k, merged, 1, 0));
    }
    // The directional point has to start from the copy on its own side: the first one when it lies
    // before the support, the second when it lies after.
    KOVISpecObject_var start = PointAt(mergedItf, before ? a : a + 1);
    KOVISpecObject_var axis = Builder::PolylineCurve(merged, {{2500, 0, 0}, {2520, 0, 0}}, "Axis");
    KOVISpecObject* made = nullptr;
    // The axis gives only the direction, from 2500 to 2520, and the flag after the result selects
    // the side. For the point before the support, 100 back from 2500 is 2400, the x the merged
    // route was given at its second point.
    KOVL3dCreateGeoServices::CreateDirectionalPoint(Builder::GeomRouteOf(merged), start, axis,
                                                    100.0, made, before ? 1 : 0, 1);
    KOVISpecObject_var directional = KOVTest::Held(made);
    ASSERT_NE(nullptr, directional.get());
    ASSERT_EQ(S_OK, mergedItf->ReplacePoint(directional, c.directional, merged, 1, 0));

    std::vector<double> xs{-1000};
    Indices olds, news;
    for (int i = 1; i <= Count(merged); ++i) {
      xs.push_back(X(mergedItf, i));
      olds.push_back(i);
      news.push_back(i + 1);
    }
    auto spec = Spec({});
    for (double x : xs)
      spec.points.emplace_back(x, 0, 0);
    KOVIPLMNavOccurrence_var route = Rigid(spec);
    KOVIL3dRoute_var itf = route;
    // The result is left unchecked on purpose of the scene: no part port is involved, and a merge
    // of supports alone answers E_FAIL even when it has imported them. The points themselves are
    // the check.
    itf->ManageMergePortLinks(merged, Collection(olds), Collection(news), route, 1);
    std::string kinds;
    for (int i = 1; i <= Count(route); ++i) {
      KOVISpecObject_var point = PointAt(itf, i);
      kinds += KOVIL3gGeomDirectionalPoint_var(point) != NULL_var ? "D"
               : IsInstanceOf(Attached(route, i), shoe)           ? "S"
                                                                  : ".";
    }
    EXPECT_EQ(c.kinds, kinds);
    // Stops here on a wrong count, since the loop below asks for a point at every index of xs.
    ASSERT_EQ(static_cast<int>(xs.size()), Count(route));
    for (std::size_t i = 0; i < xs.size(); ++i)
      EXPECT_NEAR(xs[i], X(itf, static_cast<int>(i) + 1), 1e-6)
          << "point " << i + 1 << " " << c.name;
  }
}

TEST_F(PortLinks, AMergeOfSupportsAloneAnswersNoPartPortImport) {
  KOVIPLMNavOccurrence_var merged = Rigid(Spec(Along({0, 2000, 3000})));
  Place(merged, 2, new KOVL3dPortDataSupportPort(shoe, 1));
  // The shoe's two points went in after point 2, so the merged route has five points at these same
  // places, and each index maps to itself.
  KOVIPLMNavOccurrence_var route = Rigid(Spec(Along({0, 2000, 2500, 2520, 3000})));
  KOVIL3dRoute_var itf = route;
  // The answer speaks for the part port import only. The support is imported all the same, as the
  // links show, so a caller cannot read E_FAIL as "nothing changed".
  EXPECT_EQ(E_FAIL, itf->ManageMergePortLinks(merged, Collection({1, 2, 3, 4, 5}),
                                              Collection({1, 2, 3, 4, 5}), route, 1));
  EXPECT_EQ("..SS.", Links(route));
}

TEST_F(PortLinks, MergeIndexListsThatDoNotFitChangeNothing) {
  KOVIPLMNavOccurrence_var merged = WithNodes();
  KOVIPLMNavOccurrence_var route = Rigid(Spec(Along({0, 500, 1000})));
  KOVIL3dRoute_var itf = route;
  struct Case {
    const char* name;
    Indices olds, news;
  } cases[] = {
      {"sizes 3 and 4", {1, 2, 3}, {1, 2, 3, 4}},
      {"more than this route's points", {1, 2, 3, 4}, {1, 2, 3, 4}},
  };
  // The first case has lists of different lengths. In the second the lengths agree, but there are
  // four entries for a route of three points. Both must be refused before a point is touched, or
  // the links would no longer be "...".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(E_FAIL,
              itf->ManageMergePortLinks(merged, Collection(c.olds), Collection(c.news), route, 1));
    EXPECT_EQ("...", Links(route));
  }
  EXPECT_EQ(E_FAIL, itf->ManageMergePortLinks(KOVIPLMNavOccurrence_var(), Collection({1}),
                                              Collection({1}), route, 1));
}

TEST_F(PortLinks, UpdateReimportsTheReferenceNodesAndReplacesAPointWhosePortIsGone) {
  KOVIPLMNavOccurrence_var reference = WithNodes();
  // The same eight positions as the reference route, but as plain points, since the update matches
  // the two routes by index.
  KOVIPLMNavOccurrence_var route = Rigid(Spec(Along({0, 500, 1000, 1500, 2000, 2500, 2520, 3000})));
  KOVIL3dRoute_var itf = route;
  // At 3, where the reference route has no node, a port point on a point of its own.
  KOVISpecObject_var stray =
      Builder::PortPoint(route, Builder::Point(route, {1000, 0, 0}, "Stray"));
  ASSERT_EQ(S_OK, itf->ReplacePoint(stray, 3, route, 1, 0));
  // Kept to compare identity later: a new point at the same position would pass a check of
  // coordinates but not this one.
  KOVISpecObject_var plain = PointAt(itf, 8);

  EXPECT_EQ(S_OK, itf->UpdatePortLinks(KOVIL3dRoute_var(reference), route, 1, 8, route));
  EXPECT_EQ(".1.2.SS.", Links(route));
  EXPECT_EQ(8, Count(route));
  // The port point's place is taken by a plain point at the reference route's position, and
  // the port point is gone; the plain point at the end stays.
  KOVISpecObject_var third = PointAt(itf, 3);
  EXPECT_TRUE(KOVIL3gGeomPortPoint_var(third) == NULL_var);
  EXPECT_NEAR(1000.0, X(itf, 3), 1e-6);
  // The variable still holds the port point after the route has let it go, so it can be asked for
  // its father; none means that it was deleted from its part.
  EXPECT_EQ(nullptr, KOVTest::Held(stray->GetFather()).get());
  EXPECT_TRUE(KOVComCmp(PointAt(itf, 8), plain));
  for (int i = 1; i <= 8; ++i)
    EXPECT_NE(nullptr, KOVTest::Held(PointAt(itf, i)->GetFather()).get()) << "point " << i;

  // Once more, over points that already stand for the ports: the same links, and every point
  // still in its part.
  EXPECT_EQ(S_OK, itf->UpdatePortLinks(KOVIL3dRoute_var(reference), route, 1, 8, route));
  EXPECT_EQ(".1.2.SS.", Links(route));
  for (int i = 1; i <= 8; ++i)
    EXPECT_NE(nullptr, KOVTest::Held(PointAt(itf, i)->GetFather()).get()) << "point " << i;
}

TEST_F(PortLinks, UpdateReimportsASupportWithDirectionalPointsOnBothSides) {
  KOVIPLMNavOccurrence_var reference = Rigid(Spec(Along({0, 2000, 4000})));
  {
    const auto placeOn =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(reference, 2, 0.0));
    auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    const auto port = KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataSupportPort(shoe, 1));
    request->AssignPartPort(port, nullptr, 0);
    KOVRawCollint indices;
    ASSERT_EQ(S_OK, KOVIL3dRoute_var(reference)->ImportPorts(request, indices, nullptr, 0, 1, 1,
                                                             nullptr, 1, -1, nullptr));
    // Two support points and a directional point on each side make four. With the three the route
    // began with, that gives seven: the new ones at 3 to 6, the shoe's own at 4 and 5.
    ASSERT_EQ(4, indices.Size());
  }
  KOVIL3dRoute_var referenceItf = reference;
  ASSERT_EQ("...SS..", Links(reference));
  auto spec = Spec({});
  for (int i = 1; i <= 7; ++i)
    spec.points.emplace_back(X(referenceItf, i), 0, 0);
  KOVIPLMNavOccurrence_var route = Rigid(spec);
  KOVIL3dRoute_var itf = route;

  // The directional point before, the two support points and the directional point after go,
  // and the support comes back with both.
  EXPECT_EQ(S_OK, itf->UpdatePortLinks(referenceItf, route, 1, 7, route));
  EXPECT_EQ("...SS..", Links(route));
  EXPECT_EQ(7, Count(route));
  for (int i = 1; i <= 7; ++i)
    EXPECT_NEAR(X(referenceItf, i), X(itf, i), 1e-6) << "point " << i;
  // Links shows a directional point as "." just like a plain one, so the kind at 3 and 6 has to be
  // checked separately.
  EXPECT_TRUE(KOVIL3gGeomDirectionalPoint_var(PointAt(itf, 3)) != NULL_var);
  EXPECT_TRUE(KOVIL3gGeomDirectionalPoint_var(PointAt(itf, 6)) != NULL_var);
}

// The port import orders the port point and its directional point by the reference route:
// the same points come back, not necessarily in the same order.
TEST_F(PortLinks, UpdateReimportsAPortWithItsDirectionalPoint) {
  KOVIPLMNavOccurrence_var reference = Rigid(Spec(Along({0, 1000, 2000})));
  {
    const auto placeOn =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(reference, 1, 0.0));
    auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    const auto port =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(first, Builder::PortsOf(first)[1]));
    request->AssignPartPort(port, nullptr, 0);
    KOVRawCollint indices;
    ASSERT_EQ(S_OK, KOVIL3dRoute_var(reference)->ImportPorts(request, indices, nullptr, 0, 1, 1,
                                                             nullptr, 1, -1, nullptr));
  }
  KOVIL3dRoute_var referenceItf = reference;
  const int count = Count(reference);
  auto spec = Spec({});
  for (int i = 1; i <= count; ++i)
    spec.points.emplace_back(X(referenceItf, i), 0, 0);
  KOVIPLMNavOccurrence_var route = Rigid(spec);
  KOVIL3dRoute_var itf = route;
  EXPECT_EQ(S_OK, itf->UpdatePortLinks(referenceItf, route, 1, count, route));
  ASSERT_EQ(count, Count(route));
  // Sums a route up without regard to order: its sorted x values, how many points are directional
  // and how many are linked. Two routes with the same points in another order give the same
  // summary.
  const auto summary = [count](KOVIPLMNavOccurrence* occurrence) {
    KOVIL3dRoute_var of = occurrence;
    std::vector<double> xs;
    int directional = 0, linked = 0;
    for (int i = 1; i <= count; ++i) {
      xs.push_back(X(of, i));
      directional += KOVIL3gGeomDirectionalPoint_var(PointAt(of, i)) != NULL_var ? 1 : 0;
      linked += Attached(occurrence, i) != NULL_var ? 1 : 0;
    }
    std::sort(xs.begin(), xs.end());
    return std::make_tuple(xs, directional, linked);
  };
  const auto before = summary(reference);
  // Makes sure the reference really has one directional and one linked point; otherwise the
  // comparison would hold for two routes with neither.
  EXPECT_EQ(1, std::get<1>(before));
  EXPECT_EQ(1, std::get<2>(before));
  const auto after = summary(route);
  EXPECT_EQ(std::get<1>(before), std::get<1>(after));
  EXPECT_EQ(std::get<2>(before), std::get<2>(after));
  ASSERT_EQ(std::get<0>(before).size(), std::get<0>(after).size());
  for (std::size_t i = 0; i < std::get<0>(before).size(); ++i)
    EXPECT_NEAR(std::get<0>(before)[i], std::get<0>(after)[i], 1e-6);
}

// A hole port's two directional points, of different lengths, come back where they stood.
TEST_F(PortLinks, UpdateReimportsAHolePortWithItsTwoLengths) {
  KOVStandIn::PortSpec hole;
  hole.name = "H";
  hole.origin = KOVMathPoint(500, 0, 0);
  hole.geometryType = 2;
  KOVIPLMNavOccurrence_var plate = builder.PartWithPorts(root, "Plate", "Plate1", {hole});
  KOVIPLMNavOccurrence_var reference = Rigid(Spec(Along({0, 1000, 2000})));
  KOVIL3dRoute_var referenceItf = reference;
  {
    const auto placeOn =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(reference, 1, 0.0));
    auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    const auto port =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataTevPort(plate, Builder::PortsOf(plate)[1]));
    request->AssignPartPort(port, nullptr, 0);
    KOVRawCollint indices;
    ASSERT_EQ(S_OK, referenceItf->ImportPorts(request, indices, nullptr, 0, 1, 1, nullptr, 1, -1,
                                              nullptr));
  }
  const int count = Count(reference);
  std::vector<int> directional;
  for (int i = 1; i <= count; ++i)
    if (KOVIL3gGeomDirectionalPoint_var(PointAt(referenceItf, i)) != NULL_var)
      directional.push_back(i);
  ASSERT_EQ(2u, directional.size());
  // The lengths differ so that a mix-up shows. If the first point lies back from the port at 500
  // and the second ahead of it, they stand at 380 and 540; with the lengths swapped they would
  // stand at 460 and 620. Both are set before the positions are read, so the new route is built on
  // the changed ones.
  KOVIL3gGeomDirectionalPoint_var(PointAt(referenceItf, directional[0]))->SetLength(120.0);
  KOVIL3gGeomDirectionalPoint_var(PointAt(referenceItf, directional[1]))->SetLength(40.0);
  std::vector<double> before;
  auto spec = Spec({});
  for (int i = 1; i <= count; ++i) {
    before.push_back(X(referenceItf, i));
    spec.points.emplace_back(X(referenceItf, i), 0, 0);
  }
  KOVIPLMNavOccurrence_var route = Rigid(spec);
  KOVIL3dRoute_var itf = route;
  EXPECT_EQ(S_OK, itf->UpdatePortLinks(referenceItf, route, 1, count, route));
  ASSERT_EQ(count, Count(route));
  std::vector<double> after;
  for (int i = 1; i <= count; ++i)
    after.push_back(X(itf, i));
  // Sorted because the import may bring the points back in another order; only the set of
  // positions is compared.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  for (int i = 0; i < count; ++i)
    EXPECT_NEAR(before[static_cast<std::size_t>(i)], after[static_cast<std::size_t>(i)], 1e-6)
        << "point " << i + 1;
}

TEST_F(PortLinks, UpdateReplacesAPlainPointWhoseUpdateFails) {
  KOVIPLMNavOccurrence_var reference = Rigid(Spec(Along({0, 1000, 2000})));
  // The middle point is 100 off the reference route's, so its position afterwards tells whether it
  // was replaced: 1000 for a new point, 1100 for the old one.
  KOVIPLMNavOccurrence_var route = Rigid(Spec(Along({0, 1100, 2000})));
  KOVIL3dRoute_var itf = route;
  KOVISpecObject_var old = PointAt(itf, 2);
  {
    // The fault lasts until the closing brace, so the second update below runs without it.
    KOVStandIn::ScopedFault fault("KOVTevSpecUpdate::UpdateP", KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(S_OK, itf->UpdatePortLinks(KOVIL3dRoute_var(reference), route, 2, 2, route));
  }
  EXPECT_FALSE(KOVComCmp(PointAt(itf, 2), old));
  EXPECT_NEAR(1000.0, X(itf, 2), 1e-6);
  EXPECT_EQ(nullptr, KOVTest::Held(old->GetFather()).get());
  // Without the failure it stays.
  KOVISpecObject_var kept = PointAt(itf, 2);
  // With no port to import and no point to replace in the range, the answer is E_FAIL although no
  // step failed. What counts here is that the point is still the same object.
  EXPECT_EQ(E_FAIL, itf->UpdatePortLinks(KOVIL3dRoute_var(reference), route, 2, 2, route));
  EXPECT_TRUE(KOVComCmp(PointAt(itf, 2), kept));
}

TEST_F(PortLinks, UpdateRefusesRangesAndRoutesThatDoNotFit) {
  KOVIPLMNavOccurrence_var reference = Rigid(Spec(Along({0, 1000, 2000})));
  KOVIPLMNavOccurrence_var route = Rigid(Spec(Along({0, 1000, 2000})));
  KOVIPLMNavOccurrence_var longer = Rigid(Spec(Along({0, 1000, 2000, 3000})));
  KOVIL3dRoute_var itf = route;
  const KOVIL3dRoute_var referenceItf = reference;
  // Four refusals: a range that ends before it starts, one that runs past the three points, a
  // reference route with another number of points even though 1 to 3 exists on both, and no
  // reference route.
  EXPECT_EQ(E_FAIL, itf->UpdatePortLinks(referenceItf, route, 3, 2, route));
  EXPECT_EQ(E_FAIL, itf->UpdatePortLinks(referenceItf, route, 1, 4, route));
  EXPECT_EQ(E_FAIL, itf->UpdatePortLinks(KOVIL3dRoute_var(longer), route, 1, 3, route));
  EXPECT_EQ(E_FAIL, itf->UpdatePortLinks(KOVIL3dRoute_var(), route, 1, 3, route));
}

}  // namespace
