#pragma once
// Shared by the five design-rule selectors: taking an occurrence into a selector with its
// application name, and reading a cell of the rule table.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevObject.h"
#include "KOVITevPRMTable.h"
#include "KOVIVrqParm.h"
#include "KOVL3dIdioms.h"
#include "KOVUnicodeString.h"

namespace KOVCluFrame {

// Queries the object for KOVIPLMNavOccurrence into the member, and for its plain component and
// KOVITevObject, and reads its application name. E_FAIL at the first that fails.
inline long TakeOccurrence(KOVBaseUnknown* object, KOVIPLMNavOccurrence*& member,
                           KOVUnicodeString& application) {
  KOVL3d::HoldQueried(member, object);
  if (!member || !KOVL3d::QueryBase(object))
    return E_FAIL;
  KOVITevObject_var tev(object);
  if (!tev || FAILED(tev->GetApplicationName(application)))
    return E_FAIL;
  return S_OK;
}

// The cell of the row and the column is read and is a parameter; the read's code.
inline long ReadCell(KOVITevPRMTable* table, int row, const KOVUnicodeString& column,
                     KOVIVrqParm_var& cell) {
  return table->GetCell(row, column, KOVL3d::Into(cell));
}

}  // namespace KOVCluFrame
