// Tolerance arithmetic: strict tolerance bounds, parallel directions, the tangent points of a
// bend, and the first number of a text.
#include <gtest/gtest.h>

#include <cmath>

#include "KOVL3dMathServices.h"
#include "KOVMathConstants.h"

#include "support/CaseName.h"
#include "support/Scene.h"

namespace {

using Status = KOVL3dMathServices::KOVL3dTurnStatus;

// Adds nothing to the scene fixture; it gives the cases without parameters a suite of their own.
// The table-driven suites below derive from the same Scene and add their case type, so all of them
// run on the same set-up.
class MathServices : public KOVTest::Scene {};

// Compared exactly, with no tolerance: a changed constant fails here instead of quietly moving the
// bounds of the code that uses it.
TEST_F(MathServices, ExportedConstants) {
  EXPECT_EQ(1e-8, KOVL3dToleranceRatio);
  EXPECT_EQ(0.01, KOVL3dPointDelta);
  EXPECT_EQ(1e-4, KOVL3dAngleDelta);
}

struct PointsCase {
  const char* name;
  // Applied along Y alone, so the distance between the two points is the absolute value of the
  // offset.
  double offset;
  double tolerance;
  unsigned char same;
};

class PointsAreSame : public KOVTest::Scene, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(PointsAreSame, WithinTheToleranceStrictly) {
  const PointsCase& c = GetParam();
  const KOVMathPoint a(10, 20, 30);
  const KOVMathPoint b(10, 20 + c.offset, 30);
  // Starts at 7, which is neither answer, so a call that returned S_OK without writing the flag
  // would fail in the yes and the no cases alike.
  unsigned char same = 7;
  EXPECT_EQ(S_OK, KOVL3dMathServices::CheckIfPointsAreSame(a, b, same, c.tolerance));
  EXPECT_EQ(c.same, same);
}

// The first two cases bracket the bound of 0.01 from both sides. With a tolerance of zero even
// coincident points are not the same, because 0 < 0 is false. An offset of -0.005 is a distance of
// 0.005, so the sign must not matter.
INSTANTIATE_TEST_SUITE_P(Distances, PointsAreSame,
                         ::testing::Values(PointsCase{"JustInside", 0.0099, 0.01, 1},
                                           PointsCase{"JustOutside", 0.0101, 0.01, 0},
                                           PointsCase{"Coincident", 0.0, 0.01, 1},
                                           PointsCase{"NothingIsWithinZero", 0.0, 0.0, 0},
                                           PointsCase{"OtherSide", -0.005, 0.01, 1}),
                         KOVTest::CaseName());

// Positions count from 1: the point is appended second and the index is 2. The fourth point is
// 0.001 away and also within 0.01, so a search that kept the last match would give 4.
TEST_F(MathServices, PointPresentInListGivesTheFirstPosition) {
  KOVListValKOVMathPoint points;
  const KOVMathPoint p(1, 2, 3);
  points.Append(KOVMathPoint(0, 0, 0));
  points.Append(p);
  points.Append(KOVMathPoint(5, 5, 5));
  points.Append(KOVMathPoint(1, 2, 3.001));
  unsigned char found = 0;
  int index = 0;
  ASSERT_EQ(S_OK, KOVL3dMathServices::CheckIfPointPresentInList(points, p, found, index, 0.01));
  EXPECT_EQ(1, found);
  EXPECT_EQ(2, index);

  // The outputs still hold 1 and 2 from the call before, so this shows that a miss writes both of
  // them: the flag to 0 and the index to -1.
  ASSERT_EQ(S_OK, KOVL3dMathServices::CheckIfPointPresentInList(points, KOVMathPoint(9, 9, 9),
                                                                found, index, 0.01));
  EXPECT_EQ(0, found);
  EXPECT_EQ(-1, index);
}

// An empty list is refused as an argument and is not reported as a miss. The start values 5 and 42
// differ from the 0 and -1 of a miss, so any write to the outputs would show.
TEST_F(MathServices, PointPresentInEmptyListLeavesOutputsAlone) {
  unsigned char found = 5;
  int index = 42;
  EXPECT_EQ(E_INVALIDARG, KOVL3dMathServices::CheckIfPointPresentInList(
                              KOVListValKOVMathPoint(), KOVMathPoint(), found, index, 0.01));
  EXPECT_EQ(5, found);
  EXPECT_EQ(42, index);
}

struct ParallelCase {
  const char* name;
  KOVMathVector second;
  double tolerance;
  unsigned char parallel;
  // Expected to be 0 whenever the vectors are not parallel, so a caller has to read it together
  // with the parallel flag.
  unsigned char opposite;
};

class VectorsAreParallel : public KOVTest::Scene,
                           public ::testing::WithParamInterface<ParallelCase> {};

TEST_P(VectorsAreParallel, WithAndWithoutReferenceNormal) {
  const ParallelCase& c = GetParam();
  const KOVMathVector first(1, 0, 0);
  const KOVMathVector normal(0, 0, 1);
  // Each case runs without and with the reference normal and must give the same answers. The cast
  // gives both list elements one type; a bare nullptr beside the address would leave the type of
  // the braced list undeducible.
  for (const KOVMathVector* reference : {static_cast<const KOVMathVector*>(nullptr), &normal}) {
    unsigned char parallel = 9, opposite = 9;
    EXPECT_EQ(S_OK, KOVL3dMathServices::CheckIfVectorsAreParallel(
                        first, c.second, parallel, c.tolerance, reference, &opposite));
    EXPECT_EQ(c.parallel, parallel);
    EXPECT_EQ(c.opposite, opposite);
  }
}

// The tolerance is an angle in radians and lengths do not count: (3, 0, 0) and (-2, 0, 0) both
// pass at 0.001. A turn of 0.002 to either side is outside 0.001, while 0.1 is inside 0.175.
// AlmostOpposite is 0.1 away from the reversed direction, so it is parallel and opposite at once.
INSTANTIATE_TEST_SUITE_P(
    Directions, VectorsAreParallel,
    ::testing::Values(ParallelCase{"Equal", KOVMathVector(3, 0, 0), 0.001, 1, 0},
                      ParallelCase{"Opposite", KOVMathVector(-2, 0, 0), 0.001, 1, 1},
                      ParallelCase{"TwoMilliradians",
                                   KOVMathVector(std::cos(0.002), std::sin(0.002), 0), 0.001, 0, 0},
                      ParallelCase{"TwoMilliradiansBelow",
                                   KOVMathVector(std::cos(0.002), -std::sin(0.002), 0), 0.001, 0,
                                   0},
                      ParallelCase{"RoughlyParallel",
                                   KOVMathVector(std::cos(0.1), std::sin(0.1), 0), 0.175, 1, 0},
                      ParallelCase{"AlmostOpposite",
                                   KOVMathVector(-std::cos(0.1), -std::sin(0.1), 0), 0.175, 1, 1},
                      ParallelCase{"Orthogonal", KOVMathVector(0, 1, 0), 0.175, 0, 0}),
    KOVTest::CaseName());

// Leaves out the last two arguments. The vectors point in opposite directions, and without the
// opposite output the caller learns just that they are parallel.
TEST_F(MathServices, ParallelWithoutOppositeWritesOnlyTheFlag) {
  unsigned char parallel = 0;
  EXPECT_EQ(S_OK, KOVL3dMathServices::CheckIfVectorsAreParallel(
                      KOVMathVector(0, 1, 0), KOVMathVector(0, -1, 0), parallel, 0.001));
  EXPECT_EQ(1, parallel);
}

// The bounds differ: a difference equal to the tolerance is not equal but is greater. The values
// 1.0, 1.5 and 0.5 are exact in binary, so the difference is exactly 0.5 and rounding cannot
// decide these two lines. Below the bound, 1.0005 is not greater than 1.0 at 0.001, and swapping
// 1.002 and 1.0 shows that the sign counts.
TEST_F(MathServices, IsEqualAndIsGreaterThan) {
  EXPECT_EQ(1, KOVL3dMathServices::IsEqual(1.0, 1.0005, 0.001));
  EXPECT_EQ(0, KOVL3dMathServices::IsEqual(1.0, 1.5, 0.5));        // strict: at the bound
  EXPECT_EQ(1, KOVL3dMathServices::IsGreaterThan(1.5, 1.0, 0.5));  // a difference at the bound
  EXPECT_EQ(0, KOVL3dMathServices::IsGreaterThan(1.0005, 1.0, 0.001));
  EXPECT_EQ(1, KOVL3dMathServices::IsGreaterThan(1.002, 1.0, 0.001));
  EXPECT_EQ(0, KOVL3dMathServices::IsGreaterThan(1.0, 1.002, 0.001));
}

// A corner at the origin of the XY plane: line 1 comes in along +X, line 2 leaves at the
// deflection angle.
struct Corner {
  KOVMathLine in, out;
};

Corner MakeCorner(double firstLength, double deflection, double secondLength) {
  const KOVMathPoint corner(0, 0, 0);
  const KOVMathPoint before(-firstLength, 0, 0);
  const KOVMathPoint after(secondLength * std::cos(deflection), secondLength * std::sin(deflection),
                           0);
  return {KOVMathLine(before, corner), KOVMathLine(corner, after)};
}

struct TurnCase {
  const char* name;
  double firstLength, deflection, secondLength, radius;
  // Zero is the strict mode, in which both tangent points must lie on their segments. With 1 a
  // single short segment is accepted, and two short ones give KOVL3dTurnNone.
  unsigned char mode;
  Status status;
  // Equals radius * tan(deflection / 2) for a real bend, so a radius of 50 at a right angle gives
  // 50. It is expected even when the turn does not fit.
  double setback;  // expected distance of both tangent points from the corner
  double bendAngle;
  // Radius times bend angle, but 0 where the status is KOVL3dTurnDoesNotFit, although the tangent
  // points and the angle are still given there.
  double arcLength;
};

class TurnRadius : public KOVTest::Scene, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnRadius, GivesStatusTangentPointsArcAndAngle) {
  const TurnCase& c = GetParam();
  const Corner corner = MakeCorner(c.firstLength, c.deflection, c.secondLength);
  // Points at 99 and values of -1 match no expected result, so an output left unwritten fails,
  // also for the straight cases where everything is expected at the corner or at zero.
  KOVMathPoint t1(99, 99, 99), t2(99, 99, 99);
  double arc = -1.0, angle = -1.0;
  const Status status = KOVL3dMathServices::CheckTurnRadius(corner.in, corner.out, c.radius, t1, t2,
                                                            c.mode, &arc, &angle);
  EXPECT_EQ(c.status, status);
  const KOVMathPoint origin(0, 0, 0);
  EXPECT_NEAR(c.setback, t1.DistanceTo(origin), 1e-6);
  EXPECT_NEAR(c.setback, t2.DistanceTo(origin), 1e-6);
  // Tangent point 1 lies back along line 1, tangent point 2 ahead along line 2.
  EXPECT_NEAR(-c.setback, t1.GetX(), 1e-6);
  EXPECT_NEAR(c.setback * std::cos(c.deflection), t2.GetX(), 1e-6);
  EXPECT_NEAR(c.bendAngle, angle, 1e-9);
  EXPECT_NEAR(c.arcLength, arc, 1e-6);
}

constexpr double kRight = KOVPIBY2;
constexpr double k45 = KOVPI / 4;
// The setback of a 45 degree bend of radius 100, 100 * tan(22.5 degrees), about 41.42. It is const
// and not constexpr because std::tan cannot be relied on in a constant expression.
const double kSetback45 = 100 * std::tan(KOVPI / 8);

INSTANTIATE_TEST_SUITE_P(
    Bends, TurnRadius,
    ::testing::Values(
        TurnCase{"Collinear", 100, 0.0, 100, 50, 0, Status::KOVL3dTurnFits, 0, 0, 0},
        TurnCase{"TurnedBack", 100, KOVPI, 100, 50, 0, Status::KOVL3dTurnFits, 0, 0, 0},
        TurnCase{"RightAngle", 100, kRight, 100, 50, 0, Status::KOVL3dTurnFits, 50, kRight,
                 50 * kRight},
        TurnCase{"FortyFive", 300, k45, 300, 100, 0, Status::KOVL3dTurnFits, kSetback45, k45,
                 100 * k45},
        // The first segment is 30 long: tangent point 1 falls 20 before its start.
        TurnCase{"ShortFirstStrict", 30, kRight, 100, 50, 0, Status::KOVL3dTurnDoesNotFit, 50,
                 kRight, 0},
        TurnCase{"ShortFirstLenient", 30, kRight, 100, 50, 1, Status::KOVL3dTurnFits, 50, kRight,
                 50 * kRight},
        TurnCase{"BothShortLenient", 30, kRight, 30, 50, 1, Status::KOVL3dTurnNone, 50, kRight,
                 50 * kRight},
        TurnCase{"BothShortStrict", 30, kRight, 30, 50, 0, Status::KOVL3dTurnDoesNotFit, 50, kRight,
                 0},
        // Far outside the segment (parameter beyond the bounds given to the line).
        TurnCase{"RadiusFarTooLarge", 30, kRight, 100, 500, 0, Status::KOVL3dTurnDoesNotFit, 500,
                 kRight, 0},
        // Exactly the segment length: both tangent points on the segment ends.
        TurnCase{"TangentAtSegmentEnds", 50, kRight, 50, 50, 0, Status::KOVL3dTurnFits, 50, kRight,
                 50 * kRight},
        // A deflection of 0.005 rad is below the angular tolerance of the degree test.
        TurnCase{"TinyDeflection", 1000, 0.0001, 1000, 100, 0, Status::KOVL3dTurnFits, 0, 0, 0}),
    KOVTest::CaseName());

// Two limits apply. The bend test works in degrees: 0.0001 rad is about 0.0057 degrees and counts
// as straight, while 0.009 rad is about 0.52 degrees and is a bend. The arc length needs a larger
// angle, so here the angle and a setback of about 0.45 are given but the arc is exactly 0.
TEST_F(MathServices, SmallBendAngleGivesNoArcLength) {
  // 0.009 rad is a real bend (above the 0.01 degree threshold) but below 0.01 rad.
  const Corner corner = MakeCorner(1000, 0.009, 1000);
  KOVMathPoint t1, t2;
  double arc = -1.0, angle = -1.0;
  const unsigned char strict = 0;
  EXPECT_EQ(Status::KOVL3dTurnFits,
            KOVL3dMathServices::CheckTurnRadius(corner.in, corner.out, 100.0, t1, t2, strict, &arc,
                                                &angle));
  EXPECT_NEAR(0.009, angle, 1e-9);
  EXPECT_EQ(0.0, arc);
  EXPECT_NEAR(100 * std::tan(0.0045), t1.DistanceTo(KOVMathPoint()), 1e-9);
}

// The arc and angle pointers can be left off without changing the tangent points: radius 50 at a
// right angle puts them 50 back along X and 50 ahead along Y.
TEST_F(MathServices, TurnRadiusWithoutOptionalOutputs) {
  const Corner corner = MakeCorner(100, kRight, 100);
  KOVMathPoint t1, t2;
  const unsigned char lenient = 1;
  EXPECT_EQ(Status::KOVL3dTurnFits,
            KOVL3dMathServices::CheckTurnRadius(corner.in, corner.out, 50.0, t1, t2, lenient));
  EXPECT_NEAR(0.0, t1.DistanceTo(KOVMathPoint(-50, 0, 0)), 1e-9);
  EXPECT_NEAR(0.0, t2.DistanceTo(KOVMathPoint(0, 50, 0)), 1e-9);
}

// The setback is 150 * tan(45 degrees) = 150, so the tangent points lie at Z = 1000 - 150 = 850 on
// the riser and at Y = 200 + 150 = 350 on the run. Both segments are longer than 150, so the
// strict mode accepts the turn.
TEST_F(MathServices, TurnRadiusOnSegmentsOutOfThePlane) {
  // A 90 degree bend between a vertical riser and a horizontal run, away from the origin.
  const KOVMathLine in(KOVMathPoint(100, 200, 0), KOVMathPoint(100, 200, 1000));
  const KOVMathLine out(KOVMathPoint(100, 200, 1000), KOVMathPoint(100, 900, 1000));
  KOVMathPoint t1, t2;
  const unsigned char strict = 0;
  EXPECT_EQ(Status::KOVL3dTurnFits,
            KOVL3dMathServices::CheckTurnRadius(in, out, 150.0, t1, t2, strict));
  EXPECT_NEAR(0.0, t1.DistanceTo(KOVMathPoint(100, 200, 850)), 1e-9);
  EXPECT_NEAR(0.0, t2.DistanceTo(KOVMathPoint(100, 350, 1000)), 1e-9);
}

struct NumberCase {
  const char* name;
  const char* text;
  long result;
  double value;  // expected value, or the untouched one on failure
};

class NumberFromString : public KOVTest::Scene, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberFromString, ReadsTheFirstRunOfDigits) {
  const NumberCase& c = GetParam();
  KOVUnicodeString text(c.text);
  // The failing cases expect this -1 back, which no text can yield because signs are skipped.
  double value = -1.0;
  EXPECT_EQ(c.result, KOVL3dMathServices::GetNumberFromString(text, value));
  EXPECT_EQ(c.value, value);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberFromString,
                         ::testing::Values(NumberCase{"NominalSize", "DN150 x 2", S_OK, 150},
                                           NumberCase{"DecimalPointEndsTheRun", "12.5", S_OK, 12},
                                           NumberCase{"SignIgnored", "-7", S_OK, 7},
                                           NumberCase{"UnicodeMinusIgnored",
                                                      "\xE2\x88\x92"
                                                      "7",
                                                      S_OK, 7},
                                           NumberCase{"LettersAfter", "PIPE 40A", S_OK, 40},
                                           NumberCase{"SingleDigit", "8", S_OK, 8},
                                           NumberCase{"FirstRunOnly", "SCH 40 80", S_OK, 40},
                                           NumberCase{"LettersOnly", "PIPE", E_FAIL, -1.0},
                                           NumberCase{"BlankOnly", " ", E_FAIL, -1.0},
                                           NumberCase{"Empty", "", E_INVALIDARG, -1.0}),
                         KOVTest::CaseName());

}  // namespace
