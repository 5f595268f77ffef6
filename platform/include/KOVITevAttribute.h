#pragma once
// Access to the technological attributes of an object in one application's view: each
// attribute is a knowledge parameter, looked up by name.
#include "KOVBaseUnknown.h"
#include "KOVIVrqParm.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevAttribute);

class KOV_PLATFORM_API KOVITevAttribute : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevAttribute, KOVBaseUnknown)

 public:
  // The attribute's parameter (one reference); E_FAIL with null when the object has none.
  virtual long GetAttribute(const KOVUnicodeString& name, KOVIVrqParm*& parameter) = 0;
  // The names of the object's attributes.
  virtual long ListAttributes(KOVListValKOVUnicodeString& names) = 0;
  // The names as two lists, appended to: the attributes the application declares for its
  // objects (in the application's order), then the object's own further attributes.
  virtual long ListAttributeNames(KOVListValKOVUnicodeString& declared,
                                  KOVListValKOVUnicodeString& own) = 0;
  // Writes the parameter's value into the attribute of the name (made when missing).
  virtual long SetAttribute(const KOVUnicodeString& name, KOVIVrqParm* value) = 0;
};
KOV_DECLARE_VAR(KOVITevAttribute);
