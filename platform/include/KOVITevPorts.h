#pragma once
// The ports of a technological object: listed by application and kind, and created.
#include "KOVBaseUnknown.h"
#include "KOVIType.h"
#include "KOVListValKOVBaseUnknown_var.h"
#include "KOVUnicodeString.h"

KOV_DECLARE_IID(KOVITevPorts);

class KOV_PLATFORM_API KOVITevPorts : public virtual KOVBaseUnknown {
  KOV_INTERFACE(KOVITevPorts, KOVBaseUnknown)

 public:
  // Appends the object's ports of the application (empty: every application), in order. The
  // selector 0 or 1 takes every port, another value the ports of that kind (KOVITevPort). The
  // option is not read.
  virtual long ListPorts(const KOVUnicodeString& application, KOVListValKOVBaseUnknown_var& ports,
                         int selector = 0, int option = 0) = 0;
  // A new port of the application with the knowledge type's name as its type, named so, whose
  // geometry is the axis system the descriptor designates (one reference). E_FAIL when the
  // name is taken or the descriptor designates no axis system of the object's part.
  virtual long CreatePort(KOVIType* knowledgeType, const KOVUnicodeString& application,
                          const KOVUnicodeString& name, KOVBaseUnknown* descriptor,
                          KOVBaseUnknown*& port) = 0;
};
KOV_DECLARE_VAR(KOVITevPorts);
