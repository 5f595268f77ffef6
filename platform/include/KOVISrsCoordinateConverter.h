#pragma once
// Converts absolute coordinates (millimetres) into the site reference system of the plant.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVMathPoint.h"

KOV_DECLARE_IID(KOVISrsCoordinateConverter);

class KOV_PLATFORM_API KOVISrsCoordinateConverter : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISrsCoordinateConverter, KOVBaseUnknown)

 public:
  // Appends one text per axis of the site system; the system used is handed out too (one
  // reference).
  virtual long ConvertToSrsCoordinates(const KOVMathPoint& point,
                                       KOVListValKOVUnicodeString& coordinates,
                                       KOVBaseUnknown*& system) = 0;
};
KOV_DECLARE_VAR(KOVISrsCoordinateConverter);
