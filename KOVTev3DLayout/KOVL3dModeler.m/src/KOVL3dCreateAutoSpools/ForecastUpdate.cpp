// Matching the forecast with existing spools: the sort of the match records.
#include <utility>
#include <vector>

#include "KOVL3dCreateAutoSpools.h"

// A quicksort with the last record of a range as its pivot, records of a count at least the
// pivot's going before it. The ranges still to sort are kept on a list in place of the call
// stack, so that long runs of equal counts, which split off one record at a time, cannot nest
// the sort as deep as the list is long; the ranges are sorted in the order the recursive form
// would take them, which gives the same order. A null pivot leaves its range unsorted.
long KOVL3dCreateAutoSpools::SortListofGroupofElem(KOVListPtrKOVL3dGroupofElem& list, int first,
                                                   int last) {
  if (first < 1 || last > list.Size())
    return first < last ? E_INVALIDARG : S_OK;
  long rc = S_OK;
  std::vector<std::pair<int, int>> ranges{{first, last}};
  bool outermost = true;
  while (!ranges.empty()) {
    const auto [low, high] = ranges.back();
    ranges.pop_back();
    if (low >= high)
      continue;
    KOVL3dGroupofElem* pivot = list[high];
    if (!pivot) {
      if (outermost)
        rc = E_FAIL;
      outermost = false;
      continue;
    }
    outermost = false;
    int i = low - 1;
    for (int j = low; j <= high - 1; ++j)
      if (list[j] && pivot->_Count <= list[j]->_Count)
        list.Swap(++i, j);
    list.Swap(i + 1, high);
    // The lower range is sorted first: pushed last.
    ranges.emplace_back(i + 2, high);
    ranges.emplace_back(low, i);
  }
  return rc;
}
