#pragma once
// Membership by identity in ordered lists that may carry an index beside them: for each indexed
// list, how many of its entries have each identity. The lists keep their order; an index only
// answers "is it there" without a scan. Each walker keeps its indexes as a vector of entries with
// a `list` (the indexed list) and `counts` (entries by identity).
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVL3dIdioms.h"
#include "KOVListValKOVBaseUnknown_var.h"

namespace KOVL3d {

// Whether a null object is one more entry (Counted) or never listed (Unlisted).
enum class Nulls { Counted, Unlisted };

template <class Index>
Index* IndexOf(std::vector<Index>& indexes, const KOVListValKOVBaseUnknown_var& list) {
  for (Index& index : indexes)
    if (index.list == &list)
      return &index;
  return nullptr;
}

template <class Index>
const Index* IndexOf(const std::vector<Index>& indexes, const KOVListValKOVBaseUnknown_var& list) {
  for (const Index& index : indexes)
    if (index.list == &list)
      return &index;
  return nullptr;
}

template <class Index>
bool IsListed(const std::vector<Index>& indexes, const KOVListValKOVBaseUnknown_var& list,
              KOVBaseUnknown* object, Nulls nulls) {
  KOVBaseUnknown* identity = Identity(object);
  if (!identity && nulls == Nulls::Unlisted)
    return false;
  if (const Index* index = IndexOf(indexes, list)) {
    const auto found = index->counts.find(identity);
    return found != index->counts.end() && found->second > 0;
  }
  for (const KOVBaseUnknown_var& entry : list)
    if (Identity(entry.get()) == identity)
      return true;
  return false;
}

template <class Index>
void AppendTo(std::vector<Index>& indexes, KOVListValKOVBaseUnknown_var& list,
              KOVBaseUnknown* object, Nulls nulls) {
  list.Append(KOVBaseUnknown_var(object));
  if (Index* index = IndexOf(indexes, list); index && (object || nulls == Nulls::Counted))
    ++index->counts[Identity(object)];
}

// Removes the entry at the position (from 1, within the list).
template <class Index>
void RemoveAt(std::vector<Index>& indexes, KOVListValKOVBaseUnknown_var& list, int position) {
  if (Index* index = IndexOf(indexes, list)) {
    const auto found = index->counts.find(Identity(list[position].get()));
    if (found != index->counts.end() && --found->second <= 0)
      index->counts.erase(found);
  }
  list.RemovePosition(position);
}

// Removes the first entry of the object; false when it is not there.
template <class Index>
bool RemoveFrom(std::vector<Index>& indexes, KOVListValKOVBaseUnknown_var& list,
                KOVBaseUnknown* object, Nulls nulls) {
  if (!IsListed(indexes, list, object, nulls))
    return false;
  KOVBaseUnknown* identity = Identity(object);
  for (int position = 1; position <= list.Size(); ++position)
    if (Identity(list[position].get()) == identity) {
      RemoveAt(indexes, list, position);
      return true;
    }
  return false;
}

}  // namespace KOVL3d
