#pragma once
// The specification resources of an application, answered by the application component (a
// KOVObject of the application's name): the type of specification that holds the tables of a
// role, the rule table of a role in a named specification, the table column an attribute of
// the application maps to; the resource's keys, its switch, its size tables and how they are
// read.
#include "KOVBaseUnknown.h"
#include "KOVITevPRMTable.h"
#include "KOVITevRowFilter.h"
#include "KOVListOfKOVTevPRMSpecification.h"
#include "KOVTevApplicativeOperationContext.h"
#include "KOVTevPRMSpecification.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevSpecResource);

class KOV_PLATFORM_API KOVITevSpecResource : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevSpecResource, KOVBaseUnknown)

 public:
  // The specification type of a table role ("TurnRules", ...) or of a specification role
  // ("InsulationSpec"); E_FAIL, type untouched, for a role the application does not have.
  virtual long GetSpecificationType(const KOVUnicodeString& role, KOVUnicodeString& type) = 0;
  // The table of the role in the specification of the type and name (one reference); E_FAIL
  // with null when there is none.
  virtual long GetRuleTable(const KOVUnicodeString& type, const KOVUnicodeString& specification,
                            const KOVUnicodeString& role, KOVITevPRMTable*& table) = 0;
  // The column that holds the attribute in the application's tables; E_FAIL, column empty,
  // for an attribute no table holds.
  virtual long GetColumnOfAttribute(const KOVUnicodeString& attribute,
                                    KOVUnicodeString& column) = 0;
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
  // The table of the context's searched type that the specifications select, the first list
  // searched first (one reference); E_FAIL with null when none does. The flag 1 asks for the
  // table as loaded.
  virtual long FindTable(const KOVTevApplicativeOperationContext& context,
                         const KOVListOfKOVTevPRMSpecification& specifications,
                         const KOVListOfKOVTevPRMSpecification& additional,
                         const KOVListOfKOVTevPRMSpecification& others, KOVITevPRMTable*& table,
                         int flag) = 0;
};
KOV_DECLARE_VAR(KOVITevSpecResource);
