// The chain of a multiple selection for delete: the selected objects that hang together with a
// start object, in the order a depth first walk of their connections reaches them.
//
// The walk keeps its levels on a stack of its own, so that a chain of any length does not
// deepen the call stack: the connected objects of every open level lie in one buffer, each
// level holding its stretch of it. Selected and chained objects are told by identity in one
// open-addressing table, so that each connection costs the same whatever the size of the
// selection, and the walk allocates nothing per object beyond what the lists it reads need.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "KOVITevConnectable.h"
#include "KOVL3dIdioms.h"
#include "KOVL3dUpdateManager.h"

using KOVL3d::Identity;
using KOVL3d::Query;
using KOVL3d::QueryBase;

namespace {

// The selected and chained marks of objects, by identity: each slot is the identity's address
// with the two marks in its low bits (objects are aligned well beyond that), so that the table
// stays small enough to be read from cache.
class Marks {
 public:
  static constexpr std::uintptr_t kSelected = 1;
  static constexpr std::uintptr_t kChained = 2;
  static constexpr std::uintptr_t kMarks = kSelected | kChained;

  explicit Marks(int expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(expected))
      capacity *= 2;
    _slots.resize(capacity, 0);
  }

  // The object's marks (0 for an object never marked).
  std::uintptr_t Of(KOVBaseUnknown* identity) const {
    const std::uintptr_t* slot = const_cast<Marks*>(this)->Find(identity, false);
    return slot ? (*slot & kMarks) : 0;
  }
  // Adds the mark; false when the object had it already.
  bool Add(KOVBaseUnknown* identity, std::uintptr_t mark) {
    std::uintptr_t* slot = Find(identity, true);
    if (!slot || (*slot & mark))
      return false;
    *slot |= mark;
    return true;
  }

 private:
  std::uintptr_t* Find(KOVBaseUnknown* identity, bool make) {
    const auto key = reinterpret_cast<std::uintptr_t>(identity);
    if (!key || (key & kMarks))
      return nullptr;
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
      std::uintptr_t& slot = _slots[i];
      if ((slot & ~kMarks) == key)
        return &slot;
      if (!slot) {
        if (!make)
          return nullptr;
        if (2 * (_used + 1) > _slots.size()) {
          Grow();
          return Find(identity, true);
        }
        ++_used;
        slot = key;
        return &slot;
      }
    }
  }

  // Objects made one after the other lie at regular strides: their addresses are mixed so that
  // they spread over the whole table instead of clustering on a few of its slots.
  static std::size_t Spread(std::uintptr_t key) {
    const std::uint64_t mixed = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 29));
  }

  void Grow() {
    std::vector<std::uintptr_t> old(_slots.size() * 2, 0);
    old.swap(_slots);
    _used = 0;
    for (std::uintptr_t slot : old)
      if (slot)
        *Find(reinterpret_cast<KOVBaseUnknown*>(slot & ~kMarks), true) = slot;
  }

  std::vector<std::uintptr_t> _slots;
  std::size_t _used = 0;
};

// One level of the walk: its stretch of the connected-object buffer and the next entry.
struct Level {
  std::size_t begin;
  std::size_t end;
  std::size_t next;
};

class ChainWalk {
 public:
  ChainWalk(const KOVListValKOVBaseUnknown_var& selection, KOVListValKOVBaseUnknown_var& chain)
      : _chain(chain), _size(selection.Size()), _marks(selection.Size() + chain.Size() + 1) {
    for (const KOVBaseUnknown_var& object : selection)
      _marks.Add(Identity(object), Marks::kSelected);
    for (const KOVBaseUnknown_var& object : chain)
      Chained(object);
  }

  long Run(KOVBaseUnknown* start, const KOVListPtrKOVBaseUnknown& connected) {
    Enter(start, connected);
    long result = S_OK;
    while (!_levels.empty()) {
      Level& level = _levels.back();
      if (level.next == level.end) {
        result = Leave(S_OK);
        continue;
      }
      KOVBaseUnknown* entry = _buffer[level.next++];
      if (!entry || QueryBase(entry) == NULL_var) {
        result = Leave(E_FAIL);
        continue;
      }
      if (_marks.Of(Identity(entry)) != Marks::kSelected)
        continue;  // not selected, or chained already
      KOVITevConnectable_var connectable = Query<KOVITevConnectable>(entry);
      if (connectable == NULL_var ||
          FAILED(connectable->ListConnections(_ownPorts, _connected, _connectedPorts, 1)) ||
          _ownPorts.Size() != _connected.Size() || _ownPorts.Size() != _connectedPorts.Size()) {
        result = Leave(E_FAIL);
        continue;
      }
      // A level over no connections does nothing and succeeds.
      if (_connected.Size() == 0) {
        result = Returned(S_OK);
        continue;
      }
      Enter(entry, _connected);
    }
    return result;
  }

 private:
  bool Complete() const { return _selectedInChain == _size; }

  void Chained(KOVBaseUnknown* object) {
    KOVBaseUnknown* identity = Identity(object);
    if (_marks.Add(identity, Marks::kChained) && (_marks.Of(identity) & Marks::kSelected))
      ++_selectedInChain;
  }

  void Enter(KOVBaseUnknown* object, const KOVListPtrKOVBaseUnknown& connected) {
    _chain.Append(KOVBaseUnknown_var(object));
    Chained(object);
    const std::size_t begin = _buffer.size();
    _buffer.insert(_buffer.end(), connected.begin(), connected.end());
    _levels.push_back(Level{begin, _buffer.size(), begin});
  }

  // The current level ends with the result, which goes to the level above it.
  long Leave(long result) {
    _buffer.resize(_levels.back().begin);
    _levels.pop_back();
    return Returned(result);
  }

  // A level below gave the result: once it succeeded with the chain complete, every level
  // above ends with success too; otherwise the walk goes on with the next entry.
  long Returned(long result) {
    while (!_levels.empty() && SUCCEEDED(result) && Complete()) {
      _buffer.resize(_levels.back().begin);
      _levels.pop_back();
      result = S_OK;
    }
    return result;
  }

  KOVListValKOVBaseUnknown_var& _chain;
  const int _size;
  Marks _marks;
  int _selectedInChain = 0;
  std::vector<Level> _levels;
  std::vector<KOVBaseUnknown*> _buffer;
  KOVListPtrKOVBaseUnknown _ownPorts, _connected, _connectedPorts;
};

}  // namespace

long KOVL3dUpdateManager::ManageMultipleSelection(KOVBaseUnknown_var& start,
                                                  KOVListPtrKOVBaseUnknown& connected,
                                                  KOVListValKOVBaseUnknown_var& selection,
                                                  KOVListValKOVBaseUnknown_var& chain,
                                                  unsigned char& enabled) {
  if (!enabled || start == NULL_var || selection.Size() == 0 || connected.Size() == 0)
    return S_OK;
  return ChainWalk(selection, chain).Run(start, connected);
}
