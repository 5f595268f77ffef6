#pragma once
// The external links an imported feature holds to its sources, as output relations. A feature
// whose link was cut answers with no relation.
#include "KOVBaseUnknown.h"
#include "KOVListPtrKOVOmbOutputRelation.h"

KOV_DECLARE_IID(KOVIMmiImportExtLink);

class KOV_PLATFORM_API KOVIMmiImportExtLink : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVIMmiImportExtLink, KOVBaseUnknown)

 public:
  // Appends the relations, in order.
  virtual long GetOutputRelations(KOVListPtrKOVOmbOutputRelation& relations) = 0;
};
KOV_DECLARE_VAR(KOVIMmiImportExtLink);
