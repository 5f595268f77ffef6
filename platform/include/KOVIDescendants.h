#pragma once
// The features a feature aggregates, in order.
#include "KOVISpecObject.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVIDescendants);

class KOV_PLATFORM_API KOVIDescendants : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIDescendants, KOVBaseUnknown)

 public:
  // Direct children of the type (null or empty: every type), appended to the list.
  virtual long GetDirectChildren(const char* type, KOVListValKOVBaseUnknown_var& children) = 0;
  // Every feature below this one, depth first, of the type (null or empty: every type).
  virtual long GetAllChildren(const char* type, KOVListValKOVBaseUnknown_var& children) = 0;
  // Aggregates the feature as the last child (it leaves its former father).
  virtual long Append(KOVISpecObject* child) = 0;
  virtual long Remove(KOVISpecObject* child) = 0;
  // Position of the child from 1, or 0.
  virtual int GetPosition(KOVISpecObject* child) = 0;
};
KOV_DECLARE_VAR(KOVIDescendants);
