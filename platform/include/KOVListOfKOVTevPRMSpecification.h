#pragma once
// A list of specifications, indexed from 1, holding a reference on each.
#include <vector>

#include "KOVTevPRMSpecification.h"

class KOVListOfKOVTevPRMSpecification {
 public:
  KOVListOfKOVTevPRMSpecification() = default;
  KOVListOfKOVTevPRMSpecification(const KOVListOfKOVTevPRMSpecification&) = delete;
  KOVListOfKOVTevPRMSpecification& operator=(const KOVListOfKOVTevPRMSpecification&) = delete;
  ~KOVListOfKOVTevPRMSpecification() { RemoveAll(); }

  // Appends the specification with a reference of the list's own; a null one is skipped.
  void Append(KOVTevPRMSpecification* specification) {
    if (!specification)
      return;
    specification->AddRef();
    _items.push_back(specification);
  }
  int Size() const { return static_cast<int>(_items.size()); }
  // The specification at the index, from 1 (not AddRef'ed); null outside.
  KOVTevPRMSpecification* operator[](int index) const {
    return index >= 1 && index <= Size() ? _items[index - 1] : nullptr;
  }
  void RemoveAll() {
    for (KOVTevPRMSpecification* item : _items)
      item->Release();
    _items.clear();
  }

 private:
  std::vector<KOVTevPRMSpecification*> _items;
};
