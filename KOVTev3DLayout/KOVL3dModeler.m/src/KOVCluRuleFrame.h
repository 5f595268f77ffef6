#pragma once
// Shared by the five design-rule selectors: taking an occurrence into a selector with its
// application name, and reading a cell of the rule table.
#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevObject.h"
#include "KOVITevPRMTable.h"
#include "KOVIVrqParm.h"
#include "KOVL3dIdioms.h"
#include "KOVListValKOVUnicodeString.h"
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

// The first occurrence a selector is set with: the selector's application is cleared, the
// occurrence taken into the member and its application made the selector's. E_INVALIDARG for
// no object, E_FAIL (the application left clear) when it cannot be taken.
inline long TakeFirstOccurrence(KOVBaseUnknown* object, KOVIPLMNavOccurrence*& member,
                                KOVUnicodeString& selectorApplication) {
  selectorApplication = KOVUnicodeString();
  if (!object)
    return E_INVALIDARG;
  KOVUnicodeString application;
  if (FAILED(TakeOccurrence(object, member, application)))
    return E_FAIL;
  selectorApplication = application;
  return S_OK;
}

// The second occurrence: it must have an application, which becomes the selector's when the
// first gave none. E_INVALIDARG for no object, else E_FAIL when it cannot be taken.
inline long TakeSecondOccurrence(KOVBaseUnknown* object, KOVIPLMNavOccurrence*& member,
                                 KOVUnicodeString& selectorApplication) {
  if (!object)
    return E_INVALIDARG;
  KOVUnicodeString application;
  if (FAILED(TakeOccurrence(object, member, application)) || application.IsNull())
    return E_FAIL;
  if (selectorApplication.IsNull())
    selectorApplication = application;
  return S_OK;
}

// The columns of the two sizes a two-size selector filters on: the discipline's size columns
// of its table, or the header and branch sizes when it has no table.
inline void AppendTwoSizeNames(bool withTable, const KOVUnicodeString& application,
                               KOVListValKOVUnicodeString& names) {
  if (!withTable) {
    names.Append(KOVUnicodeString("HeaderNominalSize"));
    names.Append(KOVUnicodeString("BranchNominalSize"));
  } else if (KOVL3d::Identical(application, "KOVHVAC")) {
    names.Append(KOVUnicodeString("EquivalentDiameter"));
    names.Append(KOVUnicodeString("EquivalentDiameter2"));
  } else if (KOVL3d::Matches(application, "KOVPiping") ||
             KOVL3d::Matches(application, "KOVRaceway")) {
    names.Append(KOVUnicodeString("NominalSize"));
    names.Append(KOVUnicodeString("NominalSize2"));
  }
}

// The cell of the row and the column is read and is a parameter; the read's code.
inline long ReadCell(KOVITevPRMTable* table, int row, const KOVUnicodeString& column,
                     KOVIVrqParm_var& cell) {
  return table->GetCell(row, column, KOVL3d::Into(cell));
}

}  // namespace KOVCluFrame
