#pragma once
// The attribute dictionary of an application: its attribute names with a parallel list of
// knowledge parameters that carry their types. Answered by the application component.
#include "KOVBaseUnknown.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevAppTypes);

class KOV_PLATFORM_API KOVITevAppTypes : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevAppTypes, KOVBaseUnknown)

 public:
  // Appends the attributes of the object type (empty: every attribute of the application);
  // each parameter holds no value.
  virtual long ListAttributes(const KOVUnicodeString& type, KOVListValKOVUnicodeString& names,
                              KOVListValKOVBaseUnknown_var& parameters) = 0;
  // Whether the object (a product reference) is a valid typed object of the application.
  virtual long IsValidTypedObject(KOVBaseUnknown* object, unsigned char& valid) = 0;
  // The knowledge type name of the PLM ports of the application's routes.
  virtual long GetRoutePortTypeName(KOVUnicodeString& name) = 0;
};
KOV_DECLARE_VAR(KOVITevAppTypes);
