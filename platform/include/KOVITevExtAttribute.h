#pragma once
// Typed access to the technological attributes of an object: the type name of an attribute
// ("String", "LENGTH", ...), its value as a real or as text, its parameter, and typed writes.
// Reals of "LENGTH" attributes are metres.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevExtAttribute);

class KOV_PLATFORM_API KOVITevExtAttribute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevExtAttribute, KOVBaseUnknown)

 public:
  // E_FAIL when the attribute is unknown to the object.
  virtual long GetAttributeType(const KOVUnicodeString& name, KOVUnicodeString& typeName) = 0;
  // E_FAIL when the attribute is missing or not of that kind of value.
  virtual long GetRealValue(const KOVUnicodeString& name, double& value) = 0;
  virtual long GetStringValue(const KOVUnicodeString& name, KOVUnicodeString& value) = 0;
  // The attribute's parameter (one reference); E_FAIL with null when the object has none.
  virtual long GetAttributeParm(const KOVUnicodeString& name, KOVIVrqParm*& parameter) = 0;
  virtual long SetRealValue(const KOVUnicodeString& name, double value) = 0;
  virtual long SetStringValue(const KOVUnicodeString& name, const KOVUnicodeString& value) = 0;
};
KOV_DECLARE_VAR(KOVITevExtAttribute);
