#pragma once
// Angle constants of the platform's mathematics. Angles are radians unless a name says degrees.

inline constexpr double KOVPI = 3.14159265358979323846;
inline constexpr double KOVPIBY2 = KOVPI / 2.0;
inline constexpr double KOVDegreeToRadian = KOVPI / 180.0;
inline constexpr double KOVRadianToDegree = 180.0 / KOVPI;
