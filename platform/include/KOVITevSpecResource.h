#pragma once
// The specification resource of an application: its keys, its tables and how they are read.
// Answered by the application component, a KOVObject of the application's name.
#include "KOVBaseUnknown.h"
#include "KOVITevRowFilter.h"
#include "KOVTevPRMSpecification.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevSpecResource);

class KOV_PLATFORM_API KOVITevSpecResource : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSpecResource, KOVBaseUnknown)

 public:
  // The value of a key of the resource ("MainSpecification", "SizeTable", ...); E_FAIL when
  // the resource has no such key.
  virtual long GetKeyValue(const KOVUnicodeString& key, KOVUnicodeString& value) = 0;
  // The resource's switch: 0 when its specifications are not in use.
  virtual long GetSwitch(int& value) = 0;
  // The table of the name of the specification (one reference). The flag 1 asks for the
  // table as loaded. E_FAIL with null when the specification has no such table.
  virtual long GetTable(KOVTevPRMSpecification* specification, const KOVUnicodeString& table,
                        int flag, KOVBaseUnknown*& result) = 0;
  // The column of the table that holds the attribute; empty when none does.
  virtual long GetColumnName(const KOVUnicodeString& table, const KOVUnicodeString& attribute,
                             KOVUnicodeString& column) = 0;
  virtual long GetRowFilter(KOVITevRowFilter*& filter) = 0;
};
KOV_DECLARE_VAR(KOVITevSpecResource);
