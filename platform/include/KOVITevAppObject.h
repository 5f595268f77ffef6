#pragma once
// The application object of a technological object: its discipline and the typed interfaces
// the application gives it.
#include "KOVBaseUnknown.h"
#include "KOVIType.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevAppObject);

class KOV_PLATFORM_API KOVITevAppObject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevAppObject, KOVBaseUnknown)

 public:
  virtual long GetApplicationName(KOVUnicodeString& name) = 0;
  // The object's type name in its application ("Piping_PipeXPort", a route type, ...).
  virtual long GetTypeName(KOVUnicodeString& name) = 0;
  // The interface of the application's typed object (one reference), or E_NOINTERFACE.
  virtual long QueryTypedInterface(const KOVIID& iid, void** out) = 0;
  // The type of the spools the application makes of objects like this one (one reference);
  // E_FAIL for an object of no application.
  virtual long GetSpoolType(KOVIType*& type) = 0;
};
KOV_DECLARE_VAR(KOVITevAppObject);
