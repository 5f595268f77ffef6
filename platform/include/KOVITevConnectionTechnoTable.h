#pragma once
// The connection-technology table of a specification: for a part and a port it connects at,
// the filter that selects the rows of the technique to use. The filter comes as three lists:
// the attributes its values were read from, the column names, and the values, as texts or as
// knowledge parameters (one reference each, named after their column).
#include "KOVBaseUnknown.h"
#include "KOVListValKOVIVrqParm_var.h"
#include "KOVListValKOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevConnectionTechnoTable);

class KOV_PLATFORM_API KOVITevConnectionTechnoTable : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevConnectionTechnoTable, KOVBaseUnknown)

 public:
  // Appends to the three lists; E_INVALIDARG when the part or the port is empty.
  virtual long GetConnectionFilter(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port,
                                   KOVListValKOVUnicodeString& sources,
                                   KOVListValKOVUnicodeString& names,
                                   KOVListValKOVUnicodeString& values) = 0;
  virtual long GetConnectionFilter(const KOVBaseUnknown_var& part, const KOVBaseUnknown_var& port,
                                   KOVListValKOVUnicodeString& sources,
                                   KOVListValKOVUnicodeString& names,
                                   KOVListValKOVIVrqParm_var& parameters) = 0;
};
KOV_DECLARE_VAR(KOVITevConnectionTechnoTable);
