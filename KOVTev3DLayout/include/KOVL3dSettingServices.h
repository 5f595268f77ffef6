#pragma once
// Small services of the settings: the temporary directory, the split of a path at its last
// backslash, and the part keep-link option of the product editor.
#include "KOVL3dModelerExport.h"
#include "KOVResult.h"
#include "KOVUnicodeString.h"

class ExportedByKOVL3dModeler KOVL3dSettingServices {
 public:
  KOVL3dSettingServices() = delete;

  // The directory named by "KOVTemp"; E_FAIL and the empty text when it is not defined.
  static long GetKOVTempPath(KOVUnicodeString& path);
  // The last component of a backslash-separated path and the directory before it (a drive
  // root keeps its backslash). A path that ends with a backslash names its last directory.
  static void GetStripDirectoryPath(const KOVUnicodeString& path, KOVUnicodeString& name,
                                    KOVUnicodeString& directory);
  // 1 when the product editor's parts keep their links, else 0 (also when it cannot tell).
  static unsigned char IsPartKeepLinkChecked();
};
