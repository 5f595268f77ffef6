#pragma once
// The text of geometric values, times, components and platform errors, for traces and
// diagnostics. Numbers are written with "%g". An armed fault gives the empty text.
#include "IUnknown.h"
#include "KOVBaseUnknown.h"
#include "KOVError.h"
#include "KOVMath3x3Matrix.h"
#include "KOVMathLine.h"
#include "KOVMathPlane.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVMathVector.h"
#include "KOVPlatformExport.h"
#include "KOVTime.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVL3dStringTool {
 public:
  KOVL3dStringTool() = delete;

  // "x, y, z".
  static KOVUnicodeString Show(const KOVMathPoint& point);
  static KOVUnicodeString Show(const KOVMathVector& vector);
  // "[[a, b, c], [d, e, f], [g, h, i]]".
  static KOVUnicodeString Show(const KOVMath3x3Matrix& matrix);
  // "origin (x, y, z) end (x, y, z)".
  static KOVUnicodeString Show(const KOVMathLine& line);
  // "origin (x, y, z) normal (x, y, z)".
  static KOVUnicodeString Show(const KOVMathPlane& plane);
  // The matrix, then "translation (x, y, z)".
  static KOVUnicodeString Show(const KOVMathTransformation& transformation);
  // "YYYY-MM-DD hh:mm:ss".
  static KOVUnicodeString Show(const KOVTime& time);
  // "catalogue/identifier: message", or "NULL".
  static KOVUnicodeString Show(const KOVError* error);
  // "class@address", or "NULL".
  static KOVUnicodeString Show(const KOVBaseUnknown_var& object);
  static KOVUnicodeString Show(const IUnknown* object);
};
