#pragma once
// The list handling the spool analyser shares across its sources: membership and duplicates by
// identity, and the release of occurrence lists that carry a reference per entry.
#include <unordered_set>

#include "KOVL3dIdioms.h"
#include "KOVListPtrKOVIPLMNavOccurrence.h"
#include "KOVListValKOVBaseUnknown_var.h"

namespace KOVL3dSpoolLists {

inline bool Contains(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object) {
  KOVBaseUnknown* identity = KOVL3d::Identity(object);
  for (const KOVBaseUnknown_var& entry : list)
    if (KOVL3d::Identity(entry.get()) == identity)
      return true;
  return false;
}

// Keeps the first entry of each identity, in order.
inline void RemoveDuplicates(KOVListValKOVBaseUnknown_var& list) {
  std::unordered_set<KOVBaseUnknown*> seen;
  KOVListValKOVBaseUnknown_var kept;
  for (const KOVBaseUnknown_var& entry : list)
    if (seen.insert(KOVL3d::Identity(entry.get())).second)
      kept.Append(entry);
  list = kept;
}

// Releases the reference each entry carries and empties the list.
inline void ReleaseAll(KOVListPtrKOVIPLMNavOccurrence& list) {
  for (KOVIPLMNavOccurrence* entry : list)
    if (entry)
      entry->Release();
  list.RemoveAll();
}

// Releases the list's references when the scope ends, also when a raised error leaves it.
class ReleasedOnExit {
 public:
  explicit ReleasedOnExit(KOVListPtrKOVIPLMNavOccurrence& list) : _list(list) {}
  ReleasedOnExit(const ReleasedOnExit&) = delete;
  ReleasedOnExit& operator=(const ReleasedOnExit&) = delete;
  ~ReleasedOnExit() { ReleaseAll(_list); }

 private:
  KOVListPtrKOVIPLMNavOccurrence& _list;
};

// The list's entries as held objects.
inline KOVListValKOVBaseUnknown_var Held(const KOVListPtrKOVIPLMNavOccurrence& list) {
  KOVListValKOVBaseUnknown_var held;
  for (KOVIPLMNavOccurrence* entry : list)
    held.Append(KOVBaseUnknown_var(entry));
  return held;
}

}  // namespace KOVL3dSpoolLists
