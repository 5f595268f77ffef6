// The platform's geometry: vectors and their angles, lines, planes, frames and affine maps.
#include <gtest/gtest.h>

#include <cmath>

#include "KOVError.h"
#include "KOVListValKOVMathPoint.h"
#include "KOVMathAxis.h"
#include "KOVMathConstants.h"
#include "KOVMathDirection.h"
#include "KOVMathLine.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"
#include "KOVTolerance.h"
#include "support/Scene.h"

namespace {

// Absolute, not relative, so it suits results of order one. Checks whose coordinates grow into the
// tens or hundreds pass a looser 1e-9 or 1e-10 instead.
constexpr double kEps = 1e-12;

::testing::AssertionResult Near(const KOVMathVector& actual, const KOVMathVector& expected,
                                double tol = kEps) {
  // A NaN component makes this comparison false, so a broken result fails here instead of slipping
  // through.
  if ((actual - expected).Norm() <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ") != ("
         << expected.GetX() << ", " << expected.GetY() << ", " << expected.GetZ() << ")";
}

::testing::AssertionResult Near(const KOVMathPoint& actual, const KOVMathPoint& expected,
                                double tol = kEps) {
  // Subtracting the same default point from both sides turns them into vectors; it cancels in the
  // difference, so the tolerance bounds the distance between the two points.
  return Near(actual - KOVMathPoint(), expected - KOVMathPoint(), tol);
}

// A map with no special structure: rotation about a skew axis off the origin, then a
// non-orthogonal linear part.
KOVMathTransformation GeneralMap() {
  // The axis direction has length 3, so this also relies on the constructor accepting a non-unit
  // direction. The angle is in radians.
  const KOVMathTransformation rotation(KOVMathPoint(3, -2, 5), KOVMathVector(1, 2, 2), 0.7);
  // Nine linear coefficients row by row, then the translation (10, -20, 30). The rows (2,1,0),
  // (0,3,1), (1,0,1) have determinant 7; keep it non-zero, because InverseRoundTrips needs this
  // map to be invertible.
  const double shear[12] = {2, 1, 0, 0, 3, 1, 1, 0, 1, 10, -20, 30};
  return KOVMathTransformation(shear) * rotation;
}

// -- Vectors ---------------------------------------------------------------------------------

struct AngleCase {
  // The normal only decides the sign of the angle. The degrees field is the signed angle wrapped
  // into [0, 360), so -KOVPI / 4 is listed as 315.
  KOVMathVector a, b, normal;
  double unsignedAngle, signedAngle, degrees;
};

// Adds nothing to Scene; TEST_F takes the suite name from the fixture class, so each group of
// tests declares its own.
class MathVector : public KOVTest::Scene {};

TEST_F(MathVector, AnglesUnsignedSignedAndInDegrees) {
  // The sign follows (a ^ b) * normal. For (2,0,0) and (0,0,5) the cross product is (0,-10,0), and
  // its dot product with (0.1,-3,0.2) is 30, so the angle is positive although the normal is
  // tilted. A null vector gives 0 in all three forms.
  const AngleCase cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, KOVPIBY2, KOVPIBY2, 90},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, KOVPIBY2, -KOVPIBY2, 270},
      {{1, 0, 0}, {1, -1, 0}, {0, 0, 1}, KOVPI / 4, -KOVPI / 4, 315},
      {{1, 0, 0}, {-1, 1, 0}, {0, 0, 1}, 3 * KOVPI / 4, 3 * KOVPI / 4, 135},
      // Opposite vectors have no turning sense: the angle counts as positive.
      {{1, 0, 0}, {-4, 0, 0}, {0, 0, -1}, KOVPI, KOVPI, 180},
      {{2, 2, 0}, {5, 5, 0}, {0, 0, 1}, 0, 0, 0},
      // Lengths do not matter; the normal need not be unit nor exactly along a ^ b.
      {{2, 0, 0}, {0, 0, 5}, {0.1, -3, 0.2}, KOVPIBY2, KOVPIBY2, 90},
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, 0, 0},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "expected " << c.degrees << " deg");
    EXPECT_NEAR(c.a.GetAngleTo(c.b), c.unsignedAngle, kEps);
    EXPECT_NEAR(c.a.GetAngleTo(c.b, c.normal), c.signedAngle, kEps);
    // The looser bound allows for the conversion to degrees, where values reach 315 and rounding
    // errors grow with them.
    EXPECT_NEAR(c.a.AngleTo(c.b, c.normal), c.degrees, 1e-9);
  }
}

TEST_F(MathVector, AnglesStayAccurateNearZeroAndFullTurn) {
  // acos of the cosine would give exactly 0 here.
  EXPECT_NEAR(KOVMathVector(1, 0, 0).GetAngleTo(KOVMathVector(1, 1e-9, 0)), 1e-9, 1e-18);
  // Doubles near pi are about 4.4e-16 apart, so this bound leaves room for only a couple of
  // rounding steps.
  EXPECT_NEAR(KOVMathVector(1, 0, 0).GetAngleTo(KOVMathVector(-1, 1e-9, 0)), KOVPI - 1e-9, 1e-15);

  // A hair clockwise: just under a full turn, or 0 when that rounds to 360; never 360 itself.
  const KOVMathVector z(0, 0, 1);
  // With 1e-17 the angle is about -5.7e-16 degrees, and adding 360 rounds to exactly 360, which
  // has to come back as 0. With 1e-10 the result stays representable just below 360.
  for (double tiny : {1e-17, 1e-10}) {
    const double degrees = KOVMathVector(1, 0, 0).AngleTo(KOVMathVector(1, -tiny, 0), z);
    EXPECT_GE(degrees, 0.0);
    EXPECT_LT(degrees, 360.0);
    // Shifting by half a turn lets one check accept both sides of the wrap: 0 becomes 180, and
    // 359.9999999943 becomes 539.9999999943, then 179.9999999943 after fmod.
    EXPECT_NEAR(std::fmod(degrees + 180.0, 360.0), 180.0, 1e-6);
  }
}

TEST_F(MathVector, OrthogonalAndParallelUseRelativeAngularTolerance) {
  // The pairs bracket the angular limits. A cosine of 5e-7, from 0.5e6 / 1e12, still counts as
  // orthogonal while 1e-5 does not; an angle of about 2.4e-8 counts as parallel while 2.4e-6 does
  // not. Opposite vectors are parallel, and a null vector is neither parallel nor orthogonal to
  // anything.
  struct Case {
    KOVMathVector a, b;
    int orthogonal, parallel;
  } const cases[] = {
      {{1, 0, 0}, {0, 1, 0}, 1, 0},
      {{1, 0, 0}, {1e-7, 1, 0}, 1, 0},
      {{1, 0, 0}, {1e-5, 1, 0}, 0, 0},
      // Large coordinates: the dot product is big, the cosine tiny.
      {{1e6, 0, 0}, {0.5, 1e6, 0}, 1, 0},
      {{1, 0, 0}, {-3, 0, 0}, 0, 1},
      {{1, 1, 1}, {2, 2, 2.00001}, 0, 0},
      {{1, 1, 1}, {2, 2, 2.0000001}, 0, 1},
      {{0, 0, 0}, {0, 1, 0}, 0, 0},
      {{1, 0, 0}, {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "b = (" << c.b.GetX() << ", " << c.b.GetY() << ", " << c.b.GetZ() << ")");
    EXPECT_EQ(c.a.IsOrthogonal(c.b), c.orthogonal);
    EXPECT_EQ(c.a.IsParallel(c.b), c.parallel);
  }
}

TEST_F(MathVector, AlgebraAndNormalisation) {
  const KOVMathVector a(1, 2, 3), b(-2, 0, 4);
  EXPECT_EQ(a + b, KOVMathVector(-1, 2, 7));
  EXPECT_EQ(a - b, KOVMathVector(3, 2, -1));
  EXPECT_EQ(-a, KOVMathVector(-1, -2, -3));
  EXPECT_EQ(2.0 * a, a * 2.0);
  EXPECT_EQ(a / 2.0, KOVMathVector(0.5, 1, 1.5));
  // Between two vectors * is the dot product, here -2 + 0 + 12, while ^ is the cross product. In
  // C++ ^ binds more loosely than + and ==, so mixed expressions need parentheses.
  EXPECT_DOUBLE_EQ(a * b, 10.0);
  const KOVMathVector cross = a ^ b;
  EXPECT_EQ(cross, KOVMathVector(8, -10, 4));
  EXPECT_DOUBLE_EQ(cross * a, 0.0);
  EXPECT_EQ(b ^ a, -cross);

  KOVMathVector v(3, 0, -4);
  // Normalize works in place and reports success: (3, 0, -4) has length 5, so it is divided by 5.
  // A null vector returns 0 and is left unchanged, so callers can test the result instead of
  // dividing by zero.
  EXPECT_EQ(v.Normalize(), 1);
  EXPECT_TRUE(Near(v, KOVMathVector(0.6, 0, -0.8)));
  KOVMathVector zero;
  EXPECT_EQ(zero.Normalize(), 0);
  EXPECT_EQ(zero, KOVMathVector(0, 0, 0));
  // The limit for a null vector is an absolute length somewhere between 1e-13 and 1e-11, so a very
  // short but meaningful vector can count as null.
  EXPECT_EQ(KOVMathVector(1e-13, 0, 0).IsNull(), 1);
  EXPECT_EQ(KOVMathVector(1e-11, 0, 0).IsNull(), 0);
}

class MathDirection : public KOVTest::Scene {};

TEST_F(MathDirection, IsAlwaysUnitLength) {
  EXPECT_TRUE(Near(KOVMathDirection(0, 0, -5), KOVMathVector(0, 0, -1)));
  EXPECT_TRUE(Near(KOVMathDirection(KOVMathVector(1, 1, 0)),
                   KOVMathVector(1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0)));
  // No direction to keep: global X.
  EXPECT_EQ(KOVMathDirection(0, 0, 0), KOVMathVector(1, 0, 0));
  EXPECT_EQ(KOVMathDirection(KOVMathVector()), KOVMathVector(1, 0, 0));

  // Changing an existing direction must normalise just as construction does: SetCoord turns (0, 7,
  // 0) into Y, and assigning the cross product (0, 0, 6) gives Z.
  KOVMathDirection d;
  d.SetCoord(0, 7, 0);
  EXPECT_TRUE(Near(d, KOVMathVector(0, 1, 0)));
  d = KOVMathVector(2, 0, 0) ^ KOVMathVector(0, 3, 0);
  EXPECT_TRUE(Near(d, KOVMathVector(0, 0, 1)));
  // The unit length has to hold when the direction is used as a plain vector too, since code
  // taking a KOVMathVector would otherwise see unscaled components.
  const KOVMathVector& asVector = d;
  EXPECT_NEAR(asVector.Norm(), 1.0, kEps);
}

// -- Points ----------------------------------------------------------------------------------

class MathPoint : public KOVTest::Scene {};

TEST_F(MathPoint, OperatorsDistanceAndIndexing) {
  const KOVMathPoint p(1, 2, 3), q(4, 6, 3);
  // Point minus point gives a vector, and point plus or minus vector gives a point. The difference
  // (3, 4, 0) makes the distance exactly 5.
  EXPECT_EQ(q - p, KOVMathVector(3, 4, 0));
  EXPECT_EQ(p + (q - p), q);
  EXPECT_EQ(q - (q - p), p);
  EXPECT_DOUBLE_EQ(p.DistanceTo(q), 5.0);
  EXPECT_DOUBLE_EQ(p.SquareDistanceTo(q), 25.0);
  // Point equality must still tell apart coordinates that differ by 1e-7, far less than the 0.001
  // resolution of the default tolerance.
  EXPECT_NE(p, KOVMathPoint(1, 2, 3.0000001));

  double coord[3];
  q.GetCoord(coord);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(q[i], coord[i]);
  EXPECT_EQ(KOVMathVector(7, 8, 9)[2], 9.0);

  // The two values lie just outside the valid range 0 to 2, one on each side.
  for (int bad : {-1, 3}) {
    try {
      (void)p[bad];
      // Reached only if the indexing returns normally; without it a missing range check would let
      // the test pass silently.
      ADD_FAILURE() << "index " << bad << " did not raise";
    } catch (KOVError* error) {
      // The error is thrown as a pointer, so the handler must catch KOVError*. Its message id is
      // read before the pointer goes to Flush and is not touched afterwards.
      EXPECT_STREQ(error->GetMessageId().CastToCharPtr(), "IndexOutOfRange");
      Flush(error);
    }
  }

  KOVListValKOVMathPoint points{p, q};
  // Locate counts from 1 and compares by value: a newly built point equal to q is found at
  // position 2.
  EXPECT_EQ(points.Locate(KOVMathPoint(4, 6, 3)), 2);
}

// -- Lines -----------------------------------------------------------------------------------

class MathLine : public KOVTest::Scene {};

TEST_F(MathLine, SetEvalPointLengthAndDirection) {
  KOVMathLine line;
  line.Set(KOVMathPoint(1, 2, 3), KOVMathPoint(5, 2, 3));
  EXPECT_EQ(line.GetOrigin(), KOVMathPoint(1, 2, 3));
  EXPECT_EQ(line.GetEnd(), KOVMathPoint(5, 2, 3));
  EXPECT_DOUBLE_EQ(line.GetLength(), 4.0);
  // The parameter is a fraction of the segment, not a length: 0 is the origin, 1 the end, and 0.25
  // of length 4 moves one unit to x = 2. Values outside 0 to 1 are not clamped, so -0.5 gives x =
  // -1.
  EXPECT_EQ(line.EvalPoint(0), line.GetOrigin());
  EXPECT_EQ(line.EvalPoint(1), line.GetEnd());
  EXPECT_TRUE(Near(line.EvalPoint(0.25), KOVMathPoint(2, 2, 3)));
  EXPECT_TRUE(Near(line.EvalPoint(-0.5), KOVMathPoint(-1, 2, 3)));

  const KOVMathLine diagonal(KOVMathPoint(0, 0, 0), KOVMathPoint(-3, 0, 4));
  KOVMathVector out;
  diagonal.GetDirection(out);
  EXPECT_TRUE(Near(out, KOVMathVector(-0.6, 0, 0.8)));
  EXPECT_TRUE(Near(diagonal.GetDirection(), out));

  // With coinciding ends there is no direction to compute, so both forms of GetDirection fall back
  // to global X, as a KOVMathDirection built from a null vector does.
  const KOVMathLine degenerate(KOVMathPoint(1, 1, 1), KOVMathPoint(1, 1, 1));
  EXPECT_EQ(degenerate.GetDirection(), KOVMathVector(1, 0, 0));
  degenerate.GetDirection(out);
  EXPECT_EQ(out, KOVMathVector(1, 0, 0));
}

TEST_F(MathLine, GetParamWritesProjectionParameterAndChecksDistanceAndBounds) {
  const KOVMathLine line(KOVMathPoint(1, 2, 3), KOVMathPoint(5, 2, 3));
  // For (9, 2, 3) the parameter is (9 - 1) / 4 = 2. The return code is 1 only if the point is
  // within tolerance of the line and the parameter lies within the bounds, which are inclusive.
  // The parameter is expected even when the code is 0, so a caller must look at the code before
  // relying on it.
  struct Case {
    const char* what;
    KOVMathPoint p;
    double tolerance, minParam, maxParam;
    int rc;
    double param;
  } const cases[] = {
      {"middle", {3, 2, 3}, 0.001, -1e30, 1e30, 1, 0.5},
      {"beyond end, unbounded", {9, 2, 3}, 0.001, -1e30, 1e30, 1, 2.0},
      {"beyond end, segment", {9, 2, 3}, 0.001, 0, 1, 0, 2.0},
      {"before start, segment", {-1, 2, 3}, 0.001, 0, 1, 0, -0.5},
      {"on the end, segment", {5, 2, 3}, 0.001, 0, 1, 1, 1.0},
      {"on the start, segment", {1, 2, 3}, 0.001, 0, 1, 1, 0.0},
      {"inside tolerance", {3, 2.0005, 3}, 0.001, 0, 1, 1, 0.5},
      {"off the line", {3, 2.01, 3}, 0.001, 0, 1, 0, 0.5},
      {"off the line, wide tolerance", {4, 2, 3.05}, 0.1, 0, 1, 1, 0.75},
      {"off the line and outside", {9, 12, 3}, 0.001, 0, 1, 0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A value no case expects, so a call that leaves the parameter unwritten fails the check
    // below.
    double param = 99.0;
    EXPECT_EQ(line.GetParam(c.p, param, c.tolerance, c.minParam, c.maxParam), c.rc);
    EXPECT_NEAR(param, c.param, kEps);
  }

  // param * length is the distance along the line.
  double param = 0;
  const KOVMathLine slanted(KOVMathPoint(0, 0, 0), KOVMathPoint(0, 30, 40));
  // The projection is 500 / 2500 = 0.2 of a length of 50, hence 10 along the line. The point lies
  // 7 away from it, so the tolerance of 10 is what lets the call succeed.
  EXPECT_EQ(slanted.GetParam(KOVMathPoint(7, 6, 8), param, 10.0), 1);
  EXPECT_NEAR(param * slanted.GetLength(), 10.0, kEps);

  const KOVMathLine degenerate(KOVMathPoint(1, 1, 1), KOVMathPoint(1, 1, 1));
  param = 99.0;
  // A line of zero length acts as a point: the parameter is 0 and only the distance decides. With
  // the default tolerance 0.0001 away is accepted and 1 away is not.
  EXPECT_EQ(degenerate.GetParam(KOVMathPoint(1, 1, 1.0001), param), 1);
  EXPECT_EQ(param, 0.0);
  EXPECT_EQ(degenerate.GetParam(KOVMathPoint(1, 1, 2), param), 0);
}

TEST_F(MathLine, ProjectionAndDistanceUseTheInfiniteLine) {
  const KOVMathLine line(KOVMathPoint(1, 2, 3), KOVMathPoint(5, 2, 3));
  EXPECT_TRUE(Near(line.Project(KOVMathPoint(3, 5, 7)), KOVMathPoint(3, 2, 3)));
  EXPECT_DOUBLE_EQ(line.DistanceTo(KOVMathPoint(3, 5, 7)), 5.0);
  // This point projects to parameter 4.75, far past the end of the segment, yet the foot is not
  // pulled back to the end point; the distance of 3 is measured to the unbounded line.
  EXPECT_TRUE(Near(line.Project(KOVMathPoint(20, 2, 0)), KOVMathPoint(20, 2, 3)));
  EXPECT_DOUBLE_EQ(line.DistanceTo(KOVMathPoint(20, 2, 0)), 3.0);
}

// -- Planes ----------------------------------------------------------------------------------

void ExpectRightHandedOrthonormal(const KOVMathPlane& plane) {
  // The normal needs no length check of its own: u and v are unit and perpendicular, so u ^ v is
  // unit, and comparing it with n also fixes the handedness.
  const KOVMathVector u = plane.GetFirstDirection(), v = plane.GetSecondDirection(),
                      n = plane.GetNormal();
  EXPECT_NEAR(u.Norm(), 1.0, kEps);
  EXPECT_NEAR(v.Norm(), 1.0, kEps);
  EXPECT_NEAR(u * v, 0.0, kEps);
  EXPECT_TRUE(Near(u ^ v, n));
}

class MathPlane : public KOVTest::Scene {};

TEST_F(MathPlane, FrameFromNormalOrFromTwoDirections) {
  // Normals along each global axis are included because a frame built with a fixed helper axis
  // would collapse when the normal is parallel to it. The null normal must still give a valid
  // frame, but it has no direction to compare with.
  for (const KOVMathVector& normal :
       {KOVMathVector(0, 0, 1), KOVMathVector(0, 0, -2), KOVMathVector(1, 0, 0),
        KOVMathVector(0, 1, 0), KOVMathVector(1, -2, 3), KOVMathVector(0, 0, 0)}) {
    SCOPED_TRACE(::testing::Message()
                 << normal.GetX() << ", " << normal.GetY() << ", " << normal.GetZ());
    const KOVMathPlane plane(KOVMathPoint(1, 2, 3), normal);
    ExpectRightHandedOrthonormal(plane);
    if (!normal.IsNull()) {
      EXPECT_TRUE(Near(plane.GetNormal(), KOVMathDirection(normal)));
    }
  }
  const KOVMathPlane xy(KOVMathPoint(), KOVMathVector(0, 0, 1));
  EXPECT_TRUE(Near(xy.GetFirstDirection(), KOVMathVector(1, 0, 0)));
  EXPECT_TRUE(Near(xy.GetSecondDirection(), KOVMathVector(0, 1, 0)));
  EXPECT_TRUE(
      Near(KOVMathPlane(KOVMathPoint(), KOVMathVector()).GetNormal(), KOVMathVector(0, 0, 1)));

  // v not perpendicular to u: u keeps its direction, the normal is along u ^ v.
  const KOVMathPlane skew(KOVMathPoint(), KOVMathVector(0, 3, 0), KOVMathVector(1, 1, 0));
  ExpectRightHandedOrthonormal(skew);
  EXPECT_TRUE(Near(skew.GetFirstDirection(), KOVMathVector(0, 1, 0)));
  EXPECT_TRUE(Near(skew.GetSecondDirection(), KOVMathVector(1, 0, 0)));
  EXPECT_TRUE(Near(skew.GetNormal(), KOVMathVector(0, 0, -1)));
  // Two null or two parallel directions do not define a plane, so only a valid frame is required
  // here, not a particular one.
  ExpectRightHandedOrthonormal(KOVMathPlane(KOVMathPoint(), KOVMathVector(), KOVMathVector()));
  ExpectRightHandedOrthonormal(
      KOVMathPlane(KOVMathPoint(), KOVMathVector(1, 1, 0), KOVMathVector(-2, -2, 0)));
}

TEST_F(MathPlane, SignedDistanceProjectionAndParams) {
  const KOVMathPlane plane(KOVMathPoint(1, 1, 1), KOVMathVector(1, 0, 0), KOVMathVector(0, 0, 1));
  // Normal is X ^ Z = -Y.
  const KOVMathPoint p(4, 6, -2);
  // From the origin to p is (3, 5, -3); its dot product with -Y is -5, so a point on the side away
  // from the normal has a negative distance. The parameters are the same offset measured along X
  // and Z, giving 3 and -3.
  EXPECT_DOUBLE_EQ(plane.DistanceTo(p), -5.0);
  EXPECT_DOUBLE_EQ(plane.DistanceTo(KOVMathPoint(0, -1, 0)), 2.0);
  EXPECT_TRUE(Near(plane.Project(p), KOVMathPoint(4, 1, -2)));
  double u = 0, v = 0;
  plane.GetParams(p, u, v);
  EXPECT_DOUBLE_EQ(u, 3.0);
  EXPECT_DOUBLE_EQ(v, -3.0);
}

// -- Transformations -------------------------------------------------------------------------

class MathTransformation : public KOVTest::Scene {};

// Positive angles follow the right-hand rule: a quarter turn about Z takes X to Y. Vectors and
// directions ignore where the axis lies, while points turn around it, so (2, 1, 0) goes to (1, 2,
// 0) about the line through (1, 1, 0).
TEST_F(MathTransformation, RotationAboutAnAxisLine) {
  const KOVMathTransformation aboutZ(KOVMathPoint(), KOVMathVector(0, 0, 1), KOVPIBY2);
  EXPECT_TRUE(Near(aboutZ * KOVMathPoint(1, 0, 0), KOVMathPoint(0, 1, 0)));
  EXPECT_TRUE(Near(aboutZ * KOVMathVector(1, 0, 0), KOVMathVector(0, 1, 0)));
  EXPECT_TRUE(Near(aboutZ * KOVMathDirection(0, 1, 0), KOVMathVector(-1, 0, 0)));

  // Off the origin, from a line, about a non-unit direction: the axis stays put.
  const KOVMathLine axisLine(KOVMathPoint(1, 1, 0), KOVMathPoint(1, 1, 7));
  const KOVMathTransformation offset(axisLine, KOVPIBY2);
  EXPECT_TRUE(Near(offset * KOVMathPoint(2, 1, 0), KOVMathPoint(1, 2, 0)));
  EXPECT_TRUE(Near(offset * KOVMathPoint(1, 1, 5), KOVMathPoint(1, 1, 5)));
  EXPECT_TRUE(Near(offset * KOVMathVector(1, 0, 0), KOVMathVector(0, 1, 0)));

  // A third of a turn about the diagonal cycles the axes.
  const KOVMathTransformation third =
      KOVMathTransformation::Rotation(KOVMathPoint(), KOVMathVector(1, 1, 1), 2 * KOVPI / 3);
  EXPECT_TRUE(Near(third * KOVMathVector(1, 0, 0), KOVMathVector(0, 1, 0)));
  EXPECT_TRUE(Near(third * KOVMathVector(0, 0, 1), KOVMathVector(1, 0, 0)));

  // A null axis direction gives the identity rather than an error.
  EXPECT_EQ(KOVMathTransformation(KOVMathPoint(1, 2, 3), KOVMathVector(), 1.0).IsIdentity(), 1);
  // The sine of 2 * KOVPI is not exactly zero in floating point, so the default IsIdentity has to
  // allow a small rounding error.
  EXPECT_EQ(KOVMathTransformation(KOVMathPoint(), KOVMathVector(0, 1, 0), 2 * KOVPI).IsIdentity(),
            1);
  EXPECT_EQ(aboutZ.IsIdentity(), 0);
}

TEST_F(MathTransformation, TranslationMovesPointsNotVectors) {
  const KOVMathTransformation move = KOVMathTransformation::Translation(KOVMathVector(1, -2, 3));
  EXPECT_EQ(move * KOVMathPoint(1, 1, 1), KOVMathPoint(2, -1, 4));
  EXPECT_EQ(move * KOVMathVector(1, 1, 1), KOVMathVector(1, 1, 1));
  EXPECT_EQ(move * KOVMathDirection(0, 0, 1), KOVMathVector(0, 0, 1));
  EXPECT_EQ(move.GetTranslation(), KOVMathVector(1, -2, 3));

  // A default axis is the global frame; moving it shifts the origin but leaves its directions
  // alone.
  const KOVMathAxis moved = move * KOVMathAxis();
  EXPECT_EQ(moved.GetOrigin(), KOVMathPoint(1, -2, 3));
  EXPECT_EQ(moved.GetThirdDirection(), KOVMathVector(0, 0, 1));
}

TEST_F(MathTransformation, CoefficientOrderAndAxisFrame) {
  // Distinct values expose any transposed or shifted coefficient. The first nine fill the linear
  // part row by row, and the last three are the translation.
  const double coefs[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const KOVMathTransformation t(coefs);
  // Rows: the image of X is the first column.
  EXPECT_EQ(t * KOVMathVector(1, 0, 0), KOVMathVector(1, 4, 7));
  EXPECT_EQ(t * KOVMathPoint(), KOVMathPoint(10, 11, 12));
  double back[12];
  t.GetCoef(back);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(back[i], coefs[i]);

  const KOVMathAxis axis(KOVMathPoint(10, 20, 30), KOVMathVector(0, 1, 0), KOVMathVector(-1, 0, 0),
                         KOVMathVector(0, 0, 1));
  // Built from an axis, the map takes local coordinates to global ones: (0, 2, 3) becomes the
  // origin plus 2 * (-X) plus 3 * Z, which is (8, 20, 33).
  const KOVMathTransformation toGlobal(axis);
  EXPECT_EQ(toGlobal * KOVMathPoint(1, 0, 0), KOVMathPoint(10, 21, 30));
  EXPECT_EQ(toGlobal * KOVMathPoint(0, 2, 3), KOVMathPoint(8, 20, 33));
  // The global frame mapped gives the axis back.
  const KOVMathAxis image = toGlobal * KOVMathAxis();
  EXPECT_EQ(image.GetOrigin(), axis.GetOrigin());
  EXPECT_EQ(image.GetFirstDirection(), axis.GetFirstDirection());
  EXPECT_EQ(image.GetSecondDirection(), axis.GetSecondDirection());
  EXPECT_EQ(image.GetThirdDirection(), axis.GetThirdDirection());
}

TEST_F(MathTransformation, CompositionAppliesTheRightOperandFirst) {
  const KOVMathTransformation a(KOVMathVector(10, 0, 0));
  const KOVMathTransformation b(KOVMathPoint(), KOVMathVector(0, 0, 1), KOVPIBY2);
  // With a * b the point turns to (0, 1, 0) and then moves to (10, 1, 0); with b * a it moves to
  // (11, 0, 0) first and then turns to (0, 11, 0).
  EXPECT_TRUE(Near((a * b) * KOVMathPoint(1, 0, 0), KOVMathPoint(10, 1, 0)));
  EXPECT_TRUE(Near((b * a) * KOVMathPoint(1, 0, 0), KOVMathPoint(0, 11, 0)));

  const KOVMathTransformation g = GeneralMap(), h = b * a * g;
  for (const KOVMathPoint& p : {KOVMathPoint(), KOVMathPoint(1, -2, 3), KOVMathPoint(-50, 7, 9)}) {
    EXPECT_TRUE(Near((g * h) * p, g * (h * p), 1e-9));
    // Subtracting the origin turns the point into a vector, so this checks the linear part of the
    // product apart from its translation.
    EXPECT_TRUE(Near((h * g) * (p - KOVMathPoint()), h * (g * (p - KOVMathPoint())), 1e-9));
  }
}

TEST_F(MathTransformation, InverseRoundTrips) {
  for (const KOVMathTransformation& t :
       {GeneralMap(), KOVMathTransformation(KOVMathVector(5, 6, 7)),
        KOVMathTransformation(KOVMathAxis(KOVMathPoint(1, 2, 3), KOVMathVector(0, 0, 1),
                                          KOVMathVector(1, 0, 0), KOVMathVector(0, 1, 0)))}) {
    const KOVMathTransformation inverse = t.Inverse();
    // Both orders are checked because either product could expose a wrong translation or linear
    // part in the inverse.
    EXPECT_EQ((inverse * t).IsIdentity(1e-12), 1);
    EXPECT_EQ((t * inverse).IsIdentity(1e-12), 1);

    const KOVMathPoint p(3, -4, 12);
    const KOVMathVector v(-1, 0.5, 2);
    EXPECT_TRUE(Near(inverse * (t * p), p, 1e-10));
    EXPECT_TRUE(Near(inverse * (t * v), v, 1e-10));

    const KOVMathAxis axis(KOVMathPoint(1, 1, 1), KOVMathVector(0, 1, 0), KOVMathVector(0, 0, 1),
                           KOVMathVector(1, 0, 0));
    const KOVMathAxis axisBack = inverse * (t * axis);
    EXPECT_TRUE(Near(axisBack.GetOrigin(), axis.GetOrigin(), 1e-10));
    EXPECT_TRUE(Near(axisBack.GetFirstDirection(), axis.GetFirstDirection(), 1e-10));
    EXPECT_TRUE(Near(axisBack.GetSecondDirection(), axis.GetSecondDirection(), 1e-10));
    EXPECT_TRUE(Near(axisBack.GetThirdDirection(), axis.GetThirdDirection(), 1e-10));

    // The second direction is deliberately not perpendicular to the first only in part of its
    // frame role: it leans along Z, which gives the normal (0, -1, 1) / sqrt(2), off every global
    // axis.
    const KOVMathPlane plane(KOVMathPoint(0, 2, 0), KOVMathVector(1, 0, 0), KOVMathVector(0, 1, 1));
    const KOVMathPlane planeBack = inverse * (t * plane);
    EXPECT_TRUE(Near(planeBack.GetOrigin(), plane.GetOrigin(), 1e-10));
    EXPECT_TRUE(Near(planeBack.GetNormal(), plane.GetNormal(), 1e-10));
    EXPECT_TRUE(Near(planeBack.GetFirstDirection(), plane.GetFirstDirection(), 1e-10));
  }

  // The second row is twice the first, so the determinant is zero. Inverse then returns the exact
  // identity, with none of the translation (5, 5, 5), and callers get no error to react to.
  const double singular[12] = {1, 2, 3, 2, 4, 6, 0, 0, 1, 5, 5, 5};
  EXPECT_EQ(KOVMathTransformation(singular).Inverse().IsIdentity(0.0), 1);
}

TEST_F(MathTransformation, ImagesOfDirectionsLinesAndPlanes) {
  const double scale[12] = {2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  const KOVMathTransformation stretch(scale);
  EXPECT_EQ(stretch * KOVMathVector(1, 1, 0), KOVMathVector(2, 3, 0));
  // The image of a direction is made unit length again, unlike that of a vector: it points along
  // (2, 3, 0) with length 1.
  EXPECT_TRUE(Near(stretch * KOVMathDirection(1, 1, 0), KOVMathDirection(2, 3, 0)));

  const KOVMathTransformation t = GeneralMap();
  const KOVMathLine line(KOVMathPoint(1, 2, 3), KOVMathPoint(-4, 0, 8));
  const KOVMathLine image = t * line;
  EXPECT_TRUE(Near(image.GetOrigin(), t * line.GetOrigin()));
  EXPECT_TRUE(Near(image.GetEnd(), t * line.GetEnd()));

  // Points of the plane map to points of its image, even under a non-rigid map.
  const KOVMathPlane plane(KOVMathPoint(1, 0, 2), KOVMathVector(1, 2, -1));
  const KOVMathPlane planeImage = t * plane;
  for (double u : {-3.0, 0.0, 5.0}) {
    // The weights (u, 2 - u) give three different points, (-3, 5), (0, 2) and (5, -3). A shear
    // does not keep right angles, so simply mapping the normal as a vector would in general tilt
    // the image plane off these points.
    const KOVMathPoint onPlane =
        plane.GetOrigin() + u * plane.GetFirstDirection() + (2 - u) * plane.GetSecondDirection();
    EXPECT_NEAR(planeImage.DistanceTo(t * onPlane), 0.0, 1e-9);
  }
  // A rigid map carries the normal along with it.
  const KOVMathTransformation rigid(KOVMathPoint(3, 1, 0), KOVMathVector(1, -1, 2), 1.1);
  EXPECT_TRUE(Near((rigid * plane).GetNormal(), rigid * plane.GetNormal()));
}

class MathTolerance : public KOVTest::Scene {};

TEST_F(MathTolerance, DefaultValues) {
  const KOVTolerance& tolerance = KOVGetDefaultTolerance();
  // Comparing addresses shows that repeated calls return the same object, not a fresh copy.
  EXPECT_EQ(&tolerance, &KOVGetDefaultTolerance());
  EXPECT_DOUBLE_EQ(tolerance.GetResolution(), 0.001);
  EXPECT_DOUBLE_EQ(tolerance.GetEpsilon(), 1e-13);
  EXPECT_DOUBLE_EQ(tolerance.GetAngularTolerance(), 1e-9);
}

}  // namespace
