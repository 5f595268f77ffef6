#pragma once
// The replace manager of parts on routes, made by name ("KOVL3dReplaceManager") and used through
// KOVIL3dReplaceManager: the context set, the route connections of the old parts recorded,
// the parts replaced by the caller, and the routes brought onto the new parts' ports where
// the kind of port changed.
#include "KOVBaseUnknown.h"
#include "KOVCollection.h"
#include "KOVIPrdObject.h"
#include "KOVL3dModelerExport.h"
#include "KOVL3dReplacePartData.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVMetaClass.h"

class ExportedByKOVL3dModeler KOVL3dReplaceManager : public KOVBaseUnknown {
  KOV_DECLARE_CLASS(KOVL3dReplaceManager, KOVBaseUnknown)

 public:
  KOVL3dReplaceManager();
  KOVL3dReplaceManager(const KOVL3dReplaceManager&) = delete;
  KOVL3dReplaceManager& operator=(const KOVL3dReplaceManager&) = delete;

  static const KOVMetaClass& MetaObject();

  // Appends a record per old part (in list order) of its ports connected to routes and the
  // route points of each. E_FAIL for an empty list, no context or a part that cannot be read;
  // the records made before a failure stay.
  long RecordConnectionsBeforeReplace(KOVListValKOVBaseUnknown_var oldParts);
  // For each new part, with the record of the same place (after the insert index's move):
  // where a port of the same alias is of another kind, the recorded route points are removed
  // and the new port imported at their place. E_FAIL for a list that does not match the
  // records, no context, an insert index of 0 or below -1, a part that cannot be read or a
  // failed import; what was done before stays.
  long ReconnectPartsAfterReplace(KOVListValKOVBaseUnknown_var newParts);
  // E_INVALIDARG, nothing changed, for null.
  long SetReplaceContext(KOVIPrdObject* context);
  void SetInsertIndex(int index);

 protected:
  ~KOVL3dReplaceManager() override;

 private:
  friend struct KOVL3dReplaceManagerProbe;  // the tests' view of the records

  // The context's product object, held; null when it cannot be had.
  KOVIPrdObject_var ContextProduct() const;

  KOVCollection<KOVL3dReplacePartData*>* _Records;  // owned, with the records
  KOVIPrdObject* _Context;                          // one reference
  int _InsertIndex;                                 // -1: not set
};
