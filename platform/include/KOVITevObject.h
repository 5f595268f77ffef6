#pragma once
// A technological object of the domain: its discipline (application name) and the
// sub-objects the application gives it (attribute access, equipment, application object).
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevObject);

class KOV_PLATFORM_API KOVITevObject : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevObject, KOVBaseUnknown)

 public:
  // The application test: yes (1) when the object belongs to an application.
  virtual long IsApplicationObject(int& yes) = 0;
  virtual long GetApplicationName(KOVUnicodeString& name) = 0;
  // The application's sub-object answering the interface (one reference), for the
  // application named (empty: the object's own application); E_NOINTERFACE when it has none.
  virtual long GetSubObject(const KOVUnicodeString& application, const KOVIID& iid, void** out) = 0;
};
KOV_DECLARE_VAR(KOVITevObject);
