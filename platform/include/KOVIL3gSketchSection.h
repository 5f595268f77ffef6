#pragma once
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVIL3gSketchSection);

// A sketched section of a route (rectangular, flat-oval ...): two sizes and a section type.
class KOV_PLATFORM_API KOVIL3gSketchSection : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3gSketchSection, KOVBaseUnknown)

 public:
  virtual long GetFirstSize(double& size) = 0;
  virtual long GetSecondSize(double& size) = 0;
  virtual long GetSectionType(KOVUnicodeString& type) = 0;
  // The kind of sketched section (rectangular 1, flat oval 2, ...).
  virtual long GetSectionKind(unsigned char& kind) = 0;
  // The sketch's type code (1 and 7 stand for sketches without a height and width of their
  // own).
  virtual long GetSketchType(int& type) = 0;
  // The inner height and width for a dimension kind (2 or 3), and the wall thickness (mm);
  // E_INVALIDARG for another kind.
  virtual long GetHeight(int kind, double& height) = 0;
  virtual long GetWidth(int kind, double& width) = 0;
  virtual long GetThickness(double& thickness) = 0;
};
KOV_DECLARE_VAR(KOVIL3gSketchSection);
