#pragma once
// Control of the object modeler for tests: reference counts and interfaces an object is told
// not to answer.
#include "KOVBaseUnknown.h"

namespace KOVStandIn {
// Objects alive in the process (every KOVBaseUnknown, model objects and records alike).
KOV_PLATFORM_API long LiveObjectCount();
// The object's reference count (the extended object's, for an extension).
KOV_PLATFORM_API unsigned long RefCount(KOVBaseUnknown* object);
// From now on the object does not answer the interface (nor do its extensions).
KOV_PLATFORM_API void Refuse(KOVBaseUnknown* object, const KOVIID& iid);
// Undoes Refuse.
KOV_PLATFORM_API void Answer(KOVBaseUnknown* object, const KOVIID& iid);
}  // namespace KOVStandIn
