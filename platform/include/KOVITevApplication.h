#pragma once
// What an application (discipline) tells about its attributes: which one holds the
// specification, which one the nominal size, and which ones two objects must share to be
// compatible. Answered by the application component, a KOVObject of the application's name.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevApplication);

class KOV_PLATFORM_API KOVITevApplication : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevApplication, KOVBaseUnknown)

 public:
  // The application's name (the late type of its component).
  virtual long GetName(KOVUnicodeString& name) = 0;
  // Empty when the application has no specification attribute of its own.
  virtual long GetSpecificationAttributeName(KOVUnicodeString& name) = 0;
  virtual long GetNominalSizeAttributeName(KOVUnicodeString& name) = 0;
  // Appends the names of the compatibility attributes.
  virtual long ListCompatibilityAttributes(KOVListValKOVUnicodeString& names) = 0;
  // Appends the attribute names the application lists under the key (such as
  // "FluidicPortParaAttrs", the attributes that size a port); none for an unknown key.
  virtual long ListAttributeNames(const KOVUnicodeString& key,
                                  KOVListValKOVUnicodeString& names) = 0;
};
KOV_DECLARE_VAR(KOVITevApplication);
