#pragma once
// The layout's replace manager: what the routes connected to parts about to be replaced hold of
// them is recorded, and once the parts are replaced the routes are brought onto the new parts'
// ports.
#include "KOVBaseUnknown.h"
#include "KOVIPrdObject.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIL3dReplaceManager);

class KOV_PLATFORM_API KOVIL3dReplaceManager : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIL3dReplaceManager, KOVBaseUnknown)

 public:
  // Records the route connections of the parts (appended to what earlier calls recorded).
  virtual long RecordConnectionsBeforeReplace(KOVListValKOVBaseUnknown_var parts) = 0;
  // Brings the recorded routes onto the new parts, one for each recorded part in order.
  virtual long ReconnectPartsAfterReplace(KOVListValKOVBaseUnknown_var parts) = 0;
  // The product under which the parts are resolved; E_INVALIDARG for null.
  virtual long SetReplaceContext(KOVIPrdObject* context) = 0;
  // Where among the new parts the last one goes (from 1); -1 leaves them in order.
  virtual void SetInsertIndex(int index) = 0;
};
KOV_DECLARE_VAR(KOVIL3dReplaceManager);
