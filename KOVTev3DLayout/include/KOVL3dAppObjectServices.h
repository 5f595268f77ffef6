#pragma once
// The object an application object is built on, as the platform's extension services give it.
#include "KOVBaseUnknown.h"
#include "KOVL3dModelerExport.h"
#include "KOVResult.h"

class ExportedByKOVL3dModeler KOVL3dAppObjectServices {
 public:
  KOVL3dAppObjectServices() = delete;

  // The base object's interface (one reference); the out pointer is null on every failure.
  static long GetBaseObject(KOVBaseUnknown* object, const IID& iid, void*& out);
};
