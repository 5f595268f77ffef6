#pragma once
// A feature imported from another product: a copy linked to its source. Once its link is cut
// the copy is a plain feature and no longer answers this interface.
#include "KOVBaseUnknown.h"

KOV_DECLARE_IID(KOVIMechanicalImportInternal);

class KOV_PLATFORM_API KOVIMechanicalImportInternal : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMechanicalImportInternal, KOVBaseUnknown)

 public:
  // 1 when the copy is a contextual import: it follows its source across product contexts.
  virtual int IsContextualImport() = 0;
  // Cuts the link to the source: the copy keeps its last geometry and can no longer be traced.
  virtual long BreakImportLink() = 0;
};
KOV_DECLARE_VAR(KOVIMechanicalImportInternal);
