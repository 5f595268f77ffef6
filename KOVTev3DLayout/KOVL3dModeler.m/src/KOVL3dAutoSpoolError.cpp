/*
 * Builds the error that reports the outcome of an auto spool check and lets it be thrown.
 * CreateAutoSpoolInfoError turns five lists of elements into five counts and five path texts
 * through GetAutoSpoolInfoParameters, then stores the counts as diagnostic parameters and the
 * paths as advice parameters. Both functions keep the lists in the same order, so count k and text
 * k describe the same list. The error can then be thrown as a clone or as itself.
 */
#include "KOVL3dAutoSpoolError.h"

#include "KOVL3dIdioms.h"
#include "KOVTevProdServices.h"

KOVL3dAutoSpoolError::KOVL3dAutoSpoolError(const char* messageId, const char* catalogue)
    : KOVTevServInternalError(messageId, catalogue) {}

KOVL3dAutoSpoolError::~KOVL3dAutoSpoolError() = default;

KOVL3dAutoSpoolError* KOVL3dAutoSpoolError::CloneSelf() const {
  auto* copy =
      new KOVL3dAutoSpoolError(GetMessageId().str().c_str(), GetMessageCatalog().str().c_str());
  copy->SetInformationOnErrorType(GetErrorType());
  copy->SetNLSParameters(GetNLSParameters());
  const KOVListValKOVUnicodeString& diagnostic = GetNLSDiagnosticParams();
  const KOVListValKOVUnicodeString& advice = GetNLSAdviceParams();
  // The parameter lists count from 1, and five is the number CreateAutoSpoolInfoError sets. A list
  // of another size is not carried over to the clone.
  if (diagnostic.Size() == 5)
    copy->SetNLSDiagnosticParams(5, &diagnostic[1], &diagnostic[2], &diagnostic[3], &diagnostic[4],
                                 &diagnostic[5]);
  if (advice.Size() == 5)
    copy->SetNLSAdviceParams(5, &advice[1], &advice[2], &advice[3], &advice[4], &advice[5]);
  return copy;
}

// Platform errors travel as pointers: the copy raised by value is a clone its handler owns.
void KOVL3dAutoSpoolError::raise() const {
  KOVThrow(CloneSelf());
}

// Throws this very object without cloning it, so it must not be a local that ends with the
// throwing scope.
void KOVL3dAutoSpoolError::raise_ptr() {
  KOVThrow(this);
}

void GetAutoSpoolInfoParameters(const KOVListValKOVBaseUnknown_var& forbidInput,
                                const KOVListValKOVBaseUnknown_var& forbidBorder,
                                const KOVListValKOVBaseUnknown_var& borderBorder,
                                const KOVListValKOVBaseUnknown_var& forbidForbid,
                                const KOVListValKOVBaseUnknown_var& singleElements,
                                KOVUnicodeString& forbidInputPaths,
                                KOVUnicodeString& forbidBorderPaths,
                                KOVUnicodeString& borderBorderPaths,
                                KOVUnicodeString& forbidForbidPaths,
                                KOVUnicodeString& singleElementPaths,
                                KOVListValKOVUnicodeString& counts) {
  const KOVListValKOVBaseUnknown_var* lists[] = {&forbidInput, &forbidBorder, &borderBorder,
                                                 &forbidForbid, &singleElements};
  KOVUnicodeString* paths[] = {&forbidInputPaths, &forbidBorderPaths, &borderBorderPaths,
                               &forbidForbidPaths, &singleElementPaths};
  bool anything = false;
  for (const auto* list : lists)
    anything = anything || list->Size() > 0;
  // With five empty lists the outputs are left untouched: the path strings keep what they held and
  // counts receives nothing. CreateAutoSpoolInfoError recognises this case by a count list that
  // does not hold five entries.
  if (!anything)
    return;
  for (const auto* list : lists) {
    KOVUnicodeString count;
    count.BuildFromNum(list->Size(), "%d");
    counts.Append(count);
  }
  // An element that is null, has no base or gives no path is skipped here, though it was counted
  // above. Three elements with one null give the count "3" and at most two path lines.
  for (int k = 0; k < 5; ++k) {
    *paths[k] = "";
    for (const KOVBaseUnknown_var& element : *lists[k]) {
      if (element == NULL_var)
        continue;
      const KOVBaseUnknown_var base = KOVL3d::QueryBase(element);
      KOVUnicodeString path;
      if (base == NULL_var || KOVTevProdServices::GetPathOfImpactedSpool(base, path) < 0)
        continue;
      *paths[k] = *paths[k] + "\n" + "   -   " + path;
    }
  }
}

KOVL3dAutoSpoolError* CreateAutoSpoolInfoError(const KOVListValKOVBaseUnknown_var& forbidInput,
                                               const KOVListValKOVBaseUnknown_var& forbidBorder,
                                               const KOVListValKOVBaseUnknown_var& borderBorder,
                                               const KOVListValKOVBaseUnknown_var& forbidForbid,
                                               const KOVListValKOVBaseUnknown_var& singleElements) {
  KOVUnicodeString paths[5];
  KOVListValKOVUnicodeString counts;
  GetAutoSpoolInfoParameters(forbidInput, forbidBorder, borderBorder, forbidForbid, singleElements,
                             paths[0], paths[1], paths[2], paths[3], paths[4], counts);
  auto* error = new KOVL3dAutoSpoolError("AutoSpoolInfo", "KOVL3dAutoSpoolErrors");
  error->SetInformationOnErrorType(4);
  KOVUnicodeString diagnostic[5];
  // The count list starts at 1 and the array at 0, so counts[1] goes to diagnostic[0]. Without
  // counts the strings stay as constructed, and five parameters are still passed.
  if (counts.Size() == 5)
    for (int k = 0; k < 5; ++k)
      diagnostic[k] = counts[k + 1];
  error->SetNLSDiagnosticParams(5, &diagnostic[0], &diagnostic[1], &diagnostic[2], &diagnostic[3],
                                &diagnostic[4]);
  error->SetNLSAdviceParams(5, &paths[0], &paths[1], &paths[2], &paths[3], &paths[4]);
  return error;
}
