// The part positioner: a part moved port to port, by a pure translation, and the frame turns
// of the facing rule.
#include <gtest/gtest.h>

#include <cmath>

#include "KOVL3dPosition.h"
#include "KOVMathConstants.h"
#include "support/PartScene.h"

// The tests' view of the frames.
struct KOVL3dPositionProbe {
  static KOVMathTransformation Inverted(int type, const KOVMathTransformation& in) {
    KOVL3dPosition position;
    KOVMathTransformation out;
    position.InvertAlignment(type, in, out);
    return out;
  }
};

namespace {

class Position : public KOVTest::PartScene {
 protected:
  // The fixed part: its port at (100, 0, 0) pointing along X.
  KOVIPLMNavOccurrence_var Fixed() {
    return builder.PartWithPorts(root, "KOVValve", "Fixed",
                                 {PortAt("F1", KOVMathPoint(100, 0, 0), KOVMathVector(1, 0, 0))});
  }
  // The moved part: an inline part turned a quarter about Z and set at (300, 500, 0).
  KOVIPLMNavOccurrence_var Moved() {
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
  const KOVMathVector before = AlignmentOf(port);
  const Request request = RequestOn({target}, {{port, nullptr}});
  KOVL3dPosition position;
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
  for (const Case& c : {Case{KOVL3dPortTypeNode, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                        Case{KOVL3dPortTypePartPort, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}) {
    SCOPED_TRACE(c.type);
    const KOVMathTransformation out = KOVL3dPositionProbe::Inverted(c.type, identity);
    EXPECT_NEAR(0.0, (out * KOVMathVector(1, 0, 0) - c.x).Norm(), 1e-12);
    EXPECT_NEAR(0.0, (out * KOVMathVector(0, 1, 0) - c.y).Norm(), 1e-12);
    EXPECT_NEAR(0.0, (out * KOVMathVector(0, 0, 1) - c.z).Norm(), 1e-12);
  }
}

}  // namespace
