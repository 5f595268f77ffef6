/*
 * Finds items in lists and copies lists. Positions count from 1, as the lists themselves do, which
 * leaves 0 free to mean not found. The object overloads share two templates, one gathering every
 * position and one stopping at the first.
 */
#include "KOVTevServListTool.h"

#include "control/Faults.h"

namespace {
// An item that is absent is a success with no positions, while a null item is an invalid argument.
// The positions are emptied first in either case.
template <class List>
long Positions(const List& list, KOVBaseUnknown* item, KOVRawCollint& positions) {
  positions.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVTevServListTool::LocateInList");
  if (standInCall.Fails())
    return E_FAIL;
  if (!item)
    return E_INVALIDARG;
  for (int i = 1; i <= list.Size(); ++i)
    if (KOVComCmp(list[i], item))
      positions.Append(i);
  return S_OK;
}

// A null item ends the loop before its first step and gives 0, the same answer as an item not in
// the list.
template <class List>
int First(const List& list, KOVBaseUnknown* item) {
  for (int i = 1; item && i <= list.Size(); ++i)
    if (KOVComCmp(list[i], item))
      return i;
  return 0;
}
}  // namespace

long KOVTevServListTool::LocateInList(const KOVListPtrKOVBaseUnknown& list, KOVBaseUnknown* item,
                                      KOVRawCollint& positions) {
  return Positions(list, item, positions);
}

long KOVTevServListTool::LocateInList(const KOVListValKOVBaseUnknown_var& list,
                                      KOVBaseUnknown* item, KOVRawCollint& positions) {
  return Positions(list, item, positions);
}

// Values are compared directly and any value may be searched: looking for 7 in 7, 3, 7 gives
// positions 1 and 3.
long KOVTevServListTool::LocateInList(const KOVRawCollint& list, int value,
                                      KOVRawCollint& positions) {
  positions.RemoveAll();
  KOVStandIn::StandInCall standInCall("KOVTevServListTool::LocateInList");
  if (standInCall.Fails())
    return E_FAIL;
  for (int i = 1; i <= list.Size(); ++i)
    if (list[i] == value)
      positions.Append(i);
  return S_OK;
}

int KOVTevServListTool::LocateInList(const KOVListPtrKOVBaseUnknown& list, KOVBaseUnknown* item) {
  return First(list, item);
}

int KOVTevServListTool::LocateInList(const KOVListValKOVBaseUnknown_var& list,
                                     KOVBaseUnknown* item) {
  return First(list, item);
}

long KOVTevServListTool::CopyList(const KOVListPtrKOVBaseUnknown& from,
                                  KOVListPtrKOVBaseUnknown& to) {
  KOVStandIn::StandInCall standInCall("KOVTevServListTool::CopyList");
  if (standInCall.Fails())
    return E_FAIL;
  for (KOVBaseUnknown* item : from) {
    // The copy holds raw pointers, so each entry gets its own reference, which the owner of the
    // copy must release. Null entries are copied too and keep the order intact.
    if (item)
      item->AddRef();
    to.Append(item);
  }
  return S_OK;
}
