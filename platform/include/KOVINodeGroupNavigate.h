#pragma once
// A node group: a set of occurrences gathered under one node of the product navigation, not
// necessarily under one assembly.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"

KOV_DECLARE_IID(KOVINodeGroupNavigate);

class KOV_PLATFORM_API KOVINodeGroupNavigate : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVINodeGroupNavigate, KOVBaseUnknown)

 public:
  // Appends the occurrences of the group, in the order they were gathered; with option 1 as
  // occurrences (KOVIPLMNavOccurrence), otherwise as the products they stand for.
  virtual long ListOccurrences(KOVListValKOVBaseUnknown_var& occurrences, int option) = 0;
};

KOV_DECLARE_VAR(KOVINodeGroupNavigate);
