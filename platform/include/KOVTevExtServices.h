#pragma once
// Extension services of the technological layer for objects of neighbouring domains.
#include "KOVBaseUnknown.h"
#include "KOVUnicodeString.h"

class KOV_PLATFORM_API KOVTevExtServices {
 public:
  // A text attribute of an electrical entity; E_FAIL (value untouched) when it has none.
  static long GetStringAttributeFromElecEntity(KOVBaseUnknown* entity, const KOVUnicodeString& name,
                                               KOVUnicodeString& value);
  // The interface of the object's application instance (one reference): an instance answers
  // with its occurrence's interfaces, where the applications' views are bound; any other
  // object with its own. E_FAIL with null when there is none.
  static long GetAppInstInterfaces(KOVBaseUnknown* object, const KOVIID& iid, void*& out);
  // Whether the object is of the V1 type named by the first text, in the package named by
  // the second: S_OK with 1, S_FALSE with 0; E_FAIL for a null object.
  static long IsV1TypeObject(KOVBaseUnknown* object, const KOVUnicodeString& type,
                             const KOVUnicodeString& package, unsigned char& yes);
  // The interface of the object an application object is built on (one reference): for an
  // extension the object it extends, else the object itself. E_FAIL with null when the base
  // does not answer it.
  static long QueryBaseObject(KOVBaseUnknown* object, const KOVIID& iid, void*& out);
};
