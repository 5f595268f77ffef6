#pragma once
// Shared by the five design-rule selectors: taking an occurrence into a selector with its
// application name, and the text comparisons of the column vocabulary.
#include <utility>

#include "KOVBaseUnknown.h"
#include "KOVIPLMNavOccurrence.h"
#include "KOVITevObject.h"
#include "KOVITevPRMTable.h"
#include "KOVIVrqParm.h"
#include "KOVObject.h"
#include "KOVUnicodeString.h"

// idioms: to fold into the library's idiom header
namespace KOVCluIdioms {

// Queries the object into a raw member that holds one reference, releasing what it held.
template <class Itf>
void QueryInto(Itf*& member, KOVBaseUnknown* object) {
  if (member)
    std::exchange(member, nullptr)->Release();
  void* out = nullptr;
  if (object && SUCCEEDED(object->QueryInterface(Itf::ClassId(), &out)) && out)
    member = static_cast<Itf*>(out);
}

// The object's plain component with one reference, or null.
inline KOVBaseUnknown_var QueryBase(KOVBaseUnknown* object) {
  KOVBaseUnknown* base = nullptr;
  QueryInto(base, object);
  KOVBaseUnknown_var held;
  held.Attach(base);
  return held;
}

// Takes what a call hands out through its out-parameter into a _var; the call's result.
template <class Itf, class Call>
long TakeOut(KOVSmartPtr<Itf>& held, Call&& call) {
  Itf* out = nullptr;
  const long rc = call(out);
  held.Attach(out);
  return rc;
}

// The technological object's sub-object for the application, or null.
template <class Itf>
KOVSmartPtr<Itf> SubObject(KOVITevObject* object, const KOVUnicodeString& application) {
  KOVSmartPtr<Itf> held;
  void* out = nullptr;
  if (object && SUCCEEDED(object->GetSubObject(application, Itf::ClassId(), &out)) && out)
    held.Attach(static_cast<Itf*>(out));
  return held;
}

// The application component of a discipline, held for one call; null for no discipline.
inline KOVBaseUnknown_var ApplicationObject(const KOVUnicodeString& application) {
  KOVBaseUnknown_var held;
  if (!application.IsNull())
    held.Attach(new KOVObject(application.ConvertToChar()));
  return held;
}

}  // namespace KOVCluIdioms

namespace KOVCluFrame {

inline bool Identical(const KOVUnicodeString& text, const char* other) {
  return text.Compare(KOVUnicodeString(other)) == 2;
}

inline bool Matches(const KOVUnicodeString& text, const char* other) {
  return text.Compare(KOVUnicodeString(other)) != 0;
}

// Queries the object for KOVIPLMNavOccurrence into the member, and for its plain component and
// KOVITevObject, and reads its application name. E_FAIL at the first that fails.
inline long TakeOccurrence(KOVBaseUnknown* object, KOVIPLMNavOccurrence*& member,
                           KOVUnicodeString& application) {
  KOVCluIdioms::QueryInto(member, object);
  if (!member || !KOVCluIdioms::QueryBase(object))
    return E_FAIL;
  KOVITevObject_var tev(object);
  if (!tev || FAILED(tev->GetApplicationName(application)))
    return E_FAIL;
  return S_OK;
}

// The cell of the row and the column is read and is a parameter; the read's code.
inline long ReadCell(KOVITevPRMTable* table, int row, const KOVUnicodeString& column,
                     KOVIVrqParm_var& cell) {
  return KOVCluIdioms::TakeOut(cell,
                               [&](KOVIVrqParm*& out) { return table->GetCell(row, column, out); });
}

}  // namespace KOVCluFrame
