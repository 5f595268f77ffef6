#pragma once
// Access to a feature's attributes by key: the key names an attribute the feature has (declared
// by its type or added to it), whether it holds a value yet or not.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVISpecAttrAccess);

// The attribute type code of an integer attribute.
inline constexpr int KOVSpecAttrIntegerType = 28;

class KOV_PLATFORM_API KOVISpecAttrAccess : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVISpecAttrAccess, KOVBaseUnknown)

 public:
  // The key of the attribute (one reference); null when the feature has no such attribute.
  virtual KOVBaseUnknown* GetAttrKey(const char* name) = 0;
  // 1 when the attribute of the key holds a value.
  virtual int TestAttributeValue(KOVBaseUnknown* key) = 0;
  // Typed reads: E_FAIL with the value untouched when the attribute holds none of that type.
  virtual long GetIntegerValue(KOVBaseUnknown* key, int& value) = 0;
  virtual long GetRealValue(KOVBaseUnknown* key, double& value) = 0;
  virtual long GetStringValue(KOVBaseUnknown* key, KOVUnicodeString& value) = 0;
  virtual long SetIntegerValue(KOVBaseUnknown* key, int value) = 0;
  // The knowledge parameter of the attribute (one reference): a live view that reads and
  // writes the attribute (an integer attribute takes its valuation's whole part).
  virtual long GetParameter(KOVBaseUnknown* key, KOVIVrqParm*& parameter) = 0;
  // Adds an attribute of the type code (KOVSpecAttrIntegerType) without value; E_FAIL when
  // the feature has it already or the type is not offered.
  virtual long AddAttribute(const char* name, int typeCode) = 0;
};
KOV_DECLARE_VAR(KOVISpecAttrAccess);
