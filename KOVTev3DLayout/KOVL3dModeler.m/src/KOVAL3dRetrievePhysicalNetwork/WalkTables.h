#pragma once
// The tables a physical walk keeps by identity: what it knows of each object met and, for each
// indexed list, how many entries each identity has. Both are open-addressing tables over a
// power-of-two array, emptied between walks without giving back their room, so that a walk
// allocates nothing per object once the retriever has walked a network of that size, and a
// look-up reads one slot of a compact array instead of a bucket and a node.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "KOVAL3dRetrievePhysicalNetwork.h"
#include "KOVBaseUnknown.h"

namespace KOVL3d {

// Objects made one after the other lie at regular strides: their addresses are mixed so that
// they spread over the whole table instead of clustering on a few of its slots.
inline std::size_t SpreadIdentity(const KOVBaseUnknown* identity) {
  const std::uint64_t mixed =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(identity)) *
      0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(mixed ^ (mixed >> 29));
}

// The slots of a table keyed by identity, each with a value beside its key. The null identity
// is a key like any other; a free slot holds an address no object has.
template <class Value>
class IdentitySlots {
 public:
  struct Slot {
    KOVBaseUnknown* first;
    Value second;
  };

  // The identity's slot, or null when it has none.
  Slot* Find(const KOVBaseUnknown* identity) const {
    if (_used == 0)
      return nullptr;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = SpreadIdentity(identity) & mask;; i = (i + 1) & mask) {
      Slot& slot = const_cast<Slot&>(_slots[i]);
      if (slot.first == identity)
        return &slot;
      if (slot.first == Free())
        return nullptr;
    }
  }
  // The identity's slot, made with the value when it has none; true when made.
  std::pair<Slot*, bool> Make(KOVBaseUnknown* identity, const Value& value) {
    // Filled up to three quarters: the table of a big walk then stays small enough to be
    // read from the cache, and a look-up still ends within a slot or two of its first one.
    if (4 * (_used + 1) > 3 * _slots.size())
      Grow();
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = SpreadIdentity(identity) & mask;; i = (i + 1) & mask) {
      Slot& slot = _slots[i];
      if (slot.first == identity)
        return {&slot, false};
      if (slot.first == Free()) {
        slot.first = identity;
        slot.second = value;
        ++_used;
        return {&slot, true};
      }
    }
  }
  std::size_t Used() const { return _used; }
  // Empties the table; it keeps its room, unless the last walk used a small part of it.
  void Clear() {
    if (_used == 0)
      return;
    std::size_t capacity = 16;
    while (capacity < 4 * _used)
      capacity *= 2;
    if (capacity < _slots.size())
      _slots.assign(capacity, Slot{Free(), Value()});
    else
      std::fill(_slots.begin(), _slots.end(), Slot{Free(), Value()});
    _used = 0;
  }

 private:
  static KOVBaseUnknown* Free() { return reinterpret_cast<KOVBaseUnknown*>(std::uintptr_t{1}); }
  void Grow() {
    std::vector<Slot> old(_slots.empty() ? 16 : 2 * _slots.size(), Slot{Free(), Value()});
    old.swap(_slots);
    _used = 0;
    for (const Slot& slot : old)
      if (slot.first != Free())
        Make(slot.first, slot.second);
  }

  std::vector<Slot> _slots;
  std::size_t _used = 0;
};

// How many entries of a list have each identity, with the look-ups of a map: find gives the
// entry or end(), operator[] makes it at zero, erase leaves it at zero (its slot stays until
// the next clear, read as no entry).
class IdentityCounts {
 public:
  using Entry = IdentitySlots<int>::Slot;
  Entry* find(const KOVBaseUnknown* identity) const { return _slots.Find(identity); }
  Entry* end() const { return nullptr; }
  int& operator[](KOVBaseUnknown* identity) { return _slots.Make(identity, 0).first->second; }
  void erase(Entry* entry) { entry->second = 0; }
  void clear() { _slots.Clear(); }

 private:
  IdentitySlots<int> _slots;
};

// Values by identity in the order they were made, each at the same address until the table is
// cleared, so that a reference stays good while more objects are met.
template <class Value>
class IdentityValues {
 public:
  // The identity's value, made afresh when it has none; true when made.
  std::pair<Value*, bool> TryEmplace(KOVBaseUnknown* identity) {
    const std::size_t next = _made;
    auto [slot, made] = _slots.Make(identity, next);
    if (!made)
      return {At(slot->second), false};
    if (next == _chunks.size() * kChunk)
      _chunks.push_back(std::make_unique<Value[]>(kChunk));
    ++_made;
    return {At(next), true};
  }
  // Empties the table: the values made are reset, so that what they hold goes now.
  void Clear() {
    for (std::size_t k = 0; k < _made; ++k)
      *At(k) = Value();
    _made = 0;
    _slots.Clear();
  }

 private:
  static constexpr std::size_t kChunk = 256;
  Value* At(std::size_t k) { return &_chunks[k / kChunk][k % kChunk]; }

  IdentitySlots<std::size_t> _slots;
  std::vector<std::unique_ptr<Value[]>> _chunks;
  std::size_t _made = 0;
};

}  // namespace KOVL3d

struct KOVAL3dRetrievePhysicalNetwork::Index {
  const KOVListValKOVBaseUnknown_var* list = nullptr;
  KOVL3d::IdentityCounts counts;
};

struct KOVAL3dRetrievePhysicalNetwork::Tables {
  std::vector<Index> indexes;
  // Emptied indexes of earlier walks, whose room the next walk's lists take over.
  std::vector<KOVL3d::IdentityCounts> spareCounts;
  KOVL3d::IdentityValues<ObjectFacts> facts;  // for one walk
};
