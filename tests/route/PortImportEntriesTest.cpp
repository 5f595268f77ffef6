// The route-extremity import: another route's end point put onto the route at a node.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "KOVAL3dRoute.h"
#include "KOVIL3gGeomDirectionalPoint.h"
#include "KOVIPrtContainer.h"
#include "KOVIVrqParm.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3dPartPositionData.h"
#include "KOVL3dPortDataRoutePoint.h"
#include "KOVL3dPortDataSupportPort.h"
#include "KOVL3dPortDataTevPort.h"
#include "KOVParmDictionary.h"
#include "KOVTevPortServices.h"
#include "model/Builder.h"
#include "support/RouteScene.h"

// Exercises how a route takes in points from outside: another route's end, a support's elements, a
// part's port. The probe struct casts a route interface to its adapter and calls the separate
// import steps directly, while the entry tests go mainly through ImportPorts, which picks the step
// from the request's assigned port. Each fixture builds small routes with known coordinates, runs
// one call, then checks the result code, the reported indices and the points now standing there.
// Indices and nodes count from 1. An import changes the route it is given, so the table-driven
// tests build a new route for each case.
struct KOVAL3dRoutePortEntryProbe {
  static long ImportExtremity(KOVBaseUnknown* route, const KOVBaseUnknown_var& point,
                              const KOVIPLMNavOccurrence_var& other, const KOVBaseUnknown_var& part,
                              const KOVIPLMNavOccurrence_var& occurrence, int node, int mode,
                              KOVRawCollint& indices) {
    // The cast assumes the route is implemented by this adapter; a route of another kind would
    // give a null pointer here, and nothing checks for it.
    KOVIL3dRoute_var itf = route;
    auto* adapter = dynamic_cast<KOVAL3dRoute*>(itf.get());
    return adapter->ImportRouteExtremityToRoute(point, other, part, occurrence, node, indices, mode,
                                                1, 0);
  }
  // The five output arguments go straight through, so whatever GetPartData sets before it fails is
  // still visible to the test.
  static long PartData(KOVBaseUnknown* route, KOVL3dPartPositionData* request,
                       KOVIPLMNavOccurrence_var& firstOccurrence, KOVBaseUnknown_var& firstObject,
                       KOVIPLMNavOccurrence_var& secondOccurrence, KOVBaseUnknown_var& secondObject,
                       int& reversed) {
    KOVIL3dRoute_var itf = route;
    return dynamic_cast<KOVAL3dRoute*>(itf.get())->GetPartData(
        request, firstOccurrence, firstObject, secondOccurrence, secondObject, reversed);
  }
  // Imports port 1 of the support without a request, so a test can set the reverse flag and the
  // two lengths itself and see the points as the import step leaves them.
  static long ImportSupport(KOVBaseUnknown* route, KOVBaseUnknown* support, int node, int mode,
                            unsigned char sides, int keepStraight, int reverse,
                            KOVIVrqParm* firstLength, KOVIVrqParm* secondLength,
                            KOVRawCollint& indices) {
    KOVIL3dRoute_var itf = route;
    auto* adapter = dynamic_cast<KOVAL3dRoute*>(itf.get());
    KOVIPLMNavOccurrence_var supportOccurrence = support;
    KOVIPLMNavOccurrence_var routeOccurrence = route;
    // One value fills both side flags, so these tests cannot ask for a directional point on one
    // side only.
    unsigned char first = sides, second = sides;
    return adapter->ImportSupportPortToRoute(
        1, supportOccurrence, routeOccurrence, adapter->RoutePart(), node, indices, first, second,
        mode, firstLength, secondLength, reverse, 1, keepStraight, 1);
  }
  // Runs only the capping of directional point lengths, for the points at the given indices.
  static long AdjustLengths(KOVBaseUnknown* route, const KOVRawCollint& indices) {
    KOVIL3dRoute_var itf = route;
    return dynamic_cast<KOVAL3dRoute*>(itf.get())->AdjustDirPointLength(indices);
  }
};

namespace {

using Probe = KOVAL3dRoutePortEntryProbe;
using Strings = std::vector<std::string>;
using Indices = std::vector<int>;
using KOVStandIn::Builder;

// Imports the first point of a second route into a receiving route, and looks at both the index
// reported and the feature found at it.
class RouteExtremityImport : public KOVTest::RouteScene {
 protected:
  // The part feature of the route's geometric route's container.
  static KOVBaseUnknown_var PartOf(KOVBaseUnknown* occurrence) {
    // The part is reached from the geometric route through its container. GetFeatContainer and
    // GetPart hand back raw pointers, which Held takes over so that they are released.
    KOVISpecObject_var geometry = KOVISpecObject_var(KOVStandIn::Builder::GeomRouteOf(occurrence));
    KOVBaseUnknown* container = nullptr;
    geometry->GetFeatContainer(container);
    KOVIPrtContainer_var parts = KOVTest::Held(container);
    KOVISpecObject* part = nullptr;
    parts->GetPart(part);
    return KOVBaseUnknown_var(KOVTest::Held(part));
  }
  KOVIPLMNavOccurrence_var Receiving(bool flexible) {
    // Three nodes, so that 2 is an inner node, 3 the last one and 4 just out of range.
    const auto spec =
        Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(2000, 0, 0)});
    return flexible ? Flexible(spec) : Rigid(spec);
  }
  // The index reported and the point found there, named after the other route's end.
  void Import(KOVIPLMNavOccurrence* receiving, int node, int mode, long rc, int reported) {
    // The other route lies off the receiving one, at x = 0 from y = 500 to 1500; its point 1 is
    // the end handed to the import.
    KOVIPLMNavOccurrence_var other =
        Rigid(Spec({KOVMathPoint(0, 500, 0), KOVMathPoint(0, 1500, 0)}));
    KOVIL3dRoute_var otherRoute = other;
    KOVISpecObject_var end = PointAt(otherRoute, 1);
    KOVRawCollint indices;
    // A leftover entry shows that the import empties the list itself: afterwards the size must be
    // 0 on failure and 1 on success, never 2.
    indices.Append(99);
    KOVIPLMNavOccurrence_var occurrence = receiving;
    EXPECT_EQ(rc, Probe::ImportExtremity(receiving, end, other, PartOf(receiving), occurrence, node,
                                         mode, indices));
    // A refused import has no point to look up. The return leaves only this helper, so the caller
    // still checks the route's point count.
    if (FAILED(rc)) {
      EXPECT_EQ(0, indices.Size());
      return;
    }
    ASSERT_EQ(1, indices.Size());
    EXPECT_EQ(reported, indices[1]);
    KOVIL3dRoute_var route = receiving;
    KOVISpecObject_var there = PointAt(route, reported);
    // A failed assertion also ends only this helper; it is needed because the next line
    // dereferences the point.
    ASSERT_TRUE(there != NULL_var);
    EXPECT_NE(std::string::npos, there->GetName().ToUtf8().find("Pipe.Point.1"));
    EXPECT_FALSE(KOVComCmp(there, end));  // an imported copy
  }
};

// One row for a receiving route of three points. For a failing rc the reported index is not looked
// at, but the count is: it must still be 3.
struct ExtremityCase {
  const char* name;
  int node;
  int mode;
  long rc;
  int reported;
  int count;  // points after the import
};

TEST_F(RouteExtremityImport, AtTheNodeOnBothVariants) {
  // Mode 0 puts the point after the node only at the last node: node 3 gives index 4. At inner
  // node 2 the new point takes index 2 itself and the old one moves to 3. Mode 1 at node 3
  // replaces, so the count stays 3. Node -1 appends, while 0 and 4 are refused.
  const ExtremityCase cases[] = {
      {"last node, after it", 3, 0, S_OK, 4, 4},
      {"last node, in its place", 3, 1, S_OK, 3, 3},
      {"inner node, at its index", 2, 0, S_OK, 2, 4},
      {"append", -1, 0, S_OK, 4, 4},
      {"node 0", 0, 0, E_INVALIDARG, 0, 3},
      {"past the last node", 4, 0, E_INVALIDARG, 0, 3},
  };
  for (bool flexible : {false, true})
    for (const ExtremityCase& c : cases) {
      SCOPED_TRACE(std::string(flexible ? "flexible: " : "rigid: ") + c.name);
      KOVIPLMNavOccurrence_var receiving = Receiving(flexible);
      Import(receiving, c.node, c.mode, c.rc, c.reported);
      KOVIL3dRoute_var route = receiving;
      int count = 0;
      route->GetNumberOfPoints(count);
      EXPECT_EQ(c.count, count);
    }
}

TEST_F(RouteExtremityImport, IntoARouteWithoutPointsItIsAppendedWhateverItsUpdateGives) {
  for (bool updateFails : {false, true}) {
    SCOPED_TRACE(updateFails ? "update fails" : "update succeeds");
    // With no points there is no node 1 to replace, so node 1 with mode 1 still ends as an append,
    // reported at index 1.
    KOVIPLMNavOccurrence_var receiving = Rigid(Spec({}));
    // The optional lets one loop body run with and without the fault; it is destroyed at the end
    // of each pass, so a fault does not outlive its own pass.
    std::optional<KOVStandIn::ScopedFault> fault;
    if (updateFails)
      fault.emplace("KOVTevSpecUpdate::UpdateSP", KOVStandIn::FaultKind::Fail);
    Import(receiving, 1, 1, S_OK, 1);
    if (updateFails) {
      // Shows that the failing update was really reached. Without this check, S_OK could merely
      // mean that the update was never called.
      EXPECT_LT(0, KOVStandIn::FaultHits("KOVTevSpecUpdate::UpdateSP"));
    }
  }
}

TEST_F(RouteExtremityImport, MissingInputsAreRefused) {
  KOVIPLMNavOccurrence_var receiving = Receiving(false);
  KOVRawCollint indices;
  // The list is emptied even when the call is refused for its inputs.
  indices.Append(5);
  EXPECT_EQ(E_INVALIDARG, Probe::ImportExtremity(receiving, KOVBaseUnknown_var(), receiving,
                                                 PartOf(receiving), receiving, 1, 0, indices));
  EXPECT_EQ(0, indices.Size());
  KOVIL3dRoute_var route = receiving;
  KOVISpecObject_var point = PointAt(route, 1);
  // An occurrence that is a plain part and no route gives E_FAIL, whereas the missing point above
  // gives E_INVALIDARG.
  KOVIPLMNavOccurrence_var bare = builder.Part(root, "KOVBare", "Bare");
  EXPECT_EQ(E_FAIL, Probe::ImportExtremity(receiving, point, receiving, PartOf(receiving), bare, 1,
                                           0, indices));
}

// A directional point from the first point of a straight route toward its second, on a round
// section of diameter 100.
class DirPointLength : public KOVTest::RouteScene {};

TEST_F(DirPointLength, ANewDirectionalPointIsCappedAtItsFarPoint) {
  // The cap applies once the length reaches the next point. With the far point at 80, a length of
  // 100 becomes 80 / 2 = 40, since 1.1 times the section, 110, would still overshoot. With it at
  // 200, a length of 200 becomes 1.1 * 100 = 110. A length of 50 stops short of 200 and stays.
  struct Case {
    const char* name;
    double far;
    double length;
    double capped;
  } cases[] = {
      {"passes a near far point: half the distance", 80.0, 100.0, 40.0},
      {"reaches a far point: 1.1 times the section", 200.0, 200.0, 110.0},
      {"stops short: kept", 200.0, 50.0, 50.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVIPLMNavOccurrence_var occurrence =
        Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(c.far, 0, 0)}));
    KOVIL3dRoute_var route = occurrence;
    KOVISpecObject_var start = PointAt(route, 1);
    KOVISpecObject_var directional =
        KOVStandIn::Builder::DirectionalPoint(occurrence, start, {1, 0, 0}, c.length);
    // Inserted at 2, the directional point pushes the far point to index 3, where it is the point
    // after it that the capping measures against.
    ASSERT_EQ(S_OK, route->AddPoint(directional, 2, occurrence, 1, nullptr, 0));
    // The capping is told index 2 below, so the directional point must really stand there.
    ASSERT_TRUE(KOVComCmp(PointAt(route, 2), directional));
    KOVRawCollint indices;
    indices.Append(2);
    EXPECT_EQ(S_OK, Probe::AdjustLengths(occurrence, indices));
    KOVIL3gGeomDirectionalPoint_var view = directional;
    double length = 0.0;
    view->GetLength(length);
    EXPECT_NEAR(c.capped, length, 1e-9);
  }
}

TEST_F(DirPointLength, WithoutAPointAfterItNothingIsCapped) {
  KOVIPLMNavOccurrence_var occurrence = Rigid(Spec({KOVMathPoint(0, 0, 0)}));
  KOVIL3dRoute_var route = occurrence;
  KOVISpecObject_var directional =
      KOVStandIn::Builder::DirectionalPoint(occurrence, PointAt(route, 1), {1, 0, 0}, 100.0);
  // Node -1 appends, which makes the directional point the last one, at index 2, with nothing
  // following it.
  ASSERT_EQ(S_OK, route->AddPoint(directional, -1, occurrence, 1, nullptr, 0));
  KOVRawCollint indices;
  indices.Append(2);
  // The failed read of the point after it is the result.
  EXPECT_TRUE(FAILED(Probe::AdjustLengths(occurrence, indices)));
  KOVIL3gGeomDirectionalPoint_var view = directional;
  double length = 0.0;
  view->GetLength(length);
  EXPECT_NEAR(100.0, length, 1e-9);
}

// ------------------------------------------------------------------------------------ part data

class PartData : public KOVTest::RouteScene {
 protected:
  // A part with two ports 100 apart, placed around the origin. Only A gets an explicit direction;
  // B keeps the one a PortSpec starts with.
  KOVIPLMNavOccurrence_var Valve() {
    KOVStandIn::PortSpec a, b;
    a.name = "A";
    a.origin = KOVMathPoint(-50, 0, 0);
    a.direction = KOVMathVector(-1, 0, 0);
    b.name = "B";
    b.origin = KOVMathPoint(50, 0, 0);
    return builder.PartWithPorts(root, "Valve", "Valve", {a, b});
  }
  // What GetPartData gave back. The 7 in reversed is a value the call is not expected to produce,
  // so a later 0 proves that the call wrote it.
  struct Sides {
    long rc = E_FAIL;
    KOVIPLMNavOccurrence_var firstOccurrence, secondOccurrence;
    KOVBaseUnknown_var firstObject, secondObject;
    int reversed = 7;
  };
  // The part data of a request whose place-on port is a point of the route and whose one
  // assignment is the pair given (new descriptors, released here).
  Sides Read(KOVBaseUnknown* route, KOVL3dPortData* first, KOVL3dPortData* second) {
    KOVIPLMNavOccurrence_var occurrence = route;
    // Takes over both descriptors, so callers pass a fresh object and do not release it. The
    // second may be null, for an assignment with one side only.
    const auto firstHeld = KOVTest::Held(first);
    const auto secondHeld = KOVTest::Held(second);
    const auto placeOn = KOVTest::Held(new KOVL3dPortDataRoutePoint(occurrence, 2, 0.0));
    auto* request = new KOVL3dPartPositionData(placeOn);
    request->AssignPartPort(first, second, 0);
    Sides sides;
    sides.rc = Probe::PartData(route, request, sides.firstOccurrence, sides.firstObject,
                               sides.secondOccurrence, sides.secondObject, sides.reversed);
    // The request is a plain pointer and has to be released by hand. The results sit in smart
    // pointers inside Sides, so they outlast it.
    request->Release();
    return sides;
  }
};

TEST_F(PartData, PartPortsGiveTheirGeometryAndRouteEndsTheirPoint) {
  KOVIPLMNavOccurrence_var route =
      Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0), KOVMathPoint(2000, 0, 0)}));
  KOVIPLMNavOccurrence_var valve = Valve();
  const KOVListValKOVBaseUnknown_var ports = KOVStandIn::Builder::PortsOf(valve);
  KOVBaseUnknown* rawGeometry = nullptr;
  // The geometry of the second port is fetched independently, as the yardstick for what
  // GetPartData returns for that side.
  ASSERT_EQ(S_OK, KOVTevPortServices::GetPortGeometry(valve, ports[2], rawGeometry));
  KOVBaseUnknown_var geometry = KOVTest::Held(rawGeometry);

  Sides both = Read(route, new KOVL3dPortDataTevPort(valve, ports[1]),
                    new KOVL3dPortDataTevPort(valve, ports[2]));
  EXPECT_EQ(S_OK, both.rc);
  EXPECT_TRUE(KOVComCmp(both.firstOccurrence, valve));
  EXPECT_TRUE(KOVComCmp(both.secondOccurrence, valve));
  EXPECT_TRUE(KOVComCmp(both.secondObject, geometry));
  EXPECT_TRUE(both.firstObject != NULL_var);
  // Both sides belong to the same valve, so comparing occurrences cannot tell a mix-up; the first
  // object must differ from the second port's geometry.
  EXPECT_FALSE(KOVComCmp(both.firstObject, geometry));
  EXPECT_EQ(0, both.reversed);

  // The other route's last point stands for its end; an inner node without a port resolves to
  // nothing, and that is a failure with the first side already set.
  KOVIPLMNavOccurrence_var other = Rigid(Spec({KOVMathPoint(0, 500, 0), KOVMathPoint(0, 1500, 0)}));
  KOVIL3dRoute_var otherRoute = other;
  // Node 2 is the last point of this two-point route. The missing second side is no error: the
  // result is S_OK and the second object stays empty.
  Sides end = Read(route, new KOVL3dPortDataRoutePoint(other, 2, 0.0), nullptr);
  EXPECT_EQ(S_OK, end.rc);
  EXPECT_TRUE(KOVComCmp(end.firstOccurrence, other));
  EXPECT_TRUE(KOVComCmp(end.firstObject, PointAt(otherRoute, 2)));
  EXPECT_TRUE(end.secondObject == NULL_var);

  // Here the second side is given but cannot be resolved, because node 2 of the three-point route
  // is an inner one. Unlike an absent side, this gives E_FAIL.
  Sides inner = Read(route, new KOVL3dPortDataTevPort(valve, ports[1]),
                     new KOVL3dPortDataRoutePoint(route, 2, 0.0));
  EXPECT_EQ(E_FAIL, inner.rc);
  EXPECT_TRUE(KOVComCmp(inner.firstOccurrence, valve));
  EXPECT_TRUE(inner.secondObject == NULL_var);
}

TEST_F(PartData, NoRequestIsRefused) {
  KOVIPLMNavOccurrence_var route = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  // One occurrence and one object serve for both sides, since only the refusal is checked and no
  // output is read.
  KOVIPLMNavOccurrence_var occurrence;
  KOVBaseUnknown_var object;
  int reversed = 0;
  EXPECT_EQ(E_INVALIDARG,
            Probe::PartData(route, nullptr, occurrence, object, occurrence, object, reversed));
}

// ------------------------------------------------------------------------- the import entry

// A shoe whose one port rests on its elements at x = 300 and x = 320, and routes along X with
// a default bend radius of 100: a support's directional points are 110 long, the first at
// x = 190.
class ImportEntry : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    // The base scene is set up first, because the shoe is built with the builder and root it
    // provides.
    RouteScene::SetUp();
    shoe = builder.Part(root, "Shoe", "Shoe1");
    Builder::SupportElement(shoe, {300, 0, 0}, "A");
    Builder::SupportElement(shoe, {320, 0, 0}, "B");
  }
  KOVIPLMNavOccurrence_var Route(std::vector<KOVMathPoint> points, bool flexible = false) {
    // The 100 is the bend radius, from which the default directional length of 1.1 * 100 = 110
    // follows.
    auto spec = Spec(std::move(points), 100.0);
    return flexible ? Flexible(spec) : Rigid(spec);
  }
  // A request placing the assigned port (or the shoe's port) at the route's node.
  static KOVSmartPtr<KOVL3dPartPositionData> Request(KOVIPLMNavOccurrence* route, int node,
                                                     KOVL3dPortData* assigned) {
    const auto placeOn =
        KOVTest::Held<KOVL3dPortData>(new KOVL3dPortDataRoutePoint(route, node, 0.0));
    auto request = KOVTest::Held(new KOVL3dPartPositionData(placeOn));
    // Takes over the assigned descriptor, so callers hand in a fresh one and must not release it.
    const auto held = KOVTest::Held(assigned);
    request->AssignPartPort(assigned, nullptr, 0);
    return request;
  }
  long Import(KOVIPLMNavOccurrence* route, int node, KOVL3dPortData* assigned, int mode,
              int keepStraight, KOVRawCollint& indices) {
    KOVIL3dRoute_var itf = route;
    // No length parameters are passed, so directional points get their default length. The list is
    // handed on as it is, and what the entry does with old entries is left visible.
    return itf->ImportPorts(Request(route, node, assigned), indices, nullptr, mode, 1, keepStraight,
                            nullptr, 1, -1, nullptr);
  }
  // Gives a new descriptor on each call; it must go to Request or Import, which take it over.
  KOVL3dPortData* ShoePort() { return new KOVL3dPortDataSupportPort(shoe, 1); }
  // The route's lists count from 1 and the vector from 0; the order is kept.
  static Indices ToVector(const KOVRawCollint& list) {
    Indices out;
    for (int i = 1; i <= list.Size(); ++i)
      out.push_back(list[i]);
    return out;
  }
  // What stands at each index: "D" a directional point, "A" or "B" a copy of the shoe's
  // element, "." anything else.
  static std::string Kinds(KOVIL3dRoute* route, const Indices& indices) {
    std::string kinds;
    for (int index : indices) {
      // An index with no point behind it gives "?", so a stale or shifted index shows up as a
      // mismatch in the string instead of a crash.
      KOVISpecObject_var point = PointAt(route, index);
      if (point == NULL_var)
        kinds += "?";
      else if (KOVIL3gGeomDirectionalPoint_var(point) != NULL_var)
        kinds += "D";
      else if (const std::string name = point->GetName().ToUtf8();
               name.find("Shoe") != std::string::npos || name == "A" || name == "B")
        kinds += name.substr(name.size() - 1);
      else
        kinds += ".";
    }
    return kinds;
  }

  KOVIPLMNavOccurrence_var shoe;
};

TEST_F(ImportEntry, NoRequestFailsAndLeavesTheListAsItWas) {
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVIL3dRoute_var itf = route;
  KOVRawCollint indices;
  // Without a request the entry returns before touching the list, so the 7 survives. The extremity
  // import differs: it empties its list even when it refuses.
  indices.Append(7);
  EXPECT_EQ(E_FAIL, itf->ImportPorts(nullptr, indices, nullptr, 0, 1, 0, nullptr, 1, -1, nullptr));
  EXPECT_EQ(Indices{7}, ToVector(indices));
}

TEST_F(ImportEntry, ASupportAtNode3InBothPositionModes) {
  // Four points go in at node 3. Mode -1 puts them at 3 to 6 and pushes the node's own point to 7;
  // mode 0 leaves that point at 3 and puts them at 4 to 7.
  struct Case {
    const char* name;
    int mode;
    Indices reported;
    int node;  // where the node's point is then
  } cases[] = {
      {"before the node", -1, {3, 4, 5, 6}, 7},
      {"after the node", 0, {4, 5, 6, 7}, 3},
  };
  for (bool flexible : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(flexible ? "flexible: " : "rigid: ") + c.name);
      KOVIPLMNavOccurrence_var route =
          Route({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {600, 0, 0}, {900, 0, 0}}, flexible);
      KOVIL3dRoute_var itf = route;
      // The node's feature is remembered before the import, so that its new place can be checked
      // by identity and not by coordinates.
      KOVISpecObject_var node = PointAt(itf, 3);
      KOVRawCollint indices;
      ASSERT_EQ(S_OK, Import(route, 3, ShoePort(), c.mode, 1, indices));
      EXPECT_EQ(c.reported, ToVector(indices));
      EXPECT_EQ("DABD", Kinds(itf, ToVector(indices)));
      EXPECT_TRUE(KOVComCmp(PointAt(itf, c.node), node));
      int count = 0;
      itf->GetNumberOfPoints(count);
      // Five points before and four added; in neither mode is the node's point replaced.
      EXPECT_EQ(9, count);
    }
}

TEST_F(ImportEntry, SupportDirectionalPointsFollowTheKeepStraightMode) {
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {200, 0, 0}, {900, 0, 0}});
  KOVIL3dRoute_var itf = route;
  KOVRawCollint indices;
  // Keep-straight mode 2 brings no directional points, so only the two elements go in, right after
  // node 2.
  ASSERT_EQ(S_OK, Import(route, 2, ShoePort(), 0, 2, indices));
  EXPECT_EQ((Indices{3, 4}), ToVector(indices));
  EXPECT_EQ("AB", Kinds(itf, ToVector(indices)));

  // Both sides 110 long: 1.1 times the default bend radius, before the capping.
  KOVIPLMNavOccurrence_var other = Route({{0, 0, 0}, {200, 0, 0}, {900, 0, 0}});
  KOVRawCollint four;
  // Called past the entry, so the full default lengths can be measured: 300 - 110 = 190 before A
  // and 320 + 110 = 430 after B.
  ASSERT_EQ(S_OK, Probe::ImportSupport(other, shoe, 2, 0, 1, 1, 0, nullptr, nullptr, four));
  KOVIL3dRoute_var otherItf = other;
  EXPECT_EQ("DABD", Kinds(otherItf, ToVector(four)));
  KOVMathPoint first, last;
  KOVL3dGeometryServices::GetMathPoint(PointAt(otherItf, four[1]), first);
  KOVL3dGeometryServices::GetMathPoint(PointAt(otherItf, four[4]), last);
  EXPECT_NEAR(190.0, first.GetX(), 1e-9);
  EXPECT_NEAR(430.0, last.GetX(), 1e-9);

  // Reversed, the four come the other way round.
  KOVIPLMNavOccurrence_var reversed = Route({{0, 0, 0}, {200, 0, 0}, {900, 0, 0}});
  KOVRawCollint back;
  // The same call with only the reverse flag set, so the change of order can come from nothing
  // else.
  ASSERT_EQ(S_OK, Probe::ImportSupport(reversed, shoe, 2, 0, 1, 1, 1, nullptr, nullptr, back));
  KOVIL3dRoute_var reversedItf = reversed;
  EXPECT_EQ("DBAD", Kinds(reversedItf, ToVector(back)));
}

TEST_F(ImportEntry, TheRemovedCoordinatePointMovesTheIndicesAfterIt) {
  // The cases below pass keep-straight mode 0, which follows this application option; with it off
  // no directional points would come.
  Builder::SetMaintainStraight("KOVPiping", true, true);
  // Importing after node 3 first gives indices 4 to 7 and 4 + 4 = 8 points. When point 2 is
  // removed, everything behind it moves down by one, so the reported indices must become 3 to 6
  // and the count 7. The limit itself, 0.01, is not close enough for removal.
  struct Case {
    const char* name;
    double off;
    Indices reported;
    int count;
  } cases[] = {
      // The point at 2 goes: the four new points are at 3 to 6 now.
      {"0.009 away: removed", 0.009, {3, 4, 5, 6}, 7},
      {"0.01 away: kept", 0.01, {4, 5, 6, 7}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Point 2 shares x = 190 with the first directional point (300 - 110), so the distance between
    // them is exactly the y offset of the case.
    KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {190, c.off, 0}, {260, 0, 0}, {600, 0, 0}});
    KOVIL3dRoute_var itf = route;
    KOVRawCollint indices;
    ASSERT_EQ(S_OK, Import(route, 3, ShoePort(), 0, 0, indices));
    EXPECT_EQ(c.reported, ToVector(indices));
    EXPECT_EQ("DABD", Kinds(itf, ToVector(indices)));
    int count = 0;
    itf->GetNumberOfPoints(count);
    EXPECT_EQ(c.count, count);
  }
}

TEST_F(ImportEntry, APartPortOrAnotherRoutesEndGoesToItsOwnImport) {
  // With this setting an imported port gets a port point of its own on the route.
  Builder::SetVariable("Calderic", "LA_WMZ_AssociativePipeEnds", true);
  KOVStandIn::PortSpec a, b;
  a.name = "A";
  a.origin = KOVMathPoint(450, 0, 0);
  a.direction = KOVMathVector(-1, 0, 0);
  b.name = "B";
  b.origin = KOVMathPoint(550, 0, 0);
  KOVIPLMNavOccurrence_var valve = builder.PartWithPorts(root, "Valve", "Valve", {a, b});
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  KOVIL3dRoute_var itf = route;
  KOVRawCollint indices;
  auto request = Request(route, 2, new KOVL3dPortDataTevPort(valve, Builder::PortsOf(valve)[1]));
  ASSERT_EQ(S_OK, itf->ImportPorts(request, indices, nullptr, 0, 1, 2, nullptr, 1, -1, nullptr));
  // Only shows that the valve's port brought points in; their kinds and order are not checked
  // here.
  EXPECT_LT(0, indices.Size());

  // This route starts at (1000, 0, 0), where the receiving route's node 3 stands, so the two ends
  // meet.
  KOVIPLMNavOccurrence_var other = Route({{1000, 0, 0}, {1000, 800, 0}});
  KOVIPLMNavOccurrence_var receiving = Route({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  KOVIL3dRoute_var receivingItf = receiving;
  KOVRawCollint end;
  ASSERT_EQ(S_OK, Import(receiving, 3, new KOVL3dPortDataRoutePoint(other, 1, 0.0), 0, 2, end));
  // One point, placed after last node 3, as the extremity import does in mode 0.
  EXPECT_EQ(Indices{4}, ToVector(end));
}

// The x of the route's points at the indices.
std::vector<double> Xs(KOVIL3dRoute* route, const KOVRawCollint& indices) {
  // The values come in the order of the indices and are not sorted, so a reversed import shows as
  // falling x.
  std::vector<double> xs;
  for (int i = 1; i <= indices.Size(); ++i) {
    KOVMathPoint position;
    KOVL3dGeometryServices::GetMathPoint(KOVTest::PointAt(route, indices[i]), position);
    xs.push_back(position.GetX());
  }
  return xs;
}

TEST_F(ImportEntry, SupportLengthsComeFromTheirParametersAndChangeSidesWhenReversed) {
  // The parameters hold metres and the coordinates millimetres: 0.05 gives 50 and 0.02 gives 20.
  const auto first = KOVTest::Held(KOVParmDictionary::CreateLength("DirectionalLength", 0.05));
  const auto second = KOVTest::Held(KOVParmDictionary::CreateLength("DirectionalLength", 0.02));
  // The first length belongs to the first point inserted, not to element A. In order: 300 - 50 =
  // 250 and 320 + 20 = 340. Reversed, the list starts beyond B: 320 + 50 = 370, and ends before A:
  // 300 - 20 = 280.
  struct Case {
    const char* name;
    int reverse;
    std::vector<double> xs;
  } cases[] = {
      // A (300) and B (320) with 50 before A and 20 after B.
      {"in order", 0, {250, 300, 320, 340}},
      // The four come the other way round, and the lengths change sides with them.
      {"reversed", 1, {370, 320, 300, 280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {200, 0, 0}, {900, 0, 0}});
    KOVIL3dRoute_var itf = route;
    KOVRawCollint indices;
    ASSERT_EQ(S_OK,
              Probe::ImportSupport(route, shoe, 2, 0, 1, 1, c.reverse, first, second, indices));
    // Must hold before the loop below, which indexes the four expected values by position.
    ASSERT_EQ(4, indices.Size());
    const std::vector<double> xs = Xs(itf, indices);
    for (std::size_t i = 0; i < xs.size(); ++i)
      EXPECT_NEAR(c.xs[i], xs[i], 1e-9) << "point " << i + 1;
  }

  // Through the entry only the first length counts, for both sides.
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {200, 0, 0}, {900, 0, 0}});
  KOVIL3dRoute_var itf = route;
  KOVRawCollint indices;
  // The second length is passed as the last argument and has no effect on the points: the last one
  // lands at 320 + 50 = 370, not at 340.
  ASSERT_EQ(S_OK, itf->ImportPorts(Request(route, 2, ShoePort()), indices, first, 0, 1, 1, nullptr,
                                   1, -1, second));
  EXPECT_EQ((std::vector<double>{250, 300, 320, 370}), Xs(itf, indices));
}

TEST_F(ImportEntry, AnAssignedPortThatIsNeitherAPortNorASupportImportsNothing) {
  KOVIPLMNavOccurrence_var other = Route({{0, 500, 0}, {0, 1000, 0}, {0, 1500, 0}});
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {1000, 0, 0}});
  KOVIL3dRoute_var itf = route;
  KOVRawCollint indices;
  // Node 2 of the three-point route is an inner node, so it is no route end and carries no port.
  // The entry treats this as nothing to do and returns S_OK with no index and no new point.
  EXPECT_EQ(S_OK, Import(route, 1, new KOVL3dPortDataRoutePoint(other, 2, 0.0), 0, 2, indices));
  EXPECT_EQ(0, indices.Size());
  int count = 0;
  itf->GetNumberOfPoints(count);
  EXPECT_EQ(2, count);
}

TEST_F(ImportEntry, AFailedSupportImportLeavesAFlexibleRoutesSlackAlone) {
  KOVIPLMNavOccurrence_var route = Route({{0, 0, 0}, {200, 0, 0}, {900, 0, 0}}, true);
  KOVIL3dRoute_var itf = route;
  KOVRawCollint indices;
  // Building the route may already have written values, so the counters start again here and count
  // the imports alone.
  KOVStandIn::ResetCallCounts();
  {
    // The fault lives only inside these braces; the second import below runs without it on the
    // same, unchanged route.
    KOVStandIn::ScopedFault fault("KOVGetSupportServices::GetSupportServices",
                                  KOVStandIn::FaultKind::Fail);
    EXPECT_EQ(E_FAIL, Import(route, 2, ShoePort(), 0, 1, indices));
  }
  EXPECT_EQ(0, indices.Size());
  // A count of 0 means the failed import stopped before writing the slack. The successful import
  // at the end raises the same counter, which proves that this check would have noticed a write.
  EXPECT_EQ(0, KOVStandIn::CallCount("KOVTevSpecServices::SetExtDoubleValue"));
  int count = 0;
  itf->GetNumberOfPoints(count);
  EXPECT_EQ(3, count);
  // The import that succeeds does write it.
  EXPECT_EQ(S_OK, Import(route, 2, ShoePort(), 0, 1, indices));
  EXPECT_LT(0, KOVStandIn::CallCount("KOVTevSpecServices::SetExtDoubleValue"));
}

}  // namespace
