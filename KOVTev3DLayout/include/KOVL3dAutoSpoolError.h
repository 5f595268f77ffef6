#pragma once
// The information error that lists the objects a spool run left out: the spool ends with a
// forbidden behaviour combination and the single elements, counted in the diagnostic and
// listed by path in the advice.
#include "KOVL3dModelerExport.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVTevServInternalError.h"

struct KOVErrorTable {
  int count = 0;
};

class ExportedByKOVL3dModeler KOVL3dAutoSpoolError : public KOVTevServInternalError {
 public:
  KOVL3dAutoSpoolError(const char* messageId, const char* catalogue);
  ~KOVL3dAutoSpoolError() override;

  const char* IsA() const override { return "KOVL3dAutoSpoolError"; }
  static const char* ClassName() { return "KOVL3dAutoSpoolError"; }
  static const char* ParentClassName() { return "KOVTevServInternalError"; }
  static const char* Framework() { return "KOVTev3DLayout"; }

  // A new error with this one's message, type and parameters; the caller owns it.
  KOVL3dAutoSpoolError* CloneSelf() const;
  // Raises a copy of the error (by value), or the error itself (as a pointer).
  [[noreturn]] void raise() const;
  [[noreturn]] void raise_ptr();
  static KOVErrorTable GetErrorTable() { return {}; }
};

// The error's texts: the five counts (decimal) into the count list and the five path texts,
// one line per object whose path is found. Nothing is written when every list is empty.
ExportedByKOVL3dModeler void GetAutoSpoolInfoParameters(
    const KOVListValKOVBaseUnknown_var& forbidInput,
    const KOVListValKOVBaseUnknown_var& forbidBorder,
    const KOVListValKOVBaseUnknown_var& borderBorder,
    const KOVListValKOVBaseUnknown_var& forbidForbid,
    const KOVListValKOVBaseUnknown_var& singleElements, KOVUnicodeString& forbidInputPaths,
    KOVUnicodeString& forbidBorderPaths, KOVUnicodeString& borderBorderPaths,
    KOVUnicodeString& forbidForbidPaths, KOVUnicodeString& singleElementPaths,
    KOVListValKOVUnicodeString& counts);

// The information error "AutoSpoolInfo" of the catalogue "KOVL3dAutoSpoolErrors"; the caller
// owns it.
ExportedByKOVL3dModeler KOVL3dAutoSpoolError* CreateAutoSpoolInfoError(
    const KOVListValKOVBaseUnknown_var& forbidInput,
    const KOVListValKOVBaseUnknown_var& forbidBorder,
    const KOVListValKOVBaseUnknown_var& borderBorder,
    const KOVListValKOVBaseUnknown_var& forbidForbid,
    const KOVListValKOVBaseUnknown_var& singleElements);
