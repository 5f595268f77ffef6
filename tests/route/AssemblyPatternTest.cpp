// The assembly-pattern services: the reference mode and reference-rule status of a duplicated
// part or route, the repair of a duplicate route's points, the mirror decision, the symmetry
// planes of parts and supports, and the mirror of rigid and flexible routes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "KOVDictionary.h"
#include "KOVError.h"
#include "KOVIFluFlexCurveServices.h"
#include "KOVIFluMovable.h"
#include "KOVIL3dPart.h"
#include "KOVIL3dRoute.h"
#include "KOVIL3gGeomPortPoint.h"
#include "KOVIL3gParallelPoint.h"
#include "KOVIMechanicalImportInternal.h"
#include "KOVIMovable.h"
#include "KOVIRPFDirection.h"
#include "KOVIRPFPointCoord.h"
#include "KOVIRPFPointOnCurve.h"
#include "KOVIRPFPointOnPlane.h"
#include "KOVIRPFSpline.h"
#include "KOVL3dAssemblyPatternServices.h"
#include "KOVL3dGeometryServices.h"
#include "KOVL3gParallelPointData.h"
#include "KOVListPtrKOVMathPoint.h"
#include "KOVTevPortServices.h"
#include "control/Faults.h"
#include "control/ObjectControl.h"
#include "model/Builder.h"
#include "support/Held.h"
#include "support/RouteScene.h"
#include "support/Values.h"

// The tests' view of the private helpers.
struct KOVL3dAssemblyPatternServicesProbe {
  static long CheckIfPlaner(KOVListValKOVMathPoint& points, KOVListValKOVMathLine& first,
                            KOVListValKOVMathLine& second, unsigned char& planar,
                            KOVMathPlane& plane) {
    return KOVL3dAssemblyPatternServices::_CheckIfPlaner(points, first, second, planar, plane);
  }
};

namespace {

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::ScopedFault;
using Probe = KOVL3dAssemblyPatternServicesProbe;

// "KeepParallelLinksAfterSymmetry" defined for the scope.
struct KeepParallelLinks {
  KeepParallelLinks() { setenv("KeepParallelLinksAfterSymmetry", "1", 1); }
  ~KeepParallelLinks() { unsetenv("KeepParallelLinksAfterSymmetry"); }
  KeepParallelLinks(const KeepParallelLinks&) = delete;
  KeepParallelLinks& operator=(const KeepParallelLinks&) = delete;
};

class AssemblyPattern : public KOVTest::RouteScene {
 protected:
  KOVIPLMNavOccurrence_var Valve(const std::string& name, const std::string& mode) {
    KOVIPLMNavOccurrence_var part = builder.Part(root, "Valve", name);
    Builder::SetApplication(part, "KOVPiping");
    if (!mode.empty())
      Builder::SetAttribute(part, "V_ReferenceMode", mode);
    return part;
  }
  // A pipe of three points whose middle point is a translation of its first one (no
  // coordinate point).
  KOVIPLMNavOccurrence_var PipeWithTranslation(const std::string& name, double dx) {
    KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
    spec.name = name;
    KOVIPLMNavOccurrence_var pipe = Rigid(spec);
    KOVIL3gGeomRoute_var geometry = Geometry(pipe);
    const KOVIL3dRoute_var route(pipe);
    KOVISpecObject_var moved = Builder::Translation(pipe, PointAt(route, 1), {dx, 0, 0});
    {
      const KOVStandIn::StandInScope standInScope;
      geometry->ReplacePoint(moved, 2, 0);
    }
    return pipe;
  }
  static KOVMathPoint Coordinates(KOVIL3dRoute* route, int index) {
    KOVMathPoint coordinates;
    KOVL3dGeometryServices::GetMathPoint(PointAt(route, index), coordinates);
    return coordinates;
  }
  // A pipe of three points whose points become parallel points following the master's three,
  // chained after the given previous slave point when there is one.
  KOVIPLMNavOccurrence_var Slave(KOVIPLMNavOccurrence* master, const std::string& name,
                                 KOVISpecObject* previous = nullptr) {
    KOVStandIn::RouteSpec spec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
    spec.name = name;
    spec.position = KOVTest::Translated(0, 0, 500);
    KOVIPLMNavOccurrence_var slave = Rigid(spec);
    const KOVIL3dRoute_var masterRoute(master);
    const KOVIL3dRoute_var slaveRoute(slave);
    KOVL3gParallelPointData data;
    data.SetAlgoDetailsForParallelPoint(100.0, 1, 2);
    KOVListValKOVBaseUnknown_var masterPoints, nextMasters, created;
    std::vector<KOVMathPoint> at;
    for (int i = 1; i <= 3; ++i) {
      masterPoints.Append(KOVBaseUnknown_var(PointAt(masterRoute, i).get()));
      if (i > 1)
        nextMasters.Append(KOVBaseUnknown_var(PointAt(masterRoute, i).get()));
      at.emplace_back(100.0 * i, 100.0, 0.0);
    }
    KOVListPtrKOVMathPoint coordinates;
    for (KOVMathPoint& point : at)
      coordinates.Append(&point);
    EXPECT_EQ(S_OK,
              slaveRoute->CreateParallelRoutePtsWithLink(masterRoute, &data, previous, coordinates,
                                                         masterPoints, nextMasters, created));
    EXPECT_EQ(3, created.Size());
    const KOVStandIn::StandInScope standInScope;
    for (int i = 1; i <= created.Size(); ++i)
      Geometry(slave)->ReplacePoint(KOVISpecObject_var(created[i]), i, 0);
    return slave;
  }
  // Cuts the link of the parallel point's current master reference.
  static void CutMasterLink(KOVIL3dRoute* route, int index) {
    KOVISpecObject* raw = nullptr;
    KOVIL3gParallelPoint_var(PointAt(route, index))->GetCurrentMasterExtRef(raw);
    const KOVISpecObject_var reference = KOVTest::Held(raw);
    ASSERT_EQ(S_OK, KOVIMechanicalImportInternal_var(reference)->BreakImportLink());
  }
  static KOVBaseUnknown_var PortGeometry(KOVBaseUnknown* product, KOVBaseUnknown* port) {
    KOVBaseUnknown* geometry = nullptr;
    KOVTevPortServices::GetPortGeometry(product, port, geometry);
    return KOVTest::Held(geometry);
  }
  // Point index of the route becomes a port point on the other's port number (from 1).
  static void StandOnPort(KOVBaseUnknown* route, int index, KOVBaseUnknown* other, int port) {
    const KOVISpecObject_var copy = Builder::Import(
        KOVISpecObject_var(PortGeometry(other, Builder::PortsOf(other)[port]).get()), other, route);
    ASSERT_NE(nullptr, copy.get());
    const KOVIL3dRoute_var layoutRoute(route);
    ASSERT_EQ(S_OK, layoutRoute->ReplacePoint(Builder::PortPoint(route, copy), index,
                                              KOVBaseUnknown_var(route), 1, 0));
  }
  static std::string Mode(KOVBaseUnknown* occurrence) {
    return Builder::AttributeText(occurrence, "V_ReferenceMode").value_or("<none>");
  }
};

// ------------------------------------------------------------------ reference-rule status

TEST_F(AssemblyPattern, PartStatusFollowsTheFlagThenTheReferenceMode) {
  struct Case {
    unsigned char flag;
    const char* mode;
    int status;
  };
  const Case cases[] = {{0, "", 1}, {0, "Reuse", 1}, {0, "NewFrom", 0}, {1, "Reuse", 0}};
  for (const Case& c : cases) {
    KOVIPLMNavOccurrence_var part = Valve("Valve", c.mode);
    ASSERT_TRUE(Builder::SetRefRuleFlag(part, c.flag));
    int status = -1;
    EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::GetRefRuleStatusForPart(
                        KOVPLMOccurrenceWrapper(part), status));
    EXPECT_EQ(c.status, status) << "flag " << int(c.flag) << " mode '" << c.mode << "'";
  }
}

TEST_F(AssemblyPattern, RouteStatusIsOneForReuseAlone) {
  const std::pair<const char*, int> cases[] = {{"Reuse", 1}, {"NewFrom", 0}, {"reuse", 0}, {"", 0}};
  for (const auto& [mode, expected] : cases) {
    KOVIPLMNavOccurrence_var pipe = Rigid(Spec({{0, 0, 0}, {100, 0, 0}}));
    Builder::SetApplication(pipe, "KOVPiping");
    if (*mode)
      Builder::SetAttribute(pipe, "V_ReferenceMode", mode);
    int status = -1;
    EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::GetRefRuleStatusForRoute(
                        KOVPLMOccurrenceWrapper(pipe), status));
    EXPECT_EQ(expected, status) << mode;
  }
  // A root occurrence has no instance.
  int status = -1;
  EXPECT_EQ(E_FAIL, KOVL3dAssemblyPatternServices::GetRefRuleStatusForRoute(
                        KOVPLMOccurrenceWrapper(root), status));
  EXPECT_EQ(0, status);
}

// ------------------------------------------------------------------ duplicate post-processing

TEST_F(AssemblyPattern, DuplicatedPartTakesTheSourceModeOrNewFrom) {
  KOVIPLMNavOccurrence_var source = Valve("Source", "Reuse");
  KOVIPLMNavOccurrence_var copy = Valve("Copy", "NewFrom");
  KOVPLMOccurrenceWrapper duplicate(copy);
  EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                      KOVPLMOccurrenceWrapper(source), duplicate));
  EXPECT_EQ("Reuse", Mode(copy));
  // The repair ends at once for a part.
  EXPECT_EQ(E_FAIL, KOVL3dAssemblyPatternServices::ResolveIsolatedNodePoints(
                        KOVPLMOccurrenceWrapper(source), duplicate));

  KOVIPLMNavOccurrence_var unread = Valve("Unread", "");
  EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                      KOVPLMOccurrenceWrapper(unread), duplicate));
  EXPECT_EQ("NewFrom", Mode(copy));
}

TEST_F(AssemblyPattern, RepairRejectsWhatItCannotCompare) {
  KOVIPLMNavOccurrence_var three = PipeWithTranslation("Three", 500);
  KOVIPLMNavOccurrence_var two = Rigid(Spec({{0, 0, 0}, {100, 0, 0}}));
  const std::vector<std::string> before = NamesOf(KOVIL3dRoute_var(two));
  struct Case {
    KOVPLMOccurrenceWrapper source;
    KOVPLMOccurrenceWrapper duplicate;
    long repair;
  };
  Case cases[] = {
      {KOVPLMOccurrenceWrapper(), KOVPLMOccurrenceWrapper(two), E_INVALIDARG},
      {KOVPLMOccurrenceWrapper(three), KOVPLMOccurrenceWrapper(), E_INVALIDARG},
      {KOVPLMOccurrenceWrapper(three), KOVPLMOccurrenceWrapper(two), E_INVALIDARG},
      {KOVPLMOccurrenceWrapper(Valve("Valve", "")), KOVPLMOccurrenceWrapper(two), E_FAIL},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.repair,
              KOVL3dAssemblyPatternServices::ResolveIsolatedNodePoints(c.source, c.duplicate));
    EXPECT_EQ(S_OK,
              KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(c.source, c.duplicate));
  }
  EXPECT_EQ(before, NamesOf(KOVIL3dRoute_var(two)));
}

TEST_F(AssemblyPattern, PointOfNoCoordinatesBecomesACoordinatePointAtTheSourcePlace) {
  KOVIPLMNavOccurrence_var source = PipeWithTranslation("Source", 400);
  KOVIPLMNavOccurrence_var copy = PipeWithTranslation("Copy", 700);
  const KOVIL3dRoute_var copyRoute(copy);
  const KOVISpecObject_var first = PointAt(copyRoute, 1);
  const KOVISpecObject_var last = PointAt(copyRoute, 3);
  KOVPLMOccurrenceWrapper duplicate(copy);
  EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                      KOVPLMOccurrenceWrapper(source), duplicate));
  // The copy's own coordinate points stay; its translation is replaced.
  EXPECT_EQ(first, PointAt(copyRoute, 1));
  EXPECT_EQ(last, PointAt(copyRoute, 3));
  EXPECT_NE(nullptr, KOVIRPFPointCoord_var(PointAt(copyRoute, 2)).get());
  EXPECT_TRUE(KOVTest::Near(KOVMathPoint(400, 0, 0), Coordinates(copyRoute, 2)));
}

// Point 2 of both pipes lies on a curve: imported from a rail into the pipe's part (a link that
// survives the copy) or a curve of the pipe's own part (a broken one).
TEST_F(AssemblyPattern, PointOnACurveIsKeptWhileItsCurveIsAnImport) {
  for (const bool imported : {true, false}) {
    KOVIPLMNavOccurrence_var rail = builder.Part(root, "Rail", "Rail");
    const KOVISpecObject_var railCurve =
        Builder::PolylineCurve(rail, {{0, 100, 0}, {1000, 100, 0}}, "RailCurve");
    const auto onCurve = [&](const std::string& name) {
      KOVIPLMNavOccurrence_var pipe = Rigid(Spec({{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}));
      const KOVISpecObject_var curve =
          imported ? Builder::Import(railCurve, rail, pipe)
                   : Builder::PolylineCurve(pipe, {{0, 100, 0}, {1000, 100, 0}}, name);
      const KOVISpecObject_var start = Builder::Point(pipe, {0, 100, 0}, "Start");
      const KOVISpecObject_var point = Builder::PointOnCurve(pipe, curve, start, 0.3);
      const KOVStandIn::StandInScope standInScope;
      Geometry(pipe)->ReplacePoint(point, 2, 0);
      return pipe;
    };
    KOVIPLMNavOccurrence_var source = onCurve("SourceCurve");
    KOVIPLMNavOccurrence_var copy = onCurve("CopyCurve");
    const KOVIL3dRoute_var copyRoute(copy);
    const KOVISpecObject_var before = PointAt(copyRoute, 2);
    KOVPLMOccurrenceWrapper duplicate(copy);
    EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                        KOVPLMOccurrenceWrapper(source), duplicate));
    EXPECT_EQ(imported, PointAt(copyRoute, 2) == before) << (imported ? "imported" : "own curve");
    if (!imported) {
      EXPECT_NE(nullptr, KOVIRPFPointCoord_var(PointAt(copyRoute, 2)).get());
    }
  }
}

// The host's duplicate of a parallel slave, moved off it, keeps its links to the master. Without
// "KeepParallelLinksAfterSymmetry" every parallel point becomes a coordinate point at the
// source point's place; with it, only the points whose master cannot be traced back, and the
// kept point just before such a point.
TEST_F(AssemblyPattern, ParallelPointsOfADuplicateKeepTheirLinksOnlyWhenAskedAndTraced) {
  struct Case {
    const char* what;
    bool keep;
    int cut;                     // the point whose master link is cut, 0 none
    std::vector<bool> replaced;  // for points 1 to 3
  };
  const Case cases[] = {
      {"links not kept", false, 0, {true, true, true}},
      {"links not kept, one cut", false, 3, {true, true, true}},
      {"links kept", true, 0, {false, false, false}},
      {"links kept, the third cut", true, 3, {false, true, true}},
      {"links kept, the first cut", true, 1, {true, false, false}},
  };
  KOVStandIn::RouteSpec masterSpec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  masterSpec.name = "Master";
  KOVIPLMNavOccurrence_var master = Rigid(masterSpec);
  for (const Case& c : cases) {
    KOVIPLMNavOccurrence_var source = Slave(master, "Source");
    Builder::SetApplication(source, "KOVPiping");
    Builder::SetAttribute(source, "V_ReferenceMode", "Reuse");
    KOVIPLMNavOccurrence_var copy =
        builder.DuplicateRoute(root, source, KOVTest::Translated(0, 2000, 0), "Copy", {master});
    const KOVIL3dRoute_var sourceRoute(source);
    const KOVIL3dRoute_var copyRoute(copy);
    if (c.cut)
      CutMasterLink(copyRoute, c.cut);
    std::vector<KOVISpecObject_var> before;
    for (int i = 1; i <= 3; ++i)
      before.push_back(PointAt(copyRoute, i));
    KOVPLMOccurrenceWrapper duplicate(copy);
    {
      std::optional<KeepParallelLinks> keep;
      if (c.keep)
        keep.emplace();
      EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                          KOVPLMOccurrenceWrapper(source), duplicate))
          << c.what;
    }
    EXPECT_EQ("Reuse", Mode(copy)) << c.what;
    for (int i = 1; i <= 3; ++i) {
      const KOVISpecObject_var point = PointAt(copyRoute, i);
      const std::size_t k = static_cast<std::size_t>(i - 1);
      EXPECT_EQ(c.replaced[k], point != before[k]) << c.what << " point " << i;
      if (!c.replaced[k])
        continue;
      EXPECT_NE(nullptr, KOVIRPFPointCoord_var(point).get()) << c.what << " point " << i;
      EXPECT_TRUE(KOVTest::Near(Coordinates(sourceRoute, i), Coordinates(copyRoute, i)))
          << c.what << " point " << i;
    }
  }
}

// Both pipes run from one valve's port to another's. In the duplicate the link to the second
// valve did not survive: that node becomes a coordinate point at the source's place, the node
// still linked to the first valve stays.
TEST_F(AssemblyPattern, PortNodeWhoseLinkIsCutBecomesACoordinatePoint) {
  KOVStandIn::PortSpec port;
  port.name = "V.1";
  KOVIPLMNavOccurrence_var first = builder.PartWithPorts(root, "Valve", "First", {port});
  KOVIPLMNavOccurrence_var second =
      builder.PartWithPorts(root, "Valve", "Second", {port}, KOVTest::Translated(1000, 500, 0));
  const auto pipe = [&] {
    KOVIPLMNavOccurrence_var made =
        Rigid(Spec({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {1000, 500, 0}}));
    StandOnPort(made, 1, first, 1);
    StandOnPort(made, 4, second, 1);
    return made;
  };
  KOVIPLMNavOccurrence_var source = pipe();
  KOVIPLMNavOccurrence_var copy = pipe();
  const KOVIL3dRoute_var sourceRoute(source);
  const KOVIL3dRoute_var copyRoute(copy);
  KOVISpecObject* raw = nullptr;
  KOVIL3gGeomPortPoint_var(PointAt(copyRoute, 4))->GetUnderlyingPoint(raw);
  ASSERT_EQ(S_OK, KOVIMechanicalImportInternal_var(KOVTest::Held(raw))->BreakImportLink());
  std::vector<KOVISpecObject_var> before;
  for (int i = 1; i <= 4; ++i)
    before.push_back(PointAt(copyRoute, i));
  KOVPLMOccurrenceWrapper duplicate(copy);
  EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                      KOVPLMOccurrenceWrapper(source), duplicate));
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(before[static_cast<std::size_t>(i - 1)], PointAt(copyRoute, i)) << "point " << i;
  EXPECT_NE(nullptr, KOVIRPFPointCoord_var(PointAt(copyRoute, 4)).get());
  EXPECT_TRUE(KOVTest::Near(Coordinates(sourceRoute, 4), Coordinates(copyRoute, 4)));
}

// The host's duplicate of a pipe between two valves, moved off the source: its port nodes
// stand on copies whose links to the valves are cut, its translation is a coordinate point.
// After the post-processing every point of the duplicate is a coordinate point where the
// source's stands in its own frame, the one that was one already is kept, and the duplicate
// has the source's reference mode.
TEST_F(AssemblyPattern, HostDuplicateLosesItsLinksAndGetsCoordinatePoints) {
  KOVStandIn::PortSpec port;
  port.name = "V.1";
  KOVIPLMNavOccurrence_var first = builder.PartWithPorts(root, "Valve", "First", {port});
  KOVIPLMNavOccurrence_var second =
      builder.PartWithPorts(root, "Valve", "Second", {port}, KOVTest::Translated(1000, 500, 0));
  KOVIPLMNavOccurrence_var source =
      Rigid(Spec({{0, 0, 0}, {500, 0, 0}, {500, 500, 0}, {1000, 500, 0}}));
  StandOnPort(source, 1, first, 1);
  StandOnPort(source, 4, second, 1);
  const KOVIL3dRoute_var sourceRoute(source);
  {
    KOVISpecObject_var moved = Builder::Translation(source, PointAt(sourceRoute, 2), {0, 500, 0});
    const KOVStandIn::StandInScope standInScope;
    Geometry(source)->ReplacePoint(moved, 3, 0);
  }
  Builder::SetApplication(source, "KOVPiping");
  Builder::SetAttribute(source, "V_ReferenceMode", "Reuse");
  KOVIPLMNavOccurrence_var copy =
      builder.DuplicateRoute(root, source, KOVTest::Translated(0, 2000, 0));
  ASSERT_NE(nullptr, copy.get());
  const KOVIL3dRoute_var copyRoute(copy);
  EXPECT_EQ(nullptr, KOVIRPFPointCoord_var(PointAt(copyRoute, 1)).get());
  const KOVISpecObject_var kept = PointAt(copyRoute, 2);
  KOVPLMOccurrenceWrapper duplicate(copy);
  EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                      KOVPLMOccurrenceWrapper(source), duplicate));
  EXPECT_EQ("Reuse", Mode(copy));
  EXPECT_EQ(kept, PointAt(copyRoute, 2));
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NE(nullptr, KOVIRPFPointCoord_var(PointAt(copyRoute, i)).get()) << "point " << i;
    EXPECT_TRUE(KOVTest::Near(Coordinates(sourceRoute, i), Coordinates(copyRoute, i)))
        << "point " << i;
  }
}

// The host's duplicate of one pipe, moved off the source, whose points are: 1 and 8 on the
// ports of two valves, 2 a branch point on a main route's curve, 3 and 4 on a shoe's support
// elements, 5 and 6 parallel points following a master route, 7 a coordinate point. The copy's
// points keep their kinds; its links to the products it keeps survive, the others are cut.
// After the repair a node whose link is cut (the branch point's curve included) is a
// coordinate point at the source's place; a parallel point keeps its link only with
// "KeepParallelLinksAfterSymmetry" and its master traced, the point before an untraced one
// going with it; the reference mode is copied.
TEST_F(AssemblyPattern, DuplicateOfARouteWithEveryKindOfNode) {
  KOVStandIn::PortSpec port;
  port.name = "V.1";
  KOVIPLMNavOccurrence_var first = builder.PartWithPorts(root, "Valve", "First", {port});
  KOVIPLMNavOccurrence_var second =
      builder.PartWithPorts(root, "Valve", "Second", {port}, KOVTest::Translated(1000, 500, 0));
  KOVStandIn::RouteSpec mainSpec = Spec({{250, -500, 0}, {250, 500, 0}});
  mainSpec.name = "Main";
  KOVIPLMNavOccurrence_var main = Rigid(mainSpec);
  KOVStandIn::RouteSpec masterSpec = Spec({{600, 0, 0}, {700, 0, 0}, {800, 0, 0}});
  masterSpec.name = "Master";
  KOVIPLMNavOccurrence_var master = Rigid(masterSpec);
  KOVIPLMNavOccurrence_var shoe =
      builder.Part(root, "Shoe", "Shoe", KOVTest::Translated(500, 0, 0));
  const std::vector<KOVISpecObject_var> elements{Builder::SupportElement(shoe, {0, 0, 0}, "A"),
                                                 Builder::SupportElement(shoe, {0, 100, 0}, "B")};

  KOVStandIn::RouteSpec spec = Spec({{0, 0, 0},
                                     {250, 0, 0},
                                     {500, 0, 0},
                                     {500, 100, 0},
                                     {600, 100, 0},
                                     {700, 100, 0},
                                     {800, 300, 0},
                                     {1000, 500, 0}});
  spec.name = "Source";
  KOVIPLMNavOccurrence_var source = Rigid(spec);
  const KOVIL3dRoute_var sourceRoute(source);
  StandOnPort(source, 1, first, 1);
  StandOnPort(source, 8, second, 1);
  const KOVIL3dRoute_var mainRoute(main);
  KOVISpecObject* rawCurve = nullptr;
  Geometry(main)->GetRouteCurve(rawCurve);
  const KOVISpecObject_var onMain =
      Builder::PointOnCurve(source, Builder::Import(KOVTest::Held(rawCurve), main, source),
                            Builder::Import(PointAt(mainRoute, 1), main, source), 0.5);
  {
    const KOVStandIn::StandInScope standInScope;
    Geometry(source)->ReplacePoint(onMain, 2, 0);
  }
  for (int i = 3; i <= 4; ++i)
    ASSERT_EQ(S_OK, sourceRoute->ReplacePoint(
                        Builder::Import(elements[static_cast<std::size_t>(i - 3)], shoe, source), i,
                        KOVBaseUnknown_var(source), 1, 0));
  {
    const KOVIL3dRoute_var masterRoute(master);
    KOVL3gParallelPointData data;
    data.SetAlgoDetailsForParallelPoint(100.0, 1, 2);
    KOVListValKOVBaseUnknown_var masterPoints, nextMasters, created;
    masterPoints.Append(KOVBaseUnknown_var(PointAt(masterRoute, 1).get()));
    masterPoints.Append(KOVBaseUnknown_var(PointAt(masterRoute, 2).get()));
    nextMasters.Append(KOVBaseUnknown_var(PointAt(masterRoute, 2).get()));
    KOVMathPoint at[] = {{600, 100, 0}, {700, 100, 0}};
    KOVListPtrKOVMathPoint coordinates;
    coordinates.Append(&at[0]);
    coordinates.Append(&at[1]);
    ASSERT_EQ(S_OK,
              sourceRoute->CreateParallelRoutePtsWithLink(masterRoute, &data, nullptr, coordinates,
                                                          masterPoints, nextMasters, created));
    ASSERT_EQ(2, created.Size());
    const KOVStandIn::StandInScope standInScope;
    Geometry(source)->ReplacePoint(KOVISpecObject_var(created[1]), 5, 0);
    Geometry(source)->ReplacePoint(KOVISpecObject_var(created[2]), 6, 0);
  }
  Builder::SetApplication(source, "KOVPiping");
  Builder::SetAttribute(source, "V_ReferenceMode", "Reuse");

  struct Case {
    const char* what;
    bool linksKept;     // the copy keeps its links to all but the second valve
    bool keepParallel;  // "KeepParallelLinksAfterSymmetry"
    bool cutMaster6;    // the master link of point 6 is cut after the copy
    std::vector<int> replaced;
  };
  const Case cases[] = {
      {"links cut", false, false, false, {1, 2, 3, 4, 5, 6, 8}},
      {"links cut, parallel links asked", false, true, false, {1, 2, 3, 4, 5, 6, 8}},
      {"links kept", true, false, false, {5, 6, 8}},
      {"links kept, parallel links asked", true, true, false, {8}},
      {"links kept, parallel links asked, master of 6 cut", true, true, true, {5, 6, 8}},
  };
  for (const Case& c : cases) {
    const std::vector<KOVBaseUnknown*> kept =
        c.linksKept ? std::vector<KOVBaseUnknown*>{first, main, shoe, master}
                    : std::vector<KOVBaseUnknown*>{};
    KOVIPLMNavOccurrence_var copy =
        builder.DuplicateRoute(root, source, KOVTest::Translated(0, 2000, 0), "Copy", kept);
    ASSERT_NE(nullptr, copy.get()) << c.what;
    const KOVIL3dRoute_var copyRoute(copy);
    // The copy's points are of the source's kinds.
    for (int i : {1, 8})
      EXPECT_NE(nullptr, KOVIL3gGeomPortPoint_var(PointAt(copyRoute, i)).get()) << c.what << i;
    EXPECT_NE(nullptr, KOVIRPFPointOnCurve_var(PointAt(copyRoute, 2)).get()) << c.what;
    for (int i : {3, 4})  // a cut copy is no import any more
      EXPECT_EQ(c.linksKept, KOVIMechanicalImportInternal_var(PointAt(copyRoute, i)) != NULL_var)
          << c.what << i;
    for (int i : {5, 6})
      EXPECT_NE(nullptr, KOVIL3gParallelPoint_var(PointAt(copyRoute, i)).get()) << c.what << i;
    EXPECT_NE(nullptr, KOVIRPFPointCoord_var(PointAt(copyRoute, 7)).get()) << c.what;
    if (c.cutMaster6)
      CutMasterLink(copyRoute, 6);
    std::vector<KOVISpecObject_var> before;
    for (int i = 1; i <= 8; ++i)
      before.push_back(PointAt(copyRoute, i));
    KOVPLMOccurrenceWrapper duplicate(copy);
    {
      std::optional<KeepParallelLinks> keep;
      if (c.keepParallel)
        keep.emplace();
      EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
                          KOVPLMOccurrenceWrapper(source), duplicate))
          << c.what;
    }
    EXPECT_EQ("Reuse", Mode(copy)) << c.what;
    for (int i = 1; i <= 8; ++i) {
      const bool replaced = std::find(c.replaced.begin(), c.replaced.end(), i) != c.replaced.end();
      const KOVISpecObject_var point = PointAt(copyRoute, i);
      EXPECT_EQ(replaced, point != before[static_cast<std::size_t>(i - 1)])
          << c.what << " point " << i;
      if (!replaced)
        continue;
      EXPECT_NE(nullptr, KOVIRPFPointCoord_var(point).get()) << c.what << " point " << i;
      EXPECT_TRUE(KOVTest::Near(Coordinates(sourceRoute, i), Coordinates(copyRoute, i)))
          << c.what << " point " << i;
    }
  }
}

TEST_F(AssemblyPattern, FailedCoordinatePointLeavesTheNodeAndIsReported) {
  KOVIPLMNavOccurrence_var source = PipeWithTranslation("Source", 400);
  KOVIPLMNavOccurrence_var copy = PipeWithTranslation("Copy", 700);
  const KOVIL3dRoute_var copyRoute(copy);
  const std::vector<std::string> before = NamesOf(copyRoute);
  KOVPLMOccurrenceWrapper duplicate(copy);
  {
    ScopedFault fault("KOVFluGeometryServices::CreateCoordPoint", FaultKind::Fail);
    EXPECT_TRUE(FAILED(KOVL3dAssemblyPatternServices::DuplicateRelatedPostProcessing(
        KOVPLMOccurrenceWrapper(source), duplicate)));
  }
  EXPECT_EQ(before, NamesOf(copyRoute));
  EXPECT_TRUE(KOVTest::Near(KOVMathPoint(700, 0, 0), Coordinates(copyRoute, 2)));
}

// ------------------------------------------------------------------ planarity

struct PlanarCase {
  const char* name;
  std::vector<KOVMathPoint> points;
  std::vector<KOVMathVector> first;
  std::vector<KOVMathVector> second;
  bool planar;
  KOVMathVector normal;  // of the plane given, up to its sense
};

KOVListValKOVMathLine Lines(const std::vector<KOVMathPoint>& points,
                            const std::vector<KOVMathVector>& directions) {
  KOVListValKOVMathLine lines;
  for (std::size_t k = 0; k < directions.size(); ++k)
    lines.Append(KOVMathLine(points[k], points[k] + directions[k]));
  return lines;
}

TEST_F(AssemblyPattern, CheckIfPlanerOnThePartsCases) {
  const KOVMathVector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const PlanarCase cases[] = {
      {"two points, first lines along y", {{0, 0, 0}, {10, 0, 0}}, {y, y}, {z, x}, true, z},
      {"two points, first lines along the segment, second lines parallel",
       {{0, 0, 0}, {10, 0, 0}},
       {x, x},
       {y, y},
       true,
       z},
      {"two points, nothing parallel", {{0, 0, 0}, {10, 0, 0}}, {x, x}, {y, z}, false, z},
      {"fourth point 0.0005 off",
       {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0.0005}},
       {x, x, y, y},
       {z, z, z, z},
       true,
       z},
      {"fourth point 0.002 off",
       {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0.002}},
       {x, x, y, y},
       {z, z, z, z},
       false,
       z},
      {"a line leaving the plane",
       {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
       {x, z, y},
       {x, x, x},
       false,
       z},
      {"plane x = 5", {{5, 0, 0}, {5, 10, 0}, {5, 0, 10}}, {y, z, y}, {x, x, x}, true, x},
      {"one point", {{0, 0, 0}}, {x}, {y}, false, z},
  };
  for (const PlanarCase& c : cases) {
    KOVListValKOVMathPoint points;
    for (const KOVMathPoint& p : c.points)
      points.Append(p);
    KOVListValKOVMathLine first = Lines(c.points, c.first);
    KOVListValKOVMathLine second = Lines(c.points, c.second);
    unsigned char planar = 7;
    KOVMathPlane plane;
    EXPECT_EQ(S_OK, Probe::CheckIfPlaner(points, first, second, planar, plane)) << c.name;
    EXPECT_EQ(c.planar ? 1 : 0, planar) << c.name;
    if (!c.planar)
      continue;
    const KOVMathVector normal = plane.GetNormal();
    EXPECT_NEAR(1.0, std::abs(normal * c.normal), 1e-9) << c.name;
    for (const KOVMathPoint& p : c.points)
      EXPECT_NEAR(0.0, plane.DistanceTo(p), 0.001) << c.name;
  }
}

TEST_F(AssemblyPattern, CheckIfPlanerRefusesListsOfDifferentSizes) {
  KOVListValKOVMathPoint points;
  points.Append(KOVMathPoint(0, 0, 0));
  points.Append(KOVMathPoint(10, 0, 0));
  KOVListValKOVMathLine first = Lines({{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {0, 1, 0}});
  KOVListValKOVMathLine second = Lines({{0, 0, 0}}, {{0, 1, 0}});
  unsigned char planar = 7;
  KOVMathPlane plane;
  EXPECT_EQ(E_INVALIDARG, Probe::CheckIfPlaner(points, first, second, planar, plane));
  EXPECT_EQ(0, planar);
}

// ------------------------------------------------------------------ mirror of a rigid route

// The reflection through the plane by the point with the unit normal.
KOVMathTransformation Reflection(const KOVMathPoint& on, KOVMathVector normal) {
  normal.Normalize();
  const double n[3] = {normal.GetX(), normal.GetY(), normal.GetZ()};
  const double d = 2.0 * ((on - KOVMathPoint(0, 0, 0)) * normal);
  double coefs[12];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      coefs[3 * r + c] = (r == c ? 1.0 : 0.0) - 2.0 * n[r] * n[c];
    coefs[9 + r] = d * n[r];
  }
  return KOVMathTransformation(coefs);
}

// The point reflected by hand: its distance to the plane taken twice along the normal.
KOVMathPoint Reflected(const KOVMathPoint& p, const KOVMathPoint& on, KOVMathVector normal) {
  normal.Normalize();
  return p - normal * (2.0 * ((p - on) * normal));
}

bool Within(const KOVMathPoint& expected, const KOVMathPoint& actual, double tolerance) {
  return (expected - actual).SquareNorm() <= tolerance * tolerance;
}

TEST_F(AssemblyPattern, MirroredRigidCopyTakesTheSourceReflectedIntoItsFatherFrame) {
  struct Plane {
    const char* name;
    KOVMathPoint on;
    KOVMathVector normal;
  };
  const Plane planes[] = {{"x = 0", {0, 0, 0}, {1, 0, 0}},
                          {"y = 300", {0, 300, 0}, {0, 1, 0}},
                          {"oblique", {50, -20, 10}, {1, 1, 2}}};
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {800, 0, 0}, {800, 600, 0}, {800, 600, 400}};
  for (const Plane& plane : planes) {
    // The source sits in a unit moved off the origin; the copy, in another unit, still
    // describes it.
    KOVIPLMNavOccurrence_var sourceUnit =
        builder.Part(root, "Unit", "A", KOVTest::Translated(100, 50, 0));
    KOVIPLMNavOccurrence_var copyUnit =
        builder.Part(root, "Unit", "B", KOVTest::Translated(-30, 0, 70));
    KOVStandIn::RouteSpec spec = Spec(local);
    spec.position = KOVTest::Translated(0, 0, 25);
    KOVIPLMNavOccurrence_var source = builder.RigidRoute(sourceUnit, spec);
    KOVIPLMNavOccurrence_var copy = builder.RigidRoute(copyUnit, Spec(local));
    int mode = 0;
    KOVMathVector orientation;
    Geometry(copy)->GetOrientation(mode, orientation);

    KOVPLMOccurrenceWrapper copyWrapper(copy);
    EXPECT_EQ(S_OK,
              KOVL3dAssemblyPatternServices::ManageReflection(
                  KOVPLMOccurrenceWrapper(source), copyWrapper, Reflection(plane.on, plane.normal)))
        << plane.name;
    for (std::size_t i = 0; i < local.size(); ++i) {
      const KOVMathPoint global = local[i] + KOVMathVector(100, 50, 25);
      const KOVMathPoint expected =
          Reflected(global, plane.on, plane.normal) - KOVMathVector(-30, 0, 70);
      KOVMathPoint actual;
      Geometry(copy)->GetPointData(static_cast<int>(i) + 1, actual);
      EXPECT_TRUE(Within(expected, actual, 0.001)) << plane.name << " point " << i + 1;
    }
    // The orientation vector goes through the mirror and the source's position alone.
    KOVMathVector normal = plane.normal;
    normal.Normalize();
    const KOVMathVector expected = orientation - normal * (2.0 * (orientation * normal));
    KOVMathVector actual;
    Geometry(copy)->GetOrientation(mode, actual);
    EXPECT_NEAR(0.0, (expected - actual).SquareNorm(), 1e-12) << plane.name;
  }
}

// A rigid pipe with two branch ports: at x = 400 a branch point on a branch plane normal to the
// pipe, placed at u = 250, v = -40 of it, and a branch point on the curve resting on a
// reference point of its own; at x = 600 one standing on its plane's origin. The copy, in
// another unit, still describes the source but its branch planes are already mirrored. The
// reference point goes through the mirror; the branch points get their plane coordinates on
// the copy's plane in metres (the mirror turns the plane's second direction, so v changes
// sign), 0.1 and 0.0 at the origin, and the copy plane's directions.
TEST_F(AssemblyPattern, MirroredBranchPlanesTakeTheirPlaneCoordinates) {
  struct Plane {
    const char* name;
    KOVMathPoint on;
    KOVMathVector normal;
  };
  const Plane planes[] = {{"x = 0", {0, 0, 0}, {1, 0, 0}},
                          {"y = 300", {0, 300, 0}, {0, 1, 0}},
                          {"oblique", {50, -20, 10}, {1, 1, 2}}};
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {800, 0, 0}, {800, 600, 0}};
  const KOVMathTransformation sourceAt = KOVTest::Translated(100, 50, 0);
  const KOVMathTransformation copyAt = KOVTest::Translated(-30, 0, 70);
  for (const Plane& plane : planes) {
    const KOVMathTransformation mirror = Reflection(plane.on, plane.normal);
    const KOVMathTransformation carry = copyAt.Inverse() * mirror * sourceAt;
    KOVIPLMNavOccurrence_var sourceUnit = builder.Part(root, "Unit", "A", sourceAt);
    KOVIPLMNavOccurrence_var copyUnit = builder.Part(root, "Unit", "B", copyAt);
    KOVIPLMNavOccurrence_var source = builder.RigidRoute(sourceUnit, Spec(local));
    KOVIPLMNavOccurrence_var copy = builder.RigidRoute(copyUnit, Spec(local));
    KOVStandIn::BranchPlaneSpec first;
    first.name = "BranchPort.1";
    first.origin = {400, 0, 0};
    first.normal = {1, 0, 0};
    first.first = {0, 1, 0};
    first.reference = {350, 0, 0};
    first.planePoint = {400, 250, -40};
    KOVStandIn::BranchPlaneSpec second = first;
    second.name = "BranchPort.2";
    second.origin = second.planePoint = {600, 0, 0};
    second.reference = {650, 0, 0};
    // The copy's planes as the mirror left them, in the copy's frame.
    const auto mirrored = [&](KOVStandIn::BranchPlaneSpec spec) {
      spec.origin = carry * spec.origin;
      spec.normal = carry * spec.normal;
      spec.first = carry * spec.first;
      return spec;
    };
    ASSERT_NE(nullptr, Builder::BranchPlane(source, first).port.get());
    ASSERT_NE(nullptr, Builder::BranchPlane(source, second).port.get());
    const KOVStandIn::BranchPlaneFeatures copyFirst = Builder::BranchPlane(copy, mirrored(first));
    const KOVStandIn::BranchPlaneFeatures copySecond = Builder::BranchPlane(copy, mirrored(second));

    KOVPLMOccurrenceWrapper copyWrapper(copy);
    EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::ManageReflection(KOVPLMOccurrenceWrapper(source),
                                                                    copyWrapper, mirror))
        << plane.name;
    KOVMathPoint reference;
    KOVL3dGeometryServices::GetMathPoint(copyFirst.reference, reference);
    const KOVMathPoint expected =
        Reflected(first.reference + KOVMathVector(100, 50, 0), plane.on, plane.normal) -
        KOVMathVector(-30, 0, 70);
    EXPECT_TRUE(Within(expected, reference, 0.001)) << plane.name;

    struct Offsets {
      const KOVStandIn::BranchPlaneFeatures* features;
      double h, v;
    };
    const Offsets offsets[] = {{&copyFirst, 0.25, 0.04}, {&copySecond, 0.1, 0.0}};
    for (const Offsets& o : offsets) {
      const KOVIRPFPointOnPlane_var point(o.features->planePoint);
      KOVIVrqParm* rawH = nullptr;
      KOVIVrqParm* rawV = nullptr;
      point->GetOffsets(rawH, rawV);
      const KOVIVrqParm_var h = KOVTest::Held(rawH);
      const KOVIVrqParm_var v = KOVTest::Held(rawV);
      ASSERT_NE(nullptr, h.get()) << plane.name;
      ASSERT_NE(nullptr, v.get()) << plane.name;
      EXPECT_EQ("Length_H", h->GetName().ToUtf8());
      EXPECT_EQ("Length_V", v->GetName().ToUtf8());
      EXPECT_NEAR(o.h, h->Value(), 1e-9) << plane.name;
      EXPECT_NEAR(o.v, v->Value(), 1e-9) << plane.name;
      KOVISpecObject* rawDirection = nullptr;
      KOVMathVector secondDirection;
      point->GetDirections(rawDirection, secondDirection);
      const KOVIRPFDirection_var direction(KOVTest::Held(rawDirection));
      ASSERT_NE(nullptr, direction.get()) << plane.name;
      double x = 0, y = 0, z = 0;
      direction->GetComponents(x, y, z);
      KOVMathVector firstExpected = carry * first.first;
      firstExpected.Normalize();
      EXPECT_NEAR(0.0, (firstExpected - KOVMathVector(x, y, z)).SquareNorm(), 1e-12) << plane.name;
      KOVMathVector normalExpected = carry * first.normal;
      normalExpected.Normalize();
      EXPECT_NEAR(0.0, ((normalExpected ^ firstExpected) - secondDirection).SquareNorm(), 1e-12)
          << plane.name;
    }
  }
}

// A branch point on the curve resting on one of the route's own points leaves that point to
// the route's share of the mirror: it is carried once.
TEST_F(AssemblyPattern, BranchPointOnARoutePointIsCarriedOnce) {
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {800, 0, 0}, {800, 600, 0}};
  KOVIPLMNavOccurrence_var source = Rigid(Spec(local));
  KOVStandIn::BranchPlaneSpec spec;
  spec.origin = spec.planePoint = {800, 0, 0};
  spec.normal = {1, 0, 0};
  spec.first = {0, 1, 0};
  spec.referenceIndex = 2;
  ASSERT_NE(nullptr, Builder::BranchPlane(source, spec).port.get());
  KOVIPLMNavOccurrence_var copy = builder.MirrorRoute(root, source);
  ASSERT_NE(nullptr, copy.get());
  ASSERT_EQ(Builder::PortsOf(source).Size(), Builder::PortsOf(copy).Size());
  KOVPLMOccurrenceWrapper copyWrapper(copy);
  EXPECT_EQ(S_OK,
            KOVL3dAssemblyPatternServices::ManageReflection(
                KOVPLMOccurrenceWrapper(source), copyWrapper, Reflection({0, 0, 0}, {1, 0, 0})));
  EXPECT_TRUE(Within({-800, 0, 0}, Coordinates(KOVIL3dRoute_var(copy), 2), 0.001));
}

// ------------------------------------------------------------------ mirror of a flexible route

KOVIRPFSpline_var CurveOf(KOVBaseUnknown* occurrence) {
  KOVISpecObject_var curve;
  KOVIL3dRoute_var(occurrence)->IsFlexibleRoute(curve);
  return KOVIRPFSpline_var(curve);
}

// The direction of the tangent imposed at the control point, made unit; (0, 0, 0) for none.
KOVMathVector TangentOf(KOVBaseUnknown* occurrence, int index) {
  KOVISpecObject* raw = nullptr;
  CurveOf(occurrence)->GetTangent(index, raw);
  const KOVIRPFDirection_var direction(KOVTest::Held(raw));
  double x = 0, y = 0, z = 0;
  if (direction != NULL_var)
    direction->GetComponents(x, y, z);
  KOVMathVector v(x, y, z);
  v.Normalize();
  return v;
}

KOVIFluFlexCurveServices_var FlexServices() {
  KOVIFluFlexCurveServices_var services;
  void* raw = nullptr;
  KOVInstantiateComponent("KOVEFluFlexCurveServices", IID_KOVIFluFlexCurveServices, &raw);
  services.Attach(static_cast<KOVIFluFlexCurveServices*>(raw));
  return services;
}

// The source, in a unit moved off the origin, has tangents imposed at control points 2 and 3
// (the one at 3 not to be oriented) and a local slack record at point 2; the copy, in the
// root, still describes it and has tangents of its own at control points 1 and 3. The control
// points go through the mirror; a tangent the copy has is rebuilt from the copy curve's
// direction with its first component negated; one it lacks is the source's carried through
// the mirror; the tangent not to be oriented is inverted; the slack record is copied.
TEST_F(AssemblyPattern, MirroredFlexibleCopyTakesItsPointsTangentsAndSlack) {
  struct Plane {
    const char* name;
    KOVMathPoint on;
    KOVMathVector normal;
  };
  const Plane planes[] = {{"x = 0", {0, 0, 0}, {1, 0, 0}},
                          {"y = 300", {0, 300, 0}, {0, 1, 0}},
                          {"oblique", {50, -20, 10}, {1, 1, 2}}};
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {500, 400, 300}};
  const KOVMathVector sourceAt2(1, 1, 0), sourceAt3(0, 1, 1), copyAt1(1, 0, 0), copyAt3(0, 0, 1);
  for (const Plane& plane : planes) {
    KOVIPLMNavOccurrence_var unit =
        builder.Part(root, "Unit", "A", KOVTest::Translated(100, 50, 0));
    KOVIPLMNavOccurrence_var source = builder.FlexibleRoute(unit, Spec(local));
    KOVIPLMNavOccurrence_var copy = Flexible(Spec(local));
    {
      const KOVStandIn::StandInScope standInScope;
      CurveOf(source)->SetTangent(2, Builder::Direction(source, sourceAt2));
      CurveOf(source)->SetTangent(3, Builder::Direction(source, sourceAt3));
      CurveOf(copy)->SetTangent(1, Builder::Direction(copy, copyAt1));
      CurveOf(copy)->SetTangent(3, Builder::Direction(copy, copyAt3));
    }
    Builder::KeepTangent(source, 3);
    ASSERT_EQ(S_OK, FlexServices()->SetFlexPointAttr(PointAt(KOVIL3dRoute_var(source), 2),
                                                     "LocalSlack", 12.5));

    KOVPLMOccurrenceWrapper copyWrapper(copy);
    EXPECT_EQ(S_FALSE,
              KOVL3dAssemblyPatternServices::ManageReflection(
                  KOVPLMOccurrenceWrapper(source), copyWrapper, Reflection(plane.on, plane.normal)))
        << plane.name;
    const KOVIL3dRoute_var copyRoute(copy);
    for (std::size_t i = 0; i < local.size(); ++i) {
      const KOVMathPoint expected =
          Reflected(local[i] + KOVMathVector(100, 50, 0), plane.on, plane.normal);
      EXPECT_TRUE(Within(expected, Coordinates(copyRoute, static_cast<int>(i) + 1), 0.001))
          << plane.name << " point " << i + 1;
    }
    const auto negatedX = [](KOVMathVector v) {
      v.Normalize();
      return KOVMathVector(-v.GetX(), v.GetY(), v.GetZ());
    };
    KOVMathVector normal = plane.normal;
    normal.Normalize();
    KOVMathVector reflectedAt2 = sourceAt2 - normal * (2.0 * (sourceAt2 * normal));
    reflectedAt2.Normalize();
    const std::pair<int, KOVMathVector> tangents[] = {
        {1, negatedX(copyAt1)}, {2, reflectedAt2}, {3, negatedX(copyAt3)}};
    for (const auto& [index, expected] : tangents)
      EXPECT_NEAR(0.0, (expected - TangentOf(copy, index)).SquareNorm(), 1e-12)
          << plane.name << " tangent " << index;
    EXPECT_EQ(0, Builder::TangentSense(copy, 4)) << plane.name;
    EXPECT_EQ(1, Builder::TangentSense(copy, 2)) << plane.name;
    EXPECT_EQ(-1, Builder::TangentSense(copy, 3)) << plane.name;
    KOVUnicodeString type;
    double length = 0.0;
    EXPECT_EQ(S_OK, FlexServices()->GetFlexPointAttr(PointAt(copyRoute, 2), type, length));
    EXPECT_EQ("LocalSlack", type.ToUtf8());
    EXPECT_EQ(12.5, length);
    EXPECT_TRUE(FAILED(FlexServices()->GetFlexPointAttr(PointAt(copyRoute, 1), type, length)));
  }
}

// A flexible mirror that cannot be made is told, not answered as a mirror with nothing to
// count; the copy keeps its points.
TEST_F(AssemblyPattern, FailedFlexibleMirrorIsReported) {
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {500, 0, 0}, {500, 400, 0}};
  struct Case {
    const char* what;
    std::function<KOVIPLMNavOccurrence_var()> source;
    long rc;
  };
  const Case cases[] = {
      {"a rigid source", [&] { return Rigid(Spec(local)); }, E_FAIL},
      {"a source of another count",
       [&] {
         return Flexible(Spec({{0, 0, 0}, {500, 0, 0}}));
       },
       E_INVALIDARG},
  };
  for (const Case& c : cases) {
    KOVIPLMNavOccurrence_var copy = Flexible(Spec(local));
    KOVPLMOccurrenceWrapper copyWrapper(copy);
    EXPECT_EQ(c.rc, KOVL3dAssemblyPatternServices::ManageReflection(
                        KOVPLMOccurrenceWrapper(c.source()), copyWrapper,
                        Reflection({0, 300, 0}, {0, 1, 0})))
        << c.what;
    EXPECT_TRUE(Within(local[2], Coordinates(KOVIL3dRoute_var(copy), 3), 1e-9)) << c.what;
  }
}

// A control point whose place cannot be read keeps it (it is not written at the carried
// origin); the others go through the mirror.
TEST_F(AssemblyPattern, FlexibleMirrorLeavesAPointItCannotReadAlone) {
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {500, 0, 0}, {500, 400, 0}};
  KOVIPLMNavOccurrence_var source = Flexible(Spec(local));
  KOVIPLMNavOccurrence_var copy = Flexible(Spec(local));
  KOVPLMOccurrenceWrapper copyWrapper(copy);
  {
    KOVStandIn::ArmFaultAfter("KOVITevPointServices::GetCoordinates", 1, FaultKind::Fail);
    EXPECT_EQ(S_FALSE, KOVL3dAssemblyPatternServices::ManageReflection(
                           KOVPLMOccurrenceWrapper(source), copyWrapper,
                           Reflection({0, 300, 0}, {0, 1, 0})));
    KOVStandIn::DisarmFault("KOVITevPointServices::GetCoordinates");
  }
  const KOVIL3dRoute_var copyRoute(copy);
  EXPECT_TRUE(Within({0, 600, 0}, Coordinates(copyRoute, 1), 0.001));
  EXPECT_TRUE(Within({500, 0, 0}, Coordinates(copyRoute, 2), 0.001));
  EXPECT_TRUE(Within({500, 200, 0}, Coordinates(copyRoute, 3), 0.001));
}

// The host's mirror copy of a pipe in a moved unit, made in another unit: its points go through
// the oblique mirror into that unit's frame.
TEST_F(AssemblyPattern, HostMirrorCopyIsCarriedIntoItsUnit) {
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {800, 0, 0}, {800, 600, 400}};
  KOVIPLMNavOccurrence_var sourceUnit =
      builder.Part(root, "Unit", "A", KOVTest::Translated(100, 50, 0));
  KOVIPLMNavOccurrence_var copyUnit =
      builder.Part(root, "Unit", "B", KOVTest::Translated(-30, 0, 70));
  KOVIPLMNavOccurrence_var source = builder.RigidRoute(sourceUnit, Spec(local));
  KOVIPLMNavOccurrence_var copy = builder.MirrorRoute(copyUnit, source);
  ASSERT_NE(nullptr, copy.get());
  const KOVMathPoint on(50, -20, 10);
  const KOVMathVector normal(1, 1, 2);
  KOVPLMOccurrenceWrapper copyWrapper(copy);
  EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::ManageReflection(
                      KOVPLMOccurrenceWrapper(source), copyWrapper, Reflection(on, normal)));
  for (std::size_t i = 0; i < local.size(); ++i) {
    const KOVMathPoint expected =
        Reflected(local[i] + KOVMathVector(100, 50, 0), on, normal) - KOVMathVector(-30, 0, 70);
    EXPECT_TRUE(
        Within(expected, Coordinates(KOVIL3dRoute_var(copy), static_cast<int>(i) + 1), 0.001))
        << "point " << i + 1;
  }
}

// The host's mirror copy of a hose takes its tangent, the tangent's keeping and its slack
// record; the mirror then rebuilds that tangent with its first component negated and inverts
// it, the tangent being one not to be oriented.
TEST_F(AssemblyPattern, HostMirrorCopyOfAHoseTakesItsTangentsAndSlack) {
  KOVIPLMNavOccurrence_var source =
      Flexible(Spec({{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {500, 400, 300}}));
  {
    const KOVStandIn::StandInScope standInScope;
    CurveOf(source)->SetTangent(2, Builder::Direction(source, {1, 1, 0}));
  }
  Builder::KeepTangent(source, 2);
  ASSERT_EQ(S_OK, FlexServices()->SetFlexPointAttr(PointAt(KOVIL3dRoute_var(source), 3),
                                                   "LocalSlack", 7.0));
  KOVIPLMNavOccurrence_var copy = builder.MirrorRoute(root, source);
  ASSERT_NE(nullptr, copy.get());
  const KOVMathVector diagonal = KOVMathVector(1, 1, 0) * (1.0 / std::sqrt(2.0));
  EXPECT_NEAR(0.0, (diagonal - TangentOf(copy, 2)).SquareNorm(), 1e-12);
  KOVPLMOccurrenceWrapper copyWrapper(copy);
  EXPECT_EQ(S_FALSE,
            KOVL3dAssemblyPatternServices::ManageReflection(
                KOVPLMOccurrenceWrapper(source), copyWrapper, Reflection({0, 0, 0}, {1, 0, 0})));
  EXPECT_NEAR(
      0.0, (KOVMathVector(-diagonal.GetX(), diagonal.GetY(), 0) - TangentOf(copy, 2)).SquareNorm(),
      1e-12);
  EXPECT_EQ(-1, Builder::TangentSense(copy, 2));
  KOVUnicodeString type;
  double length = 0.0;
  EXPECT_EQ(S_OK,
            FlexServices()->GetFlexPointAttr(PointAt(KOVIL3dRoute_var(copy), 3), type, length));
  EXPECT_EQ(7.0, length);
}

TEST_F(AssemblyPattern, MirrorWritesNothingItCannotCarry) {
  const std::vector<KOVMathPoint> local{{0, 0, 0}, {800, 0, 0}};
  KOVIPLMNavOccurrence_var source = Rigid(Spec(local));
  KOVIPLMNavOccurrence_var shorter = Rigid(Spec({{0, 0, 0}}));
  const KOVMathTransformation mirror = Reflection({0, 0, 0}, {1, 0, 0});
  KOVPLMOccurrenceWrapper invalid;
  KOVPLMOccurrenceWrapper other(shorter);
  EXPECT_EQ(S_FALSE, KOVL3dAssemblyPatternServices::ManageReflection(
                         KOVPLMOccurrenceWrapper(source), invalid, mirror));
  EXPECT_EQ(S_FALSE, KOVL3dAssemblyPatternServices::ManageReflection(
                         KOVPLMOccurrenceWrapper(source), other, mirror));
  KOVMathPoint first;
  Geometry(shorter)->GetPointData(1, first);
  EXPECT_TRUE(Within(KOVMathPoint(0, 0, 0), first, 1e-9));

  // A father that cannot be moved: E_FAIL, and the copy keeps its points.
  KOVIPLMNavOccurrence_var copy = Rigid(Spec(local));
  KOVStandIn::Refuse(root, IID_KOVIMovable);
  KOVPLMOccurrenceWrapper copyWrapper(copy);
  EXPECT_EQ(E_FAIL, KOVL3dAssemblyPatternServices::ManageReflection(KOVPLMOccurrenceWrapper(source),
                                                                    copyWrapper, mirror));
  KOVStandIn::Answer(root, IID_KOVIMovable);
  KOVMathPoint second;
  Geometry(copy)->GetPointData(2, second);
  EXPECT_TRUE(Within(KOVMathPoint(800, 0, 0), second, 1e-9));
}

// What the mirror cannot read it does not write: a position, the orientation, or a coordinate
// point whose valuation fails (that point keeps all of its own coordinates).
TEST_F(AssemblyPattern, MirrorFailuresLeaveWhatTheyTouchAsItWas) {
  struct Case {
    const char* call;
    int passes;
    long result;
    std::vector<KOVMathPoint> points;  // of the copy afterwards
    KOVMathVector orientation;
  };
  const std::vector<KOVMathPoint> local{{10, 0, 0}, {800, 0, 0}};
  const Case cases[] = {
      {"KOVIMovable::GetPosition", 0, S_FALSE, local, {0, 0, 1}},
      {"KOVIL3gGeomRoute::GetOrientation", 0, S_OK, {{-10, 0, 0}, {-800, 0, 0}}, {0, 0, 1}},
      {"KOVIParmAsStored::ValuateStored", 1, S_OK, {{10, 0, 0}, {-800, 0, 0}}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    KOVIPLMNavOccurrence_var source = Rigid(Spec(local));
    KOVIPLMNavOccurrence_var copy = Rigid(Spec(local));
    int mode = 0;
    KOVMathVector orientation;
    Geometry(copy)->SetOrientation(KOVMathVector(0, 0, 1));
    KOVPLMOccurrenceWrapper copyWrapper(copy);
    {
      KOVStandIn::ArmFaultAfter(c.call, c.passes, FaultKind::Fail);
      // The mirror through x = 0 keeps (0, 0, 1): an orientation that was not read would be
      // set to the zero vector.
      EXPECT_EQ(c.result,
                KOVL3dAssemblyPatternServices::ManageReflection(
                    KOVPLMOccurrenceWrapper(source), copyWrapper, Reflection({0, 0, 0}, {1, 0, 0})))
          << c.call;
      KOVStandIn::DisarmFault(c.call);
    }
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      KOVMathPoint actual;
      Geometry(copy)->GetPointData(static_cast<int>(i) + 1, actual);
      EXPECT_TRUE(Within(c.points[i], actual, 1e-9)) << c.call << " point " << i + 1;
    }
    Geometry(copy)->GetOrientation(mode, orientation);
    EXPECT_NEAR(0.0, (c.orientation - orientation).SquareNorm(), 1e-12) << c.call;
  }
}

// ------------------------------------------------------------------ mirror decision

// A main pipe along x with a branch port at x = 500, a branch pipe whose first point stands on
// that port, and a far pipe whose first extremity port the branch's last point stands on.
class MirrorDecision : public AssemblyPattern {
 protected:
  void SetUp() override {
    AssemblyPattern::SetUp();
    KOVStandIn::RouteSpec mainSpec = Spec({{0, 0, 0}, {1000, 0, 0}});
    mainSpec.name = "Main";
    main = Rigid(mainSpec);
    KOVStandIn::PortSpec port;
    port.name = "Branch";
    port.origin = {500, 0, 0};
    port.direction = {0, 1, 0};
    ASSERT_NE(nullptr, Builder::AddPort(main, port, 3).get());
    branch = NewBranch();
    KOVStandIn::RouteSpec farSpec = Spec({{500, 800, 0}, {500, 1500, 0}});
    farSpec.name = "Far";
    far = Rigid(farSpec);
    valve = PartWithPort("Valve");
  }
  KOVIPLMNavOccurrence_var NewBranch() {
    KOVStandIn::RouteSpec branchSpec = Spec({{500, 0, 0}, {500, 800, 0}});
    branchSpec.name = "Branch";
    KOVIPLMNavOccurrence_var made = Rigid(branchSpec);
    StandOnPort(made, 1, main, 1);
    return made;
  }
  // The branch's last point on the far pipe's first extremity port.
  void JoinFar() {
    ASSERT_EQ(2, Builder::AddExtremityPorts(far).Size());
    StandOnPort(branch, 2, far, 1);
  }
  void ConnectTo(KOVBaseUnknown* other) {
    const KOVIL3dRoute_var route(branch);
    ASSERT_NE(nullptr,
              Builder::Connect(branch, PointAt(route, 2), other, Builder::PortsOf(other)[1]).get());
  }
  // A part of its own type with one port, for the connections.
  KOVIPLMNavOccurrence_var PartWithPort(const std::string& type) {
    KOVStandIn::PortSpec port;
    port.name = type + ".1";
    return builder.PartWithPorts(root, type, type, {port});
  }
  // The occurrence answers no layout part interface from now on.
  static KOVIPLMNavOccurrence_var NoPart(KOVIPLMNavOccurrence_var occurrence) {
    KOVStandIn::Refuse(occurrence, IID_KOVIL3dPart);
    return occurrence;
  }
  struct Answer {
    long rc;
    unsigned char decision;
  };
  Answer Decide(KOVBaseUnknown* route, const std::vector<KOVBaseUnknown*>& selected) {
    KOVListValKOVBaseUnknown_var selection;
    for (KOVBaseUnknown* object : selected)
      selection.Append(KOVBaseUnknown_var(object));
    Answer answer{E_UNEXPECTED, 9};
    answer.rc = KOVL3dAssemblyPatternServices::GetMirrorOperationRelatedDecision(
        KOVPLMOccurrenceWrapper(KOVIPLMNavOccurrence_var(route)), selection, answer.decision);
    return answer;
  }
  KOVIPLMNavOccurrence_var main, branch, far, valve;
};

TEST_F(MirrorDecision, EveryMainRouteMustBeSelected) {
  ConnectTo(valve);
  struct Case {
    const char* what;
    bool joinFar;
    std::vector<KOVBaseUnknown*> selection;
    Answer expected;
  };
  const Case cases[] = {
      {"main route out", false, {branch, valve}, {S_OK, 0}},
      {"empty selection: nothing was looked up", false, {}, {E_FAIL, 0}},
      {"main route in", false, {branch, main, valve}, {S_OK, 1}},
      // The flag set at the first end makes the far pipe a main route too, though it has no
      // branch port.
      {"far pipe out", true, {branch, main, valve}, {S_OK, 0}},
      {"both in", true, {valve, far, main, branch}, {S_OK, 1}},
  };
  for (const Case& c : cases) {
    if (c.joinFar)
      JoinFar();
    const Answer answer = Decide(branch, c.selection);
    EXPECT_EQ(c.expected.rc, answer.rc) << c.what;
    EXPECT_EQ(c.expected.decision, answer.decision) << c.what;
  }
  // The main pipe itself is no branch: nothing at its ends stands on a branch port, and the
  // branch route its branch port carries is no part, support or flagged entity.
  const Answer answer = Decide(main, {main});
  EXPECT_EQ(S_OK, answer.rc) << "the main pipe lists the branch on its branch port";
  EXPECT_EQ(1, answer.decision);
}

TEST_F(MirrorDecision, ConnectedPartsSupportsAndFlaggedEntitiesMustBeSelected) {
  struct Case {
    const char* what;
    std::function<KOVIPLMNavOccurrence_var()> make;
    bool select;
    unsigned char decision;
  };
  const Case cases[] = {
      {"a part out", [&] { return PartWithPort("Pump"); }, false, 0},
      {"a part in", [&] { return PartWithPort("Pump"); }, true, 1},
      {"a support out",
       [&] {
         KOVIPLMNavOccurrence_var shoe = NoPart(PartWithPort("Shoe"));
         Builder::MakeSupport(shoe);
         return shoe;
       },
       false, 0},
      {"a flagged entity out",
       [&] {
         KOVIPLMNavOccurrence_var tag = NoPart(PartWithPort("Tag"));
         Builder::SetPLMEntityFlag(tag, true);
         return tag;
       },
       false, 0},
      {"an entity not flagged out",
       [&] {
         KOVIPLMNavOccurrence_var note = NoPart(PartWithPort("Note"));
         Builder::SetPLMEntityFlag(note, false);
         return note;
       },
       false, 1},
      {"neither part, support nor entity", [&] { return NoPart(PartWithPort("Sign")); }, false, 1},
  };
  for (const Case& c : cases) {
    branch = NewBranch();
    KOVIPLMNavOccurrence_var other = c.make();
    ConnectTo(other);
    std::vector<KOVBaseUnknown*> selection{branch, main};
    if (c.select)
      selection.push_back(other);
    const Answer answer = Decide(branch, selection);
    EXPECT_EQ(S_OK, answer.rc) << c.what;
    EXPECT_EQ(c.decision, answer.decision) << c.what;
  }
}

// A slave of the main pipe, connected to the selected valve. Its master must be selected only
// when "KeepParallelLinksAfterSymmetry" is defined; a slave whose every point follows a
// previous slave point has no point to trace, so its master never counts as selected.
TEST_F(MirrorDecision, ParallelMastersCountOnlyWhenLinksAreKept) {
  KOVStandIn::RouteSpec masterSpec = Spec({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
  masterSpec.name = "Master";
  KOVIPLMNavOccurrence_var master = Rigid(masterSpec);
  KOVIPLMNavOccurrence_var slave = Slave(master, "Slave");
  KOVIPLMNavOccurrence_var chained = Slave(master, "Chained", PointAt(KOVIL3dRoute_var(slave), 3));
  for (KOVBaseUnknown* route : {slave.get(), chained.get()})
    ASSERT_NE(nullptr, Builder::Connect(route, PointAt(KOVIL3dRoute_var(route), 3), valve,
                                        Builder::PortsOf(valve)[1])
                           .get());
  struct Case {
    const char* what;
    bool keep;
    KOVBaseUnknown* route;
    bool masterSelected;
    Answer expected;
  };
  const Case cases[] = {
      {"links not kept, master out", false, slave, false, {S_OK, 1}},
      {"links kept, master out: decided before any lookup", true, slave, false, {E_FAIL, 0}},
      {"links kept, master in", true, slave, true, {S_OK, 1}},
      {"links kept, every point chained", true, chained, true, {E_FAIL, 0}},
  };
  for (const Case& c : cases) {
    std::optional<KeepParallelLinks> keep;
    if (c.keep)
      keep.emplace();
    std::vector<KOVBaseUnknown*> selection{c.route, valve};
    if (c.masterSelected)
      selection.push_back(master);
    const Answer answer = Decide(c.route, selection);
    EXPECT_EQ(c.expected.rc, answer.rc) << c.what;
    EXPECT_EQ(c.expected.decision, answer.decision) << c.what;
  }
}

TEST_F(MirrorDecision, ConnectedRoutesOutsideTheSelectionDoNotCount) {
  const KOVIL3dRoute_var branchRoute(branch);
  const KOVIL3dRoute_var farRoute(far);
  ASSERT_NE(nullptr,
            Builder::Connect(branch, PointAt(branchRoute, 2), far, PointAt(farRoute, 1)).get());
  const Answer answer = Decide(branch, {branch, main});
  EXPECT_EQ(S_OK, answer.rc);
  EXPECT_EQ(1, answer.decision);
}

TEST_F(MirrorDecision, WhatIsNoRouteOrHasNoConnectionKeepsTheDecision) {
  KOVListValKOVBaseUnknown_var selection;
  unsigned char decision = 9;
  EXPECT_EQ(E_INVALIDARG, KOVL3dAssemblyPatternServices::GetMirrorOperationRelatedDecision(
                              KOVPLMOccurrenceWrapper(), selection, decision));
  EXPECT_EQ(1, decision);
  const Answer part = Decide(valve, {valve});
  EXPECT_EQ(E_FAIL, part.rc);
  EXPECT_EQ(1, part.decision);
  // The far pipe is joined to nothing yet.
  const Answer unconnected = Decide(far, {far, main});
  EXPECT_EQ(E_FAIL, unconnected.rc);
  EXPECT_EQ(1, unconnected.decision);
  ConnectTo(valve);
  {
    ScopedFault fault("KOVITevConnectable::ListConnections", FaultKind::Fail);
    const Answer failed = Decide(branch, {branch, main, valve});
    EXPECT_EQ(E_FAIL, failed.rc);
    EXPECT_EQ(1, failed.decision);
  }
}

}  // namespace

// ------------------------------------------------------------------ symmetry plane of a support

// The plane through the first definition's origin and its projections on the second and third
// planes; the first plane is not used. A missing reference frame, a failed definition query or
// an origin already on one of the planes gives E_FAIL and leaves the plane as it was.
TEST_F(AssemblyPattern, SupportPlanePassesThroughTheOriginAndItsProjections) {
  struct Case {
    const char* what;
    KOVMathPoint origin;
    KOVMathPlane second;
    KOVMathPlane third;
    long rc;
    KOVMathVector normal;  // expected normal, up to its sense
  };
  const KOVMathPlane xNormal({0, 0, 0}, KOVMathVector(1, 0, 0));
  const KOVMathPlane yNormal({0, 0, 0}, KOVMathVector(0, 1, 0));
  const KOVMathPlane zNormal({0, 0, 0}, KOVMathVector(0, 0, 1));
  const Case cases[] = {
      {"x and y planes give z", {10, 20, 30}, xNormal, yNormal, S_OK, {0, 0, 1}},
      {"y and z planes give x", {10, 20, 30}, yNormal, zNormal, S_OK, {1, 0, 0}},
      {"origin on the second plane", {0, 20, 30}, xNormal, yNormal, E_FAIL, {}},
      {"one plane twice", {10, 20, 30}, xNormal, xNormal, E_FAIL, {}},
  };
  for (const Case& c : cases) {
    KOVIPLMNavOccurrence_var shoe = builder.Part(root, "Shoe", c.what);
    ASSERT_EQ(1, Builder::SupportFrame(shoe, c.origin, zNormal, c.second, c.third));
    KOVMathPlane plane({7, 7, 7}, KOVMathVector(1, 1, 0));
    EXPECT_EQ(c.rc, KOVL3dAssemblyPatternServices::GetSymmetryPlaneForSupport(
                        KOVPLMOccurrenceWrapper(shoe), plane))
        << c.what;
    if (c.rc == S_OK) {
      EXPECT_NEAR(1.0, std::abs(plane.GetNormal() * c.normal), 1e-9) << c.what;
      EXPECT_NEAR(0.0, plane.DistanceTo(c.origin), 1e-9) << c.what;
    } else {
      EXPECT_TRUE(Within(KOVMathPoint(7, 7, 7), plane.GetOrigin(), 1e-9)) << c.what;
    }
  }
}

TEST_F(AssemblyPattern, SupportPlaneRejectsWhatGivesNoDefinition) {
  KOVMathPlane plane;
  KOVPLMOccurrenceWrapper invalid;
  EXPECT_EQ(E_INVALIDARG,
            KOVL3dAssemblyPatternServices::GetSymmetryPlaneForSupport(invalid, plane));
  // A part whose reference is no support reference.
  KOVIPLMNavOccurrence_var valve = Valve("Valve", "");
  EXPECT_EQ(E_FAIL, KOVL3dAssemblyPatternServices::GetSymmetryPlaneForSupport(
                        KOVPLMOccurrenceWrapper(valve), plane));
  // A support reference without a definition, then one whose query fails.
  KOVIPLMNavOccurrence_var bare = builder.Part(root, "Hanger", "Bare");
  KOVIPLMNavOccurrence_var hanger = builder.Part(root, "Hanger", "Hanger1");
  const KOVMathPlane xNormal({0, 0, 0}, KOVMathVector(1, 0, 0));
  const KOVMathPlane yNormal({0, 0, 0}, KOVMathVector(0, 1, 0));
  ASSERT_EQ(1, Builder::SupportFrame(hanger, {10, 20, 30}, xNormal, xNormal, yNormal));
  EXPECT_EQ(E_FAIL, KOVL3dAssemblyPatternServices::GetSymmetryPlaneForSupport(
                        KOVPLMOccurrenceWrapper(bare), plane));
  {
    ScopedFault fault("KOVIFluSupportReference::GetDefinition", FaultKind::Fail);
    EXPECT_EQ(E_FAIL, KOVL3dAssemblyPatternServices::GetSymmetryPlaneForSupport(
                          KOVPLMOccurrenceWrapper(hanger), plane));
  }
  EXPECT_EQ(S_OK, KOVL3dAssemblyPatternServices::GetSymmetryPlaneForSupport(
                      KOVPLMOccurrenceWrapper(hanger), plane));
}

// ------------------------------------------------------------------ symmetry plane of a part

// The part and its parents at the identity: the plane of the ports as the planarity test
// gives it. Without a marker that says yes, with one port or ports off one plane: E_FAIL, and
// the plane is left as it was.
TEST_F(AssemblyPattern, PartPlaneIsThePlaneOfItsPorts) {
  const KOVMathLine alongY({0, 0, 0}, {0, 1, 0});
  const KOVMathLine alongYAt10({10, 0, 0}, {10, 1, 0});
  const KOVMathLine alongZ({0, 0, 0}, {0, 0, 1});
  struct Case {
    const char* what;
    std::vector<KOVMathPoint> points;
    std::vector<KOVMathLine> first;
    std::vector<KOVMathLine> second;
    std::vector<unsigned char> markers;
    long rc;
  };
  const Case cases[] = {
      {"two ports along y",
       {{0, 0, 0}, {10, 0, 0}},
       {alongY, alongYAt10},
       {alongZ, alongZ},
       {1, 0, 0},
       S_OK},
      {"a raceway part",
       {{0, 0, 0}, {10, 0, 0}},
       {alongY, alongYAt10},
       {alongZ, alongZ},
       {0, 1, 0},
       S_OK},
      {"an hvac part",
       {{0, 0, 0}, {10, 0, 0}},
       {alongY, alongYAt10},
       {alongZ, alongZ},
       {0, 0, 1},
       S_OK},
      {"no marker says yes",
       {{0, 0, 0}, {10, 0, 0}},
       {alongY, alongYAt10},
       {alongZ, alongZ},
       {0, 0, 0},
       E_FAIL},
      {"one port", {{0, 0, 0}}, {alongY}, {alongZ}, {1, 0, 0}, E_FAIL},
      {"no port", {}, {}, {}, {1, 0, 0}, E_FAIL},
  };
  for (const Case& c : cases) {
    KOVIPLMNavOccurrence_var part = builder.Part(root, "Tee", c.what);
    ASSERT_TRUE(Builder::SelectPorts(part, c.points, c.first, c.second, c.markers));
    KOVMathPlane plane({7, 7, 7}, KOVMathVector(1, 1, 0));
    EXPECT_EQ(c.rc,
              KOVL3dAssemblyPatternServices::GetSymmetryPlane(KOVPLMOccurrenceWrapper(part), plane))
        << c.what;
    if (c.rc == S_OK) {
      EXPECT_NEAR(1.0, std::abs(plane.GetNormal() * KOVMathVector(0, 0, 1)), 1e-9) << c.what;
      EXPECT_NEAR(0.0, plane.DistanceTo({0, 0, 0}), 1e-9) << c.what;
    } else {
      EXPECT_TRUE(Within(KOVMathPoint(7, 7, 7), plane.GetOrigin(), 1e-9)) << c.what;
    }
  }
  KOVMathPlane plane;
  KOVPLMOccurrenceWrapper invalid;
  EXPECT_EQ(E_INVALIDARG, KOVL3dAssemblyPatternServices::GetSymmetryPlane(invalid, plane));
  // A part without a port selection.
  KOVIPLMNavOccurrence_var valve = Valve("Valve", "");
  EXPECT_EQ(E_FAIL,
            KOVL3dAssemblyPatternServices::GetSymmetryPlane(KOVPLMOccurrenceWrapper(valve), plane));
}

// Planar ports whose plane cannot be given in the frame of the part's occurrence (it has no
// position): no plane, and a failure, not a success with the caller's plane untouched.
TEST_F(AssemblyPattern, PartPlaneWithoutAFrameIsAFailure) {
  KOVIPLMNavOccurrence_var part = builder.Part(root, "Tee", "Unplaced");
  ASSERT_TRUE(Builder::SelectPorts(
      part, {{0, 0, 0}, {10, 0, 0}},
      {KOVMathLine({0, 0, 0}, {0, 1, 0}), KOVMathLine({10, 0, 0}, {10, 1, 0})},
      {KOVMathLine({0, 0, 0}, {0, 0, 1}), KOVMathLine({10, 0, 0}, {10, 0, 1})}));
  KOVStandIn::Refuse(part, IID_KOVIFluMovable);
  KOVMathPlane plane({7, 7, 7}, KOVMathVector(1, 1, 0));
  EXPECT_EQ(E_FAIL,
            KOVL3dAssemblyPatternServices::GetSymmetryPlane(KOVPLMOccurrenceWrapper(part), plane));
  EXPECT_TRUE(Within(KOVMathPoint(7, 7, 7), plane.GetOrigin(), 1e-9));
  KOVStandIn::Answer(part, IID_KOVIFluMovable);
  EXPECT_EQ(S_OK,
            KOVL3dAssemblyPatternServices::GetSymmetryPlane(KOVPLMOccurrenceWrapper(part), plane));
}
