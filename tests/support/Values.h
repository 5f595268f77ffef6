#pragma once
// Value helpers of the suites: a translation, a list of route points, the comparison of
// points and vectors within a tolerance, which reports both when they differ, and the texts
// and row numbers of the platform's lists as plain values.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "KOVISpecObject.h"
#include "KOVListValKOVISpecObject_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"
#include "KOVRawCollint.h"

namespace KOVTest {

inline KOVMathTransformation Translated(double x, double y, double z) {
  return KOVMathTransformation(KOVMathVector(x, y, z));
}

inline KOVListValKOVISpecObject_var List(std::initializer_list<KOVISpecObject_var> points) {
  KOVListValKOVISpecObject_var list;
  for (const KOVISpecObject_var& point : points)
    list.Append(point);
  return list;
}

// Within the tolerance (1e-9 mm unless given): the same point up to rounding.
inline ::testing::AssertionResult Near(const KOVMathVector& expected, const KOVMathVector& actual,
                                       double tolerance = 1e-9) {
  if ((expected - actual).Norm() <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected (" << expected.GetX() << ", " << expected.GetY() << ", " << expected.GetZ()
         << "), got (" << actual.GetX() << ", " << actual.GetY() << ", " << actual.GetZ() << ")";
}
inline ::testing::AssertionResult Near(const KOVMathPoint& expected, const KOVMathPoint& actual,
                                       double tolerance = 1e-9) {
  return Near(expected - KOVMathPoint(), actual - KOVMathPoint(), tolerance);
}

using Texts = std::vector<std::string>;

inline Texts FromList(const KOVListValKOVUnicodeString& list) {
  Texts texts;
  for (const KOVUnicodeString& text : list)
    texts.push_back(text.ToUtf8());
  return texts;
}

inline std::vector<int> Rows(const KOVRawCollint& rows) {
  return std::vector<int>(rows.begin(), rows.end());
}

}  // namespace KOVTest
