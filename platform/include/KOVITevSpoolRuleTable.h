#pragma once
// The spool rule table of a piping specification: the end-style category of each port or
// route end, the table's size and its line option, and its check.
#include "KOVBaseUnknown.h"
#include "KOVITevRoute.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevSpoolRuleTable);

class KOV_PLATFORM_API KOVITevSpoolRuleTable : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSpoolRuleTable, KOVBaseUnknown)

 public:
  // Whether the table can be used: valid 1 when it can.
  virtual long CheckTable(int& valid) = 0;
  // The end-style category of the port.
  virtual long GetEndStyleCategory(KOVBaseUnknown* port, int& category) = 0;
  // The end-style category of the route at its route point.
  virtual long GetRouteEndStyleCategory(KOVITevRoute* route, KOVBaseUnknown* point,
                                        int& category) = 0;
  // The end-style category of a connection technology.
  virtual long GetTechnologyCategory(const KOVUnicodeString& technology, int& category) = 0;
  // The number of rules the table holds.
  virtual long GetSize(int& size) = 0;
  // The table's line option: 1 lets a spool walk look up the table and line of every part.
  virtual long GetLineOption(unsigned char& option) = 0;
};

KOV_DECLARE_VAR(KOVITevSpoolRuleTable);
