#pragma once
// The roots of a life-cycle operation: the objects a command made or changed, which the
// operation then takes as the roots of what it saves, updates or undoes. A value object; it
// holds each root until it is removed or the bag goes.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

class KOV_PLATFORM_API KOVOmbLifeCycleRootsBag {
 public:
  KOVOmbLifeCycleRootsBag() = default;

  // Adds the object once. E_INVALIDARG for null; S_FALSE when it is in the bag already.
  long InsertRoot(KOVBaseUnknown* root);
  // Takes the object out. S_FALSE when it is not in the bag.
  long RemoveRoot(KOVBaseUnknown* root);
  // Appends the roots, in the order they came in.
  void ListRoots(KOVListValKOVBaseUnknown_var& roots) const;
  int Size() const { return _roots.Size(); }

 private:
  KOVListValKOVBaseUnknown_var _roots;
};
