// The part positioner: a part moved port to port, by a pure translation, and the frame turns
// of the facing rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "KOVIL3dRoute.h"
#include "KOVL3dPosition.h"
#include "KOVMathConstants.h"
#include "model/Builder.h"
#include "support/PartScene.h"

// The tests' view of the frames.
struct KOVL3dPositionProbe {
  // The crossing frame (1) or the midpoint frame (0) of the two ports, global; 0 when none.
  static int Reference(int crossing, KOVL3dPortData* first, KOVL3dPortData* second,
                       KOVMathTransformation& frame) {
    // Both calls pass null as their first argument, so the two ports alone must be enough to place
    // the frame. The answer is the positioner's own found flag, and the frame comes back through
    // the reference.
    KOVL3dPosition position;
    return crossing ? position.IntersectPorts(nullptr, first, second, frame)
                    : position.MidpointBetweenPorts(nullptr, first, second, frame);
  }
  // The request goes in by reference because the positioner may change which of its ports comes
  // first. The caller reads the new order back from the request; its own a and b still name the
  // same ports.
  static long Raceway(KOVL3dPartPositionData& request, KOVIPLMNavOccurrence* route,
                      KOVL3dPortData* node, KOVL3dPortData* a, KOVL3dPortData* b) {
    KOVL3dPosition position;
    return position.InvertRacewayPartIfPositionIsIncorrect(request, route, node, a, b);
  }
  static KOVMathTransformation Inverted(int type, const KOVMathTransformation& in) {
    KOVL3dPosition position;
    KOVMathTransformation out;
    position.InvertAlignment(type, in, out);
    return out;
  }
};

namespace {

// The fixed and the moved part differ both in place and in direction, so a positioner that only
// shifts or only turns cannot bring their ports face to face.
class Position : public KOVTest::PartScene {
 protected:
  // The fixed part: its port at (100, 0, 0) pointing along X.
  KOVIPLMNavOccurrence_var Fixed() {
    return builder.PartWithPorts(root, "KOVValve", "Fixed",
                                 {PortAt("F1", KOVMathPoint(100, 0, 0), KOVMathVector(1, 0, 0))});
  }
  // The moved part: an inline part turned a quarter about Z and set at (300, 500, 0).
  KOVIPLMNavOccurrence_var Moved() {
    // The product applies its right-hand side first: the quarter turn about the origin, then the
    // shift. M1 therefore starts at (300, 500, 0) pointing along -Y, and M2 at (300, 700, 0)
    // pointing along +Y. With the factors swapped the shift would be turned too, to (-500, 300,
    // 0).
    const KOVMathTransformation turn(KOVMathPoint(0, 0, 0), KOVMathVector(0, 0, 1), KOVPIBY2);
    const KOVMathTransformation where = KOVMathTransformation(KOVMathVector(300, 500, 0)) * turn;
    return builder.PartWithPorts(root, "KOVValve", "Moved",
                                 {PortAt("M1", KOVMathPoint(0, 0, 0), KOVMathVector(-1, 0, 0)),
                                  PortAt("M2", KOVMathPoint(200, 0, 0), KOVMathVector(1, 0, 0))},
                                 where);
  }
  static KOVMathVector AlignmentOf(KOVL3dPortData* port) {
    KOVMathDirection alignment;
    port->GetPortAlignment(alignment);
    return alignment;
  }
  // Rounding can push the cosine of two parallel vectors just past 1, where acos gives no number,
  // so the quotient is first held between -1 and 1. Both vectors need a length, since their norms
  // are divided by. The result is in radians, from 0 to pi, without a sign.
  static double AngleBetween(const KOVMathVector& a, const KOVMathVector& b) {
    return std::acos(std::fmax(-1.0, std::fmin(1.0, (a * b) / (a.Norm() * b.Norm()))));
  }
};

TEST_F(Position, APartPortGoesOntoAnotherPartsPortFacingIt) {
  KOVIPLMNavOccurrence_var fixed = Fixed();
  KOVIPLMNavOccurrence_var moved = Moved();
  const Port target = PartPort(fixed, 1);
  const Port port = PartPort(moved, 1);
  const Request request = RequestOn({target}, {{port, nullptr}});
  KOVL3dPosition position;
  // The last argument 0 leaves the part free to turn. M1 starts along -Y and has to end along -X,
  // against the target's +X, so the part turns back by a quarter as well as moving.
  position.PositionPart(*request, 0, 0);
  EXPECT_NEAR(0.0, PositionOf(port).DistanceTo(PositionOf(target)), 0.001);
  EXPECT_NEAR(KOVPI, AngleBetween(AlignmentOf(port), AlignmentOf(target)), 0.001);
  // The part moved as one: its other port lies 200 mm on along the fixed port's axis.
  EXPECT_NEAR(0.0, PositionOf(PartPort(moved, 2)).DistanceTo(KOVMathPoint(300, 0, 0)), 0.001);
}

TEST_F(Position, TranslateOnlyKeepsThePartsOrientation) {
  KOVIPLMNavOccurrence_var fixed = Fixed();
  KOVIPLMNavOccurrence_var moved = Moved();
  const Port target = PartPort(fixed, 1);
  const Port port = PartPort(moved, 1);
  // Kept as a value before the move, because the port answers with its current direction
  // afterwards.
  const KOVMathVector before = AlignmentOf(port);
  const Request request = RequestOn({target}, {{port, nullptr}});
  KOVL3dPosition position;
  // With the last argument 1 the part is shifted by (-200, -500, 0) and not turned. M1 lands on
  // the target but still points along -Y, a quarter turn away from facing it.
  position.PositionPart(*request, 0, 1);
  EXPECT_NEAR(0.0, PositionOf(port).DistanceTo(PositionOf(target)), 0.001);
  EXPECT_NEAR(0.0, AngleBetween(before, AlignmentOf(port)), 0.001);
}

TEST_F(Position, TheFacingTurnIsAboutTheSecondAxisOnARouteNodeElseTheThird) {
  const KOVMathTransformation identity;
  struct Case {
    int type;
    KOVMathVector x, y, z;
  };
  // Both results send X to -X; what differs is the axis that stays. A route node keeps Y and flips
  // Z, a part port keeps Z and flips Y. Two axes flip in either case, so the frame makes a half
  // turn and is not mirrored.
  for (const Case& c : {Case{KOVL3dPortTypeNode, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                        Case{KOVL3dPortTypePartPort, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}) {
    SCOPED_TRACE(c.type);
    const KOVMathTransformation out = KOVL3dPositionProbe::Inverted(c.type, identity);
    EXPECT_NEAR(0.0, (out * KOVMathVector(1, 0, 0) - c.x).Norm(), 1e-12);
    EXPECT_NEAR(0.0, (out * KOVMathVector(0, 1, 0) - c.y).Norm(), 1e-12);
    EXPECT_NEAR(0.0, (out * KOVMathVector(0, 0, 1) - c.z).Norm(), 1e-12);
  }
}

TEST_F(Position, TheReferenceFramesOfTwoPorts) {
  struct Case {
    const char* name;
    int crossing;
    KOVMathPoint p, q;
    KOVMathVector a, b;
    int found;
    KOVMathPoint origin;
  };
  // The offset case tells the plane rule from a plain midpoint: the first port at (0, 30, 0) meets
  // the plane x = 200 at (200, 30, 0), which gives (100, 30, 0), where halfway between the two
  // ports would be (100, 15, 0). In the elbow case the axes y = 0 and x = 1000 cross at (1000, 0,
  // 0).
  const std::vector<Case> cases = {
      // Halfway between the first port and the plane of the second.
      {"inline", 0, {0, 0, 0}, {200, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 1, {100, 0, 0}},
      {"inline, offset", 0, {0, 30, 0}, {200, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 1, {100, 30, 0}},
      {"elbow", 1, {900, 0, 0}, {1000, 100, 0}, {-1, 0, 0}, {0, 1, 0}, 1, {1000, 0, 0}},
      // Skew axes: on the second axis, at the foot of the common perpendicular.
      {"skew", 1, {0, 0, 0}, {0, 100, 50}, {1, 0, 0}, {0, 0, 1}, 1, {0, 100, 0}},
      // Parallel axes along Y: the second axis runs along the plane (no common normal).
      {"parallel", 1, {0, 0, 0}, {100, 0, 0}, {0, 1, 0}, {0, 1, 0}, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KOVIPLMNavOccurrence_var part = builder.PartWithPorts(
        root, "KOVElbow", c.name, {PortAt("A", c.p, c.a), PortAt("B", c.q, c.b)});
    // A new frame for each case: the parallel one expects 0 and an origin still at (0, 0, 0),
    // where an untouched frame has it.
    KOVMathTransformation frame;
    EXPECT_EQ(c.found, KOVL3dPositionProbe::Reference(c.crossing, PartPort(part, 1),
                                                      PartPort(part, 2), frame));
    EXPECT_NEAR(0.0, (frame * KOVMathPoint(0, 0, 0)).DistanceTo(c.origin), 1e-9);
  }
}

TEST_F(Position, ACrossOnTwoSegmentPointsIsCentredWhereTheRoutesCross) {
  KOVIPLMNavOccurrence_var alongX = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
  KOVIPLMNavOccurrence_var alongY =
      Rigid(Spec({KOVMathPoint(500, -500, 0), KOVMathPoint(500, 500, 0)}));
  // A cross 100 mm a side, set off the crossing by (50, 30, 0).
  KOVIPLMNavOccurrence_var cross =
      builder.PartWithPorts(root, "KOVCross", "Cross",
                            {PortAt("C1", KOVMathPoint(400, 0, 0), KOVMathVector(-1, 0, 0)),
                             PortAt("C2", KOVMathPoint(600, 0, 0), KOVMathVector(1, 0, 0)),
                             PortAt("C3", KOVMathPoint(500, -100, 0), KOVMathVector(0, -1, 0)),
                             PortAt("C4", KOVMathPoint(500, 100, 0), KOVMathVector(0, 1, 0))},
                            KOVMathTransformation(KOVMathVector(50, 30, 0)));
  const Port c1 = PartPort(cross, 1), c2 = PartPort(cross, 2), c3 = PartPort(cross, 3),
             c4 = PartPort(cross, 4);
  // Both route points come to (500, 0, 0): 500 along X from 0, and 500 along Y from -500. The
  // cross's ports are assigned in opposite pairs, so each pair shares its direction with the route
  // it goes on.
  const Request request = RequestOn({RoutePoint(alongX, 1, 500.0, KOVL3dPortTypeSegmentPoint),
                                     RoutePoint(alongY, 1, 500.0, KOVL3dPortTypeSegmentPoint)},
                                    {{c1, c2}, {c3, c4}});
  KOVL3dPosition position;
  position.PositionPart(*request, 0, 0);
  // C1 starts at (450, 30, 0) and C3 at (550, -70, 0), so both must move by (-50, -30, 0). A cross
  // centred along one route alone would fail here.
  EXPECT_NEAR(0.0, PositionOf(c1).DistanceTo(KOVMathPoint(400, 0, 0)), 0.001);
  EXPECT_NEAR(0.0, PositionOf(c3).DistanceTo(KOVMathPoint(500, -100, 0)), 0.001);
}

TEST_F(Position, ARacewayPartUpsideDownIsTurnedAndItsPortsSwapped) {
  // The second pass is the control: a piece that is already upright must come through with its
  // turn and its port order unchanged.
  for (const double up : {-1.0, 1.0}) {
    SCOPED_TRACE(up);
    KOVIPLMNavOccurrence_var tray = Rigid(Spec({KOVMathPoint(0, 0, 0), KOVMathPoint(1000, 0, 0)}));
    ASSERT_TRUE(KOVStandIn::Builder::SelectPorts(tray, {}, {}, {}, {0, 1, 0}));
    KOVStandIn::PortSpec a = PortAt("A", KOVMathPoint(1000, 0, 0), KOVMathVector(-1, 0, 0));
    KOVStandIn::PortSpec b = PortAt("B", KOVMathPoint(1200, 0, 0), KOVMathVector(1, 0, 0));
    a.up = b.up = KOVMathVector(0, 0, up);
    KOVIPLMNavOccurrence_var piece = builder.PartWithPorts(root, "KOVTrayPiece", "Piece", {a, b});
    const Port end = RoutePoint(tray, 2), pa = PartPort(piece, 1), pb = PartPort(piece, 2);
    const Request request = RequestOn({end}, {{pa, pb}});
    // Starts along X, so a call that leaves it unset gives 0 in the check below. The tray's up has
    // to be Z, or -1 and 1 would not mean upside down and upright.
    KOVMathVector routeUp(1, 0, 0);
    int node = 2;
    KOVIL3dRoute_var(tray)->GetRouteOrientation(nullptr, node, routeUp);
    ASSERT_NEAR(1.0, routeUp * KOVMathVector(0, 0, 1), 1e-9);

    EXPECT_EQ(S_OK, KOVL3dPositionProbe::Raceway(*request, tray, end, pa, pb));
    KOVMathDirection orientation;
    pa->GetPortOrientation(orientation);
    // Turned upright when it was upside down; left as it was otherwise.
    EXPECT_NEAR(1.0, orientation * KOVMathVector(0, 0, 1), 1e-9);
    // The call hands out references that the test has to give back, hence the two Release calls at
    // the end.
    KOVL3dPortData *first = nullptr, *second = nullptr;
    request->GetAssignedPartPorts(1, first, second);
    EXPECT_EQ(up < 0 ? pb.get() : pa.get(), first);
    first->Release();
    second->Release();
  }
}

}  // namespace
