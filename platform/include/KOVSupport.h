#pragma once
// A rendering support: the drawing surface a renderer works over.
#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVSupport : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVSupport, KOVBaseUnknown)

 public:
  // Made with one reference, which its maker releases.
  KOVSupport(int width, int height);
  int GetWidth() const { return _width; }
  int GetHeight() const { return _height; }

 protected:
  ~KOVSupport() override = default;

 private:
  int _width;
  int _height;
};
