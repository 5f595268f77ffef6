#pragma once
// The one collection behind the platform's value lists, pointer lists and raw collections.
// Positions run from 1 to Size(); a position out of range raises a platform error.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "KOVPlatformExport.h"

[[noreturn]] KOV_PLATFORM_API void KOVRaiseIndexOutOfRange(int index, int size);

template <class T>
class KOVCollection {
 public:
  using value_type = T;

  KOVCollection() = default;
  KOVCollection(std::initializer_list<T> items) : _items(items) {}

  int Size() const { return static_cast<int>(_items.size()); }

  T& operator[](int position) { return _items[Checked(position)]; }
  const T& operator[](int position) const { return _items[Checked(position)]; }

  void Append(const T& item) { _items.push_back(item); }
  // Makes room for count items in all, so that appending up to them moves nothing.
  void Reserve(int count) {
    if (count > 0)
      _items.reserve(static_cast<std::size_t>(count));
  }
  void Append(const KOVCollection& other) {
    _items.insert(_items.end(), other._items.begin(), other._items.end());
  }
  // Inserts so that the item ends at the given position (1 to Size() + 1).
  void InsertAt(int position, const T& item) {
    if (position < 1 || position > Size() + 1)
      KOVRaiseIndexOutOfRange(position, Size());
    _items.insert(_items.begin() + (position - 1), item);
  }
  void RemoveAll() { _items.clear(); }
  void RemovePosition(int position) { _items.erase(_items.begin() + Checked(position)); }
  // The first position at or after from that holds the item, or 0.
  int Locate(const T& item, int from = 1) const {
    for (int i = std::max(from, 1); i <= Size(); ++i)
      if (_items[i - 1] == item)
        return i;
    return 0;
  }
  // Removes the first occurrence; gives the position it had, or 0 when it was absent.
  int RemoveValue(const T& item) {
    const int position = Locate(item);
    if (position)
      RemovePosition(position);
    return position;
  }
  void Swap(int a, int b) { std::swap(_items[Checked(a)], _items[Checked(b)]); }
  void Reverse() { std::reverse(_items.begin(), _items.end()); }

  auto begin() { return _items.begin(); }
  auto end() { return _items.end(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

  friend bool operator==(const KOVCollection& a, const KOVCollection& b) {
    return a._items == b._items;
  }

 private:
  std::size_t Checked(int position) const {
    if (position < 1 || position > Size())
      KOVRaiseIndexOutOfRange(position, Size());
    return static_cast<std::size_t>(position - 1);
  }

  std::vector<T> _items;
};
