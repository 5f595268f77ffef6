#pragma once
// The engine's lists as the forecast loop works on them: the candidates in order with their
// positions by identity (taking any candidate, or moving it to the front, costs the same
// whatever the list's length), the spool ends in a double-ended queue (they grow at the front),
// and an identity index of each list of spool ends by combination. The engine's lists are
// read at construction and written back when the loop's lists go, also when a raised error
// ends the loop.
#include <deque>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "KOVL3dCreateAutoSpools.h"
#include "KOVL3dIdioms.h"

struct KOVL3dCreateAutoSpools::ForecastLists {
  ForecastLists(KOVListValKOVBaseUnknown_var& candidates, KOVListValKOVBaseUnknown_var& endParts)
      : _candidates(candidates), _endParts(endParts) {
    for (const KOVBaseUnknown_var& candidate : candidates)
      _where[KOVL3d::Identity(candidate.get())].push_back(_order.insert(_order.end(), candidate));
    ends.assign(endParts.begin(), endParts.end());
  }
  ~ForecastLists() {
    _candidates.RemoveAll();
    for (const KOVBaseUnknown_var& candidate : _order)
      _candidates.Append(candidate);
    _endParts.RemoveAll();
    for (const KOVBaseUnknown_var& end : ends)
      _endParts.Append(end);
  }
  ForecastLists(const ForecastLists&) = delete;
  ForecastLists& operator=(const ForecastLists&) = delete;

  int CandidateCount() const { return static_cast<int>(_order.size()); }
  // Position 1 of the candidates; null when there is none.
  KOVBaseUnknown_var FirstCandidate() const {
    return _order.empty() ? KOVBaseUnknown_var() : _order.front();
  }
  // A null object is never found, as in a search of the list.
  bool IsCandidate(KOVBaseUnknown* object) const {
    return object && _where.count(KOVL3d::Identity(object)) > 0;
  }
  // Removes the first entry of the object; false when it is no candidate.
  bool TakeCandidate(KOVBaseUnknown* object) { return object && Erase(KOVL3d::Identity(object)); }
  void RemoveFirstCandidate() {
    if (!_order.empty())
      Erase(KOVL3d::Identity(_order.front().get()));  // position 1: its identity's first entry
  }
  // Moves the object's first entry to position 1; it stays its identity's first entry.
  void MoveCandidateToFront(KOVBaseUnknown* object) {
    const auto found = object ? _where.find(KOVL3d::Identity(object)) : _where.end();
    if (found != _where.end())
      _order.splice(_order.begin(), _order, found->second.front());
  }

  // Whether the object is in the list of spool ends by combination, indexing the list on its
  // first use; Append keeps the index.
  bool Holds(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* object) {
    return IndexOf(list).count(KOVL3d::Identity(object)) > 0;
  }
  void Append(KOVListValKOVBaseUnknown_var& list, const KOVBaseUnknown_var& object) {
    IndexOf(list).insert(KOVL3d::Identity(object.get()));
    list.Append(object);
  }

  // The spool ends, newest first.
  std::deque<KOVBaseUnknown_var> ends;

 private:
  bool Erase(KOVBaseUnknown* identity) {
    const auto found = _where.find(identity);
    if (found == _where.end())
      return false;
    _order.erase(found->second.front());
    found->second.pop_front();
    if (found->second.empty())
      _where.erase(found);
    return true;
  }
  std::unordered_set<KOVBaseUnknown*>& IndexOf(const KOVListValKOVBaseUnknown_var& list) {
    auto [found, made] = _indexes.try_emplace(&list);
    if (made)
      for (const KOVBaseUnknown_var& entry : list)
        found->second.insert(KOVL3d::Identity(entry.get()));
    return found->second;
  }

  KOVListValKOVBaseUnknown_var& _candidates;
  KOVListValKOVBaseUnknown_var& _endParts;
  std::list<KOVBaseUnknown_var> _order;
  // The positions of each identity's entries, in list order.
  std::unordered_map<KOVBaseUnknown*, std::deque<std::list<KOVBaseUnknown_var>::iterator>> _where;
  std::unordered_map<const KOVListValKOVBaseUnknown_var*, std::unordered_set<KOVBaseUnknown*>>
      _indexes;
};
