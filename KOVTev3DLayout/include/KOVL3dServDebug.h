#pragma once
// Debugging companion of the path tool: builds the texts of a path and of a feature's chain of
// fathers. Nothing is emitted; the title and the level are not used.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVPathElement.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dServDebug {
 public:
  KOVL3dServDebug() = delete;

  static void PrintPath(KOVPathElement* path, const KOVUnicodeString& title, const int& level);
  static void PrintSpecPath(KOVBaseUnknown* object, const KOVUnicodeString& title,
                            const int& level);
};
