#pragma once
// A bare component of a late type: it answers the interfaces that the dictionary binds to
// that type, through which application services and registered implementations are reached.
#include <string>

#include "KOVBaseUnknown.h"

class KOV_PLATFORM_API KOVObject : public KOVBaseUnknown {
 public:
  explicit KOVObject(const char* lateType);
  const char* IsA() const override { return _lateType.c_str(); }
  int IsAKindOf(const char* className) const override;

 private:
  std::string _lateType;
};
