#pragma once
// The object modeler's vector: positions from 0, unlike the collections. A position out of
// range raises a platform error.
#include <vector>

#include "KOVCollection.h"

template <class T>
class KOVOmxVector {
 public:
  int Size() const { return static_cast<int>(_items.size()); }
  T& operator[](int index) { return _items[Checked(index)]; }
  const T& operator[](int index) const { return _items[Checked(index)]; }
  void PushBack(const T& item) { _items.push_back(item); }
  void Clear() { _items.clear(); }
  auto begin() { return _items.begin(); }
  auto end() { return _items.end(); }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= Size())
      KOVRaiseIndexOutOfRange(index, Size());
    return static_cast<std::size_t>(index);
  }
  std::vector<T> _items;
};
