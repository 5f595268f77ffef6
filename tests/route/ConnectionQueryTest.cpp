// What a route end is connected to (IsConnected) and whether an object matches a route
// (IsCompatible), as the point removal, the placement update and other modules ask them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KOVIFluMovable.h"
#include "KOVIL3dPart.h"
#include "KOVITevGroupable.h"
#include "KOVITevObject.h"
#include "KOVITevPorts.h"
#include "KOVL3dGeometryServices.h"
#include "KOVTevPLMObjServices.h"
#include "control/ObjectControl.h"
#include "support/CaseName.h"
#include "support/Held.h"
#include "support/RouteScene.h"

namespace {

using KOVTest::Held;

using KOVStandIn::Builder;
using KOVStandIn::FaultKind;
using KOVStandIn::PortSpec;
using KOVStandIn::RouteSpec;
using KOVStandIn::ScopedFault;

// Sets just the name and leaves the rest of the PortSpec at its defaults, which is enough where a
// test needs a port to exist and does not care about its geometry.
PortSpec NamedPort(const std::string& name) {
  PortSpec spec;
  spec.name = name;
  return spec;
}

// What IsConnected gave; the outputs start as sentinels, so that untouched ones show.
struct Connected {
  // Point indexes here start at 1 and the flag comes back as 0 or 1, so -7 and 9 cannot be
  // mistaken for a written answer. The object has no sentinel of its own in this struct; Ask fills
  // it in.
  long rc = 0;
  KOVBaseUnknown_var object;
  int index = -7;
  unsigned char flag = 9;
};

// Fixture for both queries. Ask runs IsConnected with sentinel outputs and Untouched tells whether
// they survived, so a test can tell success with an answer from success with nothing written. At,
// StandFirstPointOn, BuiltOn and Shift put together the routes that are asked about.
class ConnectionQuery : public KOVTest::RouteScene {
 protected:
  void SetUp() override {
    RouteScene::SetUp();
    // A logical line is neither a route nor a part, so no correct answer can hold it. The same
    // object also serves as an unusable context and as an unreadable insulation further down.
    sentinel = Builder::LogicalLine("Sentinel");
  }

  // Asks about one end, given as a 1-based point index. The occurrence serves twice, as the route
  // asked and as the context passed along with it. Each call starts from a fresh Connected, so a
  // test can ask several times without resetting anything.
  Connected Ask(const KOVIPLMNavOccurrence_var& occurrence, int end, int mode = 1) {
    Connected answer;
    answer.object = sentinel;
    KOVIL3dRoute_var route = occurrence;
    answer.rc =
        route->IsConnected(end, answer.object, answer.index, mode, occurrence, &answer.flag);
    return answer;
  }
  // All three outputs have to keep their start values. One that was written alone makes this
  // false, so a half-filled answer does not pass as an empty one.
  bool Untouched(const Connected& answer) const {
    return KOVComCmp(answer.object, sentinel) && answer.index == -7 && answer.flag == 9;
  }

  // Points are in the route's own coordinates and the position is a pure translation of them. With
  // the default position the two coordinate systems coincide, which the tests with literal
  // coordinates count on.
  static RouteSpec At(const std::string& name, std::vector<KOVMathPoint> points,
                      const KOVMathVector& position = KOVMathVector(0, 0, 0)) {
    RouteSpec spec = Spec(std::move(points));
    spec.name = name;
    spec.position = KOVMathTransformation(position);
    return spec;
  }
  // The route's first point becomes a port point standing on the feature, with the offset.
  static KOVISpecObject_var StandFirstPointOn(const KOVIPLMNavOccurrence_var& route,
                                              const KOVISpecObject_var& underlying,
                                              double offset = 0.0) {
    // The port point is made on the underlying feature and given its offset before it takes
    // position 1 of the route. It replaces the point that was there, so the number of points and
    // the indexes of the others stay as they were.
    KOVISpecObject_var portPoint = Builder::PortPoint(route, underlying);
    Builder::SetPortPointOffset(portPoint, offset);
    Geometry(route)->ReplacePoint(portPoint, 1, 0);
    return portPoint;
  }
  // A branch route whose first point is built on the main route's point; the copy keeps its
  // place, so that moving the main route afterwards opens a gap.
  KOVIPLMNavOccurrence_var BuiltOn(const KOVIPLMNavOccurrence_var& main, int index,
                                   double offset = 0.0) {
    // The branch is placed so that its local origin falls on the chosen point of the main route.
    // For index 3 of a main route ending at (1000,0,0), the branch starts there and runs to
    // (1000,1000,0), so before any Shift the gap is zero.
    KOVIL3dRoute_var mainRoute = main;
    KOVMathPoint at;
    KOVL3dGeometryServices::GetMathPoint(PointAt(mainRoute, index), at, main);
    KOVIPLMNavOccurrence_var branch =
        Rigid(At("Branch", {{0, 0, 0}, {0, 1000, 0}}, at - KOVMathPoint(0, 0, 0)));
    StandFirstPointOn(branch, Builder::Import(PointAt(mainRoute, index), main, branch, false),
                      offset);
    return branch;
  }
  // The routes shifted here were built at the zero position, so giving them the translation dx
  // moves them by exactly dx along X. On a route placed elsewhere, setting the position and moving
  // by dx need not be the same.
  static void Shift(const KOVIPLMNavOccurrence_var& occurrence, double dx) {
    KOVIFluMovable_var(occurrence)->SetPosition(KOVMathTransformation(KOVMathVector(dx, 0, 0)), 1);
  }

  KOVBaseUnknown_var sentinel;
};

// ------------------------------------------------------------------ built on another route

struct BuiltOnCase {
  std::string name;
  int mainIndex;  // the main route's point the branch end was built on
  double gap;     // how far the main route moved since
  double offset;  // the branch end's port point offset
  // The return code expected from IsConnected. The failing cases pair E_FAIL with index 0.
  long rc;
  int index;  // the connected point index, 0: nothing written
};

// Runs one body over the gaps and offsets of BuiltOnCase, with the helpers of ConnectionQuery.
class ConnectionQueryBuiltOn : public ConnectionQuery,
                               public ::testing::WithParamInterface<BuiltOnCase> {};

// The branch has no connection here. Its end is found only through the feature its first point
// stands on, which leads back to a point of the main route.
TEST_P(ConnectionQueryBuiltOn, AnEndBuiltOnARouteEndIsConnectedToIt) {
  KOVIPLMNavOccurrence_var main = Rigid(At("Main", {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var branch = BuiltOn(main, GetParam().mainIndex, GetParam().offset);
  // The shift has to come after the branch is built. Done earlier, the branch would be placed on
  // the moved point and there would be no gap to measure.
  Shift(main, GetParam().gap);

  const Connected answer = Ask(branch, 1);
  EXPECT_EQ(GetParam().rc, answer.rc);
  // Index 0 is no valid point, so the table uses it to say that the outputs must stay as they
  // were. The checks below would compare against the sentinel and are skipped.
  if (GetParam().index == 0) {
    EXPECT_TRUE(Untouched(answer));
    return;
  }
  EXPECT_EQ(1, KOVComCmp(answer.object, main));
  EXPECT_EQ(GetParam().index, answer.index);
  // An end built on another route reports flag 0, while an end found through a connection reports
  // 1 in the walk tests below. The flag thus tells the two kinds of answer apart.
  EXPECT_EQ(0, answer.flag);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ConnectionQueryBuiltOn,
    ::testing::Values(BuiltOnCase{"LastPointWithin", 3, 0.00005, 0.0, S_OK, 3},
                      BuiltOnCase{"FirstPoint", 1, 0.0, 0.0, S_OK, 1},
                      BuiltOnCase{"TooFar", 3, 0.0002, 0.0, E_FAIL, 0},
                      BuiltOnCase{"OffsetWidensTheReach", 3, 0.0002, 0.001, S_OK, 3},
                      // Built on an interior point: no end of the main route is there.
                      BuiltOnCase{"InteriorPoint", 2, 0.0, 0.0, E_FAIL, 0}),
    KOVTest::CaseName());

// The pipe's end stands on the geometry of a valve port, not on a route. The query still answers
// S_OK but names no object, so a caller must not read the outputs on the return code alone.
TEST_F(ConnectionQuery, AnEndBuiltOnAPartPortIsConnectedWithNothingWritten) {
  KOVIPLMNavOccurrence_var valve = builder.PartWithPorts(root, "Valve", "V1", {NamedPort("Out")});
  KOVBaseUnknown* geometry = nullptr;
  KOVILinkableObject* linkable = nullptr;
  // The port list counts from 1, so [1] is the valve's single port. The two results come back as
  // raw pointers and go into Held right after the call, because the fixture checks at the end that
  // everything was released.
  KOVTevPLMObjServices::GetPortGeometry(valve, Builder::PortsOf(valve)[1], geometry, linkable);
  KOVBaseUnknown_var heldGeometry = Held(geometry);
  KOVILinkableObject_var heldLinkable = Held(linkable);
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  StandFirstPointOn(pipe, Builder::Import(KOVISpecObject_var(heldGeometry.get()), valve, pipe));

  const Connected answer = Ask(pipe, 1);
  EXPECT_EQ(S_OK, answer.rc);
  EXPECT_TRUE(Untouched(answer));
}

// Unusable arguments give E_INVALIDARG and a valid end with nothing attached gives E_FAIL, so a
// caller can tell a wrong question from an empty answer.
TEST_F(ConnectionQuery, OnlyAnEndOfARouteInItsContextCanBeAsked) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}}));
  KOVIL3dRoute_var route = pipe;
  KOVBaseUnknown_var object = sentinel;
  int index = -7;
  // Point 2 of three is interior, which is refused before any search. The next two calls ask about
  // a proper end, first without a context and then with a logical line as context.
  EXPECT_EQ(E_INVALIDARG, route->IsConnected(2, object, index, 1, pipe, nullptr));
  EXPECT_EQ(E_INVALIDARG, route->IsConnected(1, object, index, 1, nullptr, nullptr));
  EXPECT_EQ(E_INVALIDARG, route->IsConnected(1, object, index, 1, sentinel, nullptr));
  // A free end: nothing found.
  EXPECT_EQ(E_FAIL, route->IsConnected(3, object, index, 1, pipe, nullptr));
  // The same index variable went through all four calls, so this one check covers the refused
  // calls and the unsuccessful search together.
  EXPECT_EQ(-7, index);
}

// ------------------------------------------------------------------ branch points

TEST_F(ConnectionQuery, ABranchPointEndsTheSearchOnlyInModeZero) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var next = Rigid(At("Next", {{1000, 0, 0}, {1000, 1000, 0}}));
  KOVIL3dRoute_var route = pipe, nextRoute = next;
  ASSERT_TRUE(Builder::AddBranchPoint(pipe, PointAt(route, 2), next));
  ASSERT_TRUE(Builder::Connect(pipe, PointAt(route, 2), next, PointAt(nextRoute, 1)) != NULL_var);

  // In mode 0 the branch point is enough: the end counts as connected, and the search stops before
  // it could name the route behind it.
  const Connected branch = Ask(pipe, 2, 0);
  EXPECT_EQ(S_OK, branch.rc);
  EXPECT_TRUE(Untouched(branch));

  // In mode 1 the search goes past the branch point to the connection and reports the other route,
  // its point 1 and flag 1.
  const Connected walked = Ask(pipe, 2, 1);
  EXPECT_EQ(S_OK, walked.rc);
  EXPECT_EQ(1, KOVComCmp(walked.object, next));
  EXPECT_EQ(1, walked.index);
  EXPECT_EQ(1, walked.flag);
}

// ------------------------------------------------------------------ connection walk

// The pipe runs from (0,0,0) to (1000,0,0); the other route is connected at its last point.
struct WalkCase {
  std::string name;
  std::vector<KOVMathPoint> other;  // the other route's points
  // Counted from 1, like the route's own point indexes, so the matching entry of the vector above
  // is otherPort - 1.
  int otherPort;                    // which of its points the connection is made at
  double portOffset;                // < 0: the port is a plain point, else a port point
  bool throughExtremityPort;        // the pipe's side of the connection is its extremity port
  long rc;
  // The point of the other route expected in the answer, or 0 when the outputs must stay
  // untouched.
  int index;
};

// Runs one body over the ways two routes can be joined, as given by WalkCase.
class ConnectionQueryWalk : public ConnectionQuery,
                            public ::testing::WithParamInterface<WalkCase> {};

// Both routes are built first, then the ports on each side are chosen from the case, and only then
// is the connection made. The question is put to the pipe's point 2, at (1000,0,0).
TEST_P(ConnectionQueryWalk, AConnectedRouteEndIsFoundThroughTheConnections) {
  const WalkCase& c = GetParam();
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var other = Rigid(At("Other", c.other));
  KOVIL3dRoute_var route = pipe, otherRoute = other;
  KOVISpecObject_var otherPort = PointAt(otherRoute, c.otherPort);
  // The port point stands on a new point at the same coordinates as the one it replaces, so the
  // other route keeps its shape and gains just the offset.
  if (c.portOffset >= 0.0) {
    KOVISpecObject_var portPoint =
        Builder::PortPoint(other, Builder::Point(other, c.other[c.otherPort - 1]));
    Builder::SetPortPointOffset(portPoint, c.portOffset);
    Geometry(other)->ReplacePoint(portPoint, c.otherPort, 0);
    // The connection must name the port point, since the point fetched above is no longer one of
    // the route's points after the replacement.
    otherPort = portPoint;
  }
  KOVBaseUnknown_var ownPort(PointAt(route, 2).get());
  // The list of extremity ports counts from 1, so [2] is the port of the pipe's last point, the
  // end that is asked about. A connection on [1] would belong to the other end.
  if (c.throughExtremityPort)
    ownPort = Builder::AddExtremityPorts(pipe)[2];
  ASSERT_TRUE(Builder::Connect(pipe, ownPort, other, otherPort) != NULL_var);

  const Connected answer = Ask(pipe, 2);
  EXPECT_EQ(c.rc, answer.rc);
  if (c.index == 0) {
    EXPECT_TRUE(Untouched(answer));
    return;
  }
  // The index belongs to the other route and not to the pipe: a connection at the last of three
  // points reports 3, although the pipe was asked about its point 2.
  EXPECT_EQ(1, KOVComCmp(answer.object, other));
  EXPECT_EQ(c.index, answer.index);
  EXPECT_EQ(1, answer.flag);
}

// A connection alone is not enough: its point must be an end of a route and lie within reach. The
// interior point and the single-point route fail although they sit exactly at (1000,0,0). A start
// at x = 1001 is 1 away and fails as a plain point, but passes with a port point offset of 2.0,
// which covers the gap.
INSTANTIATE_TEST_SUITE_P(
    Connections, ConnectionQueryWalk,
    ::testing::Values(
        WalkCase{"AtItsFirstPoint", {{1000, 0, 0}, {1000, 800, 0}}, 1, -1, false, S_OK, 1},
        WalkCase{"AtItsLastPoint",
                 {{1000, 900, 0}, {1000, 400, 0}, {1000, 0, 0}},
                 3,
                 -1,
                 false,
                 S_OK,
                 3},
        WalkCase{"ThroughTheExtremityPort", {{1000, 0, 0}, {1000, 800, 0}}, 1, -1, true, S_OK, 1},
        WalkCase{"AtAnInteriorPoint",
                 {{1000, -500, 0}, {1000, 0, 0}, {1000, 500, 0}},
                 2,
                 -1,
                 false,
                 E_FAIL,
                 0},
        WalkCase{"ASinglePointRoute", {{1000, 0, 0}}, 1, -1, false, E_FAIL, 0},
        WalkCase{"AMillimetreAway", {{1001, 0, 0}, {1001, 800, 0}}, 1, -1, false, E_FAIL, 0},
        WalkCase{"AMillimetreAwayWithinItsOffset",
                 {{1001, 0, 0}, {1001, 800, 0}},
                 1,
                 2.0,
                 false,
                 S_OK,
                 1}),
    KOVTest::CaseName());

// A route that is no technological object has its extremity port looked up through its
// application's typed object.
TEST_F(ConnectionQuery, TheExtremityPortIsFoundThroughTheApplicationObject) {
  RouteSpec spec = At("Pipe", {{0, 0, 0}, {1000, 0, 0}});
  spec.alias = "P-101";
  KOVIPLMNavOccurrence_var pipe = Rigid(spec);
  KOVIPLMNavOccurrence_var other = Rigid(At("Other", {{1000, 0, 0}, {1000, 800, 0}}));
  KOVIL3dRoute_var otherRoute = other;
  // The connection is made on the port of end 2 and not on the route's point, so the search can
  // see it only after it has found that port.
  ASSERT_TRUE(Builder::Connect(pipe, Builder::AddExtremityPorts(pipe)[2], other,
                               PointAt(otherRoute, 1)) != NULL_var);
  // The refusal comes after the scene is complete, so that only the query, and not the building of
  // the connection, has to do without the interface.
  KOVStandIn::Refuse(pipe, IID_KOVITevObject);
  const Connected answer = Ask(pipe, 2);
  EXPECT_EQ(S_OK, answer.rc);
  EXPECT_EQ(1, KOVComCmp(answer.object, other));
  EXPECT_EQ(1, answer.index);
  EXPECT_EQ(1, answer.flag);
  // Without the ports the typed object lists, the end's connection is not seen.
  KOVStandIn::Refuse(pipe, IID_KOVITevPorts);
  EXPECT_TRUE(Untouched(Ask(pipe, 2)));
}

TEST_F(ConnectionQuery, ASkippedConnectionLendsNoOffsetToTheNext) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  // First connection: at an interior port point with a wide offset, so it is skipped.
  KOVIPLMNavOccurrence_var wide =
      Rigid(At("Wide", {{1000, -500, 0}, {1000, 0, 0}, {1000, 500, 0}}));
  KOVISpecObject_var interior = Builder::PortPoint(wide, Builder::Point(wide, {1000, 0, 0}));
  Builder::SetPortPointOffset(interior, 5.0);
  Geometry(wide)->ReplacePoint(interior, 2, 0);
  // Second connection: a plain end a millimetre away.
  KOVIPLMNavOccurrence_var near = Rigid(At("Near", {{1001, 0, 0}, {1001, 800, 0}}));
  KOVIL3dRoute_var route = pipe, nearRoute = near;
  // Wide is connected before Near. The test depends on that order, since the wide offset has to be
  // met first for a carried-over value to show.
  ASSERT_TRUE(Builder::Connect(pipe, PointAt(route, 2), wide, interior) != NULL_var);
  ASSERT_TRUE(Builder::Connect(pipe, PointAt(route, 2), near, PointAt(nearRoute, 1)) != NULL_var);

  const Connected answer = Ask(pipe, 2);
  EXPECT_EQ(E_FAIL, answer.rc);
  EXPECT_TRUE(Untouched(answer));
}

// An error raised inside the search must not reach the caller. It becomes E_FAIL, as for a free
// end, and the outputs stay as they were.
TEST_F(ConnectionQuery, APlatformErrorInTheSearchIsFlushed) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  ScopedFault raise("KOVITevConnectable::ListConnections", FaultKind::Raise);
  const Connected answer = Ask(pipe, 2);
  EXPECT_EQ(E_FAIL, answer.rc);
  EXPECT_TRUE(Untouched(answer));
  // Shows that the search really got as far as the listing, so that the E_FAIL above comes from
  // the raised error and not from an earlier refusal. It also fixes that the listing is not tried
  // again.
  EXPECT_EQ(1, KOVStandIn::FaultHits("KOVITevConnectable::ListConnections"));
}

// ------------------------------------------------------------------ compatibility

const std::vector<std::string> kPipingTexts = {"V_NominalSize", "V_PipeSpecification",
                                               "V_Standard",    "V_Shape",
                                               "V_Direction",   "V_SubPartType"};

// Every piping attribute set alike, and one attribute of the object's own.
void Equip(KOVBaseUnknown* object) {
  // Objects that went through here agree in the texts, the two lengths and the Tag, so a case that
  // changes one value afterwards tests that value alone.
  for (const std::string& name : kPipingTexts)
    Builder::SetAttribute(object, name, name == "V_NominalSize" ? "2in" : "");
  Builder::SetLengthAttribute(object, "V_OutsideDiameter", 0.0603);
  Builder::SetLengthAttribute(object, "V_WallThickness", 0.0039);
  // Tag is not among kPipingTexts. It is the object's own attribute, and the cases below show that
  // it is compared when a name list mentions it and left alone when there is no list.
  Builder::SetAttribute(object, "Tag", "T-1");
}

// What a case may change before the query. The two lines are made for every case but belong to
// nothing yet; a case that is about lines adds the route or the part to them.
struct CompatibilityScene {
  KOVIPLMNavOccurrence_var route;
  KOVIPLMNavOccurrence_var part;
  KOVBaseUnknown_var line;
  KOVBaseUnknown_var otherLine;
};

struct CompatibilityCase {
  std::string name;
  // Runs after both objects have been equipped alike and before the query, so it has the last word
  // on the values that are compared.
  std::function<void(CompatibilityScene&)> change;
  std::vector<std::string> names;  // empty: no name list
  long rc;
  // Expected to be 0 in the failing cases too, as the output is written even when the comparison
  // cannot be completed.
  unsigned char compatible;
};

// Runs one body over CompatibilityCase, each case starting from a fresh matching pair.
class ConnectionQueryCompatibility : public ConnectionQuery,
                                     public ::testing::WithParamInterface<CompatibilityCase> {};

// Starts from a pipe and a valve that match, applies the change of the case and compares both the
// return code and the verdict. S_OK with 0 means the objects were compared and differ; E_FAIL
// means no comparison was possible.
TEST_P(ConnectionQueryCompatibility, APartMatchesWhenEveryTestPasses) {
  CompatibilityScene scene;
  scene.route = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  scene.part = builder.PartWithPorts(root, "Valve", "V1", {NamedPort("In")});
  Builder::SetApplication(scene.part, "KOVPiping");
  Equip(scene.route);
  Equip(scene.part);
  scene.line = Builder::LogicalLine("L1");
  scene.otherLine = Builder::LogicalLine("L2");
  GetParam().change(scene);

  KOVListValKOVUnicodeString names;
  for (const std::string& name : GetParam().names)
    names.Append(KOVUnicodeString(name));
  KOVIL3dRoute_var route = scene.route;
  // Neither 0 nor 1, so a call that leaves the output unwritten fails the check at the end.
  unsigned char compatible = 7;
  // An empty list in the table is passed as a null pointer, which means that no names restrict the
  // comparison. The four null arguments after it are the insulation lists and the position lists,
  // which have tests of their own further down.
  EXPECT_EQ(GetParam().rc,
            route->IsCompatible(scene.part, compatible, GetParam().names.empty() ? nullptr : &names,
                                nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetParam().compatible, compatible);
}

// The change for the case that keeps the pair as it was equipped.
void Nothing(CompatibilityScene&) {}

// A route on a line asks for a part on the same line. A name list limits the attributes compared,
// so a differing V_NominalSize goes unnoticed when only V_Standard is named. A part that refuses
// the groupable or the layout part interface gives E_FAIL, not a plain mismatch.
INSTANTIATE_TEST_SUITE_P(
    Tests, ConnectionQueryCompatibility,
    ::testing::Values(
        CompatibilityCase{"AllAlike", Nothing, {}, S_OK, 1},
        CompatibilityCase{"PartOffTheRoutesLine",
                          [](CompatibilityScene& s) { Builder::AddToLogicalLine(s.route, s.line); },
                          {},
                          S_OK,
                          0},
        CompatibilityCase{"SameLine",
                          [](CompatibilityScene& s) {
                            Builder::AddToLogicalLine(s.route, s.line);
                            Builder::AddToLogicalLine(s.part, s.line);
                          },
                          {},
                          S_OK,
                          1},
        CompatibilityCase{"OtherLine",
                          [](CompatibilityScene& s) {
                            Builder::AddToLogicalLine(s.route, s.line);
                            Builder::AddToLogicalLine(s.part, s.otherLine);
                          },
                          {},
                          S_OK,
                          0},
        CompatibilityCase{"UnknownFirstLine",
                          [](CompatibilityScene& s) {
                            Builder::AddToLogicalLine(s.route, s.line);
                            // The part is on a line that cannot be resolved, which makes the query
                            // fail. That differs from the case of another line, where the lines
                            // can be compared and the answer is a valid 0.
                            Builder::AddToLogicalLine(s.part, nullptr);
                          },
                          {},
                          E_FAIL,
                          0},
        CompatibilityCase{"SpecificationOnOneSide",
                          [](CompatibilityScene& s) {
                            Builder::SetAttribute(s.route, "V_PipeSpecification", "CS150");
                          },
                          {},
                          S_OK,
                          0},
        CompatibilityCase{"SpecificationsMatchingButForCase",
                          [](CompatibilityScene& s) {
                            // The name list holds only V_NominalSize, so the specification is not
                            // among the attributes compared by name. The case shows that CS150
                            // against cs150 does not turn the verdict to 0.
                            Builder::SetAttribute(s.route, "V_PipeSpecification", "CS150");
                            Builder::SetAttribute(s.part, "V_PipeSpecification", "cs150");
                          },
                          {"V_NominalSize"},
                          S_OK,
                          1},
        CompatibilityCase{
            "AttributeDiffers",
            [](CompatibilityScene& s) { Builder::SetAttribute(s.part, "V_NominalSize", "3in"); },
            {},
            S_OK,
            0},
        CompatibilityCase{
            "DifferenceOutsideTheNames",
            [](CompatibilityScene& s) { Builder::SetAttribute(s.part, "V_NominalSize", "3in"); },
            {"V_Standard"},
            S_OK,
            1},
        CompatibilityCase{"NamesMatchingNone",
                          [](CompatibilityScene& s) {
                            // Two attributes differ here, yet the only name in the list is carried
                            // by neither object, so nothing is left to compare and the verdict
                            // stays 1.
                            Builder::SetAttribute(s.part, "V_NominalSize", "3in");
                            Builder::SetAttribute(s.part, "Tag", "T-2");
                          },
                          {"NoSuchAttribute"},
                          S_OK,
                          1},
        CompatibilityCase{
            "OwnAttributeComparedWhenNamed",
            [](CompatibilityScene& s) { Builder::SetAttribute(s.part, "Tag", "T-2"); },
            {"Tag"},
            S_OK,
            0},
        CompatibilityCase{
            "OwnAttributeIgnoredWithoutNames",
            [](CompatibilityScene& s) { Builder::SetAttribute(s.part, "Tag", "T-2"); },
            {},
            S_OK,
            1},
        CompatibilityCase{
            "NoGroupableView",
            [](CompatibilityScene& s) { KOVStandIn::Refuse(s.part, IID_KOVITevGroupable); },
            {},
            E_FAIL,
            0},
        CompatibilityCase{
            "NoLayoutPartView",
            [](CompatibilityScene& s) { KOVStandIn::Refuse(s.part, IID_KOVIL3dPart); },
            {},
            E_FAIL,
            0}),
    KOVTest::CaseName());

TEST_F(ConnectionQuery, ARouteWithoutAttributesOfItsOwnCannotBeCompared) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var other = Rigid(At("Other", {{0, 0, 0}, {0, 1000, 0}}));
  // Only the texts are set. The lengths and the Tag that Equip would add are left out, and the
  // comparison fails although both routes hold the same values.
  for (const std::string& name : kPipingTexts) {
    Builder::SetAttribute(pipe, name, "");
    Builder::SetAttribute(other, name, "");
  }
  KOVIL3dRoute_var route = pipe;
  unsigned char compatible = 7;
  EXPECT_EQ(E_INVALIDARG,
            route->IsCompatible(nullptr, compatible, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, compatible);
  // The refused call above wrote 0, so the start value is put back; otherwise the next check would
  // pass even if nothing were written.
  compatible = 7;
  EXPECT_EQ(E_FAIL,
            route->IsCompatible(other, compatible, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, compatible);
}

TEST_F(ConnectionQuery, AnAttributeWithoutValueObjectFailsTheComparison) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var valve = builder.PartWithPorts(root, "Valve", "V1", {});
  Builder::SetApplication(valve, "KOVPiping");
  // Only the pipe is equipped in full. The valve gets the same values one by one below, so that
  // the missing V_WallThickness is the one difference between them.
  Equip(pipe);
  // The valve holds no wall thickness: the application declares it all the same.
  for (const std::string& name : kPipingTexts)
    Builder::SetAttribute(valve, name, name == "V_NominalSize" ? "2in" : "");
  Builder::SetLengthAttribute(valve, "V_OutsideDiameter", 0.0603);
  Builder::SetAttribute(valve, "Tag", "T-1");
  KOVIL3dRoute_var route = pipe;
  unsigned char compatible = 7;
  // A value that is missing on one side is a failure and not a mismatch: the return code is
  // E_FAIL, where a differing value would give S_OK with 0.
  EXPECT_EQ(E_FAIL,
            route->IsCompatible(valve, compatible, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, compatible);
}

// Ducts: the kind of section decides too, and only another duct route can be compared.
TEST_F(ConnectionQuery, DuctsMatchOnlyDuctsOfTheSameSectionKind) {
  // Every duct gets the same attributes, V_Width and V_Height included, whatever its section says.
  // The sections are then the only thing in which the ducts differ.
  auto duct = [&](const std::string& name, const KOVStandIn::SectionSpec& section) {
    RouteSpec spec = At(name, {{0, 0, 0}, {1000, 0, 0}});
    spec.application = "KOVHVAC";
    spec.section = section;
    KOVIPLMNavOccurrence_var made = Rigid(spec);
    for (const char* attribute :
         {"V_Size", "V_HVACSpecification", "V_Shape", "V_Direction", "V_SubPartType", "Tag"})
      Builder::SetAttribute(made, attribute, "");
    Builder::SetLengthAttribute(made, "V_Width", 0.3);
    Builder::SetLengthAttribute(made, "V_Height", 0.2);
    return made;
  };
  // Rect and Rect2 differ in a section size, 300 against 400, and still match. Oval has the sizes
  // of Rect but "2" in place of "1" as the last member, and does not match. The kind decides, not
  // the size.
  KOVIPLMNavOccurrence_var rectangular = duct("Rect", {0.0, 300.0, 200.0, "1"});
  KOVIPLMNavOccurrence_var alsoRectangular = duct("Rect2", {0.0, 400.0, 200.0, ""});
  KOVIPLMNavOccurrence_var oval = duct("Oval", {0.0, 300.0, 200.0, "2"});
  // A round duct has no sketched section to compare.
  KOVIPLMNavOccurrence_var round = duct("Round", {250.0, 0.0, 0.0, ""});
  KOVIPLMNavOccurrence_var damper = builder.PartWithPorts(root, "Damper", "D1", {});
  Builder::SetApplication(damper, "KOVHVAC");
  for (const char* attribute :
       {"V_Size", "V_HVACSpecification", "V_Shape", "V_Direction", "V_SubPartType", "Tag"})
    Builder::SetAttribute(damper, attribute, "");

  KOVIL3dRoute_var route = rectangular;
  unsigned char compatible = 7;
  EXPECT_EQ(S_OK, route->IsCompatible(alsoRectangular, compatible, nullptr, nullptr, nullptr,
                                      nullptr, nullptr));
  EXPECT_EQ(1, compatible);
  // Another kind of section is a completed comparison with a negative result, so the call
  // succeeds. The round duct and the damper below cannot be compared at all and give E_FAIL.
  EXPECT_EQ(S_OK,
            route->IsCompatible(oval, compatible, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, compatible);
  for (KOVBaseUnknown* other :
       {static_cast<KOVBaseUnknown*>(round.get()), static_cast<KOVBaseUnknown*>(damper.get())}) {
    compatible = 7;
    EXPECT_EQ(E_FAIL,
              route->IsCompatible(other, compatible, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, compatible);
  }
}

// ------------------------------------------------------------------ insulations

struct InsulationCase {
  std::string name;
  // Type and thickness of each insulation, in list order; the place in the list, counted from 1,
  // is what the query reports.
  std::vector<std::pair<std::string, double>> route, object;
  std::vector<int> before;  // what the caller's position lists hold already
  // The full contents expected after the call, with the earlier positions of the caller in front.
  std::vector<int> routeLeft, objectLeft;
};

// Runs one body over InsulationCase, with the helpers of ConnectionQuery.
class ConnectionQueryInsulation : public ConnectionQuery,
                                  public ::testing::WithParamInterface<InsulationCase> {};

TEST_P(ConnectionQueryInsulation, UnmatchedInsulationsAreListedByPosition) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var other = Rigid(At("Other", {{0, 0, 0}, {0, 1000, 0}}));
  // Both routes are equipped alike so that the attribute comparison passes and the outcome depends
  // on the insulations.
  Equip(pipe);
  Equip(other);
  // The lists handed to the query are pointer lists built inside a lambda. This vector holds a
  // reference to each insulation until the test ends, so the pointers stay valid after the lambda
  // has returned.
  std::vector<KOVBaseUnknown_var> held;
  auto listOf = [&](const std::vector<std::pair<std::string, double>>& insulations) {
    KOVListPtrKOVBaseUnknown list;
    for (const auto& [type, thickness] : insulations) {
      held.push_back(Builder::InsulationRoute(type, thickness));
      list.Append(held.back());
    }
    return list;
  };
  KOVListPtrKOVBaseUnknown routeInsulations = listOf(GetParam().route);
  KOVListPtrKOVBaseUnknown objectInsulations = listOf(GetParam().object);
  KOVRawCollint routeLeft, objectLeft, routeExpected, objectExpected;
  // Both lists get the same earlier entries, so that the test sees whether the query appends to
  // them or overwrites them.
  for (int position : GetParam().before) {
    routeLeft.Append(position);
    objectLeft.Append(position);
  }
  for (int position : GetParam().routeLeft)
    routeExpected.Append(position);
  for (int position : GetParam().objectLeft)
    objectExpected.Append(position);

  KOVIL3dRoute_var route = pipe;
  unsigned char compatible = 7;
  EXPECT_EQ(S_OK, route->IsCompatible(other, compatible, nullptr, &routeInsulations,
                                      &objectInsulations, &routeLeft, &objectLeft));
  // Insulations without a counterpart do not change the verdict, which stays 1 in each of these
  // cases. The caller learns about them from the position lists only.
  EXPECT_EQ(1, compatible);
  EXPECT_EQ(routeExpected, routeLeft);
  EXPECT_EQ(objectExpected, objectLeft);
}

// In the first case FOAM 25 matches Foam 25, so the type is compared without regard to case. Foam
// 40 against Foam 30 differs, and Wool 50 has no partner. That leaves positions 2 and 3 on the
// route's side and 2 on the object's side.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ConnectionQueryInsulation,
    ::testing::Values(
        InsulationCase{"SecondPairDiffers",
                       {{"Foam", 25}, {"Foam", 40}, {"Wool", 50}},
                       {{"FOAM", 25}, {"Foam", 30}},
                       {},
                       {2, 3},
                       {2}},
        InsulationCase{"BothPairsMatch",
                       {{"Foam", 25}, {"Foam", 40}, {"Wool", 50}},
                       {{"Foam", 25}, {"Foam", 40}},
                       {},
                       {3},
                       {}},
        // Positions already in the caller's lists stay; those of this call are removed.
        InsulationCase{"ListsHoldingEarlierPositions",
                       {{"Foam", 25}, {"Foam", 40}, {"Wool", 50}},
                       {{"Foam", 25}, {"Wool", 40}},
                       {9},
                       {9, 2, 3},
                       {9, 2}}),
    KOVTest::CaseName());

TEST_F(ConnectionQuery, AnUnreadableInsulationFailsTheComparison) {
  KOVIPLMNavOccurrence_var pipe = Rigid(At("Pipe", {{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var other = Rigid(At("Other", {{0, 0, 0}, {0, 1000, 0}}));
  Equip(pipe);
  Equip(other);
  KOVBaseUnknown_var foam = Builder::InsulationRoute("Foam", 25);
  KOVBaseUnknown_var untyped = Builder::InsulationRoute("", 25);
  KOVIL3dRoute_var route = pipe;
  // Three entries that give no usable insulation: a null pointer, an insulation made without a
  // type, and a logical line. The route's side holds a readable Foam each time, so the failure
  // comes from the object's side.
  for (KOVBaseUnknown* second : {static_cast<KOVBaseUnknown*>(nullptr), untyped.get(),
                                 static_cast<KOVBaseUnknown*>(sentinel.get())}) {
    // New lists for each round keep a single pair in play; reused lists would still hold the entry
    // of the round before.
    KOVListPtrKOVBaseUnknown routeInsulations, objectInsulations;
    routeInsulations.Append(foam);
    objectInsulations.Append(second);
    unsigned char compatible = 7;
    EXPECT_EQ(E_FAIL, route->IsCompatible(other, compatible, nullptr, &routeInsulations,
                                          &objectInsulations, nullptr, nullptr));
    EXPECT_EQ(0, compatible);
  }
}

TEST_F(ConnectionQuery, ScenesRelease) {
  // The fixture checks that all of it is released once the test is over.
  KOVIPLMNavOccurrence_var main = builder.RigidRoute(root, At("Main", {{0, 0, 0}, {1000, 0, 0}}));
  KOVIPLMNavOccurrence_var next =
      builder.RigidRoute(root, At("Next", {{1000, 0, 0}, {1000, 1000, 0}}));
  KOVIL3dRoute_var route = main, nextRoute = next;
  // Branch points are added in both directions and a connection joins the same two routes, so that
  // they refer to each other when the scene is taken down.
  Builder::AddBranchPoint(main, PointAt(route, 2), next);
  Builder::AddBranchPoint(next, PointAt(nextRoute, 1), main);
  Builder::Connect(main, Builder::AddExtremityPorts(main)[2], next, PointAt(nextRoute, 1));
  KOVBaseUnknown_var object;
  int index = 0;
  // The flag pointer is optional: a connection is found here and null is passed for it.
  EXPECT_EQ(S_OK, route->IsConnected(2, object, index, 1, main, nullptr));
  Equip(main);
  Equip(next);
  KOVBaseUnknown_var line = Builder::LogicalLine("L");
  Builder::AddToLogicalLine(main, line);
  Builder::AddToLogicalLine(next, line);
  unsigned char compatible = 0;
  EXPECT_EQ(S_OK,
            route->IsCompatible(next, compatible, nullptr, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
