#pragma once
// Searches in the platform's lists (positions from 1). Objects are compared as
// KOVBaseUnknown: two interfaces of one object are the same entry.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVRawCollint.h"

class KOV_PLATFORM_API KOVTevServListTool {
 public:
  // Every position of the item, filled anew; S_OK whether or not it is there, E_INVALIDARG for
  // a null item.
  static long LocateInList(const KOVListPtrKOVBaseUnknown& list, KOVBaseUnknown* item,
                           KOVRawCollint& positions);
  static long LocateInList(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* item,
                           KOVRawCollint& positions);
  static long LocateInList(const KOVRawCollint& list, int value, KOVRawCollint& positions);
  // The first position of the item, or 0 when it is absent or null.
  static int LocateInList(const KOVListPtrKOVBaseUnknown& list, KOVBaseUnknown* item);
  static int LocateInList(const KOVListValKOVBaseUnknown_var& list, KOVBaseUnknown* item);
  // Appends the entries of the first list to the second, with one reference each (null
  // entries stay null).
  static long CopyList(const KOVListPtrKOVBaseUnknown& from, KOVListPtrKOVBaseUnknown& to);
};
