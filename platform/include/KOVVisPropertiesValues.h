#pragma once
// The visual properties of one geometry kind of an object (colour, opacity, line type and
// width), as KOVIVisProperties reads and writes them.
#include "KOVPlatformExport.h"

// Which properties a read or write touches.
enum KOVVisPropertyType {
  KOVVPColor = 1,
  KOVVPOpacity = 2,
  KOVVPLineType = 3,
  KOVVPWidth = 4,
  KOVVPAllProperties = 12
};

// The geometry kinds an object's properties are kept for.
enum KOVVisGeomType { KOVVPSurface = 0, KOVVPLine = 1, KOVVPPoint = 5 };

class KOV_PLATFORM_API KOVVisPropertiesValues {
 public:
  // Opaque white, solid lines of width 1.
  KOVVisPropertiesValues() = default;

  void SetColor(int red, int green, int blue);
  void GetColor(int& red, int& green, int& blue) const;
  // 0 (transparent) to 255 (opaque).
  void SetOpacity(int opacity) { _opacity = opacity; }
  int GetOpacity() const { return _opacity; }
  void SetLineType(int type) { _lineType = type; }
  int GetLineType() const { return _lineType; }
  void SetWidth(int width) { _width = width; }
  int GetWidth() const { return _width; }

  bool operator==(const KOVVisPropertiesValues& other) const;
  bool operator!=(const KOVVisPropertiesValues& other) const { return !(*this == other); }

 private:
  int _red = 255, _green = 255, _blue = 255;
  int _opacity = 255;
  int _lineType = 1;
  int _width = 1;
};
