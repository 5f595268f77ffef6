/*
 * Implements affine maps made of a 3x3 matrix _m and a translation _t, so that a point p goes to M
 * p + t. Points take both parts, while vectors and directions take the matrix only; lines, planes
 * and axes are mapped through these. Products and inverses are built in a separate object and then
 * handed over, so their operands can be read throughout.
 */
#include "KOVMathTransformation.h"

#include <algorithm>
#include <cmath>
#include "control/Exact.h"

KOVMathTransformation::KOVMathTransformation(const double coefs[12]) {
  SetCoef(coefs);
}

KOVMathTransformation::KOVMathTransformation(const KOVMathVector& translation) {
  SetTranslation(translation);
}

// Rodrigues' formula about the unit axis k: R = cos I + sin [k]x + (1 - cos) k k^T, and the
// translation keeps the axis point fixed: t = p - R p.
KOVMathTransformation::KOVMathTransformation(const KOVMathPoint& point,
                                             const KOVMathVector& direction, double angle) {
  // Without a usable axis the constructor stops here and leaves the members at their defaults.
  KOVMathVector k = direction;
  if (!k.Normalize())
    return;
  const double c = std::cos(angle), s = std::sin(angle), r = 1.0 - c;
  const double x = k.GetX(), y = k.GetY(), z = k.GetZ();
  const double m[9] = {c + r * x * x,     r * x * y - s * z, r * x * z + s * y,
                       r * y * x + s * z, c + r * y * y,     r * y * z - s * x,
                       r * z * x - s * y, r * z * y + s * x, c + r * z * z};
  SetMatrix(m);
  // The translation must not be set yet, so that this product is R p alone. A quarter turn about Z
  // through (1,0,0) gives moved = (0,1,0) and the translation (1,-1,0), which brings (1,0,0) back
  // to itself.
  const KOVMathPoint moved = *this * point;
  SetTranslation(point - moved);
}

KOVMathTransformation::KOVMathTransformation(const KOVMathLine& axisLine, double angle)
    : KOVMathTransformation(axisLine.GetOrigin(), axisLine.GetEnd() - axisLine.GetOrigin(), angle) {
}

// The directions become the columns of the matrix, so the map leads from the axis's coordinates to
// the surrounding ones: (1,0,0) goes to the origin plus the first direction.
KOVMathTransformation::KOVMathTransformation(const KOVMathAxis& axis) {
  const KOVMathVector* columns[3] = {&axis.GetFirstDirection(), &axis.GetSecondDirection(),
                                     &axis.GetThirdDirection()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      _m[i][j] = (*columns[j])[i];
  SetTranslation(axis.GetOrigin() - KOVMathPoint());
}

void KOVMathTransformation::GetCoef(double coefs[12]) const {
  GetMatrix(coefs);
  for (int i = 0; i < 3; ++i)
    coefs[9 + i] = _t[i];
}

// The twelve numbers are the matrix row by row, then the translation; GetCoef writes the same
// layout.
void KOVMathTransformation::SetCoef(const double coefs[12]) {
  SetMatrix(coefs);
  for (int i = 0; i < 3; ++i)
    _t[i] = coefs[9 + i];
}

void KOVMathTransformation::GetMatrix(double matrix[9]) const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      matrix[3 * i + j] = _m[i][j];
}

void KOVMathTransformation::SetMatrix(const double matrix[9]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      _m[i][j] = matrix[3 * i + j];
}

void KOVMathTransformation::SetTranslation(const KOVMathVector& translation) {
  translation.GetCoord(_t);
}

// Drops the status: for a singular matrix the result is a default-constructed transformation. Use
// ComputeInverse where that case matters.
KOVMathTransformation KOVMathTransformation::Inverse() const {
  KOVMathTransformation inverse;
  ComputeInverse(inverse);
  return inverse;
}

long KOVMathTransformation::ComputeInverse(KOVMathTransformation& result) const {
  const double(&m)[3][3] = _m;
  // Cofactors, transposed on the way into the adjugate.
  double adj[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Taking the indices cyclically puts the cofactor's sign into the order of the products. For
      // i = 0, j = 1 this gives m[2][1] * m[0][2] - m[2][2] * m[0][1], already negated.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      adj[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    }
  }
  // Expands along the first row, reusing the cofactors, which stand in the adjugate's first
  // column.
  const double det = m[0][0] * adj[0][0] + m[0][1] * adj[1][0] + m[0][2] * adj[2][0];
  double scale = 0.0;
  for (const auto& row : m)
    for (double coef : row)
      scale = std::max(scale, std::fabs(coef));
  // The determinant grows with the cube of the coefficients, so the limit does too: a uniform
  // scaling by 0.001 has determinant 1e-9 and still passes against 1e-24. The negated test also
  // refuses a NaN determinant and the zero matrix.
  if (!(std::fabs(det) > 1e-15 * scale * scale * scale))
    return E_FAIL;

  // Filled in locally, so result stays untouched on failure and may be this very object.
  KOVMathTransformation inverse;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      inverse._m[i][j] = adj[i][j] / det;
  // p = M^-1 (q - t), so the inverse translation is -M^-1 t.
  const KOVMathVector t = inverse * GetTranslation();
  inverse.SetTranslation(-t);
  result = inverse;
  return S_OK;
}

// The same absolute tolerance applies to the translation, a length, and to the matrix
// coefficients, which are plain ratios.
int KOVMathTransformation::IsIdentity(double tolerance) const {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(_t[i]) > tolerance)
      return 0;
    for (int j = 0; j < 3; ++j)
      if (std::fabs(_m[i][j] - (i == j ? 1.0 : 0.0)) > tolerance)
        return 0;
  }
  return 1;
}

KOVMathPoint KOVMathTransformation::operator*(const KOVMathPoint& p) const {
  const KOVMathVector v = *this * (p - KOVMathPoint());
  return KOVMathPoint(v.GetX() + _t[0], v.GetY() + _t[1], v.GetZ() + _t[2]);
}

// Leaves the translation out, because a difference of two points does not change when both are
// shifted.
KOVMathVector KOVMathTransformation::operator*(const KOVMathVector& v) const {
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = _m[i][0] * v.GetX() + _m[i][1] * v.GetY() + _m[i][2] * v.GetZ();
  return KOVMathVector(out[0], out[1], out[2]);
}

// The cast selects the vector overload; without it this operator would call itself. The new
// direction is normalized again, since the matrix may scale.
KOVMathDirection KOVMathTransformation::operator*(const KOVMathDirection& d) const {
  return KOVMathDirection(*this * static_cast<const KOVMathVector&>(d));
}

KOVMathLine KOVMathTransformation::operator*(const KOVMathLine& line) const {
  return KOVMathLine(*this * line.GetOrigin(), *this * line.GetEnd());
}

// Mapping the in-plane directions (not the normal) stays right for non-rigid maps as well.
KOVMathPlane KOVMathTransformation::operator*(const KOVMathPlane& plane) const {
  const KOVMathVector u = plane.GetFirstDirection(), v = plane.GetSecondDirection();
  return KOVMathPlane(*this * plane.GetOrigin(), *this * u, *this * v);
}

KOVMathAxis KOVMathTransformation::operator*(const KOVMathAxis& axis) const {
  return KOVMathAxis(*this * axis.GetOrigin(), *this * axis.GetFirstDirection(),
                     *this * axis.GetSecondDirection(), *this * axis.GetThirdDirection());
}

// The product applies other first, then this one, so the order matters. With a quarter turn about
// Z on the left and a shift by (1,0,0) on the right, the translation is (0,1,0); the other way
// round it is (1,0,0).
KOVMathTransformation KOVMathTransformation::operator*(const KOVMathTransformation& other) const {
  KOVMathTransformation product;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      product._m[i][j] =
          _m[i][0] * other._m[0][j] + _m[i][1] * other._m[1][j] + _m[i][2] * other._m[2][j];
  // Mapping the other translation as a point gives M t' + t in one step.
  product.SetTranslation((*this * KOVMathPoint(other._t[0], other._t[1], other._t[2])) -
                         KOVMathPoint());
  return product;
}

// Compares without a tolerance, so a map multiplied by its inverse may differ from the identity by
// rounding; use IsIdentity for that.
bool KOVMathTransformation::operator==(const KOVMathTransformation& other) const {
  for (int i = 0; i < 3; ++i) {
    if (!KOVStandIn::ExactlyEqual(_t[i], other._t[i]))
      return false;
    for (int j = 0; j < 3; ++j)
      if (!KOVStandIn::ExactlyEqual(_m[i][j], other._m[i][j]))
        return false;
  }
  return true;
}
