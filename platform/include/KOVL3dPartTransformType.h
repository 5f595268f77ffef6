#pragma once
// How a whole-object descriptor lets its object be moved when it is placed.
enum KOVL3dPartTransformType {
  KOVL3dPartTransformNone = 0,         // the object keeps its frame
  KOVL3dPartTransformTranslation = 1,  // the object may be translated only
  KOVL3dPartTransformFull = 2          // the object may be translated and rotated
};
