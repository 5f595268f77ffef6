#pragma once
// The specification resources of an application, answered by the application component: the
// type of specification that holds the tables of a role, the rule table of a role in a named
// specification, and the table column an attribute of the application maps to.
#include "KOVBaseUnknown.h"
#include "KOVITevPRMTable.h"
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
};
KOV_DECLARE_VAR(KOVITevSpecResource);
