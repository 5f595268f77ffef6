#pragma once
// The update-part services: the static services around part moves and branch references that
// the update manager's workers call.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"

class ExportedByKOVL3dModeler KOVL3dUpdatePartServices {
 public:
  // Re-anchors the branch route's extremity on the main route at the point of the index.
  // E_INVALIDARG, nothing changed, for an empty branch or main route or an index outside the
  // main route's points.
  static long ChangeExtRefOfBranch(KOVBaseUnknown_var& branch, KOVBaseUnknown_var mainRoute,
                                   int& index, KOVListValKOVBaseUnknown_var points,
                                   unsigned char first, unsigned char second);
};
