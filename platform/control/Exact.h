#pragma once
// Exact comparison of doubles, for the few places that mean it: a stored 0 that stands for
// "not given", and the operators == of the math types, which compare values as stored. Every
// geometric test compares within a tolerance instead.
#include <functional>

namespace KOVStandIn {
inline bool ExactlyEqual(double a, double b) {
  return std::equal_to<double>{}(a, b);
}
}  // namespace KOVStandIn
