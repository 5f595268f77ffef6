#pragma once
// The contextual links a representation keeps, and the change of their context.
#include "KOVBaseUnknown.h"
#include "KOVIPLOInfo.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIPrdContextualLinksManager);

class KOV_PLATFORM_API KOVIPrdContextualLinksManager : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIPrdContextualLinksManager, KOVBaseUnknown)

 public:
  // The links, in order (appended; KOVIPrdContextualLink).
  virtual long ListContextualLinks(KOVListValKOVBaseUnknown_var& links) = 0;
  // Prepares the links that reach the information's target to take its context path.
  virtual long ChangeContext(KOVIPLOInfo* information) = 0;
  // Applies the prepared change of context.
  virtual long ApplyContextChange(KOVIPLOInfo* information) = 0;
};
KOV_DECLARE_VAR(KOVIPrdContextualLinksManager);
