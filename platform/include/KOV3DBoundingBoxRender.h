#pragma once
// A renderer that draws nothing and measures: the box around what the representations it is
// given draw, under its transformation.
#include "KOV3DRep.h"
#include "KOVMathPoint.h"
#include "KOVMathTransformation.h"
#include "KOVPlatformExport.h"
#include "KOVSupport.h"

class KOV_PLATFORM_API KOV3DBoundingBoxRender {
 public:
  KOV3DBoundingBoxRender(KOVSupport& support, const KOVMathTransformation& transformation);
  ~KOV3DBoundingBoxRender();
  KOV3DBoundingBoxRender(const KOV3DBoundingBoxRender&) = delete;
  KOV3DBoundingBoxRender& operator=(const KOV3DBoundingBoxRender&) = delete;

  // Adds what the representation draws, carried by the transformation, to the box. Can raise
  // a platform error.
  void Render(KOV3DRep* rep);
  // The box's corners; E_FAIL with the corners untouched when nothing was drawn.
  long GetBoundingBox(KOVMathPoint& minimum, KOVMathPoint& maximum) const;

 private:
  KOVSupport* _support;  // one reference
  KOVMathTransformation _transformation;
  bool _empty = true;
  KOVMathPoint _min;
  KOVMathPoint _max;
};
